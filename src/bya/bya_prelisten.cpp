// The pre-listening of bya_prelisten.h: the three buttons' states, the calls to the sound output
// on pipe 0 stream 0, and the timer's reading of the player's status and position.
#include "bya/bya_prelisten.h"

#include <cmath>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "platform/audio/audio_player.h"
#include "sound/output_pipes.h"
#include "sound/playback.h"
#include "state/bya_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/sound_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace Lib_Bya {

// Reset by the fresh run of this file.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::array<PreListenStream, 4> PreListenStreamState;

namespace {

const QString kLabel = QStringLiteral("Lib_Bya:PreEcouteSon");
const QString kStepLabel = QStringLiteral("Lib_Bya:PreListenStep");

constexpr int16_t kPipe = 0;
constexpr int16_t kStream = 0;
constexpr int16_t kNatureDirectX = 1;
constexpr int16_t kPlay = 0, kPause = 1, kStop = 2;

// PreListenStatus: 1 playing, 2 after a pause press, 3 after a stop; 0 and 3 read from the player
// mean the sound has ended.
constexpr int32_t kStatusEnded = 0;
constexpr int32_t kStatusPlaying = 1;
constexpr int32_t kStatusPaused = 2;
constexpr int32_t kStatusStopped = 3;
// Loaded and not started: neither playing nor ended.
constexpr int32_t kStatusLoaded = 4;

struct PlayerStatus {
    Audio::StreamStatus player;
    int32_t preListen;
};
// Done and Stopped share one value, so PreListenStep treats a sound that ran out like one that was
// stopped.
constexpr std::array<PlayerStatus, 6> kPlayerStatuses{{
    {Audio::StreamStatus::Empty, kStatusEnded},
    {Audio::StreamStatus::Loaded, kStatusLoaded},
    {Audio::StreamStatus::Playing, kStatusPlaying},
    {Audio::StreamStatus::Paused, kStatusPaused},
    {Audio::StreamStatus::Done, kStatusStopped},
    {Audio::StreamStatus::Stopped, kStatusStopped},
}};

// Looks the player's status up in kPlayerStatuses. A status the table lacks counts as ended, so
// the next PreListenStep stops the pre-listening instead of leaving it on.
int32_t PreListenStatusOf(Audio::StreamStatus status) {
    for (const PlayerStatus& known : kPlayerStatuses) {
        if (known.player == status) return known.preListen;
    }
    return kStatusEnded;
}

const FreshRun::Registration kFreshRun([] { PreListenStreamState = {}; });

bool DirectX() {
    return Settings.OutputPipeNature == kNatureDirectX;
}

// PreEcouteSon calls this before the action, so Play, Pause and Stop find the pressed button
// already in its new state.
void Flip(PreListenStrip& strip, int16_t button) {
    strip.SetButton(button, !strip.ButtonOn(button));
}

// Play calls this before anything is loaded. Besides the log line and the message, it takes back
// the play button that the press had turned on. A blank file name gets the text without a name.
void NotFound(PreListenStrip& strip) {
    const QString& file = ByaState.ByaSoundFile;
    Lib_Public::TraceLog(QStringLiteral("Pre-listening: File not found: ") + file);
    const QString later = QStringLiteral("Vous devez d'abord le télécharger.");
    const QString text = file.trimmed().isEmpty()
                             ? QStringLiteral("Fichier son non trouvé.\r\n\r\n") + later
                             : QStringLiteral("Fichier son non trouvé: \r\n\r\n") + file +
                                   QStringLiteral("\r\n\r\n") + later;
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
    strip.SetButton(kPlay, false);
}

// Starts ByaState.ByaSoundFile at PreListenStart. Loading and playing are recorded separately,
// because Stop looks at Loaded while the pause guard and the timer step also need Playing.
void Play(PreListenStrip& strip) {
    PreListenStream& stream = PreListenStreamState[kStream];
    // Assigning the whole array overwrites its elements in place, so the reference taken above
    // stays valid and now reads all false.
    PreListenStreamState = {};
    Lib_Public::TraceLog(QStringLiteral("Pre-listening: Try to listen: ") + ByaState.ByaSoundFile);
    if (!Lib_Systeme::File_Exist(ByaState.ByaSoundFile, kLabel, false)) {
        NotFound(strip);
        return;
    }
    if (DirectX()) {
        const int32_t noFade = 0;
        stream.Loaded =
            Lib_DirectX::DirectXOutLoadSound(kPipe, kStream, QString(), ByaState.ByaSoundFile,
                                             ByaState.PreListenStart, 0, 0, noFade);
        if (stream.Loaded) {
            stream.Playing = Lib_DirectX::DirectXOutPlaySound(kPipe, kStream);
            Lib_Public::TraceLog(QStringLiteral("Pre-listening: DirectX: Sound loaded"));
        } else {
            Lib_Public::TraceLog(QStringLiteral("Pre-listening: DirectX: Sound not loaded"));
        }
    }
    // The start position serves one successful play. When the load or the play call fails it is
    // kept for the next press.
    if (stream.Playing) ByaState.PreListenStart = 0;
}

// The button has already been flipped, so its state is the wanted one: on asks for a pause, off
// for a resume.
void Pause(PreListenStrip& strip) {
    PreListenStream& stream = PreListenStreamState[kStream];
    const bool pause = strip.ButtonOn(kPause);
    stream.Paused = pause;
    const bool done = DirectX() && Lib_DirectX::DirectXOutPause(kPipe, kStream, pause);
    // The output did not take the request, so the button goes back to where it was before the
    // press.
    if (!done) Flip(strip, kPause);
    ByaState.PreListenStatus = kStatusPaused;
}

// Reached from the stop button, from a play press while playing, and from PreListenStep at the
// sound's end.
void Stop(PreListenStrip& strip) {
    strip.SetButton(kPlay, false);
    strip.SetButton(kPause, false);
    if (DirectX() && PreListenStreamState[kStream].Loaded) {
        Lib_DirectX::DirectXOutStopSound(kPipe, kStream, 0, kLabel + QStringLiteral(":B"));
    }
    ByaState.PreListenStatus = kStatusStopped;
    PreListenStreamState = {};
    strip.SetProgress(0);
    // The press had turned the stop button on; it goes off again once the stop is done, so it
    // never stays down like play and pause.
    strip.SetButton(kStop, false);
}

}  // namespace

