// The main window's start-up: the check of the components the program cannot work without, the
// load (single instance, command line, look, main initialisation, placement, the clock, the
// start-up duration), the per-zone incidents lists, the system facts and the main initialisation
// that reads the site, loads the options dialog, opens the base's database and fills the tabs.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QTranslator>
#include <QUrl>
#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "core/blank_text.h"
#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/settings_files.h"
#include "core/single_instance.h"
#include "core/site_files.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "database/db_files.h"
#include "mainwindow/command_line.h"
#include "mainwindow/frm_main.h"
#include "musicstory/html_head.h"
#include "musicstory/ms_page_pane.h"
#include "options/frm_setup.h"
#include "pages/bya_page.h"
#include "pages/musicstory_page.h"
#include "pages/page_controls.h"
#include "platform/msgbox/msgbox.h"
#include "platform/msgbox/qt_translation.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "podcast/command_execution.h"
#include "podcast/command_work.h"
#include "podcast/feed_file.h"
#include "podcast/ftp_publication.h"
#include "records/records_setup.h"
#include "shell/frm_chrono.h"
#include "shell/frm_msg.h"
#include "shell/look.h"
#include "shell/on_screen.h"
#include "shell/please_wait.h"
#include "shell/window_positions.h"
#include "state/db_state.h"
#include "state/log_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini.h"
#include "system/registry.h"
#include "system/ticks.h"
#include "system/versions.h"
#include "system/whole_file.h"
#include "transfer/upload_setup.h"

namespace {

const QString kInitializeLabel = QStringLiteral("Frm_Main:Form_Initialize");
const QString kLoadLabel = QStringLiteral("Frm_Main:Form_Load");
const QString kObjectsLabel = QStringLiteral("Frm_Main:CreationDesObjets");
const QString kSystemLabel = QStringLiteral("Frm_Main:InitGeneralSysteme");
const QString kInitLabel = QStringLiteral("Frm_Main:InitGeneral");

const QString kCrLf2 = QStringLiteral("\r\n\r\n");
constexpr int32_t kObjectNotSet = 91;

// The window's design size in twips (720 x 540 pixels): the smallest at which its pages show
// their grids and button bars whole. A saved size below it is taken up to it.
constexpr int kDesignWidth = 10800;
constexpr int kDesignHeight = 8100;

// What the program cannot work without, beyond what Qt itself refuses to start without: the
// picture formats of the covers and artist pictures. Only the first missing one is named.
struct RequiredComponent {
    const char* imageFormat;
    const char* description;
    const char* package;
};
constexpr std::array kRequiredComponents{
    RequiredComponent{"jpeg", "du module d'images JPEG de Qt (pochettes et photos des artistes)",
                      "libqt6gui6"},
};

const QString kComponentsTitle = QStringLiteral("Installation des composants Ondivox");

// The search bars' fixed lists, and the entry each starts on.

QString SettingsIni() {
    return Lib_Public::NomFichierSettings(QString(), QStringLiteral(".Ini"));
}

QString PositionsIni() {
    return Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
}

QString StationLabel() {
    return Lib_Site::StationLabel(Program.CurrentBase, Program.CurrentStation);
}

}  // namespace

// The creation: the components the program needs, and Qt's own texts in French when Qt has them.
void Frm_Main::Form_Initialize() {
    Lib_Public::TrapStep(kInitializeLabel, [this] {
        const QList<QByteArray> formats = QImageReader::supportedImageFormats();
        QString message;
        for (const RequiredComponent& component : kRequiredComponents) {
            if (formats.contains(component.imageFormat)) continue;
            message = QStringLiteral("Ce programme nécessite l'installation ") +
                      QString::fromUtf8(component.description) + kCrLf2 +
                      QStringLiteral(
                          "Veuillez faire d'abord cette installation et relancer "
                          "ensuite le programme") +
                      kCrLf2 + QStringLiteral("Paquet pour faire cette installation:") + kCrLf2 +
                      QStringLiteral("      ") + QString::fromLatin1(component.package) + kCrLf2;
            break;
        }
        if (message.isEmpty()) return;
        ComponentsMissing = true;
        // Created from the program's main, below the main loop: a stop while the box waits must
        // not run the shutdown sequence under the window's creation.
        const Lib_Systeme::WaitDepthScope creating;
        Lib_Public::ShowMessageBox(message, MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                                   kComponentsTitle);
    });
    if (ComponentsMissing) return;
    // The program installs Qt's French texts before it makes any window; loaded again here, the
    // translation would send every control of the window a language change. A window made
    // without it (a test's) installs it here, once.
    Lib_Public::TrapStep(kInitializeLabel, [] {
        if (MsgBox::QtFrenchInstalled()) return;
        if (std::unique_ptr<QTranslator> translator = MsgBox::InstallQtFrench()) {
            translator.release()->setParent(qApp);
        }
    });
}

