// The options dialog of frm_setup.h: its life (the load running the settings groups in a fixed
// order, showing and hiding, the save of the changed groups, the unload that ends the run), the
// settings accessors, and the Log page's view of the log lines not yet written to the day's file.
// Its UDP procedures hand over: UDPArrival to the command handler the main window sets
// (Podcast::UDPArrival, src/podcast/command_execution.cpp), SendMessageUDP to the hub
// (src/udp/udp_sending.cpp), InitUDP, InitSettingsPeripheriques and SaveSettingsPeripheriques to
// the "Réseau" page (udp_row_settings.cpp); the rows' controls are in udp_pages.cpp, bound to the
// hub by udp_binding.cpp, and the hub's own procedures are named in src/udp/udp_hub.h.
#include "options/frm_setup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/settings_files.h"
#include "core/text_cleaning.h"
#include "options/box_values.h"
#include "options/lost_options.h"
#include "options/music_labels.h"
#include "options/podcast_settings.h"
#include "options/reception_notice.h"
#include "options/sound_settings.h"
#include "options/udp_binding.h"
#include "options/udp_pages.h"
#include "options/work_folders.h"
#include "platform/msgbox/msgbox.h"
#include "shell/frm_msg.h"
#include "shell/look.h"
#include "shell/please_wait.h"
#include "shell/window_helpers.h"
#include "shell/window_positions.h"
#include "state/fresh_run.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/ini_writes.h"
#include "system/ticks.h"
#include "system/versions.h"
#include "udp/udp_hub.h"

// The window's holder needs no reset: a window gone reads as not loaded.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
WindowHolder<FrmSetup> FrmSetup::holder_;

namespace {

const QString kLoadLabel = QStringLiteral("FrmSetup:Form_Load");
const QString kUnloadLabel = QStringLiteral("FrmSetup:Form_Unload");
const QString kSaveLabel = QStringLiteral("FrmSetup:CommandSave_Click");
const QString kTraceBoxesLabel = QStringLiteral("FrmSetup:ShowTraceSwitches");

const QString kCaption = QStringLiteral("Options: Ondivox: Zunder - ");
const QString kSaveQuestion = QStringLiteral("Voulez-vous enregistrer les options ?");
// A save that could not write everything: the files and their reasons go between these.
const QString kNotSaved =
    QStringLiteral("Les options n'ont pas toutes pu être enregistrées :\r\n\r\n");
const QString kSavedLater = QStringLiteral(
    "Elles restent à enregistrer : un nouvel « Enregistrer », ou la fermeture du programme, les "
    "enregistrera.");
const QString kLostAtTheEnd =
    QStringLiteral("Les modifications qui n'ont pas pu être enregistrées sont perdues.");
constexpr int kLogRefreshMs = 1000;

// Reset by the fresh run of this file.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool unloading = false;

template <class Array>
auto At(const Array& controls, int index) -> typename Array::value_type {
    return index >= 0 && size_t(index) < controls.size() ? controls[size_t(index)] : nullptr;
}

// Shows a load step on the please-wait window and lets it paint (one pass of the event loop
// either way).
void ShowWaitText(const QString& text) {
    if (FrmMsg::Loaded() != nullptr) {
        Lib_Main::SetFrmMsgText(text);
    } else {
        Lib_Systeme::PumpPending();
    }
}

QString WaitText(const QString& stepText) {
    const FrmMsg* window = FrmMsg::Loaded();
    return window != nullptr ? window->LabelMsgInit->text() : stepText;
}

bool AnyGroupChanged() {
    const SettingsDirtyFlagsRecord& f = Settings.SettingsDirtyFlags;
    return f.General || f.Udp || f.Effect || f.Podcast || f.Parameter;
}

}  // namespace

