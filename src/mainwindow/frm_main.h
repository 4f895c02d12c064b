// The main window: the program's start object and the place its life passes through. It loads the
// program (single instance, command line, main initialisation, the base's database), shows the
// tabs "Bya", "Music Story", "Podcast" and "Incidents" with the menus, signals incidents, goes to
// stand-by in the tray, and runs the shutdown sequence however the program is closed.
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "pages/page_layout.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/propertygrid/property_grid.h"

class MusicStoryPage;
namespace PropertyGrid {
class Button;
class Grid;
class Item;
}  // namespace PropertyGrid

class ByaPage;
class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class PodcastGiePage;
class QPushButton;
class QTabWidget;

class QTextBrowser;
namespace Net {
class HttpClient;
}  // namespace Net

class Frm_Main : public QMainWindow {
public:
    // Creates the window (Form_Initialize) and installs the services lower layers call: the
    // incident signal and the quit.
    explicit Frm_Main(QWidget* parent = nullptr);
    ~Frm_Main() override;

    // The main window while one exists, else null.
    static Frm_Main* Instance();

    // The design caption, which titles the boxes shown before the caption is set.
    static inline const QString DesignCaption = QStringLiteral("Ondivox: Zunder");

    // --- Creation and start-up ---
    // A component the program cannot work without is missing: the load ends at once.
    bool ComponentsMissing = false;
    // Why the load ended at once, for the terminal.
    QString UnloadReason;
    // The start-up sequence; false when the window unloaded at once (a component missing, or
    // another copy of the program running) and the program must end. A close asked during the
    // start (a stop from the system, a quit) cuts it short and waits for the main loop, where it
    // runs; the start then returns true all the same.
    bool Form_Load();
    // The incidents list of every zone after the first.
    void CreationDesObjets();
    // System facts and date pictures, the settings folder when it is not known yet.
    void InitGeneralSysteme();
    // The main initialisation: site, options dialog, database, the tabs' controls.
    void InitGeneral();
    // The normal caption: "Ondivox: Zunder - <version> - <station label>".
    QString NormalCaption() const;
    // Sets the caption of the window and of the message boxes it titles.
    void SetCaption(const QString& caption);

    // --- The base's database ---
    // Opens (and first closes, when the base was open) the base's files for stations
    // firstStation..lastStation; fileNo -1 for the whole file list.
    void PervasiveOuvertureFichiers(int16_t noBase, int16_t firstStation, int16_t lastStation,
                                    int16_t fileNo);
    void PervasiveFermetureFichiers(int16_t noBase, int16_t firstStation, int16_t lastStation,
                                    int16_t fileNo);
    // The base's file list was opened as a whole and not closed since.
    bool BaseFilesOpen(int16_t noBase) const;
    // The file numbers that make up a base's database, in opening order.
    static std::span<const int16_t> BaseFileList();

    // Restart through the launcher: starts RootFolder + "KX7_Zunder_Launcher", quits forced and
    // ends the process; ten seconds later the launcher starts the program again with
    // "/Base=Current". When the launcher is missing, logs "Err: Application not found: " with its
    // path and returns. Lower layers ask for it through ProgramNews::RestartAsked. Asked inside a
    // wait, it returns, and the quit and the end follow once the wait is over (see Quitter).
    // Asked while a picture download runs, it returns, and the whole restart follows once the
    // download has ended.
    static void RelancerApplication(int16_t flag, const QString& callerLabel);
    // How long a copy started by the launcher waits for the copy it replaces to end; and, when
    // that copy has said it is closing, how long it then gives it after SIGTERM, and again after
    // SIGKILL. KX7_PREVIOUS_COPY_WAIT_MS and KX7_CLOSING_COPY_END_MS in the environment set
    // other bounds (milliseconds).
    static constexpr int32_t kPreviousCopyWaitMs = 60000;
    static constexpr int32_t kClosingCopyEndMs = 5000;

    // --- Shutdown and restart ---
    // Closes the program: asks first unless forced or "/Auto:Bya" was given. Asked inside a wait
    // (a command's pause, a check's reply), the close is marked at once (ProgramClosing: the
    // waits return, the command queue stops) and the shutdown sequence runs once the wait and
    // the handler under it have returned, from the outermost event loop.
    void Quitter(bool forcer);
    // The forced quit of a box the user answered by ending the program (the database report):
    // the shutdown sequence saves first what the user typed and did not save, as a stop saves it,
    // and a box names what it could not save.
    void QuitSavingEdits();
    // A close the system asks for, with its reason (2 session ending, 3 a stop signal): no
    // question; false when the close request refused it. While a picture download runs, the
    // close is held back (true) and carried out once the download has ended. Nobody is left to
    // answer: the boxes, dialogs and pickers open are closed with their default answer, and
    // those asked afterwards are not shown.
    bool CloseForReason(int16_t unloadMode);
    // The close request; reason: 0 close box, 1 code, 2 session ending, 3 task manager, 4 parent,
    // 5 owner.
    void Form_QueryUnload(bool& cancel, int16_t unloadMode);
    // The shutdown sequence, run once.
    void Form_Unload();
    void MnuQuitter_Click();

