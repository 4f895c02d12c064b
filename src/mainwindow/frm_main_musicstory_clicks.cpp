// The clicks on the Music Story result grids and artist detail grids: a result row becomes the
// selected artist (or title) and its details are loaded for the detail tab on display; a detail
// row becomes the selection of its tab's answer.
#include <QGuiApplication>
#include <QPushButton>

#include "core/error_reporter.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/tab_control.h"
#include "musicstory/ms_album_driver.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_artist_driver.h"
#include "musicstory/ms_artist_tabs.h"
#include "musicstory/ms_pictures.h"
#include "musicstory/ms_relay.h"
#include "musicstory/ms_search_hook.h"
#include "musicstory/ms_text_filters.h"
#include "system/processes.h"

namespace {

const QString kResultClickLabel = QStringLiteral("Frm_Main:fpSpreadMS_Click");
const QString kDetailClickLabel = QStringLiteral("Frm_Main:fpSpreadMSDetail_Click");
const QString kRowsLabel = QStringLiteral("Frm_Main:CommandButtonCnxMusicStory_Click");

// Counted from 1, this is the place of Url in ArtistFoundColumns; moving a field there means
// changing this number too.
constexpr int kUrlCol = 7;

// The texts of a result row, columns from 1.
QStringList ArtistFoundColumns(const MusicStoryItem& i) {
    // The order is relied on elsewhere: fpSpreadMS_Click reads column 1 back as the selected id
    // and column 2 as the name, for artists and titles alike.
    return {i.Id,        i.Name,     i.Ipi, i.ArtistType,
            i.FirstName, i.LastName, i.Url, QString::number(double(i.CoeffActu))};
}
QStringList TitleFoundColumns(const MusicStoryItem& i) {
    return {i.TitleId, i.Title,      i.Subtitle,   Lib_MusicStory::AffichageDuree(i.Length),
            i.Isrc,    i.DiscNumber, i.TrackNumber};
}

// Asks for the keys held at the moment of the call, since the grid's Click signal carries only a
// column and a row.
bool CtrlHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace

// Hands the window's widgets and callbacks to the Lib_MusicStory panes, then wires the grids'
// clicks. The widget arrays must already be filled, as the pointers are copied here. Call it once
// per window: a second call would add a second set of connections, and each click would be handled
// twice.
void Frm_Main::ConnectMusicStoryDetail() {
    Lib_MusicStory::ArtistPaneLinks pane;
    pane.tabs = SftTabsMSDetail;
    pane.grids = fpSpreadMSDetail;
    for (size_t i = 0; i < pane.buttons.size(); ++i)
        pane.buttons[i] = CommandButtonCnxMusicStory[i];
    pane.bio = WebBrowserMSBio;
    pane.news = WebBrowserMSNws;
    pane.informations = WebBrowserMSInformations;
    pane.detailClick = [this](int tab, int col, int row) { SpreadMSDetailClick(tab, col, row); };
    pane.showPicture = [](int) {
        bool failed = false;
        Lib_MusicStory::Afficher_Artiste_06_Image(failed, false);
    };
    Lib_MusicStory::RegisterArtistPane(std::move(pane));
    Lib_MusicStory::AlbumPaneLinks album;
    album.tabs = SftTabsMSAlbums;
    // The pane's own array sets the count, so fpSpreadMSDetailAlbum needs at least that many
    // grids.
    for (size_t i = 0; i < album.grids.size(); ++i) album.grids[i] = fpSpreadMSDetailAlbum[i];
    album.presse = WebBrowserMSAlbumPresse;
    album.albumClick = [this](int tab, int col, int row) {
        fpSpreadMSDetailAlbum_Click(tab, col, row);
    };
    Lib_MusicStory::RegisterAlbumPane(std::move(album));
    Lib_MusicStory::RegisterPicturePane(
        {clDownLoader, ProgressBarMS, fpSpreadMSDetail[5], fpSpreadMSDetailAlbum[0]});
    // The signal does not tell which grid was clicked, so each connection captures its index by
    // value.
    for (int index = 0; index < 2; ++index) {
        connect(fpSpreadMS[size_t(index)], &Grid::SpreadGrid::Click, this,
                [this, index](int col, int row) { fpSpreadMS_Click(index, col, row); });
    }
    for (int index = 0; index < int(fpSpreadMSDetail.size()); ++index) {
        connect(fpSpreadMSDetail[size_t(index)], &Grid::SpreadGrid::Click, this,
                [this, index](int col, int row) { fpSpreadMSDetail_Click(index, col, row); });
    }
}

// Adds one page of answers below the rows already in the grid, without clearing them: kind 0 fills
// the artist grid, kind 1 the title grid.
void Frm_Main::AppendSearchRows(int16_t kind, const Lib_MusicStory::SearchPageReading& reading) {
    if (kind != 0 && kind != 1) return;
    const MusicStoryAnswer& answer = MsAnswers.MsSearchAnswer;
    Grid::SpreadGrid& grid = *fpSpreadMS[size_t(kind)];
    // The smallest of the three bounds keeps the index inside Items: a page reporting 20 items
    // with NbItems at 15 and room for 100 adds 15 rows. Zero adds none.
    const int items = std::min<int>({reading.itemCount, answer.NbItems, answer.Capacity()});
    for (int i = 0; i < items; ++i) {
        // Trapped row by row, so that one failing item does not cost the ones after it.
        Lib_Public::TrapStep(kRowsLabel, [&] {
            const MusicStoryItem& item = answer.Items[size_t(i)];
            const QStringList texts =
                kind == 0 ? ArtistFoundColumns(item) : TitleFoundColumns(item);
            const int row = grid.RowCount() + 1;
            grid.SetRowCount(row);
            for (int col = 0; col < texts.size(); ++col) grid.SetCellText(col + 1, row, texts[col]);
        });
    }
}

void Frm_Main::fpSpreadMS_Click(int index, int col, int row) {
    Lib_Public::EntryTrace(kResultClickLabel);
    if (row < 1 || (index != 0 && index != 1)) return;
    // The running load would go on showing another artist than the one selected.
    if (Lib_MusicStory::LoadRunning()) return;
    // Stays false when reading the row fails before the selection is complete, so MSMain is not
    // started on a half-set selection.
    bool due = false;
    Lib_Public::TrapStep(kResultClickLabel, [&] {
        Grid::SpreadGrid& grid = *fpSpreadMS[size_t(index)];
        grid.SetSheet(grid.ActiveSheet());
        const QString clicked = grid.CellText(col, row);
        MusicStoryAnswer& search = MsAnswers.MsSearchAnswer;
        search.SelId = grid.CellText(1, row);
        search.SelName = grid.CellText(2, row);
        // Grid rows count from 1 and SelIndex from 0: row 3 gives 2.
        search.SelIndex = int16_t(row - 1);
        due = true;
        // Ctrl+click on a filled address opens it in place of loading the details, though the row
        // stays selected. Only the artist grid qualifies: in the title grid column 7 is the track
        // number.
        if (index == 0 && col == kUrlCol && !clicked.trimmed().isEmpty() && CtrlHeld()) {
            Lib_Systeme::ExecuterProgrammeExterne(this, QStringLiteral("open"), clicked.trimmed(),
                                                  {}, {}, 1);
            due = false;
        }
    });
    if (due) Lib_Public::TrapStep(kResultClickLabel, [] { Lib_MusicStory::MSMain(); });
}

// The entry given to the artist pane as detailClick; it takes the same path as a user's click,
// trace and checks included.
void Frm_Main::SpreadMSDetailClick(int index, int col, int row) {
    fpSpreadMSDetail_Click(index, col, row);
}

void Frm_Main::fpSpreadMSDetail_Click(int index, int col, int row) {
    Lib_Public::EntryTrace(kDetailClickLabel);
    if (row < 1) return;
    Lib_Public::TrapStep(kDetailClickLabel, [&] {
        const int tab = SftTabsMSDetail->currentIndex();
        const Lib_MusicStory::ArtistTabSpec* spec = Lib_MusicStory::ArtistTabOf(tab);
        // A click counts only when it comes from the grid of the tab on display: grid 3 reporting
        // while tab 2 is current changes nothing.
        if (spec == nullptr || index != tab) return;
        Grid::SpreadGrid& grid = *fpSpreadMSDetail[size_t(tab)];
        grid.SetSheet(grid.ActiveSheet());
        if (col > 0) grid.SetCol(col);
        MusicStoryAnswer& answer = *Lib_MusicStory::ArtistAnswer(spec->tab);
        // Which columns hold the id and the name differs by tab, so the tab's spec gives them.
        answer.SelId = grid.CellText(spec->selIdCol, row);
        answer.SelName = grid.CellText(spec->selNameCol, row);
        const bool byId = spec->tab == Lib_MusicStory::ArtistTab::News ||
                          spec->tab == Lib_MusicStory::ArtistTab::Informations;
        if (!byId) answer.SelIndex = int16_t(row - 1);
        // For news and informations the item is found by its id, not by its row: if row 1 shows
        // the id held by Items[4], SelIndex becomes 4, not 0. With duplicate ids the last match
        // wins; with no match SelIndex keeps its value.
        for (int i = 0; byId && i < answer.NbItems && i < answer.Capacity(); ++i) {
            if (answer.Items[size_t(i)].Id == answer.SelId) answer.SelIndex = int16_t(i);
        }
        // The row's page (biography, news, press) or the album's details are shown from here.
    });
}

void Frm_Main::fpSpreadMSDetailAlbum_Click(int /*index*/, int /*col*/, int /*row*/) {}
