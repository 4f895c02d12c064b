// The pre-listening of the Bya tab: the play, pause and stop buttons on the current title's sound,
// played on stream 0 of output pipe 0, and the progress bar that the Bya timer moves and that
// ends the play when the player reports the sound's end. It plays only on a DirectX output.
#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace Lib_Bya {

// What the pre-listening knows of each stream of its pipe; only stream 0 is used. Cleared at every
// start of play and at every stop.
struct PreListenStream {
    bool Loaded = false;   // the load of the sound succeeded
    bool Playing = false;  // the play call succeeded
    bool Paused = false;   // the pause button is on while the sound plays
};
// Reset by the fresh run of bya_prelisten.cpp.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
extern std::array<PreListenStream, 4> PreListenStreamState;

// The strip the pre-listening drives, as the page that shows it passes it in: the play (0),
// pause (1) and stop (2) buttons, each on or off, and the progress bar.
class PreListenStrip {
public:
    virtual bool ButtonOn(int16_t button) const = 0;
    virtual void SetButton(int16_t button, bool on) = 0;
    // The whole bar's width in pixels, and the part of it that shows the position played.
    virtual int BarWidth() const = 0;
    virtual void SetProgress(int pixels) = 0;

protected:
    ~PreListenStrip() = default;
};

// A button's action: 0 play (a press while playing stops, while paused resumes), 1 pause or
// resume, 2 stop; anything else does nothing. Lets pending events run before and after.
void PreEcouteSon(PreListenStrip& strip, int16_t index);

// Every tick of the Bya timer, first: the bar follows the play position, and the sound's end
// (the player's stream empty, done or stopped) stops the pre-listening.
void PreListenStep(PreListenStrip& strip);

// The start position (ms) of a press at x, y (twips of the picture box) on the bar (twips, edges
// included) of a sound of lengthMs; nothing for a press outside the bar.
std::optional<int32_t> BarPosition(double x, double y, const QRect& bar, int32_t lengthMs);

}  // namespace Lib_Bya
