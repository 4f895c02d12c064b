// The "Music Story" page of the main window: the search bar, the "Artiste", "Titre" and "News"
// pages with the station's trees, the search results, the artist's detail and album tabs, and the
// record column (its buttons over the artist or track sheet). It owns these controls and carries
// their handlers; the main window holds it and calls its public methods at start-up, at shutdown
// and from its timer. The Music Story drivers and the station music records work on it through
// their views.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "musicstory/ms_page_view.h"
#include "records/record_view.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateTime;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TabControl;
namespace Grid {
class SpreadGrid;
}
namespace PropertyGrid {
class Button;
class Grid;
class Item;
}  // namespace PropertyGrid
namespace Net {
class Downloader;
struct DownloadItem;
}  // namespace Net
namespace Lib_MusicStory {
struct RelayAnswer;
struct SearchPageReading;
}  // namespace Lib_MusicStory

class MusicStoryPage : public QWidget,
                       public Lib_MusicStory::MsPageView,
                       public Lib_Records::RecordView {
    Q_OBJECT

public:
    // Builds the page's controls on tab `tab` of host, at their design places, the way the page
    // layout finds them by name. The page itself stays hidden: its controls sit on the host, whose
    // tab shows them.
    MusicStoryPage(TabControl* host, int tab);
    ~MusicStoryPage() override;

    // The two "Données" items "save on every station", which the record panel's save reads and
    // its menu handlers toggle. The main window hands their clicks (and those of "Refresh des
    // données...") to the page's handlers.
    void UseMenuItems(QAction* artistAllStations, QAction* trackAllStations);

    // --- What the main window's start-up, timer and shutdown ask ---
    // The search period around now, the time of the program's start-up.
    void InitSearchBar(const QDateTime& now);
    // The search kinds, "Libellé" chosen.
    void FillSearchKinds();
    // Connected (true) or not (false): Lib_MusicStory.EtatBouton on this page's bar.
    void EtatBouton(bool state);
    // The common look of the artist sheet, then the record panel's colours (the main window
    // gives the Bya sheet its look itself).
    void InitPropertyGrid();
    // The artist sheet built from the artist edit record, and the two trees.
    void InitSheetAndTrees();
    // Polishes every control of the page, as the first show of the window does.
    void Polish();
    // The blank page (a native path) in every detail pane.
    void ShowBlankPages(const QString& blank);
    // The connection clock, from the Bya timer: the time since the connection while connected.
    void MusicStoryClockStep();
    // The picture downloader is busy (a close is then refused).
    bool DownloaderBusy() const;
    // Abandons a request under way on the relay.
    void CloseRelay();
    // The relay client of the page's requests.
    Lib_MusicStory::RelayClient& Relay() override;
    // The user's quit: the artist, then the track, with unsaved edits asks as a pick does; false
    // when the user kept one (Cancel, or its save refused or failed).
    bool LeaveEditedRecords();
    // A stop: the unsaved edits of the artist and the track saved where their checks pass, each
    // logged saved or left; those left, for a box.
    QStringList SaveEditedRecordsForStop();

    // What the detail drivers and the pictures work on (ms_page_view.h).
    void HoldBar(bool running) override;
    QTabWidget* DetailTabs() override;
    Grid::SpreadGrid* DetailGrid(int tab) override;
    Lib_MusicStory::MsPagePane* DetailPane(Lib_MusicStory::ArtistPane which) override;
    QTabWidget* AlbumTabs() override;
    Grid::SpreadGrid* AlbumGrid(int tab) override;
    Lib_MusicStory::MsPagePane* AlbumPressPane() override;
    Net::Downloader* PictureDownloader() override;
    QProgressBar* PictureProgress() override;

    // What the station music records work on (record_view.h).
    PropertyGrid::Grid* RecordSheet(int16_t kind) override;
    QTreeWidget* MusicTree(int index) override;
    QLineEdit* SearchText(int index) override;
    QCheckBox* SearchCheck(int index) override;
    QLabel* PickedArtistId() override;
    QWidget* SearchButton() override;
    void SearchClick() override;
    bool SaveOnAllStations(int16_t kind) override;

    // --- The page's handlers ---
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
    // 0 "Connecter", 1 "Rechercher", 2 "Stopper"; any other index does nothing.
    void CommandButtonCnxMusicStory_Click(int index);
    // The filter button (index 0 only): pops up "Regénérer les requêtes" under the button.
    void PushButtonMenu_Click(int index);
    void PushButtonMenu_DropDown(int index);
    // Empties the search box.
    void TexteMS_DblClick(int index);
    // The user's edits on PropertyGridMS: element 0 goes to the artist sheet's handlers, element 1
    // to the track sheet's.
    void PropertyGridMS_ValueChanged(int16_t index, PropertyGrid::Item* item);
    void PropertyGridMS_InplaceButtonDown(int16_t index, PropertyGrid::Button* button);
    // Opens the note window of file (or brings forward the one already open on it).
    void AfficherNote(const QString& title, const QString& file, bool openIfMissing,
                      const QString& artistId, const QString& trackId);
    // A click on a result grid's cell: keeps its row as the selection and loads its details.
    void fpSpreadMS_Click(int index, int col, int row);
    // A click on an artist detail grid's cell: keeps its row as the tab's selection.
    void fpSpreadMSDetail_Click(int index, int col, int row);
    // The same click asked by the detail driver.
    void SpreadMSDetailClick(int index, int col, int row) override;
    // A click on an album detail grid's cell: keeps its row as the tab's selection.
    void fpSpreadMSDetailAlbum_Click(int index, int col, int row) override;
    // A page pane's failed navigation, told to the user unless the page is simply not there.
    void MsPageNavigateError(const QString& label, int32_t status);
    void clDownLoader_OnStatusChanged(int32_t status);
    void clDownLoader_OnDataItemProceed();
    void clDownLoader_OnError(const QString& text, int32_t code);
    void DownloadUpdateStatus(const Net::DownloadItem& item);

signals:
    // A switch of the page's tabs: the main window lays out its current page again.
    void LayoutAsked();

private:
    // One file each: the controls, the bar, the trees, the record panel, the sheets, the grid
    // clicks and the downloader.
    void BuildMusicStoryPage(TabControl* host, int tab);
    void ConnectMusicStory();
    void ConnectMusicTrees();
    void ConnectRecordPanel();
    void ConnectMusicStorySheets();
    void ConnectDownloader();
    void ConnectMusicStoryDetail();
    void MusicStoryConnect();
    void MusicStorySearch();
    void MusicStoryStop();
    bool MusicStoryLost(const Lib_MusicStory::RelayAnswer& answer);
    // One page's items appended to the result grid of the search kind.
    void AppendSearchRows(int16_t kind, const Lib_MusicStory::SearchPageReading& reading);
    // The page laid out again by the main window, after a switch of its tabs.
    void LayOutAgain();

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
    // The "Données" menu's items that the record panel reads.
    QAction* MnuArtSaveAllStations = nullptr;
    QAction* MnuMorSaveAllStations = nullptr;
    // Set for the whole handling of one record panel click, its questions and waits included: a
    // click that arrives through their events is dropped, not queued.
    bool panelBusy_ = false;
    // The relay's client (one request at a time, closed after each) and the one downloader of the
    // pictures.
    std::unique_ptr<Lib_MusicStory::RelayClient> relay_;
    Net::Downloader* clDownLoader = nullptr;
    // The downloader's time-out was told: the failed ending that follows it says nothing more.
    bool downloadTimeOutTold_ = false;
};