bool Frm_Main::Form_Load() {
    Lib_Public::EntryTrace(kLoadLabel);
    if (Program.ProgramClosing) return false;
    // The start runs below the main loop, and its boxes and waits let events run: a close asked
    // on the way (a stop from the system, a quit) must not run the shutdown sequence under it. It
    // waits for the main loop, and the start leaves out what is left of it.
    const Lib_Systeme::WaitDepthScope starting;
    bool unload = ComponentsMissing;
    if (!unload) {
        // The single-instance lock stands for the suite's named mutex; it lives as long as the
        // process, whatever instance number the copy carries.
        Lib_Public::TrapStep(kLoadLabel, [&] {
            if (Lib_CommandLine::Has(Program.CommandLine, QStringLiteral("/Base=Current"))) {
                unload = !WaitForPreviousCopy();
            } else if (Lib_Public::TesterPrevInstance(0, 5000) == 0) {
                unload = true;
                UnloadReason = QStringLiteral("another copy of the program is running");
                Lib_Public::TraceLog(QStringLiteral("Start refused: ") + UnloadReason);
                // Until the options dialog loads, the log keeps its lines in memory: the program
                // ends here, and the line goes to the day's file where the dialog would put it.
                Lib_Public::TraceLogForce(LogState.ListeLogTemp);
            }
        });
    } else {
        UnloadReason = QStringLiteral("a required component is missing");
    }
    // A start that ends here has loaded nothing: nothing is saved or closed on the way out.
    if (unload) return false;

    const std::array<std::function<void()>, 19> steps{
        [] { Program.ProgramStartTick = GetTickCountMs(); },
        [] {
            if (BlankText::IsBlank(Program.CommandLine)) {
                Program.InstanceNo = 0;
            } else {
                Lib_CommandLine::AnalyseChaineCommand(Program.CommandLine);
            }
        },
        [this] { Lib_Look::InitGeneralLook(this); },
        [this] { InitGeneral(); },
        [this] { WaitWindowStep(QStringLiteral("Zunder: Init: Create Object"), true, true); },
        [this] { CreationDesObjets(); },
        [this] { WaitWindowStep(QStringLiteral("Zunder: Init: Tableur"), true, true); },
        [this] { InitGeneralTableur(true, true); },
        [this] { WaitWindowStep(QStringLiteral("Zunder: Init: Display"), true, true); },
        [this] { RestorePlacement(); },
        [] {
            if (!Program.StartupInProgress) return;
            Lib_Main::AfficherFrmMsg(0, kLoadLabel);
            Program.StartupInProgress = false;
        },
        // Again, now that the window has its final size.
        [this] { InitGeneralTableur(true, true); },
        [this] {
            show();
            Lib_Systeme::PumpPending();
        },
        [this] {
            const QString shown =
                Lib_Systeme::LectureIni(SettingsIni(), QStringLiteral("Timing"),
                                        QStringLiteral("Affiche"), QStringLiteral("0"));
            if (shown == QLatin1String("1")) FrmChrono::Open(this);
        },
        [] {
            Program.FrmMainLoaded = true;
            const int64_t elapsed = GetTickCountMs() - Program.ProgramStartTick;
            Lib_Public::TraceLogEncadre(-1, -1, -1,
                                        QStringLiteral("----- Init: Duration: ") +
                                            QString::number(elapsed) + QStringLiteral(" ms"),
                                        QStringLiteral("="));
        },
        [this] {
            if (!Lib_CommandLine::Has(Program.CommandLine, QStringLiteral("/Veille=True"))) return;
            StandbyRequested = true;
            TimerVeille.start();
        },
        [this] {
            if (!CheckIncidentsFeuilleNonChargee) return;
            CheckIncidentsFeuilleNonChargee = false;
            CheckIncidents_Click(0);
        },
        [this] {
            if (!IniNoticesWaiting.isEmpty()) ShowIniNoticesLater();
        },
        [this] { ResizeCurrentOngletMain(); },
    };
    for (const std::function<void()>& step : steps) {
        // The close then runs from the main loop: the program must get there.
        if (Program.ProgramClosing) return true;
        Lib_Public::TrapStep(kLoadLabel, step);
    }
    return true;
}

void Frm_Main::WaitWindowStep(const QString& text, bool runEvents, bool logIt) {
    if (!Program.StartupInProgress || Program.ProgramClosing) return;
    Lib_Public::TrapStep(kLoadLabel, [&] {
        if (runEvents) {
            Lib_Main::SetFrmMsgText(text);
        } else if (FrmMsg* window = FrmMsg::Loaded()) {
            window->LabelMsgInit->setText(text);
        }
        if (logIt) Lib_Public::TraceLog(QStringLiteral("----- ") + text + QStringLiteral(" -----"));
    });
}