FrmSetup::FrmSetup(QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      owner_(owner) {
    setObjectName(QStringLiteral("FrmSetup"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(false);
    BuildPages();
    ConnectHandlers();
    workFolders_ = new WorkFolders(*this);
    sound_ = new SoundSettings(*this);
    // A command runs inside the hub's drain: a close it asks for (the database giving up) must
    // wait until the drain is over, as one asked inside a wait does.
    udp_ = new UdpHub(
        *reseau_,
        [this](const QString& command) {
            const Lib_Systeme::WaitDepthScope running;
            return UDPArrival(command);
        },
        &ReadQueuedCommand, this);
    UdpBinding::Attach(*reseau_, *udp_);
    // A row that listens, however it came to, ends the reminders of a lost reception.
    connect(udp_, &UdpHub::ListenLocked, this, [](int, bool locked) {
        if (locked) ReceptionNotice::RowListens();
    });
    logRefresh_ = new QTimer(this);
    logRefresh_->setInterval(kLogRefreshMs);
    connect(logRefresh_, &QTimer::timeout, this, [this] {
        if (tabs_->currentIndex() != PageLog) return;
        ShowTraceSwitches();
        RefreshListeLog();
    });
    // The dialog joins its owner only when first shown: under a style sheet of the owner's, Qt
    // would work out the style of each of its controls again, a good part of the start-up for a
    // dialog that may never be shown. It goes with its owner all the same.
    if (owner != nullptr) connect(owner, &QObject::destroyed, this, [this] { delete this; });
}

// The hub may be on the stack below (the dialog unloaded from a drain's pause or a check's
// reply): it is retired, not deleted, and goes once its last handler returns, without reading the
// "Réseau" page's boxes again.
FrmSetup::~FrmSetup() {
    if (udp_ != nullptr) udp_->Retire();
}

FrmSetup* FrmSetup::Load(QWidget* owner) {
    return holder_.Load([owner] { return new FrmSetup(owner); },
                        [](FrmSetup* dialog) { dialog->Form_Load(); });
}

FrmSetup* FrmSetup::Instance() {
    return holder_.Loaded();
}

void FrmSetup::Unload() {
    if (!holder_.IsLoaded() || unloading) return;
    unloading = true;
    FrmSetup* dialog = holder_.Loaded();
    dialog->Form_Unload();
    holder_.Release(dialog);
    delete dialog;
    unloading = false;
    // A development run ends as any program does; otherwise the process ends itself here, the
    // database files being closed already.
    if (Program.DevEnvironmentRun) {
        QCoreApplication::quit();
        return;
    }
    ProgramNews::Instance().EndProcess(0);
}

void FrmSetup::Form_Load() {
    Lib_Public::TrapStep(kLoadLabel,
                         [this] { setWindowTitle(kCaption + Lib_Systeme::VersionApplication()); });
    Settings.SetupLoading = true;
    Lib_Public::TrapStep(kLoadLabel, [this] {
        // Loaded hidden, perhaps never shown: its controls take their styles when first shown.
        Lib_Look::LookFenetre(this, Lib_Look::Dressing::AtFirstShow);
        // The look opens every strip on its first page; this one opens on "Podcast".
        tabs_->setCurrentIndex(PagePodcast);
    });
    Lib_Public::TrapStep(kLoadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuille(this, prefix);
    });

    // The groups, in the one order that works: zones first (the log folder among them), then
    // the general settings (which open the sound output), then the network rows, which start
    // listening, and the rest.
    struct Step {
        const char* waitText;
        void (FrmSetup::*run)();
        bool logged;  // the step's text also goes to the log when it was shown
    };
    const std::array<Step, 9> steps{{
        {"Zunder: Setup: Init: General", &FrmSetup::InitGeneral, false},
        {"Zunder: Setup: Init: Settings", &FrmSetup::InitSettings, false},
        {"Zunder: Setup: Init: Settings KX7", nullptr, false},
        {"Options: Init: UDP", &FrmSetup::InitUDP, true},
        {"Zunder: Setup: Init: SettingsPeripherique", &FrmSetup::InitSettingsPeripheriques, false},
        {"Zunder: Setup: Init: SettingsConvert", &FrmSetup::InitSettingsConvert, false},
        {"Zunder: Setup: Init: SettingsPodcast", &FrmSetup::InitSettingsPodcast, false},
        {"Zunder: Setup: Init: RegisterConvert", &FrmSetup::InitRegisterConvert, false},
        {"Zunder: Setup: End", nullptr, true},
    }};
    for (const Step& step : steps) {
        const QString text = QLatin1String(step.waitText);
        bool shown = false;
        Lib_Public::TrapStep(kLoadLabel, [&] {
            if (!Program.StartupInProgress) return;
            ShowWaitText(text);
            shown = true;
        });
        if (shown && step.logged) {
            Lib_Public::TrapStep(kLoadLabel, [&] {
                Lib_Public::TraceLog(QStringLiteral("----- ") + WaitText(text) +
                                     QStringLiteral(" -----"));
            });
        }
        if (step.run != nullptr) Lib_Public::TrapStep(kLoadLabel, [&] { (this->*step.run)(); });
    }
    // What the saves compare with: a setting changed in its file since, and not here, is left as
    // the file has it.
    Lib_Public::TrapStep(kLoadLabel, [this] { loaded_.Take(StoredAll()); });
    Lib_Public::TrapStep(kLoadLabel, [] { LostOptions::TellAtStart(); });
    Settings.FrmSetupLoaded = true;
    LogState.LastLinesWritten = false;
    Settings.SetupLoading = false;
}

void FrmSetup::Form_Unload() {
    logRefresh_->stop();
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        QString prefix;
        Lib_Public::PositionFeuilleSauvegarde(this, prefix);
    });
    if (AnyGroupChanged()) {
        MsgBox::Answer answer = MsgBox::Answer::No;
        const bool asked = Lib_Public::TrapStep(kUnloadLabel, [&] {
            // A stop saves: the changes are the user's.
            answer = Lib_Public::ShowMessageBox(kSaveQuestion, MsgBox::Buttons::YesNo,
                                                MsgBox::Icon::Question, windowTitle(),
                                                Lib_Public::BoxLog::Logged, MsgBox::Answer::Yes);
        });
        if (asked && answer == MsgBox::Answer::Yes) {
            QWidget* owner = owner_;
            if (owner != nullptr) Lib_Public::SablierOn(owner);
            Lib_Public::TrapStep(kUnloadLabel, [] { Lib_Systeme::PumpPending(); });
            SettingsSave save(loaded_);
            SaveChangedGroups(save);
            if (owner != nullptr) Lib_Public::SablierOff(owner);
            // A stop shows nobody the box: the next start says what was lost.
            if (TellFailedWrites(save.Writes(), kLostAtTheEnd) && MsgBox::StopBegun() &&
                !save.Failed().isEmpty()) {
                Lib_Public::TrapStep(kUnloadLabel, [&] {
                    LostOptions::KeepForNextStart(save.Writes().UserText(), save.Failed());
                });
            }
            TellFileChanges();
        }
        Settings.SettingsDirtyFlags = SettingsDirtyFlagsRecord();
    }
    // The suite's checks are answered until the last question is (the program closing, no
    // command runs); then no more datagrams or commands, and the commands left are logged before
    // the log's last flush.
    udp_->Retire();
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        if (!Settings.DebugScreenActive) return;
        BoxValues::SetValue(checkDebugEcran_, 0);
        Settings.DebugScreenActive = false;
    });
    Lib_Public::TrapStep(kUnloadLabel, [this] {
        Lib_Public::TraceLog(QStringLiteral("---------- ") + objectName() +
                             QStringLiteral(": Form_Unload: End"));
    });
    Lib_Public::TrapStep(kUnloadLabel, [] { Lib_Public::TraceLogForce(Settings.ListeLog); });
    Settings.FrmSetupLoaded = false;
    LogState.LastLinesWritten = true;
    Settings.SetupLoading = false;
}

