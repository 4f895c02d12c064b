// The pre-listening of the Bya tab: the play, pause and stop buttons on the current title's sound,
// played on stream 0 of output pipe 0, and the progress bar that the Bya timer moves and that
// ends the play when the player reports the sound's end. It plays only on a DirectX output.
#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPixmap;
class QWidget;

namespace Lib_Bya {

// What the pre-listening knows of each stream of its pipe; only stream 0 is used. Cleared at every
// start of play and at every stop.
struct PreListenStream {
    bool Loaded = false;   // the load of the sound succeeded
    bool Playing = false;  // the play call succeeded
    bool Paused = false;   // the pause button is on while the sound plays
};
extern std::array<PreListenStream, 4> PreListenStreamState;

// The main window's pre-listening controls: the play, pause and stop pictures (each keeps its
// state in its "Tag" property, "ON" or empty), their picture list (button i shows picture
// 4 i + 1 off and 4 i + 2 on) and the outer and inner progress bars. The window registers them
// once built and empties them before they go.
struct PreListenLinks {
    std::array<QLabel*, 3> buttons{};
    const std::vector<QPixmap>* pictures = nullptr;
    QWidget* barOut = nullptr;
    QWidget* barIn = nullptr;
};
void RegisterPreListen(const PreListenLinks& links);

// A button's action: 0 play (a press while playing stops, while paused resumes), 1 pause or
// resume, 2 stop; anything else does nothing. Lets pending events run before and after.
void PreEcouteSon(int16_t index);

// Every tick of the Bya timer, first: the bar follows the play position, and the sound's end
// (the player's stream empty, done or stopped) stops the pre-listening.
void PreListenStep();

// The start position (ms) of a press at x, y (twips of the picture box) on the bar (twips, edges
// included) of a sound of lengthMs; nothing for a press outside the bar.
std::optional<int32_t> BarPosition(double x, double y, const QRect& bar, int32_t lengthMs);

}  // namespace Lib_Bya