void Frm_Main::RestorePlacement() {
    const QString file = PositionsIni();
    const QString section = QStringLiteral("FrmPos");
    const QSize screenSize = screen() != nullptr ? screen()->size() : QSize(1024, 768);
    const double screenHeight = double(screenSize.height()) * TwipsPerPixel;
    const double width = Lib_Public::Val(
        Lib_Systeme::LectureIni(file, section, QStringLiteral("Frm_Main_Width"),
                                QString::number(screenSize.width() * TwipsPerPixel)));
    double height = Lib_Public::Val(Lib_Systeme::LectureIni(
        file, section, QStringLiteral("Frm_Main_Height"), QString::number(screenHeight)));
    if (height > screenHeight) height = screenHeight;
    const double state = std::nearbyint(Lib_Public::Val(Lib_Systeme::LectureIni(
        file, section, QStringLiteral("Frm_Main_WindowState"), QStringLiteral("2"))));
    // A size no screen has is a damaged entry: it is kept within what a window can take; one of
    // zero or less is the default's, and none is below the design size.
    constexpr double kLargest = 100000.0 * TwipsPerPixel;
    resize(ShellWindows::StoredSize(
        this,
        QSize(ShellWindows::StoredPixels(qMin(width, kLargest)),
              ShellWindows::StoredPixels(qMin(height, kLargest))),
        screenSize, QSize(TwipsToPixels(kDesignWidth), TwipsToPixels(kDesignHeight))));
    // The place once the size is known: it is kept whole on the screen with that size.
    QString noSuffix;
    Lib_Public::PositionFeuille(this, noSuffix);
    setWindowState(state == 1   ? Qt::WindowMinimized
                   : state == 2 ? Qt::WindowMaximized
                                : Qt::WindowNoState);
}

void Frm_Main::CreationDesObjets() {
    Lib_Public::EntryTrace(kObjectsLabel);
    if (Program.QuitConfirmed) return;
    Lib_Public::TrapStep(kObjectsLabel, [] {
        auto& lists = Program.ListeIncidents;
        const size_t zones = size_t(qMax<int16_t>(Settings.ZoneCount, 1));
        if (lists.size() < zones) lists.resize(zones);
    });
}

void Frm_Main::InitGeneralSysteme() {
    Lib_Public::EntryTrace(kSystemLabel);
    Lib_Public::TrapStep(kSystemLabel, [] {
        QString theme;
        Lib_Systeme::Reg_GetValue(Lib_Systeme::RegRoot::CurrentUser,
                                  QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\"
                                                 "ThemeManager"),
                                  QStringLiteral("ThemeActive"), theme);
        const double value = Lib_Public::Val(theme);
        if (value == 0) {
            Program.WindowsThemeOn = 0;
            Program.CaptionExtraHeight = 450;
        } else if (value == 1) {
            Program.WindowsThemeOn = 1;
            Program.CaptionExtraHeight = 550;
        }
    });
    Lib_Public::TrapStep(kSystemLabel, [] {
        Program.OsVersionInfo.Size = Lib_Systeme::kOsVersionInfoSize;
        Lib_Systeme::FillOsVersionInfo();
    });
    Program.DateFormat = QStringLiteral("dd/MM/yyyy");
    Program.TimeFormat = QStringLiteral("HH:MM:SS");
    Lib_Public::TrapStep(kSystemLabel, [] {
        if (BlankText::IsBlank(Program.SettingsFolder)) Lib_Public::NomDossierSettings();
    });
}

QString Frm_Main::NormalCaption() const {
    return DesignCaption + QStringLiteral(" - ") + Lib_Systeme::VersionApplication() +
           QStringLiteral(" - ") + StationLabel();
}

