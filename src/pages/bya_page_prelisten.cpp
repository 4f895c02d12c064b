// The pre-listening strip of the Bya page on the main window: clicks on the play, pause and stop
// pictures, a press on the progress bar that plays from there, and the handlers of the player's
// stream events, which only log. The player itself is driven by bya/bya_prelisten.h.
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <array>

#include "bya/bya_prelisten.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "mainwindow/frm_main.h"
#include "platform/audio/audio_player.h"
#include "sound/output_pipes.h"
#include "sound/playback.h"
#include "state/bya_state.h"
#include "state/settings_state.h"

namespace {

const QString kClickLabel = QStringLiteral("Frm_Main:ImagePreEcoute_Click");
const QString kMouseLabel = QStringLiteral("Frm_Main:PicturePreEcoute_MouseDown");

constexpr int16_t kNatureDirectX = 1;
constexpr int kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;
constexpr int kStreams = 4;

// The player's events: the label each handler logs under, whether it answers for pipe 0 alone and
// the stream status it logs (none for the end, which the output layer logs, and the trigger).
enum class PlayerEvent { Loaded, Playing, PlayingBis, Paused, Done, Closed, Trigger };
struct PlayerEventRule {
    PlayerEvent event;
    const char* label;
    bool pipeZeroOnly;
    int16_t status;  // 0: none
};
constexpr std::array<PlayerEventRule, 7> kPlayerEvents{{
    {PlayerEvent::Loaded, "Frm_Main:Amp3dj1_SoundLoaded", true, 12},
    {PlayerEvent::Playing, "Frm_Main:Amp3dj1_SoundPlaying", false, 13},
    // The control's second playing event logs as the first.
    {PlayerEvent::PlayingBis, "Frm_Main:Amp3dj1_SoundPlaying", false, 13},
    {PlayerEvent::Paused, "Frm_Main:Amp3dj1_SoundPaused", false, 15},
    {PlayerEvent::Done, "Frm_Main:Amp3dj1_SoundDone", true, 0},
    {PlayerEvent::Closed, "Frm_Main:Amp3dj1_SoundClosed", true, 11},
    {PlayerEvent::Trigger, "Frm_Main:Amp3dj1_TriggerReached", false, 0},
}};

void HandlePlayerEvent(PlayerEvent event, int pipe, int stream) {
    const PlayerEventRule& rule = kPlayerEvents[size_t(event)];
    const QString label = QLatin1String(rule.label);
    Lib_Public::EntryTrace(label);
    if (stream < 0 || event == PlayerEvent::Trigger) return;
    Lib_Public::TrapStep(label, [&] {
        if (rule.pipeZeroOnly) {
            if (pipe != 0) {
                Lib_Public::TraceLog(-1, int16_t(pipe), int16_t(stream),
                                     QStringLiteral("Err: NoPipe Out of range: ") +
                                         QString::number(pipe) + QStringLiteral(" |Sub: ") + label);
                return;
            }
            if (stream >= kStreams) {
                Lib_Public::TraceLog(-1, int16_t(pipe), int16_t(stream),
                                     QStringLiteral("Err: NoStream Out of range: ") +
                                         QString::number(stream) + QStringLiteral(" |Sub: ") +
                                         label);
                return;
            }
        }
        if (event == PlayerEvent::Done) {
            Lib_DirectX::DirectXOutSoundDone(int16_t(pipe), int16_t(stream));
            return;
        }
        Lib_DirectX::CheckStreamStatus(int16_t(pipe), int16_t(stream), rule.status, label);
    });
}

int ButtonNumber(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return kButtonLeft;
        case Qt::RightButton: return kButtonRight;
        case Qt::MiddleButton: return kButtonMiddle;
        default: return 0;
    }
}

int ShiftNumber(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

// The strip's mouse: a left click on a picture is that button's click (the press stays with the
// picture), any other press in the strip, bars included, is the strip's.
class PreListenMouse final : public QObject {
public:
    explicit PreListenMouse(Frm_Main* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (size_t i = 0; i < window_->ImagePreEcoute.size(); ++i) {
            QLabel* picture = window_->ImagePreEcoute[i];
            if (watched != picture) continue;
            if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                picture->rect().contains(mouse->position().toPoint())) {
                window_->ImagePreEcoute_Click(int(i));
            }
            return true;
        }
        if (watched == window_->PicturePreEcoute[0] && type == QEvent::MouseButtonPress) {
            const QPointF at = mouse->position() * TwipsPerPixel;
            window_->PicturePreEcoute_MouseDown(0, ButtonNumber(mouse->button()),
                                                ShiftNumber(mouse->modifiers()), at.x(), at.y());
            return true;
        }
        return false;
    }

private:
    Frm_Main* window_;
};

}  // namespace

