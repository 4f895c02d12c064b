// The pre-listening strip of the Bya page: clicks on the play, pause and stop pictures, a press on
// the progress bar that plays from there, the buttons' and the bar's looks as the player sets
// them, and the handlers of the player's stream events, which only log. The player itself is
// driven by bya/bya_prelisten.h.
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
#include "pages/bya_page.h"
#include "platform/audio/audio_player.h"
#include "sound/output_pipes.h"
#include "sound/playback.h"
#include "state/bya_state.h"
#include "state/settings_state.h"

namespace {

// Carries mouse input one way and player events the other. Presses and releases arrive through
// eventFilter, become a picture click or a bar position, and end in PreEcouteSon with a command
// number; ByaState.PreListenStart is set beforehand to say where play begins. Events from the
// pipes' relay pass through the Amp3dj1 handlers into one table-driven function. The button and
// bar methods keep their state in the widgets themselves, so the page holds no second copy.
const QString kClickLabel = QStringLiteral("Frm_Main:ImagePreEcoute_Click");
const QString kMouseLabel = QStringLiteral("Frm_Main:PicturePreEcoute_MouseDown");

constexpr int16_t kNatureDirectX = 1;
constexpr int kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4;
constexpr int kStreams = 4;

// A button's state, in its picture's "Tag" property.
const char* const kTag = "Tag";
const QString kOn = QStringLiteral("ON");

// The player's events: the label each handler logs under, whether it answers for pipe 0 alone and
// the stream status it logs (none for the end, which the output layer logs, and the trigger).
enum class PlayerEvent { Loaded, Playing, PlayingBis, Paused, Done, Closed, Trigger };
struct PlayerEventRule {
    PlayerEvent event;
    const char* label;
    bool pipeZeroOnly;
    int16_t status;  // 0: none
};
// Rows are looked up by the enum's numeric value, so they must stay in the order of PlayerEvent.
// Paused, for example, has value 3 and takes the fourth row, with status 15.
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
    // Trigger events and negative stream numbers end here, after the trace, so the 0 in the
    // Trigger row is never handed on as a status.
    if (stream < 0 || event == PlayerEvent::Trigger) return;
    Lib_Public::TrapStep(label, [&] {
        // The range checks cover just the events marked pipeZeroOnly, which accept pipe 0 and
        // streams 0 to 3. Playing and paused events pass on with whatever pipe they came from.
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
        // The end takes its own route and returns, because its table row has no status for the
        // check below.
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

// The values are bits that add up: Shift with Alt gives 1 + 4 = 5.
int ShiftNumber(Qt::KeyboardModifiers modifiers) {
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) +
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) +
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

}  // namespace

void ByaPage::ConnectByaSound() {
    connect(CommandButtonETBya[0], &QPushButton::clicked, this,
            [this] { CommandButtonETBya_Click(0); });

    // QLabel has no clicked signal, so the page watches the pictures' raw mouse events in
    // eventFilter.
    for (QLabel* picture : ImagePreEcoute) picture->installEventFilter(this);
    PicturePreEcoute[0]->installEventFilter(this);

    // The player of pipe 0 comes and goes with the sound output; its events come through the
    // pipes' relay, which stays.
    Lib_DirectX::PipeEvents* events = &Lib_DirectX::PipeEvents::Instance();
    // Giving the page as context object ends the connection when the page is destroyed, although
    // the relay lives on.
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

bool ByaPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    for (size_t i = 0; i < ImagePreEcoute.size(); ++i) {
        QLabel* picture = ImagePreEcoute[i];
        if (watched != picture) continue;
        // A click counts on release, with the left button and the pointer still inside the
        // picture, so dragging off before letting go cancels it. Other presses and releases on a
        // picture are swallowed without effect.
        if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
            picture->rect().contains(mouse->position().toPoint())) {
            ImagePreEcoute_Click(int(i));
        }
        return true;
    }
    if (watched == PicturePreEcoute[0] && type == QEvent::MouseButtonPress) {
        // The bar is measured in twips further on, so the pixel position is converted here; both
        // sides must use the same unit.
        const QPointF at = mouse->position() * TwipsPerPixel;
        PicturePreEcoute_MouseDown(0, ButtonNumber(mouse->button()),
                                   ShiftNumber(mouse->modifiers()), at.x(), at.y());
        return true;
    }
    return false;
}

bool ByaPage::ButtonOn(int16_t button) const {
    return ImagePreEcoute[size_t(button)]->property(kTag).toString() == kOn;
}

// Button i shows picture 4 i + 1 off and 4 i + 2 on.
void ByaPage::SetButton(int16_t button, bool on) {
    QLabel* label = ImagePreEcoute[size_t(button)];
    // Button 2 switched on gives 4 * 2 + 2 = 10. If the list has no such picture, the old one
    // stays while the tag still changes, so ButtonOn remains right.
    const size_t picture = size_t(4 * button + (on ? 2 : 1));
    if (picture < ImageListPreEcoute.size()) label->setPixmap(ImageListPreEcoute[picture]);
    label->setProperty(kTag, on ? kOn : QString());
}

int ByaPage::BarWidth() const {
    return ShapeProgressBarOut->width();
}

void ByaPage::SetProgress(int pixels) {
    ShapeProgressBarIn->resize(pixels, ShapeProgressBarIn->height());
    // Raising puts the filled part above its sibling widgets, so the outer shape cannot cover it.
    ShapeProgressBarIn->raise();
}

void ByaPage::ImagePreEcoute_Click(int index) {
    Lib_Public::EntryTrace(kClickLabel);
    Lib_Public::TrapStep(kClickLabel, [this, index] {
        // Play always starts at the beginning.
        if (index == 0) ByaState.PreListenStart = 0;
        // The picture's index doubles as the player command: 0 play, 1 pause, 2 stop.
        if (Settings.OutputPipeNature != kNatureDirectX || index < 0 || index > 2) return;
        Lib_Bya::PreEcouteSon(*this, int16_t(index));
    });
}

void ByaPage::PicturePreEcoute_MouseDown(int /*index*/, int button, int /*shift*/, double x,
                                         double y) {
    Lib_Public::EntryTrace(kMouseLabel);
    if (button == kButtonRight || Settings.OutputPipeNature != kNatureDirectX) return;
    // Stays empty unless the step below delivers a position; the handler then returns before the
    // stop, and a sound already playing is left alone.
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
    // Stop, set the start, then play: the start must be in place before the play command. Going
    // through ImagePreEcoute_Click(0) instead would reset it to 0 and lose the pressed position.
    Lib_Bya::PreEcouteSon(*this, 2);
    ByaState.PreListenStart = *position;
    Lib_Bya::PreEcouteSon(*this, 0);
}

// In this handler and those below, index is the pipe number, not a position in a widget array.
void ByaPage::Amp3dj1_SoundLoaded(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Loaded, index, stream);
}

void ByaPage::Amp3dj1_SoundPlaying(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Playing, index, stream);
}

void ByaPage::Amp3dj1_SoundPlayingBis(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::PlayingBis, index, stream);
}

void ByaPage::Amp3dj1_SoundPaused(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Paused, index, stream);
}

// Reached from the relay's SoundDone signal, not from a status change.
void ByaPage::Amp3dj1_SoundDone(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Done, index, stream);
}

void ByaPage::Amp3dj1_SoundClosed(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Closed, index, stream);
}

// Leaves nothing but the entry trace, as the shared handler returns early for this event.
void ByaPage::Amp3dj1_TriggerReached(int index, int stream) {
    HandlePlayerEvent(PlayerEvent::Trigger, index, stream);
}
