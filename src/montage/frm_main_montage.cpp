// The montage window's controls, its start-up (Form_Load) and its end (Form_Unload). The window
// starts the channel before it reads where to reply, so the announce can name the address and
// port it really listens on.
#include "montage/frm_main_montage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUdpSocket>

#include "core/socket_errors.h"
#include "montage/command_line.h"
#include "montage/montage_errors.h"
#include "montage/montage_log.h"
#include "montage/waveform_looks.h"
#include "montage/window_layout.h"
#include "platform/paths/path_mapper.h"
#include "platform/soundeditor/sound_editor.h"
#include "state/program_state.h"
#include "system/ticks.h"

namespace {

const QString kLoadLabel = QStringLiteral("Frm_Main_Montage:Form_Load");
const QString kUnloadLabel = QStringLiteral("Frm_Main_Montage:Form_Unload");

// The interpreter's, the refresh's and the deferred request's period.
constexpr int kTimerMs = 100;

template <class Control>
Control* Placed(Control* control, MontageLayout::Twips place) {
    control->setGeometry(MontageLayout::Pixels(place));
    return control;
}

QPushButton* MakeButton(QWidget* parent, const MontageLayout::Button& button) {
    return Placed(new QPushButton(QString::fromUtf16(button.text), parent), button.place);
}

QLineEdit* MakeBox(QWidget* parent, MontageLayout::Twips place, bool locked) {
    auto* box = Placed(new QLineEdit(parent), place);
    box->setReadOnly(locked);
    return box;
}

// A duration label may stand over a waveform's black: its text keeps its own ground.
QLabel* MakeDurationLabel(QWidget* parent, const MontageLayout::LabelPlace& place) {
    auto* label = Placed(new QLabel(parent), place.place);
    if (place.rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(MontageLooks::kDurationText));
    palette.setColor(QPalette::Window, QColor::fromRgb(MontageLooks::kBackground));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->hide();
    return label;
}

// The status display's controls and the editors keep their design names, so the window's tests
// find them as the events and ticks leave them.
template <class Control>
Control* Named(Control* control, const QString& name) {
    control->setObjectName(name);
    return control;
}

QTimer* MakeTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setInterval(kTimerMs);
    return timer;
}

}  // namespace

Frm_Main_Montage::Frm_Main_Montage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Frm_Main_Montage"));
    setWindowTitle(QString::fromUtf16(MontageLayout::kCaption));
    setFixedSize(MontageLayout::Pixels(MontageLayout::kWindow).size());
    for (size_t i = 0; i < activeSoundEditorPistes_.size(); ++i) {
        activeSoundEditorPistes_[i] = Named(new SoundEditor::Editor(this),
                                            QStringLiteral("ActiveSoundEditorPistes_%1").arg(i));
    }
    activeSoundEditorMix_ =
        Named(new SoundEditor::Editor(this), QStringLiteral("ActiveSoundEditorMix"));
    BuildControls();
    ConnectEditors();
}

Frm_Main_Montage::~Frm_Main_Montage() = default;

void Frm_Main_Montage::BuildControls() {
    using namespace MontageLayout;
    socketUDP_ = new QUdpSocket(this);
    checkUDPInActif_ =
        Placed(new QCheckBox(QString::fromUtf16(kCheckUDPInActifText), this), kCheckUDPInActif);
    texteUDPIPSource_ = MakeBox(this, kTexteUDPIPSource, false);
    texteUDPPortSource_ = MakeBox(this, kTexteUDPPortSource, false);
    texteUDPPortSource_->setText(QString::fromUtf16(kDefaultPort));
    for (size_t i = 0; i < texteComputerNameAdresse_.size(); ++i) {
        texteComputerNameAdresse_[i] = MakeBox(this, kTexteComputerNameAdresse[i], true);
    }
    texteUDPDonneeRecues_ = MakeBox(this, kTexteUDPDonneeRecues, false);
    listeUDPIn_ = Placed(new QListWidget(this), kListeUDPIn);
    timerUDP_ = MakeTimer(this);

    for (size_t i = 0; i < picturePistes_.size(); ++i)
        picturePistes_[i] = Pixels(kPicturePistes[i]);
    pictureMix_ = Pixels(kPictureMix);

    sliderBedLevel_ = Placed(new QSlider(Qt::Vertical, this), kSliderBedLevel);
    sliderBedLevel_->setRange(0, 100);
    commandPlay_ = MakeButton(this, kCommandPlay);
    commandPause_ = MakeButton(this, kCommandPause);
    commandStop_ = MakeButton(this, kCommandStop);
    commandStart_ = MakeButton(this, kCommandStart);
    commandFermer_ = MakeButton(this, kCommandFermer);
    for (QPushButton* button : {commandPlay_, commandPause_, commandStop_, commandStart_}) {
        button->setEnabled(false);
    }

    Named(commandPlay_, QStringLiteral("CommandPlay"));
    Named(commandPause_, QStringLiteral("CommandPause"));
    Named(commandStop_, QStringLiteral("CommandStop"));
    Named(commandStart_, QStringLiteral("CommandStart"));

    labelStatus_ =
        Named(Placed(new QLabel(QString::fromUtf16(kLabelStatusText), this), kLabelStatus),
              QStringLiteral("LabelStatus"));
    labelStatus_->adjustSize();
    progressBarPerc_ =
        Named(Placed(new QProgressBar(this), kProgressBarPerc), QStringLiteral("ProgressBarPerc"));
    progressBarPerc_->setRange(0, 100);
    progressBarPerc_->hide();
    for (size_t i = 0; i < labelDuration_.size(); ++i) {
        labelDuration_[i] = Named(MakeDurationLabel(this, kLabelDuration[i]),
                                  QStringLiteral("LabelDuration_%1").arg(i));
    }
    labelDurationMix_ =
        Named(MakeDurationLabel(this, kLabelDurationMix), QStringLiteral("LabelDurationMix"));

    timer1_ = Named(MakeTimer(this), QStringLiteral("Timer1"));
    timerDoAction_ = Named(MakeTimer(this), QStringLiteral("TimerDoAction"));

    connect(checkUDPInActif_, &QCheckBox::clicked, this, [this] { CheckUDPInActif_Click(0); });
    connect(socketUDP_, &QUdpSocket::readyRead, this, [this] { ReadPendingDatagrams(); });
    connect(socketUDP_, &QUdpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        SocketUDP_Error(0, UdpErrors::NumberOf(socketUDP_->error()), socketUDP_->errorString(),
                        QStringLiteral("SocketUDP"));
    });
    connect(timerUDP_, &QTimer::timeout, this, [this] { TimerUDP_Timer(); });
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(timerDoAction_, &QTimer::timeout, this, [this] { TimerDoAction_Timer(); });
    connect(commandStart_, &QPushButton::clicked, this, [this] { CommandStart_Click(); });
    connect(commandFermer_, &QPushButton::clicked, this, [this] { CommandFermer_Click(); });
    connect(sliderBedLevel_, &QSlider::sliderMoved, this, [this] { SliderBedLevel_Scroll(); });
    timer1_->start();
}

