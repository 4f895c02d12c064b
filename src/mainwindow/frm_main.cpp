// The main window: its tab control (each page is built in a file of its own and placed by the
// page layout), the menus and timers, the services it installs for the lower layers, and how a
// close reaches the shutdown.
#include "mainwindow/frm_main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include "core/daily_log.h"
#include "core/library_failures.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "dialogs/frm_selectbase.h"
#include "mainwindow/command_line.h"
#include "options/frm_setup.h"
#include "pages/bya_page.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/libraries/loaded_library.h"
#include "platform/msgbox/msgbox.h"
#include "platform/net/http_client.h"
#include "shell/frm_debugecran.h"
#include "shell/window_key_filter.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "system/ini_damage.h"
#include "system/stop_signals.h"
#include "transfer/podcast_gie_page.h"
#include "transfer/upload_panel.h"
#include "udp/udp_hub.h"

// Watched, so it needs no reset: it reads null once the window is gone.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QPointer<Frm_Main> Frm_Main::instance_;

namespace {

// The main tabs: label shown and key compared, the same text on these four.
const QString kTabBya = QStringLiteral("Bya");
const QString kTabMusicStory = QStringLiteral("Music Story");
const QString kTabPodcast = QStringLiteral("Podcast");
const QString kTabIncidents = QStringLiteral("Incidents");

constexpr int kFlashIntervalMs = 100;
constexpr int kStandbyIntervalMs = 100;

}  // namespace

Frm_Main::Frm_Main(QWidget* parent) : QMainWindow(parent) {
    instance_ = this;
    setObjectName(QStringLiteral("Frm_Main"));
    SetCaption(DesignCaption);
    BuildPages();
    BuildMenus();
    TimerFlash.setParent(this);
    TimerFlash.setInterval(kFlashIntervalMs);
    TimerVeille.setParent(this);
    TimerVeille.setInterval(kStandbyIntervalMs);
    ConnectEvents();
    PrepareMusicStoryPage();

    ConnectNews();
    // Keys reach the window before its controls, whichever of them has the focus.
    WindowKeyFilter::Install(this, QStringLiteral("Frm_Main:Form_KeyDown"));
    Form_Initialize();
}

// A close still waiting for the stack to clear goes with the window: the end it held is not kept
// for a window that comes later.
Frm_Main::~Frm_Main() {
    if (closeDeferred_) ProgramNews::Instance().ReleaseEnd();
}

// What the lower layers ask of the window. Each connection goes with this window.
void Frm_Main::ConnectNews() {
    ProgramNews& news = ProgramNews::Instance();
    connect(&news, &ProgramNews::IncidentLogged, this,
            [this](int zone) { CheckIncidents_Click(zone); });
    connect(&news, &ProgramNews::QuitAsked, this, [this](bool forced) { Quitter(forced); });
    connect(&news, &ProgramNews::QuitSavingEditsAsked, this, [this] { QuitSavingEdits(); });
    connect(&news, &ProgramNews::RestartAsked, this,
            [](int flag, const QString& label) { RelancerApplication(int16_t(flag), label); });
    connect(&news, &ProgramNews::BaseToChoose, this, &FrmSelectBase::ChooseBase);
    connect(&news, &ProgramNews::DebugScreenLine, this, [](const QString& line) {
        if (FrmDebugEcran* screen = FrmDebugEcran::Instance()) screen->AddLine(line);
    });
    // A stop from the system (a service stop, the session or the terminal ending) closes as the
    // task manager's close does, through the shutdown sequence; the boxes it answers are logged.
    connect(&news, &ProgramNews::StopAsked, this,
            [this](int reason) { CloseForReason(int16_t(reason)); });
    MsgBox::SetStopReporter(&Lib_Public::LogStoppedBox);
    // A start that ends before the options dialog has set the log folder (a stop or a cancel at
    // a question of the site check) still leaves its lines where the options dialog puts them.
    Lib_Public::SetStartLogFolder([] {
        return FrmSetup::TechLogFolderBeforeLoad(
            Lib_CommandLine::Parse(Program.CommandLine).InstanceNo);
    });
    // A library loaded at its first use that cannot be used: the user is told what to install.
    Libraries::SetFailureNotice([] { Lib_Public::ReportLibraryFailures(); });
    // A damaged settings file found by a read: told once the start is over and the read's
    // event too, not from inside it.
    Lib_Systeme::IniDamage::SetNotice(
        [window = QPointer<Frm_Main>(this)](const QString& file, const QString& text) {
            if (window == nullptr) return;
            window->IniNoticesWaiting.append({file, text});
            if (Program.FrmMainLoaded) window->ShowIniNoticesLater();
        });
    new Lib_Systeme::StopSignals(this);
}