void Frm_Main::ConnectByaSound() {
    connect(CommandButtonETBya[0], &QPushButton::clicked, this,
            [this] { CommandButtonETBya_Click(0); });

    auto* mouse = new PreListenMouse(this);
    for (QLabel* picture : ImagePreEcoute) picture->installEventFilter(mouse);
    PicturePreEcoute[0]->installEventFilter(mouse);
    Lib_Bya::RegisterPreListen({{ImagePreEcoute[0], ImagePreEcoute[1], ImagePreEcoute[2]},
                                &ImageListPreEcoute,
                                ShapeProgressBarOut,
                                ShapeProgressBarIn});

    // The player of pipe 0 comes and goes with the sound output; its events come through the
    // pipes' relay, which stays.
    Lib_DirectX::PipeEvents* events = &Lib_DirectX::PipeEvents::Instance();
    connect(events, &Lib_DirectX::PipeEvents::StatusChanged, this,
            [this](int pipe, int stream, int status) {
                switch (Audio::StreamStatus(status)) {
                    case Audio::StreamStatus::Loaded: Amp3dj1_SoundLoaded(pipe, stream); break;
                    case Audio::StreamStatus::Playing: Amp3dj1_SoundPlaying(pipe, stream); break;
                    case Audio::StreamStatus::Paused: Amp3dj1_SoundPaused(pipe, stream); break;
                    case Audio::StreamStatus::Empty: Amp3dj1_SoundClosed(pipe, stream); break;
                    // The end has its own event; a stop has none.
                    default: break;
                }
            });
    connect(events, &Lib_DirectX::PipeEvents::SoundDone, this,
            [this](int pipe, int stream) { Amp3dj1_SoundDone(pipe, stream); });
}

void Frm_Main::ImagePreEcoute_Click(int index) {
    Lib_Public::EntryTrace(kClickLabel);
    Lib_Public::TrapStep(kClickLabel, [index] {
        // Play always starts at the beginning.
        if (index == 0) ByaState.PreListenStart = 0;
        if (Settings.OutputPipeNature != kNatureDirectX || index < 0 || index > 2) return;
        Lib_Bya::PreEcouteSon(int16_t(index));
    });
}

void Frm_Main::PicturePreEcoute_MouseDown(int /*index*/, int button, int /*shift*/, double x,
                                          double y) {
    Lib_Public::EntryTrace(kMouseLabel);
    if (button == kButtonRight || Settings.OutputPipeNature != kNatureDirectX) return;
    std::optional<int32_t> position;
    Lib_Public::TrapStep(kMouseLabel, [&] {
        const QRect bar = ShapeProgressBarOut->geometry();
        position =
            Lib_Bya::BarPosition(x, y,
                                 QRect(bar.x() * TwipsPerPixel, bar.y() * TwipsPerPixel,
                                       bar.width() * TwipsPerPixel, bar.height() * TwipsPerPixel),
                                 ByaState.PreListenLength);
    });
    if (!position) return;
    Lib_Bya::PreEcouteSon(2);
    ByaState.PreListenStart = *position;
    Lib_Bya::PreEcouteSon(0);
}

void Frm_Main::Amp3dj1_SoundLoaded(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Loaded, index, stream);
}

void Frm_Main::Amp3dj1_SoundPlaying(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Playing, index, stream);
}

void Frm_Main::Amp3dj1_SoundPlayingBis(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::PlayingBis, index, stream);
}

void Frm_Main::Amp3dj1_SoundPaused(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Paused, index, stream);
}

void Frm_Main::Amp3dj1_SoundDone(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Done, index, stream);
}

void Frm_Main::Amp3dj1_SoundClosed(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Closed, index, stream);
}

void Frm_Main::Amp3dj1_TriggerReached(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Trigger, index, stream);
}