void FrmSetup::ToggleShown(QWidget* owner) {
    if (Program.QuitConfirmed) return;
    if (isVisible()) {
        hide();
        return;
    }
    if (owner != nullptr) owner_ = owner;
    if (owner_ != nullptr && parentWidget() != owner_) setParent(owner_, windowFlags());
    show();
    raise();
    activateWindow();
}

void FrmSetup::CommandSave_Click() {
    QWidget* owner = owner_;
    if (owner != nullptr) Lib_Public::SablierOn(owner);
    Lib_Public::TrapStep(kSaveLabel, [] { Lib_Systeme::PumpPending(); });
    SettingsSave save(loaded_);
    SaveChangedGroups(save);
    if (owner != nullptr) Lib_Public::SablierOff(owner);
    TellFailedWrites(save.Writes(), kSavedLater);
    TellFileChanges();
}

void FrmSetup::CommandFermer_Click() {
    hide();
}

void FrmSetup::SaveChangedGroups(SettingsSave& save) {
    struct Group {
        bool SettingsDirtyFlagsRecord::*changed;
        void (FrmSetup::*save)(SettingsSave&);
    };
    const std::array<Group, 5> groups{{
        {&SettingsDirtyFlagsRecord::General, &FrmSetup::SaveSettings},
        {&SettingsDirtyFlagsRecord::Udp, &FrmSetup::SaveSettingsPeripheriques},
        {&SettingsDirtyFlagsRecord::Effect, &FrmSetup::SaveSettingsConvert},
        {&SettingsDirtyFlagsRecord::Podcast, &FrmSetup::SaveSettingsPodcast},
        {&SettingsDirtyFlagsRecord::Parameter, &FrmSetup::SaveSettingsParametres},
    }};
    for (const Group& group : groups) {
        if (!(Settings.SettingsDirtyFlags.*group.changed)) continue;
        Lib_Public::TrapStep(kSaveLabel, [&] { (this->*group.save)(save); });
    }
}