void Frm_Main_Montage::Form_Load(const QString& commandLine) {
    MontageCommandLine line;
    Lib_Zunder_Montage::Trap(kLoadLabel,
                             [&] { line = Lib_Zunder_Montage::ReadCommandLine(commandLine); });
    // Known before the socket listens: whatever arrives meanwhile is judged by its sender.
    if (!line.Blank) {
        startedByDriver_ = true;
        replyAddress_ = line.ReplyAddress;
        Lib_Zunder_Montage::Trap(kLoadLabel, [&] { replyHost_ = ReplyHostOf(replyAddress_); });
        replyPort_ = line.ReplyPort;
        workFolder_ = line.WorkFolder;
    }
    if (unloaded_) return;
    // An export that a stop cut short, killing the program, left its files where it worked.
    if (!workFolder_.isEmpty()) {
        Lib_Zunder_Montage::Trap(kLoadLabel, [&] {
            for (const QString& left :
                 SoundEditor::RemoveUnfinishedExports(Paths::ToNative(workFolder_))) {
                TraceLogMontage(QStringLiteral("Removed, left by an export that did not end: ") +
                                Lib_Zunder_Montage::Logged(left));
            }
        });
    }
    // The driver always runs on this computer: when it says so with a loopback address, the
    // program listens there too, where nothing from outside can reach it.
    const bool loopbackDriver = !line.Blank && replyHost_.isLoopback();

    Lib_Zunder_Montage::Trap(kLoadLabel, [&] { InitGeneral(); });
    Lib_Zunder_Montage::Trap(kLoadLabel, [&] { InitUDP(loopbackDriver); });
    Lib_Zunder_Montage::Trap(kLoadLabel, [&] { SetCheckUDPInActif(true); });
    Lib_Zunder_Montage::Trap(kLoadLabel, [] { Lib_Systeme::PumpPending(); });

    // A stop asked while events ran has unloaded the window: nothing more to start.
    if (unloaded_) return;
    bool show = true;
    if (!line.Blank) {
        show = line.Show;
        Lib_Zunder_Montage::Trap(kLoadLabel, [] { Lib_Systeme::PumpPending(); });
        Lib_Zunder_Montage::Trap(kLoadLabel, [&] {
            SendUDP(replyHost_, replyPort_,
                    QStringLiteral("<Receipt:Ok><IP:") + texteUDPIPSource_->text() +
                        QStringLiteral("><Port:") + texteUDPPortSource_->text() + u'>');
        });
    } else {
        replyAddress_ = texteUDPIPSource_->text();
        replyHost_ = QHostAddress(replyAddress_);
        replyPort_ = Lib_Zunder_Montage::WholeNumberOf(texteUDPPortSource_->text());
    }
    if (unloaded_) return;
    Lib_Zunder_Montage::Trap(kLoadLabel, [&] { setVisible(show); });
}

void Frm_Main_Montage::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    montageClosing_ = true;
    // Waits that run beneath (a command's, the button's mix) end at their next poll.
    Program.ProgramClosing = true;
    Lib_Zunder_Montage::Trap(kUnloadLabel, [&] {
        for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
    });
    // A command under way still answers, and from the port its driver knows: the socket then
    // closes once the command has replied.
    if (!commandRunning_) {
        Lib_Zunder_Montage::Trap(kUnloadLabel, [&] { SetCheckUDPInActif(false); });
    }
    Lib_Zunder_Montage::Trap(kUnloadLabel, [&] { hide(); });
    emit UnloadDone();
}

void Frm_Main_Montage::StopFromSystem() {
    Lib_Zunder_Montage::Trap(kUnloadLabel, [&] {
        TraceLogMontage(QStringLiteral("Stop: asked by the system") +
                        (commandRunning_ ? QStringLiteral(" |Command: ") +
                                               Lib_Zunder_Montage::Logged(runningCommand_)
                                         : QString()));
    });
    close();
}

void Frm_Main_Montage::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}
