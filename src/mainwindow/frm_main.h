// The main window: the program's start object and the place its life passes through. It loads the
// program (single instance, command line, main initialisation, the base's database), shows the
// tabs "Bya", "Music Story", "Podcast" and "Incidents" with the menus, signals incidents, goes to
// stand-by in the tray, and runs the shutdown sequence however the program is closed.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "pages/page_layout.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "platform/propertygrid/property_grid.h"

// Music Story page control kinds.
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
class QTreeWidget;
namespace PropertyGrid {
class Button;
class Grid;
class Item;
}  // namespace PropertyGrid

class ByaPage;
class QAction;
class QComboBox;
class QDateTimeEdit;
class QListWidget;
class QMenu;
class PodcastGiePage;
class QPushButton;
class QTabWidget;

class QTextBrowser;
namespace Net {
class Downloader;
struct DownloadItem;
class HttpClient;
class HttpRequest;
}  // namespace Net
namespace Lib_MusicStory {
class MsPagePane;
struct RelayAnswer;
struct SearchPageReading;
}  // namespace Lib_MusicStory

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
    // another copy of the program running) and the program must end.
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
    static void RelancerApplication(int16_t flag, const QString& callerLabel);

    // --- Shutdown and restart ---
    // Closes the program: asks first unless forced or "/Auto:Bya" was given. Asked inside a wait
    // (a command's pause, a check's reply), the close is marked at once (ProgramClosing: the
    // waits return, the command queue stops) and the shutdown sequence runs once the wait and
    // the handler under it have returned, from the outermost event loop.
    void Quitter(bool forcer);
    // A close the system asks for, with its reason (2 session ending, 3 a stop signal): no
    // question; false when the close request refused it.
    bool CloseForReason(int16_t unloadMode);
    // The close request; reason: 0 close box, 1 code, 2 session ending, 3 task manager, 4 parent,
    // 5 owner.
    void Form_QueryUnload(bool& cancel, int16_t unloadMode);
    // The shutdown sequence, run once.
    void Form_Unload();
    void MnuQuitter_Click();
    // The picture downloader is busy (a close is then refused); empty while there is none.
    std::function<bool()> DownloaderBusy;

    // --- Incidents ---
    void CheckIncidents_Click(int index);
    void TimerFlash_Timer();
    void CommandIncidentsPurge_Click(int index);
    bool FlashState = false;
    // An incident arrived before the window finished loading; the end of the load replays it.
    bool CheckIncidentsFeuilleNonChargee = false;

    // --- Layout ---
    // Fits the tab control to the window and lays out the current page; nothing when minimised.
    void Form_Resize();
    // Lays out the current page and its current sub-pages, once the options dialog has loaded.
    void ResizeCurrentOngletMain();
    // The start-up's grid set-up: one sheet a grid, the Music Story grids' common look, then
    // each grid's column layout.
    void InitGeneralTableur(bool reset, bool fit);
    // What the layout of the current page reads: the tabs and the places the controls have now.
    Lib_Resize::PageLayoutInput PageLayoutState() const;
    // The grid element of a control array ("fpSpreadMSDetail", 3); nullptr when there is none.
    Grid::SpreadGrid* GridOf(const char* control, int index) const;
    // The Bya page, on the "Bya" tab.
    ByaPage* Bya() const { return byaPage_; }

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
    // --- Music Story page ---
    // The search bar (element 0 of PictureCnxMusicStory): connect, search kind, what the station's
    // trees picked, the two search texts, the period, search, stop (the window's cancel button),
    // the picture downloads' progress, the filter menu's button and the connection clock.
    QFrame* PictureCnxMusicStory = nullptr;
    std::array<QPushButton*, 3> CommandButtonCnxMusicStory{};
    QComboBox* ComboMS = nullptr;  // element 0
    std::array<QCheckBox*, 3> CheckMSMain{};
    std::array<QLineEdit*, 2> TexteMS{};
    std::array<QDateTimeEdit*, 2> DTPickerMSPeriode{};
    QProgressBar* ProgressBarMS = nullptr;
    QToolButton* PushButtonMenu = nullptr;  // element 0
    QLabel* LabelTimingMS = nullptr;
    QLabel* LabelArtisteId = nullptr;  // element 0, hidden
    // The "Artiste", "Titre" and "News" pages: a tree, the results, and the record column that the
    // two first pages share (its buttons over the artist or the track sheet).
    TabControl* SftTabsMSMain = nullptr;
    std::array<QTreeWidget*, 2> TreeViewMS{};
    std::array<Grid::SpreadGrid*, 3> fpSpreadMS{};
    QFrame* PictureButtonsMS = nullptr;
    std::array<QPushButton*, 4> CommandButtonMSCSSD{};
    std::array<PropertyGrid::Grid*, 2> PropertyGridMS{};
    // The artist's detail tabs (element 0 of SftTabsMSDetail), a grid each, and on "Albums" the
    // album tabs, a grid each.
    TabControl* SftTabsMSDetail = nullptr;
    std::array<Grid::SpreadGrid*, 9> fpSpreadMSDetail{};
    TabControl* SftTabsMSAlbums = nullptr;
    std::array<Grid::SpreadGrid*, 5> fpSpreadMSDetailAlbum{};
    // The four detail panes.
    Lib_MusicStory::MsPagePane* WebBrowserMSBio = nullptr;
    Lib_MusicStory::MsPagePane* WebBrowserMSNws = nullptr;
    Lib_MusicStory::MsPagePane* WebBrowserMSInformations = nullptr;
    Lib_MusicStory::MsPagePane* WebBrowserMSAlbumPresse = nullptr;
    // The switches of the page's tab controls: the new sub-page is laid out.
    void SftTabsMSMain_Switched();
    void SftTabsMSDetail_Switched();
    void SftTabsMSAlbums_Switched();
    // A mouse press on the artist (0) or title (1) tree: button 1 left, 2 right, 4 middle; x and
    // y in the tree viewport's pixels.
    void TreeViewMS_MouseDown(int index, int button, int shift, double x, double y);
    // "Refresh des données...": rebuilds the two trees once the user agrees.
    void Mnu01Refresh_Click();
    // The record panel's buttons: 0 "Créer", 1 "Supprimer", 2 "Sauvegarder", 3 "Dupliquer", on the
    // artist or the track as the tab shown says; a click while one runs is dropped.
    void CommandButtonMSCSSD_Click(int16_t index);
    // The two "save on every station" items: toggled and stored in the settings.
    void MnuArtSaveAllStations_Click();
    void MnuMorSaveAllStations_Click();
    // --- end of the Music Story page ---

    // --- Music Story bar ---
    // The relay's HTTP client (one request at a time, closed after each) and the form request
    // whose fields it sends.
    Net::HttpClient* clHttpMS = nullptr;
    std::unique_ptr<Net::HttpRequest> clHttpRequestMS;
    // 0 "Connecter", 1 "Rechercher", 2 "Stopper"; any other index does nothing.
    void CommandButtonCnxMusicStory_Click(int index);
    // The filter button (index 0 only): pops up "Regénérer les requêtes" under the button.
    void PushButtonMenu_Click(int index);
    void PushButtonMenu_DropDown(int index);
    // Empties the search box.
    void TexteMS_DblClick(int index);
    // --- end of the Music Story bar ---

    // --- Music Story sheets ---
    // The user's edits on PropertyGridMS: element 0 (the artist sheet) is handled, element 1 (the
    // track sheet) changes nothing.
    void PropertyGridMS_ValueChanged(int16_t index, PropertyGrid::Item* item);
    void PropertyGridMS_InplaceButtonDown(int16_t index, PropertyGrid::Button* button);
    // Opens the note window of file (or brings forward the one already open on it).
    void AfficherNote(const QString& title, const QString& file, bool openIfMissing,
                      const QString& artistId, const QString& trackId);
    // --- end of the Music Story sheets ---

    // --- Music Story result and detail clicks ---
    // A click on a result grid's cell: keeps its row as the selection and loads its details.
    void fpSpreadMS_Click(int index, int col, int row);
    // A click on an artist detail grid's cell: keeps its row as the tab's selection.
    void fpSpreadMSDetail_Click(int index, int col, int row);
    // The same click asked by the detail driver.
    void SpreadMSDetailClick(int index, int col, int row);
    // A click on an album detail grid's cell: keeps its row as the tab's selection.
    void fpSpreadMSDetailAlbum_Click(int index, int col, int row);
    // A page pane's failed navigation, told to the user unless the page is simply not there.
    void MsPageNavigateError(const QString& label, int32_t status);
    // --- end of the Music Story result and detail clicks ---

    // --- Music Story picture downloads ---
    // The one downloader of the pictures; while it is busy the window refuses to close.
    Net::Downloader* clDownLoader = nullptr;
    void ConnectDownloader();
    void clDownLoader_OnStatusChanged(int32_t status);
    void clDownLoader_OnDataItemProceed();
    void clDownLoader_OnError(const QString& text, int32_t code);
    void DownloadUpdateStatus(const Net::DownloadItem& item);
    // --- end of the Music Story picture downloads ---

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
    void ApplyLayout(const Lib_Resize::PageLayout& layout);
    // One file each.
    void BuildMusicStoryPage();
    void BuildPodcastPage();
    void BuildIncidentsPage();
    void BuildMenus();
    void ConnectEvents();
    // The Music Story bar's client, buttons, filter button and search boxes.
    void ConnectMusicStory();
    // The trees and the search bar lent to the station music records; presses and the refresh.
    void ConnectMusicTrees();
    // The record panel's buttons and menu items, and their link to the station music records.
    void ConnectRecordPanel();
    // The sheets' edit and button signals to their handlers.
    void ConnectMusicStorySheets();
    void MusicStoryConnect();
    void MusicStorySearch();
    void MusicStoryStop();
    bool MusicStoryLost(const Lib_MusicStory::RelayAnswer& answer);
    // One page's items appended to the result grid of the search kind.
    void AppendSearchRows(int16_t kind, const Lib_MusicStory::SearchPageReading& reading);
    void ConnectMusicStoryDetail();
    // The time since the Music Story connection, on the Bya timer's tick.
    void MusicStoryClockStep();
    void ConnectNews();
    void RefreshIncidentsList();
    void StopFlashing();
    // Unloads the window from code: a close request of reason 1, then the shutdown sequence.
    void UnloadByCode();
    // The shutdown sequence and the window's close, now or once no wait is running.
    void FinishClose();
    void PostDeferredClose(int delayMs);
    // The start-up's and the initialisation's steps.
    void WaitWindowStep(const QString& text, bool runEvents, bool logIt);
    void RestorePlacement();
    void WriteBlankPage();
    // The shutdown's steps.
    void CloseConnections();
    void SavePlacement();
    void UnloadOtherWindows();

    ByaPage* byaPage_ = nullptr;
    bool unloaded_ = false;
    bool closeDeferred_ = false;
    bool inCloseEvent_ = false;
    bool dataLayerInitialised_ = false;
    std::array<bool, 20> baseFilesOpen_{};
    static QPointer<Frm_Main> instance_;
};