bool FrmSetup::TellFailedWrites(Lib_Systeme::IniWrites& writes, const QString& afterwards) {
    if (!writes.Failed()) return false;
    Lib_Public::TrapStep(kSaveLabel, [&] {
        writes.Log();
        Lib_Public::ShowMessageBox(
            kNotSaved + writes.UserText() + QStringLiteral("\r\n\r\n") + afterwards,
            MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, windowTitle());
    });
    return true;
}

void FrmSetup::TellFileChanges() {
    Lib_Public::TrapStep(kSaveLabel, [this] {
        const QString told = loaded_.Told();
        if (told.isEmpty()) return;
        Lib_Public::ShowMessageBox(told, MsgBox::Buttons::Ok, MsgBox::Icon::Information,
                                   windowTitle(), Lib_Public::BoxLog::Logged);
    });
}

StoredSettings FrmSetup::StoredAll() const {
    const QString programFile = ProgramSettingsFileKnown();
    return StoredGeneral(programFile) + reseau_->StoredRows() + sound_->StoredEffects() +
           (programFile.isEmpty() ? StoredSettings() : podcast_->StoredPodcast(programFile));
}

void FrmSetup::closeEvent(QCloseEvent* event) {
    hide();
    event->ignore();
}

void FrmSetup::setVisible(bool visible) {
    if (visible) Lib_Look::ApplyDressing(this);
    QDialog::setVisible(visible);
}

void FrmSetup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowTraceSwitches();
    RefreshListeLog();
    logRefresh_->start();
}

void FrmSetup::hideEvent(QHideEvent* event) {
    logRefresh_->stop();
    QDialog::hideEvent(event);
}

void FrmSetup::SftTabsOptions_Switched() {
    if (tabs_->currentIndex() == PageLog) RefreshListeLog();
}