void PreEcouteSon(PreListenStrip& strip, int16_t index) {
    Lib_Public::EntryTrace(kLabel);
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kLabel, work); };
    // A pause press while nothing plays has nothing to pause: no button may move, or the next
    // play would start with the pause button on and its next press would resume instead.
    const bool known = index >= kPlay && index <= kStop;
    if (known && !(index == kPause && !PreListenStreamState[kStream].Playing)) {
        step([&] { Flip(strip, index); });
        Lib_Systeme::PumpPending();
        switch (index) {
            case kPlay:
                step([&] {
                    // The play button was flipped above, so on means it was off: a fresh start.
                    // Off with pause on means a paused sound: the nested call flips pause off and
                    // resumes, then play is turned on again because the flip had cleared it. Off
                    // with pause off means the sound was playing, and the press stops it.
                    if (strip.ButtonOn(kPlay)) {
                        Play(strip);
                    } else if (strip.ButtonOn(kPause)) {
                        PreEcouteSon(strip, kPause);
                        strip.SetButton(kPlay, true);
                    } else {
                        PreEcouteSon(strip, kStop);
                    }
                });
                break;
            case kPause: step([&] { Pause(strip); }); break;
            case kStop: step([&] { Stop(strip); }); break;
            default: break;
        }
    }
    Lib_Systeme::PumpPending();
}

void PreListenStep(PreListenStrip& strip) {
    const PreListenStream& stream = PreListenStreamState[kStream];
    // While paused the bar keeps its place. A length of zero or less leaves the tick without
    // effect, which also keeps the division below from a zero divisor.
    if (!stream.Loaded || !stream.Playing || stream.Paused || ByaState.PreListenLength <= 0) return;
    Lib_Public::TrapStep(kStepLabel, [&] {
        Audio::Player& player = Lib_DirectX::PipePlayer(kPipe);
        // Until the pipe is ready the last known status stands.
        if (Sound.OutputPipeReady[kPipe] == 1) {
            ByaState.PreListenStatus = PreListenStatusOf(player.Status(kStream));
        }
        const int32_t position = DirectX() ? player.Position(kStream) : 0;
        int width = 0;
        const int32_t status = ByaState.PreListenStatus;
        if (status == kStatusEnded || status == kStatusStopped) {
            // The end goes through the same path as a stop press, so buttons, flags and bar are
            // all reset; width is still 0 for the call below.
            PreEcouteSon(strip, kStop);
        } else if (status == kStatusPlaying && ByaState.PreListenLength > 0) {
            // Computed in double, so the product cannot overflow: a bar of 200 pixels at position
            // 45000 of 180000 gives 50.
            const double share =
                double(strip.BarWidth()) * position / double(ByaState.PreListenLength);
            width = std::max(0, int(std::nearbyint(share)));
        }
        strip.SetProgress(width);
    });
}

// Only x sets the position; y merely has to lie within the bar. With a bar from x 100, 400 wide,
// and a length of 180000, a press at 200 gives 45000.
std::optional<int32_t> BarPosition(double x, double y, const QRect& bar, int32_t lengthMs) {
    if (bar.width() <= 0) return std::nullopt;
    const double left = bar.x(), top = bar.y(), width = bar.width(), height = bar.height();
    if (x < left || x > left + width || y < top || y > top + height) return std::nullopt;
    const double position = std::nearbyint((x - left) / width * double(lengthMs));
    // The share lies between 0 and 1, so the result never exceeds lengthMs and fits the integer;
    // only a negative length could bring it below zero.
    return position < 0 ? 0 : int32_t(position);
}

}  // namespace Lib_Bya
