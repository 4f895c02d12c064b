// The Music Story page: the search bar over the "Artiste"/"Titre"/"News" tabs. The first two hold
// a tree, the search results and the record column (buttons over the record's sheet); on
// "Artiste" the results share the middle column with the detail tabs, whose current tab splits a
// grid and a pane, down to the album tabs. "News" holds one grid.
#include <array>

#include "pages/page_layout_run.h"

namespace Lib_Resize::detail {

namespace {

// A detail tab: the shares of its grid and of the pane under it (none: the grid takes it all).
struct DetailTab {
    double gridShare;
    double paneShare;
    const char* pane;
};

constexpr std::array<DetailTab, 9> kDetailTabs{{
    {0.3, 0.7, "WebBrowserMSBio"},           // "Biographie"
    {0.3, 0.7, "SftTabsMSAlbums"},           // "Albums"
    {1.0, 0.0, nullptr},                     // "Titres"
    {0.4, 0.6, "WebBrowserMSNws"},           // "Timeline"
    {0.4, 0.6, "WebBrowserMSInformations"},  // "Presse"
    {1.0, 0.0, nullptr},                     // "Photos"
    {1.0, 0.0, nullptr},                     // "YouTube"
    {1.0, 0.0, nullptr},                     // "Réseaux sociaux"
    {1.0, 0.0, nullptr},                     // "Réseaux commerciaux"
}};

constexpr int32_t kAlbumTabCount = 5;
constexpr int32_t kAlbumPressTab = 4;

const QString kRecordButtons = QStringLiteral("PictureButtonsMS");

// The album tabs, once their tab control has its place: the current tab's grid, over the press
// pane on "Presse", whose halves are handed over as they come.
void LayOutAlbumTab(LayoutRun& run, int32_t albumTab) {
    const QString albums = QStringLiteral("SftTabsMSAlbums");
    const int32_t HA = AtLeastZero(Twips(run.Get(albums).height) - 480);
    const int32_t WA = AtLeastZero(Twips(run.Get(albums).width) - 120);
    if (albumTab < 0 || albumTab >= kAlbumTabCount) return;
    const QString grid = Element("fpSpreadMSDetailAlbum", albumTab);
    if (albumTab != kAlbumPressTab) {
        run.Set(grid) = TwipsRect{60, 420, double(WA), double(HA)};
        return;
    }
    run.Set(grid) = TwipsRect{60, 420, double(WA), HA / 2.0};
    run.Set(QStringLiteral("WebBrowserMSAlbumPresse")) =
        TwipsRect{60, run.Get(grid).top + run.Get(grid).height, double(WA), HA / 2.0};
}

// The current artist detail tab: its grid over its pane, split in whole twips.
void LayOutDetailTab(LayoutRun& run, const PageLayoutInput& input, int32_t WG, int32_t HD) {
    const int32_t d = input.msDetailTab;
    if (d < 0 || d >= int32_t(kDetailTabs.size())) return;
    const DetailTab& tab = kDetailTabs[size_t(d)];
    const QString grid = Element("fpSpreadMSDetail", d);
    const bool split = tab.pane != nullptr;
    const int32_t gridHeight = split ? AtLeastZero(Twips(HD * tab.gridShare)) : HD;
    run.Set(grid) = TwipsRect{60, 420, double(WG), double(gridHeight)};
    if (!split) return;
    const QString pane = QLatin1String(tab.pane);
    const int32_t paneHeight = AtLeastZero(Twips(HD * tab.paneShare));
    run.Set(pane) =
        TwipsRect{60, run.Get(grid).top + run.Get(grid).height, double(WG), double(paneHeight)};
    if (d == 1) LayOutAlbumTab(run, input.msAlbumTab);
}

// The record column on the current page: buttons at the end of the result list, the sheet under
// them down to 60 twips above the tab control's bottom.
void LayOutRecordColumn(LayoutRun& run, const QString& results, const QString& sheet) {
    const QString tabs = QStringLiteral("SftTabsMSMain");
    run.Set(kRecordButtons).left = run.Get(results).left + run.Get(results).width;
    run.Set(kRecordButtons).top = 420;
    const int32_t HP =
        AtLeastZero(Twips(run.Get(tabs).height) - Twips(run.Get(kRecordButtons).height) - 480);
    run.Set(sheet).left = run.Get(kRecordButtons).left;
    run.Set(sheet).top = run.Get(kRecordButtons).top + run.Get(kRecordButtons).height;
    run.Set(sheet).height = HP;
}

// WM, the middle column's width, beside the page's tree.
int32_t MiddleWidth(LayoutRun& run, const QString& tree) {
    return AtLeastZero(Twips(run.Get(QStringLiteral("SftTabsMSMain")).width) -
                       Twips(run.Get(tree).width) - SideColumnWidth - 180);
}

void LayOutArtistPage(LayoutRun& run, const PageLayoutInput& input, int32_t HI) {
    const QString tree = QStringLiteral("TreeViewMS_0");
    const QString results = QStringLiteral("fpSpreadMS_0");
    const QString detail = QStringLiteral("SftTabsMSDetail_0");
    run.Set(tree).left = 60;
    run.Set(tree).top = 420;
    run.Set(tree).height = HI;
    const int32_t WM = MiddleWidth(run, tree);
    const double middleLeft = run.Get(tree).left + run.Get(tree).width + 60;
    // The 40/60 split is handed over as it comes, fractions of a twip included.
    run.Set(results) = TwipsRect{middleLeft, 420, double(WM), HI * 0.4};
    const int32_t WD = AtLeastZero(WM - 30);
    run.Set(detail) =
        TwipsRect{middleLeft, run.Get(results).top + run.Get(results).height, double(WD), HI * 0.6};
    LayOutRecordColumn(run, results, QStringLiteral("PropertyGridMS_0"));
    const int32_t WG = AtLeastZero(WD - 120);
    const int32_t HD = AtLeastZero(Twips(run.Get(detail).height) - 480);
    LayOutDetailTab(run, input, WG, HD);
}

void LayOutTitlePage(LayoutRun& run, int32_t HI) {
    const QString tree = QStringLiteral("TreeViewMS_1");
    const QString results = QStringLiteral("fpSpreadMS_1");
    run.Set(tree).left = 60;
    run.Set(tree).top = 420;
    run.Set(tree).height = HI;
    const int32_t WM = MiddleWidth(run, tree);
    run.Set(results) =
        TwipsRect{run.Get(tree).left + run.Get(tree).width + 60, 420, double(WM), double(HI)};
    LayOutRecordColumn(run, results, QStringLiteral("PropertyGridMS_1"));
}

}  // namespace

void LayOutMusicStoryPage(LayoutRun& run, const PageMeasures& page, const PageLayoutInput& input) {
    const QString searchBar = QStringLiteral("PictureCnxMusicStory_0");
    const QString tabs = QStringLiteral("SftTabsMSMain");
    run.Enable(searchBar);
    TwipsRect& bar = run.Set(searchBar);
    bar.left = 0;
    bar.top = PageTop;
    bar.width = page.W;
    const int32_t HM = AtLeastZero(page.H - Twips(run.Get(searchBar).height));
    const int32_t WS = AtLeastZero(page.W - 60);
    run.Set(tabs) =
        TwipsRect{60, run.Get(searchBar).top + run.Get(searchBar).height, double(WS), double(HM)};
    const int32_t HI = AtLeastZero(HM - 480);
    if (input.msMainTab == 0) {
        LayOutArtistPage(run, input, HI);
    } else if (input.msMainTab == 1) {
        LayOutTitlePage(run, HI);
    } else if (input.msMainTab == 2) {
        // The "News" grid alone fills its page, with the margins of the other pages.
        run.Set(Element("fpSpreadMS", 2)) =
            TwipsRect{60, 420, double(AtLeastZero(WS - 120)), double(HI)};
    }
    // All Music Story grids follow their widths, whatever sub-page was placed.
    run.Result().refit = Refit::MusicStoryGrids;
}

}  // namespace Lib_Resize::detail
