// The main window's controls: the four tab pages with their bars, the incidents list, the menus
// and timers, the services it installs for the lower layers, and how a close reaches the shutdown.
// The pages of the Bya, Music Story and podcast tools hold only their search bars for now.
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
#include <QPushButton>
#include <QSessionManager>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "dialogs/frm_selectbase.h"
#include "shell/frm_debugecran.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "system/stop_signals.h"
#include "transfer/podcast_gie_page.h"
#include "transfer/upload_panel.h"

QPointer<Frm_Main> Frm_Main::instance_;

namespace {

// The main tabs: label shown and key compared, the same text on these four.
const QString kTabBya = QStringLiteral("Bya");
const QString kTabMusicStory = QStringLiteral("Music Story");
const QString kTabPodcast = QStringLiteral("Podcast");
const QString kTabIncidents = QStringLiteral("Incidents");

constexpr int kFlashIntervalMs = 100;
constexpr int kStandbyIntervalMs = 100;

QFrame* Placeholder(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QHBoxLayout* Bar(QVBoxLayout* page) {
    auto* bar = new QHBoxLayout();
    page->addLayout(bar);
    return bar;
}

QComboBox* Combo(QWidget* parent, QHBoxLayout* bar, const QString& caption) {
    if (!caption.isEmpty()) bar->addWidget(new QLabel(caption, parent));
    auto* combo = new QComboBox(parent);
    // Sized on the entries it is given (see the start-up's fill), with room for the arrow the look
    // draws.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar->addWidget(combo);
    return combo;
}

QWidget* AddTab(QTabWidget* tabs, const QString& key) {
    auto* page = new QWidget(tabs);
    // A page's bars do not set the window's smallest size: on a small window they are cut.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    const int index = tabs->addTab(page, key);
    tabs->tabBar()->setTabData(index, key);
    return page;
}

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

    ConnectNews();
    // Keys reach the window before its controls, whichever of them has the focus.
    qApp->installEventFilter(this);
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
    connect(&news, &ProgramNews::RestartAsked, this,
            [](int flag, const QString& label) { RelancerApplication(int16_t(flag), label); });
    connect(&news, &ProgramNews::BaseToChoose, this, &FrmSelectBase::ChooseBase);
    connect(&news, &ProgramNews::DebugScreenLine, this, [](const QString& line) {
        if (FrmDebugEcran* screen = FrmDebugEcran::Instance()) screen->AddLine(line);
    });
    // A stop from the system (a service stop, the session or the terminal ending) closes as the
    // task manager's close does, through the shutdown sequence.
    connect(&news, &ProgramNews::StopAsked, this,
            [this](int reason) { CloseForReason(int16_t(reason)); });
    new Lib_Systeme::StopSignals(this);
}

Frm_Main* Frm_Main::Instance() {
    return instance_;
}

void Frm_Main::BuildPages() {
    SftTabsMain = new QTabWidget(this);
    setCentralWidget(SftTabsMain);

    // Bya: search kind, results per page, format and the export folders above the results.
    QWidget* bya = AddTab(SftTabsMain, kTabBya);
    auto* byaPage = new QVBoxLayout(bya);
    QHBoxLayout* byaBar = Bar(byaPage);
    ComboBya[0] = Combo(bya, byaBar, QStringLiteral("Recherche par"));
    ComboBya[1] = Combo(bya, byaBar, QStringLiteral("Résultats par page"));
    ComboFormatBya = Combo(bya, byaBar, QStringLiteral("Format"));
    ComboDossierImportBya = Combo(bya, byaBar, QStringLiteral("Dossier d'export"));
    // A long export folder must not widen the bar beyond the window.
    ComboDossierImportBya->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboDossierImportBya->setMinimumContentsLength(20);
    ComboDossierImportBya->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    byaBar->setStretchFactor(ComboDossierImportBya, 1);
    byaPage->addWidget(Placeholder(bya), 1);

    // Music Story: search by and the search period above the results and detail panes.
    QWidget* ms = AddTab(SftTabsMain, kTabMusicStory);
    auto* msPage = new QVBoxLayout(ms);
    QHBoxLayout* msBar = Bar(msPage);
    ComboMS = Combo(ms, msBar, QStringLiteral("Recherche par"));
    msBar->addWidget(new QLabel(QStringLiteral("Période du"), ms));
    for (size_t i = 0; i < DTPickerMSPeriode.size(); ++i) {
        if (i == 1) msBar->addWidget(new QLabel(QStringLiteral("au"), ms));
        DTPickerMSPeriode[i] = new QDateTimeEdit(ms);
        DTPickerMSPeriode[i]->setCalendarPopup(true);
        DTPickerMSPeriode[i]->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
        msBar->addWidget(DTPickerMSPeriode[i]);
    }
    msBar->addStretch(1);
    msPage->addWidget(Placeholder(ms), 1);
    // The detail panes take their places with the Music Story pages; they exist to show the
    // blank page until then.
    for (QTextBrowser** pane : {&WebBrowserMSBio, &WebBrowserMSNws, &WebBrowserMSInformations,
                                &WebBrowserMSAlbumPresse}) {
        *pane = new QTextBrowser(ms);
        (*pane)->hide();
    }

    // Podcast: the standard and GIE panels.
    QWidget* podcast = AddTab(SftTabsMain, kTabPodcast);
    auto* podcastPage = new QVBoxLayout(podcast);
    SftTabsPodcast = new QTabWidget(podcast);
    // The standard page: the framed panel of upload slot 0.
    QWidget* standard = AddTab(SftTabsPodcast, QStringLiteral("Standard"));
    auto* standardPage = new QVBoxLayout(standard);
    auto* myFramePodcastStandard = new QGroupBox(QStringLiteral("Titres podcastés"), standard);
    myFramePodcastStandard->setObjectName(QStringLiteral("MyFramePodcastStandard"));
    auto* standardFrame = new QVBoxLayout(myFramePodcastStandard);
    standardFrame->addWidget(new UploadPanel(0, myFramePodcastStandard));
    standardPage->addWidget(myFramePodcastStandard);
    QWidget* gie = AddTab(SftTabsPodcast, QStringLiteral("GIE"));
    auto* giePage = new QVBoxLayout(gie);
    PodcastGIE = new PodcastGiePage(gie);
    giePage->addWidget(PodcastGIE);
    podcastPage->addWidget(SftTabsPodcast);

    // Incidents: zone 0's list and its purge button.
    QWidget* incidents = AddTab(SftTabsMain, kTabIncidents);
    auto* incidentsPage = new QVBoxLayout(incidents);
    ListeIncidents = new QListWidget(incidents);
    incidentsPage->addWidget(ListeIncidents, 1);
    QHBoxLayout* incidentsBar = Bar(incidentsPage);
    CommandIncidentsPurge = new QPushButton(QStringLiteral("Purger"), incidents);
    incidentsBar->addWidget(CommandIncidentsPurge);
    incidentsBar->addStretch(1);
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

    // The tick marks are restored at start; ticking them, the artist tree's refresh and the
    // podcast panels' items come with the tools they belong to.
    for (QAction* item : {MnuArtSaveAllStations, MnuMorSaveAllStations}) item->setCheckable(true);
    for (QAction* item :
         {Mnu01Refresh, MnuArtSaveAllStations, MnuMorSaveAllStations, Mnu03General}) {
        item->setEnabled(false);
    }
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
    for (int index = 0; index < SftTabsMain->count(); ++index) {
        if (SftTabsMain->tabBar()->tabData(index).toString() == key) return index;
    }
    return -1;
}

QString Frm_Main::CurrentTabKey() const {
    return SftTabsMain->tabBar()->tabData(SftTabsMain->currentIndex()).toString();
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