void FrmSetup::ShowTraceSwitches() {
    // The debug screen switches its trace off itself when it closes: the boxes follow.
    Lib_Public::TrapStep(kTraceBoxesLabel, [this] {
        BoxValues::SetValue(checkLogDebug_, Settings.TraceLogActive ? 1 : 0);
        BoxValues::SetValue(checkDebugEcran_, Settings.DebugScreenActive ? 1 : 0);
    });
}

void FrmSetup::RefreshListeLog() {
    // The lines still waiting for the day's file; they leave the list once written.
    const QStringList& lines = Settings.ListeLog;
    bool same = listeLog_->count() == lines.size();
    for (int i = 0; same && i < listeLog_->count(); ++i)
        same = listeLog_->item(i)->text() == lines[i];
    if (same) return;
    listeLog_->clear();
    listeLog_->addItems(lines);
    listeLog_->scrollToBottom();
}

// The settings accessors: the controls' values.

QString FrmSetup::TexteDossier(int index) const {
    QLineEdit* box = At(texteDossier_, index);
    return box != nullptr ? box->text() : QString();
}

void FrmSetup::SetTexteDossier(int index, const QString& text) {
    if (QLineEdit* box = At(texteDossier_, index)) box->setText(text);
}

QString FrmSetup::TexteMSDossier() const {
    return texteMSDossier_->text();
}

void FrmSetup::SetTexteMSDossier(const QString& text) {
    texteMSDossier_->setText(text);
}

QString FrmSetup::TexteBya(int index) const {
    QLineEdit* box = At(texteBya_, index);
    return box != nullptr ? box->text() : QString();
}

void FrmSetup::SetTexteBya(int index, const QString& text) {
    if (QLineEdit* box = At(texteBya_, index)) box->setText(text);
}

QString FrmSetup::TexteMS(int index) const {
    QLineEdit* box = At(texteMS_, index);
    return box != nullptr ? box->text() : QString();
}

void FrmSetup::SetTexteMS(int index, const QString& text) {
    if (QLineEdit* box = At(texteMS_, index)) box->setText(text);
}

QString FrmSetup::TexteMSRelais(int index) const {
    QLineEdit* box = At(texteMSRelais_, index);
    return box != nullptr ? box->text() : QString();
}

void FrmSetup::SetTexteMSRelais(int index, const QString& text) {
    if (QLineEdit* box = At(texteMSRelais_, index)) box->setText(text);
}

int FrmSetup::CheckReboot(int index) const {
    QCheckBox* box = At(checkReboot_, index);
    return box != nullptr ? BoxValues::Value(box) : 0;
}

void FrmSetup::SetCheckReboot(int index, int value) {
    if (QCheckBox* box = At(checkReboot_, index)) BoxValues::SetValue(box, value);
}

QString FrmSetup::TexteRebootTemporisation() const {
    return texteRebootTemporisation_->text();
}

void FrmSetup::SetTexteRebootTemporisation(const QString& text) {
    texteRebootTemporisation_->setText(text);
}

QString FrmSetup::TexteNbJoursHistorique() const {
    return texteNbJoursHistorique_->text();
}

void FrmSetup::SetTexteNbJoursHistorique(const QString& text) {
    texteNbJoursHistorique_->setText(text);
}

int FrmSetup::CheckSoundCard() const {
    return BoxValues::Value(checkSoundCard_);
}

void FrmSetup::SetCheckSoundCard(int value) {
    BoxValues::SetValue(checkSoundCard_, value);
}

int FrmSetup::ComboNatureTrancheOut() const {
    return comboNature_->currentIndex();
}

void FrmSetup::SetComboNatureTrancheOut(int index) {
    comboNature_->setCurrentIndex(index);
}

int FrmSetup::CheckLogDebug() const {
    return BoxValues::Value(checkLogDebug_);
}

void FrmSetup::SetCheckLogDebug(int value) {
    BoxValues::SetValue(checkLogDebug_, value);
}

int FrmSetup::CheckDebugEcran() const {
    return BoxValues::Value(checkDebugEcran_);
}