    // --- Incidents ---
    void CheckIncidents_Click(int index);
    void TimerFlash_Timer();
    void CommandIncidentsPurge_Click(int index);
    bool FlashState = false;
    // An incident arrived before the window finished loading; the end of the load replays it.
    bool CheckIncidentsFeuilleNonChargee = false;
    // What the user is to be told of damaged settings files: shown once the load is over (a box
    // in the middle of it would hold the start, the listening rows among it, until answered),
    // each after the event that found it, with the file it concerns. The box of the computer
    // settings file ends with the reception's words, which follow the hub while it is up.
    struct IniNotice {
        QString file;
        QString text;
    };
    QList<IniNotice> IniNoticesWaiting;
    void ShowIniNoticesLater();

    // --- Layout ---
    // Fits the tab control to the window and lays out the current page; nothing when minimised.
    void Form_Resize();
    // Lays out the current page and its current sub-pages, once the options dialog has loaded.
    void ResizeCurrentOngletMain();
    // The start-up's grid set-up: one sheet a grid, the Music Story grids' common look, then
    // each grid's column layout. The Music Story grids are set up once their page is built.
    void InitGeneralTableur(bool reset, bool fit);
    // What the layout of the current page reads: the tabs and the places the controls have now.
    Lib_Resize::PageLayoutInput PageLayoutState() const;
    // The grid element of a control array ("fpSpreadMSDetail", 3); nullptr when there is none.
    Grid::SpreadGrid* GridOf(const char* control, int index) const;
    // The Bya page, on the "Bya" tab.
    ByaPage* Bya() const { return byaPage_; }
    // The "Music Story" page, with its trees, sheets and record panel. It is built at its first
    // use, the first show of its tab or the first call that needs it, and then given what the
    // start-up gave it (see MakeMusicStoryPage).
    MusicStoryPage* MusicStory();
    // The page when it has been built, else null: what is asked of a page that may never have
    // been shown (a download under way, a relay to close) has its answer without it.
    MusicStoryPage* BuiltMusicStory() const { return musicStory_; }

    // --- Stand-by, tabs, keys, menus ---
    void MiseEnVeilleForcee();
    void TimerVeille_Timer();
    void SftTabsMain_Switched();
    // The podcast tab's page switch, and the GIE menu's "Enregistrer".
    void SftTabsPodcast_Switched();
    void MnuPodcastGIESave_Click();
    void Mnu01Veille_Click();
    void Mnu01Options_Click();
    void Mnu01Log_Click();
    void Mnu02Horloge_Click();
    void MnuWhatNews_Click(int index);
    void Mnu99APropos_Click();
    bool StandbyRequested = false;
    bool MsDataFolderChecked = false;

    // Tabs are told apart by their keys, compared exactly: the index of the first tab with the
    // key (-1 when none), and the current tab's key.
    int TabIndexOfKey(const QString& key) const;
    QString CurrentTabKey() const;
    void SetTabShown(const QString& key, bool shown);

    // --- Controls ---
    TabControl* SftTabsMain = nullptr;
    TabControl* SftTabsPodcast = nullptr;
    // The podcast tab's GIE page: its rows, answer box and post.
    PodcastGiePage* PodcastGIE = nullptr;
    // The incidents list of zone 0 (shown on the Incidents tab) and its purge button.
    QListWidget* ListeIncidents = nullptr;
    QPushButton* CommandIncidentsPurge = nullptr;

    QTimer TimerFlash;
    QTimer TimerVeille;

