// The pre-listening of bya_prelisten.h: the three buttons' states, the calls to the sound output
// on pipe 0 stream 0, and the timer's reading of the player's status and position.
#include "bya/bya_prelisten.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>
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

std::array<PreListenStream, 4> PreListenStreamState;

namespace {

const QString kLabel = QStringLiteral("Lib_Bya:PreEcouteSon");
const QString kStepLabel = QStringLiteral("Lib_Bya:PreListenStep");
const QString kOn = QStringLiteral("ON");
const char* const kTag = "Tag";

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
constexpr std::array<PlayerStatus, 6> kPlayerStatuses{{
    {Audio::StreamStatus::Empty, kStatusEnded},
    {Audio::StreamStatus::Loaded, kStatusLoaded},
    {Audio::StreamStatus::Playing, kStatusPlaying},
    {Audio::StreamStatus::Paused, kStatusPaused},
    {Audio::StreamStatus::Done, kStatusStopped},
    {Audio::StreamStatus::Stopped, kStatusStopped},
}};

int32_t PreListenStatusOf(Audio::StreamStatus status) {
    for (const PlayerStatus& known : kPlayerStatuses) {
        if (known.player == status) return known.preListen;
    }
    return kStatusEnded;
}

PreListenLinks links;

const FreshRun::Registration kFreshRun([] { PreListenStreamState = {}; });

bool DirectX() {
    return Settings.OutputPipeNature == kNatureDirectX;
}

bool IsOn(int16_t button) {
    QLabel* label = links.buttons[size_t(button)];
    return label != nullptr && label->property(kTag).toString() == kOn;
}

void SetButton(int16_t button, bool on) {
    QLabel* label = links.buttons[size_t(button)];
    if (label == nullptr) return;
    const size_t picture = size_t(4 * button + (on ? 2 : 1));
    if (links.pictures != nullptr && picture < links.pictures->size()) {
        label->setPixmap(links.pictures->at(picture));
    }
    label->setProperty(kTag, on ? kOn : QString());
}

void Flip(int16_t button) {
    SetButton(button, !IsOn(button));
}

void SetBarWidth(int pixels) {
    if (links.barIn == nullptr) return;
    links.barIn->resize(pixels, links.barIn->height());
}

void NotFound() {
    const QString& file = ByaState.ByaSoundFile;
    Lib_Public::TraceLog(QStringLiteral("Pre-listening: File not found: ") + file);
    const QString later = QStringLiteral("Vous devez d'abord le télécharger.");
    const QString text = file.trimmed().isEmpty()
                             ? QStringLiteral("Fichier son non trouvé.\r\n\r\n") + later
                             : QStringLiteral("Fichier son non trouvé: \r\n\r\n") + file +
                                   QStringLiteral("\r\n\r\n") + later;
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
    SetButton(kPlay, false);
}

void Play() {
    PreListenStream& stream = PreListenStreamState[kStream];
    PreListenStreamState = {};
    Lib_Public::TraceLog(QStringLiteral("Pre-listening: Try to listen: ") + ByaState.ByaSoundFile);
    if (!Lib_Systeme::File_Exist(ByaState.ByaSoundFile, kLabel, false)) {
        NotFound();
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
    if (stream.Playing) ByaState.PreListenStart = 0;
}

void Pause() {
    PreListenStream& stream = PreListenStreamState[kStream];
    const bool pause = IsOn(kPause);
    stream.Paused = pause;
    const bool done = DirectX() && Lib_DirectX::DirectXOutPause(kPipe, kStream, pause);
    if (!done) Flip(kPause);
    ByaState.PreListenStatus = kStatusPaused;
}

void Stop() {
    SetButton(kPlay, false);
    SetButton(kPause, false);
    if (DirectX() && PreListenStreamState[kStream].Loaded) {
        Lib_DirectX::DirectXOutStopSound(kPipe, kStream, 0, kLabel + QStringLiteral(":B"));
    }
    ByaState.PreListenStatus = kStatusStopped;
    PreListenStreamState = {};
    SetBarWidth(0);
    SetButton(kStop, false);
}

}  // namespace

void RegisterPreListen(const PreListenLinks& given) {
    links = given;
}

void PreEcouteSon(int16_t index) {
    Lib_Public::EntryTrace(kLabel);
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kLabel, work); };
    // A pause press while nothing plays has nothing to pause: no button may move, or the next
    // play would start with the pause button on and its next press would resume instead.
    const bool known = index >= kPlay && index <= kStop;
    if (known && !(index == kPause && !PreListenStreamState[kStream].Playing)) {
        step([index] { Flip(index); });
        Lib_Systeme::PumpPending();
        switch (index) {
            case kPlay:
                step([] {
                    if (IsOn(kPlay)) {
                        Play();
                    } else if (IsOn(kPause)) {
                        PreEcouteSon(kPause);
                        SetButton(kPlay, true);
                    } else {
                        PreEcouteSon(kStop);
                    }
                });
                break;
            case kPause: step([] { Pause(); }); break;
            case kStop: step([] { Stop(); }); break;
            default: break;
        }
    }
    Lib_Systeme::PumpPending();
}

void PreListenStep() {
    const PreListenStream& stream = PreListenStreamState[kStream];
    if (!stream.Loaded || !stream.Playing || stream.Paused || ByaState.PreListenLength <= 0) return;
    Lib_Public::TrapStep(kStepLabel, [] {
        Audio::Player& player = Lib_DirectX::PipePlayer(kPipe);
        if (Sound.OutputPipeReady[kPipe] == 1) {
            ByaState.PreListenStatus = PreListenStatusOf(player.Status(kStream));
        }
        const int32_t position = DirectX() ? player.Position(kStream) : 0;
        int width = 0;
        const int32_t status = ByaState.PreListenStatus;
        if (status == kStatusEnded || status == kStatusStopped) {
            PreEcouteSon(kStop);
        } else if (status == kStatusPlaying && ByaState.PreListenLength > 0 &&
                   links.barOut != nullptr) {
            const double share =
                double(links.barOut->width()) * position / double(ByaState.PreListenLength);
            width = std::max(0, int(std::nearbyint(share)));
        }
        SetBarWidth(width);
        if (links.barIn != nullptr) links.barIn->raise();
    });
}

std::optional<int32_t> BarPosition(double x, double y, const QRect& bar, int32_t lengthMs) {
    if (bar.width() <= 0) return std::nullopt;
    const double left = bar.x(), top = bar.y(), width = bar.width(), height = bar.height();
    if (x < left || x > left + width || y < top || y > top + height) return std::nullopt;
    const double position = std::nearbyint((x - left) / width * double(lengthMs));
    return position < 0 ? 0 : int32_t(position);
}

}  // namespace Lib_Bya