void FrmSetup::SetCheckDebugEcran(int value) {
    BoxValues::SetValue(checkDebugEcran_, value);
}

// The groups of the "Réseau", "Son" and "Podcast" pages, filled as those pages get their rows.

// Shows the computer's name and local address on the "Réseau" page.
void FrmSetup::InitUDP() {
    reseau_->InitUDP();
}
// Loads the UDP receive and send rows; the rows stored active start listening. A settings file
// that lost its rows is told of while none listens.
void FrmSetup::InitSettingsPeripheriques() {
    reseau_->InitSettingsPeripheriques();
    Lib_Public::TrapStep(kLoadLabel, [this] { ReceptionNotice::AfterLoad(*udp_); });
}
// Writes the UDP receive and send rows.
void FrmSetup::SaveSettingsPeripheriques(SettingsSave& save) {
    reseau_->SaveSettingsPeripheriques(save);
}
UdpHub& FrmSetup::Udp() const {
    return *udp_;
}
QString FrmSetup::ReceptionWords(const QString& fileName) {
    const FrmSetup* dialog = Instance();
    if (dialog == nullptr || dialog->udp_ == nullptr) return {};
    if (fileName.compare(Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini")),
                         Qt::CaseInsensitive) != 0) {
        return {};
    }
    return ReceptionNotice::Words(*dialog->udp_);
}
// Sends a text to a UDP send row; nothing once the hub has left with the unload.
void FrmSetup::SendMessageUDP(int16_t row, const QString& text) {
    if (udp_ != nullptr) udp_->SendMessageUDP(row, text);
}
namespace {
FrmSetup::CommandHandler& QueuedCommandHandler() {
    static FrmSetup::CommandHandler handler;
    return handler;
}
CommandReader& QueuedCommandReader() {
    static CommandReader reader;
    return reader;
}

const FreshRun::Registration kFreshRun([] {
    unloading = false;
    QueuedCommandHandler() = nullptr;
    QueuedCommandReader() = nullptr;
});
}  // namespace

FrmSetup::CommandHandler FrmSetup::SetCommandHandler(CommandHandler handler) {
    return std::exchange(QueuedCommandHandler(), std::move(handler));
}
CommandReader FrmSetup::SetCommandReader(CommandReader reader) {
    return std::exchange(QueuedCommandReader(), std::move(reader));
}
CommandReading FrmSetup::ReadQueuedCommand(const QString& text) {
    const CommandReader& reader = QueuedCommandReader();
    return reader ? reader(text) : CommandReading::ByText(text);
}
bool FrmSetup::UDPArrival(QString message) {
    if (QueuedCommandHandler()) {
        // A copy: the handler may be replaced while the command runs.
        const CommandHandler handler = QueuedCommandHandler();
        return handler(message);
    }
    Lib_Public::TraceLog(QStringLiteral("UDP: Command: ") + OutsideLine::Named(message));
    return false;
}
// Loads the silence-cut and normalisation settings.
void FrmSetup::InitSettingsConvert() {
    sound_->InitSettingsConvert();
}
// Writes the silence-cut and normalisation settings.
void FrmSetup::SaveSettingsConvert(SettingsSave& save) {
    sound_->SaveSettingsConvert(save);
}
// Loads the podcast and GIE settings of the current base.
void FrmSetup::InitSettingsPodcast() {
    podcast_->InitSettingsPodcast(
        ProgramSettingsFile(QStringLiteral("FrmSetup:InitSettingsPodcast")));
}
// Writes the podcast and GIE settings of the current base.
void FrmSetup::SaveSettingsPodcast(SettingsSave& save) {
    podcast_->SaveSettingsPodcast(
        ProgramSettingsFile(QStringLiteral("FrmSetup:SaveSettingsPodcast")), save);
}
// Finds out which outside converter is installed.
void FrmSetup::InitRegisterConvert() {
    sound_->InitRegisterConvert();
}