namespace {

QString NoticeText(const Frm_Main::IniNotice& notice, const QString& reception) {
    return reception.isEmpty() ? notice.text : notice.text + QStringLiteral("\r\n\r\n") + reception;
}

// While the box of a notice that ends with the reception's words is up, its words follow the hub:
// a row that comes to listen (its port freed), stops, or fails for another reason changes them.
// shown is the box's text, kept as it changes; the connections go with follower.
void FollowReception(QObject& follower, const Frm_Main::IniNotice& notice, QString& shown) {
    const FrmSetup* setup = FrmSetup::Instance();
    if (setup == nullptr) return;
    auto follow = [&shown, notice] {
        const QString reception = FrmSetup::ReceptionWords(notice.file);
        if (reception.isEmpty()) return;
        const QString now = NoticeText(notice, reception);
        if (now == shown) return;
        if (MsgBox::ChangeOpenText(shown, now)) {
            Lib_Public::TraceLog(QStringLiteral("Box changed, the reception having changed: ") +
                                 Lib_Public::BoxLogLine(reception).mid(5));
        }
        shown = now;
    };
    QObject::connect(&setup->Udp(), &UdpHub::ListenLocked, &follower, follow);
    QObject::connect(&setup->Udp(), &UdpHub::ListenRefused, &follower, follow);
}

}  // namespace

void Frm_Main::ShowIniNoticesLater() {
    QTimer::singleShot(0, this, [this] {
        while (!IniNoticesWaiting.isEmpty() && !Program.ProgramClosing) {
            const IniNotice notice = IniNoticesWaiting.takeFirst();
            // Read as the box comes, once the load has bound the rows it could, and followed
            // while it is up.
            const QString reception = FrmSetup::ReceptionWords(notice.file);
            QString shown = NoticeText(notice, reception);
            QObject follower;
            if (!reception.isEmpty()) FollowReception(follower, notice, shown);
            Lib_Public::ShowMessageBox(shown, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                       Program.Caption);
            // A box a stop closed, or did not let show, was not seen: the file it tells of is
            // left as it was found, to be told again at the next start.
            if (MsgBox::StopBegun() || Program.ProgramClosing) break;
            Lib_Systeme::IniDamage::Shown(notice.file);
        }
    });
}

Frm_Main* Frm_Main::Instance() {
    return instance_;
}

void Frm_Main::BuildPages() {
    // The tab control is placed by the window's resize, not by a layout.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    SftTabsMain = new TabControl(client);
    SftTabsMain->setObjectName(QStringLiteral("SftTabsMain"));
    for (const QString& key : {kTabBya, kTabMusicStory, kTabPodcast, kTabIncidents}) {
        SftTabsMain->AddTab(key);
    }
    // The background of every page, beneath its controls: the button-face colour.
    auto* background = new QFrame();
    background->setObjectName(QStringLiteral("ShapeFond_0"));
    background->setAutoFillBackground(true);
    background->setBackgroundRole(QPalette::Button);
    SftTabsMain->Hold(background, TabControl::kEveryTab);
    byaPage_ = new ByaPage(SftTabsMain, SftTabsMain->IndexOfKey(kTabBya), this);
    // The Music Story page comes when its tab is first shown (PrepareMusicStoryPage).
    BuildPodcastPage();
    BuildIncidentsPage();
}