void Frm_Main::InitGeneral() {
    Lib_Public::EntryTrace(kInitLabel);
    // A close asked on the way ends the start: no step after it runs (Form_Load).
    auto step = [](auto&& work) {
        if (!Program.ProgramClosing) Lib_Public::TrapStep(kInitLabel, work);
    };

    step([] { Lib_Public::TraceLog(QStringLiteral("FrmMain: Init General: Start")); });
    step([this] {
        SetCaption(DesignCaption + QStringLiteral(" - ") + Lib_Systeme::VersionApplication());
    });
    step([this] {
        Lib_Look::LookFenetre(this);
        Lib_Main::AfficherFrmMsg(-1, kInitLabel);
    });
    Program.StartupInProgress = true;
    step([] { Lib_Systeme::PumpPending(); });
    WaitWindowStep(QStringLiteral("Zunder: Init: General"), true, false);
    Program.DateFormat = QStringLiteral("dd/MM/yyyy");
    Program.TimeFormat = QStringLiteral("HH:MM:SS");
    step([this] { InitGeneralSysteme(); });

    WaitWindowStep(QStringLiteral("Init: InitGeneralSite"), false, true);
    step([] { Lib_Site::InitGeneralSite(); });
    WaitWindowStep(QStringLiteral("Init: InitGeneralPath"), false, true);
    step([] { Lib_Site::InitGeneralPath(-1); });
    // Before the options dialog listens: no publication may have staged a feed of this run yet.
    step([] { Podcast::RemoveLeftStagedFeeds(kInitLabel); });
    // The base's files are opened on a worker thread while the options dialog loads, in the
    // folder its zones step is about to read; the database opening below takes them over.
    step([] {
        const BaseDescriptor& base = Site.Bases[0];
        Lib_Data_BTrieve::PrefetchRange(FrmSetup::ZoneDataFolder(base.ConfigFolder), 1,
                                        base.StationCount, BaseFileList());
    });

    WaitWindowStep(QStringLiteral("Zunder: Init: General"), true, true);
    // Before the dialog listens: a datagram that is no command, or a command that cannot work, is
    // dropped from the first, and the queue knows each command by its work.
    FrmSetup::SetCommandReader(&Podcast::ReadForQueue);
    step([this] { FrmSetup::Load(this); });
    FrmSetup::SetCommandHandler(&Podcast::UDPArrival);

    for (int32_t& station : Program.BaseCurrentStation) {
        if (station == 0) station = 1;
    }
    Program.CurrentBase = 0;
    Program.CurrentStation = 1;

    WaitWindowStep(QStringLiteral("Zunder: Open DataBase"), true, true);
    step([this] {
        PervasiveOuvertureFichiers(Program.CurrentBase, 1,
                                   Site.Bases[size_t(Program.CurrentBase)].StationCount, -1);
    });
    step([this] { SetTabShown(QStringLiteral("Incidents"), false); });
    // The Music Story page's search period is centred on this time, whenever the page is built.
    step([this] { musicStoryStart_.searchTime = QDateTime::currentDateTime(); });

    WaitWindowStep(QStringLiteral("Zunder: InitLookTabs"), true, true);
    step([this] { byaPage_->FillLists(); });
    step([this] { byaPage_->EtatBouton(false); });
    step([this] { byaPage_->FillExportFolders(); });
    step([] { Lib_Production::InitGeneralUL(); });
    // What an earlier run left half done on the emissions' servers is put right from now on.
    step([] { Podcast::StartFtpRepairs(0); });
    step([] { Lib_Public::TraceLog(QStringLiteral("FrmMain: Init General: End")); });
    step([this] { SetCaption(NormalCaption()); });
    step([] {
        Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Id Radio: ") + StationLabel(),
                                    QStringLiteral("="));
    });
    step([this] {
        const QString file = SettingsIni();
        const QString section = QStringLiteral("StationsAll");
        MnuArtSaveAllStations->setChecked(
            Lib_Systeme::LectureIni(file, section, QStringLiteral("Artiste"),
                                    QStringLiteral("0")) == QLatin1String("1"));
        MnuMorSaveAllStations->setChecked(
            Lib_Systeme::LectureIni(file, section, QStringLiteral("Morceau"),
                                    QStringLiteral("0")) == QLatin1String("1"));
    });
    step([this] {
        Lib_PropertyGrid::InitStructureData(-1, 0);
        Lib_PropertyGrid::InitPropertyGrid(-1, 0,
                                           {.bya = byaPage_->DetailSheet(), .panelButtons = {}});
    });
    step([this] { WriteBlankPage(); });
    if (Program.ProgramClosing) return;
    // The Music Story page's buttons, sheets, trees and panes get the same when it is built.
    musicStoryStart_.done = true;
    if (musicStory_ != nullptr) StartMusicStoryPage();
}

// The blank page of the Music Story detail panes, written once (an existing page that is not
// empty is left as it is).
void Frm_Main::WriteBlankPage() {
    FrmSetup* setup = FrmSetup::Instance();
    if (setup == nullptr) {
        Lib_Public::ReportError(kInitLabel, kObjectNotSet,
                                QStringLiteral("Object variable not set"));
        return;
    }
    Program.MsBlankPage =
        Lib_Public::CheckRep(setup->TexteDossier(1)) + QStringLiteral("Fichier_Vide.html");
    if (!Lib_Systeme::File_Exist(Program.MsBlankPage, kInitLabel, true)) {
        QStringList lines = Lib_MusicStory::CreerEnteteHTML();
        lines << QStringLiteral("</body>") << QStringLiteral("</html>");
        const bool written = Lib_Systeme::SaveWholeFile(
            Paths::ToNative(Program.MsBlankPage),
            Cp1252::Encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        if (!written) {
            Lib_Public::ReportError(kInitLabel, ErrNo::PathNotFound,
                                    QStringLiteral("Path not found: ") + Program.MsBlankPage);
        }
    }
    musicStoryStart_.blankPage = true;
}