    // Menus "Fichier", "Affichage", "Données", "Podcast", "?" and their items.
    QMenu* Mnu01 = nullptr;
    QMenu* Mnu02 = nullptr;
    QMenu* Mnu04 = nullptr;
    QMenu* Mnu03 = nullptr;
    QMenu* Mnu99 = nullptr;
    QAction* Mnu01Refresh = nullptr;
    QAction* Mnu01Veille = nullptr;
    QAction* Mnu01Options = nullptr;
    QAction* Mnu01Log = nullptr;
    QAction* MnuQuitter = nullptr;
    QAction* Mnu02Horloge = nullptr;
    QAction* MnuArtSaveAllStations = nullptr;
    QAction* MnuMorSaveAllStations = nullptr;
    QAction* Mnu03General = nullptr;
    QAction* MnuPodcastGIESave = nullptr;
    std::array<QAction*, 2> MnuWhatNews{};
    QAction* Mnu99APropos = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Initialize();
    void BuildPages();
    // The Music Story page's controls, then the start-up's work on them once the start-up has
    // reached it.
    void MakeMusicStoryPage();
    void StartMusicStoryPage();
    void PrepareMusicStoryPage();
    // The grid set-up on every grid built, or on the Music Story page's grids only.
    enum class GridSet { AllBuilt, MusicStory };
    void SetUpGrids(bool reset, bool fit, GridSet grids);
    // Puts a layout onto the window; a control it places that the window lacks is reported under
    // label.
    void ApplyLayout(const Lib_Resize::PageLayout& layout, const QString& label);
    // One file each.
    void BuildPodcastPage();
    void BuildIncidentsPage();
    void BuildMenus();
    void ConnectEvents();
    void ConnectNews();
    void FollowIncidentsList();
    void StopFlashing();
    // Unloads the window from code: a close request of reason 1, then the shutdown sequence.
    void UnloadByCode();
    // A picture download under way holds back a close of reason what (or kRestartAfterDownload):
    // true when it does, the first one asked then waiting for the download's end.
    bool HeldByDownload(int16_t what);
    void ConnectDownloadEnd();
    void RunPostponedClose();
    static constexpr int16_t kRestartAfterDownload = -1;
    // The shutdown sequence and the window's close, now or once no wait is running.
    void FinishClose();
    void PostDeferredClose(int delayMs);
    // A close asked once the shutdown sequence has run ends the process: true when it did.
    bool EndedAfterShutdown();
    // Once the system stops the program, nobody answers: the boxes and dialogs open are closed
    // with their default answer and those asked later are not shown; the windows that hold a
    // modal loop of their own (the pickers, the colour dialog) are closed as their close box
    // would, giving up their choice, now and whenever one shows later.
    void StopModalWaits();
    void CloseModalWindows();
    // The start-up's and the initialisation's steps.
    void WaitWindowStep(const QString& text, bool runEvents, bool logIt);
    void RestorePlacement();
    void WriteBlankPage();
    // The single-instance test of a copy started by the launcher, which nobody may be there to
    // answer: it waits for the copy it replaces to end, logging the wait and its outcome in the
    // daily log. True when the start may go on; otherwise UnloadReason says why.
    bool WaitForPreviousCopy();
    // Ends the copy that holds the instance lock and has said it is closing: SIGTERM, then SIGKILL
    // once the bound has passed, each logged with the time since waitStart. True once this copy
    // holds the lock.
    bool EndClosingCopy(int64_t waitStart);
    static int32_t PreviousCopyWaitMs();
    static int32_t ClosingCopyEndMs();
    // The user's quit: each window and record holding unsaved edits asks as its own close (or
    // a pick) does; false when the user kept one, and the program goes on.
    bool LeaveUnsavedEdits();
    // A stop from the system: the unsaved edits whose save needs no question are saved, each
    // logged saved or left. Returns those left, in French, for a box.
    QStringList SaveEditsForStop();
    // The same before the end of QuitSavingEdits, whose user is told in a box what is left.
    void SaveEditsBeforeEnd();
    // The shutdown's steps.
    void CloseConnections();
    void SavePlacement();
    void UnloadOtherWindows();

    ByaPage* byaPage_ = nullptr;
    MusicStoryPage* musicStory_ = nullptr;
    // What the start-up did for the Music Story page before the page was built: the time its
    // search period is centred on, and whether the blank page went to its panes.
    struct MusicStoryStart {
        bool done = false;
        QDateTime searchTime;
        bool blankPage = false;
    };
    MusicStoryStart musicStoryStart_;
    bool unloaded_ = false;
    bool shutDown_ = false;  // the shutdown sequence has run to its end
    bool closeDeferred_ = false;
    bool inCloseEvent_ = false;
    bool modalWaitsStopped_ = false;
    // The close under way is the system's stop: nobody answers, so the unsaved edits are saved.
    bool stoppedBySystem_ = false;
    // The close under way ends the program from a box (QuitSavingEdits).
    bool saveEditsAtEnd_ = false;
    std::optional<int16_t> afterDownload_;
    bool dataLayerInitialised_ = false;
    std::array<bool, 20> baseFilesOpen_{};
    // Watched, so it needs no reset: it reads null once the window is gone.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static QPointer<Frm_Main> instance_;
};