void Frm_Main::BuildMenus() {
    QMenuBar* bar = menuBar();
    Mnu01 = bar->addMenu(QStringLiteral("Fichier"));
    Mnu01Refresh = Mnu01->addAction(QStringLiteral("Refresh des données..."));
    Mnu01->addSeparator();
    Mnu01Veille = Mnu01->addAction(QStringLiteral("Mise en veille"));
    Mnu01->addSeparator();
    Mnu01Options = Mnu01->addAction(QStringLiteral("Options..."));
    Mnu01Options->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Mnu01->addSeparator();
    Mnu01Log = Mnu01->addAction(QStringLiteral("Log technique..."));
    Mnu01Log->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    Mnu01->addSeparator();
    MnuQuitter = Mnu01->addAction(QStringLiteral("Quitter"));
    MnuQuitter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    Mnu02 = bar->addMenu(QStringLiteral("Affichage"));
    Mnu02Horloge = Mnu02->addAction(QStringLiteral("Horloge..."));

    Mnu04 = bar->addMenu(QStringLiteral("Données"));
    MnuArtSaveAllStations = Mnu04->addAction(
        QStringLiteral("Artiste: Enregistrer les modifications sur toutes les stations"));
    MnuMorSaveAllStations = Mnu04->addAction(
        QStringLiteral("Morceau: Enregistrer les modifications sur toutes les stations"));

    Mnu03 = bar->addMenu(QStringLiteral("Podcast"));
    Mnu03General = Mnu03->addAction(QStringLiteral("Général"));
    QMenu* gie = Mnu03->addMenu(QStringLiteral("GIE"));
    MnuPodcastGIESave = gie->addAction(QStringLiteral("Enregistrer"));
    Mnu03->menuAction()->setVisible(false);

    Mnu99 = bar->addMenu(QStringLiteral("?"));
    MnuWhatNews[0] = Mnu99->addAction(QStringLiteral("Historique des révisions (en local)..."));
    MnuWhatNews[1] = Mnu99->addAction(QStringLiteral("Historique des révisions (sur le net)..."));
    Mnu99->addSeparator();
    Mnu99APropos = Mnu99->addAction(QStringLiteral("A propos..."));

    // The tick marks are restored at start; the podcast panels' items come with the tools they
    // belong to.
    for (QAction* item : {MnuArtSaveAllStations, MnuMorSaveAllStations}) item->setCheckable(true);
    Mnu03General->setEnabled(false);
}

void Frm_Main::ConnectEvents() {
    connect(&TimerFlash, &QTimer::timeout, this, [this] { TimerFlash_Timer(); });
    connect(&TimerVeille, &QTimer::timeout, this, [this] { TimerVeille_Timer(); });
    connect(SftTabsMain, &QTabWidget::currentChanged, this, [this] { SftTabsMain_Switched(); });
    connect(CommandIncidentsPurge, &QPushButton::clicked, this,
            [this] { CommandIncidentsPurge_Click(0); });
    connect(Mnu01Veille, &QAction::triggered, this, [this] { Mnu01Veille_Click(); });
    connect(Mnu01Options, &QAction::triggered, this, [this] { Mnu01Options_Click(); });
    connect(Mnu01Log, &QAction::triggered, this, [this] { Mnu01Log_Click(); });
    connect(MnuQuitter, &QAction::triggered, this, [this] { MnuQuitter_Click(); });
    connect(Mnu02Horloge, &QAction::triggered, this, [this] { Mnu02Horloge_Click(); });
    for (int index = 0; index < int(MnuWhatNews.size()); ++index) {
        connect(MnuWhatNews[index], &QAction::triggered, this,
                [this, index] { MnuWhatNews_Click(index); });
    }
    connect(Mnu99APropos, &QAction::triggered, this, [this] { Mnu99APropos_Click(); });
    connect(SftTabsPodcast, &QTabWidget::currentChanged, this,
            [this] { SftTabsPodcast_Switched(); });
    connect(MnuPodcastGIESave, &QAction::triggered, this, [this] { MnuPodcastGIESave_Click(); });
    // The session ending closes the program without a question.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!CloseForReason(2)) manager.cancel();
    });
}

void Frm_Main::SetCaption(const QString& caption) {
    Program.Caption = caption;
    setWindowTitle(caption);
}

int Frm_Main::TabIndexOfKey(const QString& key) const {
    return SftTabsMain->IndexOfKey(key);
}

QString Frm_Main::CurrentTabKey() const {
    return SftTabsMain->KeyAt(SftTabsMain->currentIndex());
}

void Frm_Main::SetTabShown(const QString& key, bool shown) {
    const int index = TabIndexOfKey(key);
    if (index >= 0) SftTabsMain->setTabVisible(index, shown);
}

// A close the program did not ask for itself (the close box, the window menu) is the user's: it
// asks first. The window goes only once the shutdown sequence has run.
void Frm_Main::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    // Already on its way out: the window goes with the shutdown sequence.
    if (closeDeferred_) {
        event->ignore();
        return;
    }
    bool cancel = false;
    inCloseEvent_ = true;
    Form_QueryUnload(cancel, 0);
    inCloseEvent_ = false;
    if (cancel || !unloaded_) {
        event->ignore();
        return;
    }
    event->accept();
}

void Frm_Main::UnloadByCode() {
    bool cancel = false;
    Form_QueryUnload(cancel, 1);
    if (cancel) return;
    FinishClose();
}
