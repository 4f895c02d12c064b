// The layout of the main window's pages from the tab control's size: the window step, the common
// part (guard, background, current tab), the four pages with their sub-tabs, small and odd sizes,
// the splits' rounding, and the mapping of a result onto named widgets.
#include "pages/page_layout.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

namespace {

using Lib_Resize::PageLayout;
using Lib_Resize::PageLayoutInput;
using Lib_Resize::Refit;
using Lib_Resize::TwipsRect;

struct Expected {
    // A bare pointer, not a copy of the text: the string must outlive the check that reads it.
    const char* name;
    TwipsRect rect;
};

// Looks each expected control up by name and compares its four numbers in twips. Controls placed
// but not listed are not reported, so tests that care about the full set also compare PlacedNames.
// The tolerance of 1e-6 absorbs floating-point noise yet still tells 3430.4 from a rounded 3430.
void ExpectPlaces(const PageLayout& layout, const std::vector<Expected>& expected,
                  const std::string& caseName) {
    for (const Expected& e : expected) {
        SCOPED_TRACE(caseName + ": " + e.name);
        const Lib_Resize::Placement* placed = layout.Find(QString::fromLatin1(e.name));
        // A missing control ends this helper only; the calling test goes on to its next check, so
        // callers that use Find's result themselves dereference it unguarded.
        ASSERT_NE(placed, nullptr);
        EXPECT_NEAR(placed->rect.left, e.rect.left, 1e-6);
        EXPECT_NEAR(placed->rect.top, e.rect.top, 1e-6);
        EXPECT_NEAR(placed->rect.width, e.rect.width, 1e-6);
        EXPECT_NEAR(placed->rect.height, e.rect.height, 1e-6);
    }
}

// Keeps the order in which the layout placed the controls, so comparing the list checks the
// sequence as well as the set.
QStringList PlacedNames(const PageLayout& layout) {
    QStringList names;
    for (const auto& placement : layout.placements) names << placement.name;
    return names;
}

// The main tab control at TW x TH twips on the tab of the given index.
PageLayoutInput Tabs(int32_t mainTab, double TW, double TH) {
    // Everything not set here keeps its default, including the options counted as loaded and the
    // standard tab keys. Tests override single fields afterwards.
    PageLayoutInput input;
    input.mainTab = mainTab;
    input.places[QStringLiteral("SftTabsMain")] = TwipsRect{0, 0, TW, TH};
    return input;
}

// These indices follow the order of the default mainTabKeys; a test that replaces the keys gives
// its own meaning to the same numbers.
constexpr int32_t kBya = 0;
constexpr int32_t kMusicStory = 1;
constexpr int32_t kPodcast = 2;
constexpr int32_t kIncidents = 3;

// The tab control is the window less 150 twips in width and 780 in height, never below 0: 12000 x
// 9000 gives 11850 x 8220, and 100 x 500 gives 0 x 0. Look variant 1 takes 30 more from the
// height. A minimised window places nothing, and the page inside follows only once the options are
// loaded.
TEST(PageLayout, TheWindowStepFitsTheTabControlAndParksThePlayers) {
    struct Case {
        const char* name;
        Lib_Resize::WindowInput window;
        bool setupLoaded;
        QStringList placed;  // empty: nothing moves
        TwipsRect tabs;
    };
    const std::vector<Case> cases = {
        {"minimised", {12000, 9000, true, 0, 2}, true, {}, {}},
        {"before the options are loaded",
         {12000, 9000, false, 0, 2},
         false,
         {"SftTabsMain", "Amp3dj1_0", "Amp3dj1_1"},
         {0, 0, 11850, 8220}},
        {"look variant 1 is 30 twips shorter",
         {12000, 9000, false, 1, 0},
         false,
         {"SftTabsMain"},
         {0, 0, 11850, 8190}},
        {"window smaller than the margins",
         {100, 500, false, 0, 0},
         false,
         {"SftTabsMain"},
         {0, 0, 0, 0}},
        {"options loaded: the current page follows",
         {12000, 9000, false, 0, 1},
         true,
         {"SftTabsMain", "ShapeFond_0", "ListeIncidents_0", "CommandIncidentsPurge_0", "Amp3dj1_0"},
         {0, 0, 11850, 8220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageLayoutInput input;
        input.frmSetupLoaded = c.setupLoaded;
        input.mainTab = kIncidents;
        const PageLayout layout = Lib_Resize::LayOutWindow(c.window, input);
        // The order counts here: the tab control first, then the page that depends on its new
        // size, then the players.
        EXPECT_EQ(PlacedNames(layout), c.placed);
        if (c.placed.isEmpty()) continue;
        ExpectPlaces(layout, {{"SftTabsMain", c.tabs}}, c.name);
        // A player 720 twips wide at left -1000 ends at -280, so it lies wholly outside the
        // window's left edge.
        if (c.window.playerCount > 0) {
            ExpectPlaces(layout, {{"Amp3dj1_0", {-1000, 0, 720, 720}}}, c.name);
        }
    }
}

// The page is chosen by the key at the current index, not by the index itself. An index below 0 is
// replaced by 0 and reported through mainTabChanged. An unknown key, a key in another case or an
// index past the end is kept as it is and leaves only the background placed.
TEST(PageLayout, TheCurrentTabChoosesThePageAndTheBackgroundIsAlwaysPlaced) {
    struct Case {
        const char* name;
        int32_t mainTab;
        QStringList keys;
        int32_t laidOutTab;
        bool tabChanged;
        const char* pageControl;  // nullptr: the background alone
    };
    const QStringList standard = PageLayoutInput().mainTabKeys;
    const std::vector<Case> cases = {
        {"index below 0 lays out Bya", -1, standard, 0, true, "fpSpreadBya_0"},
        {"Music Story", kMusicStory, standard, kMusicStory, false, "SftTabsMSMain"},
        {"Podcast", kPodcast, standard, kPodcast, false, "SftTabsPodcast"},
        {"Incidents", kIncidents, standard, kIncidents, false, "ListeIncidents_0"},
        {"unknown key", 1, {"Bya", "Autre"}, 1, false, nullptr},
        {"keys compared with case", 0, {"bya"}, 0, false, nullptr},
        {"index past the tabs", 7, standard, 7, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageLayoutInput input = Tabs(c.mainTab, 12000, 8000);
        input.mainTabKeys = c.keys;
        const PageLayout layout = Lib_Resize::LayOutCurrentPage(input);
        EXPECT_EQ(layout.mainTab, c.laidOutTab);
        EXPECT_EQ(layout.mainTabChanged, c.tabChanged);
        // The background is the same in each case, as it depends on the tab control alone: 12000 -
        // 120 = 11880 wide and 8000 - 420 = 7580 high.
        ExpectPlaces(layout, {{"ShapeFond_0", {60, 360, 11880, 7580}}}, c.name);
        EXPECT_TRUE(layout.Find(QStringLiteral("ShapeFond_0"))->background);
        if (c.pageControl == nullptr) {
            EXPECT_EQ(PlacedNames(layout), QStringList{QStringLiteral("ShapeFond_0")});
        } else {
            EXPECT_NE(layout.Find(QLatin1String(c.pageControl)), nullptr);
        }
    }
}

// This guard also skips the background and the request to refit the grids, so a caller has nothing
// to apply.
TEST(PageLayout, NothingIsPlacedBeforeTheOptionsAreLoaded) {
    PageLayoutInput input = Tabs(kBya, 12000, 8000);
    input.frmSetupLoaded = false;
    const PageLayout layout = Lib_Resize::LayOutCurrentPage(input);
    EXPECT_TRUE(layout.placements.empty());
    EXPECT_EQ(layout.refit, Refit::None);
}

// The list is the tab control less 195 twips in width and 1080 in height, both stopped at 0. The
// button's left is TW - 1185 and is not stopped: 100 - 1185 = -1085. Its top hangs 80 twips below
// the list's bottom, so in the small case it is 405 + 0 + 80 = 485 and not a value below 0.
TEST(PageLayout, TheIncidentsListFollowsTheTabControlAndThePurgeButtonHangsFromItsEdges) {
    struct Case {
        const char* name;
        double TW, TH;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"normal window",
         12000,
         8000,
         {{"ListeIncidents_0", {60, 405, 11805, 6920}},
          {"CommandIncidentsPurge_0", {10815, 7405, 975, 375}}}},
        {"smaller than the margins",
         100,
         500,
         {{"ListeIncidents_0", {60, 405, 0, 0}},
          {"CommandIncidentsPurge_0", {-1085, 485, 975, 375}},
          {"ShapeFond_0", {60, 360, 0, 80}}}},
    };
    for (const Case& c : cases) {
        const PageLayout layout = Lib_Resize::LayOutCurrentPage(Tabs(kIncidents, c.TW, c.TH));
        ExpectPlaces(layout, c.expected, c.name);
    }
}

// The sub-tab control is TW - 120 by TH - 480, and the frame inside is 120 narrower again: 12000
// gives 11880, then 11760. Widths stop at 0 while positions may go negative: the upload button's
// left is the frame's width less 1515, so a frame of 0 puts it at -1515. The GIE return text keeps
// its height of 3645 and only its top moves, 7520 - 3765 = 3755.
TEST(PageLayout, ThePodcastPageLaysOutOnlyItsCurrentSubTab) {
    struct Case {
        const char* name;
        int32_t podcastTab;
        double TW, TH;
        std::vector<Expected> expected;
        QStringList placed;
    };
    const std::vector<Case> cases = {
        {"Standard",
         0,
         12000,
         8000,
         {{"SftTabsPodcast", {60, 420, 11880, 7520}},
          {"MyFramePodcastStandard", {60, 420, 11760, 4140}},
          {"CommandULFTPUp_0", {10245, 480, 1395, 0}},
          {"TexteULFTPRemoteFolder_0", {1380, 480, 8745, 0}},
          {"ListeULFTPFiles_0", {4080, 840, 7560, 2715}}},
         {"ShapeFond_0", "SftTabsPodcast", "MyFramePodcastStandard", "CommandULFTPUp_0",
          "TexteULFTPRemoteFolder_0", "ListeULFTPFiles_0"}},
        {"Standard, smaller than the margins",
         0,
         100,
         500,
         {{"SftTabsPodcast", {60, 420, 0, 20}},
          {"MyFramePodcastStandard", {60, 420, 0, 4140}},
          {"CommandULFTPUp_0", {-1515, 480, 1395, 0}},
          {"TexteULFTPRemoteFolder_0", {1380, 480, 0, 0}},
          {"ListeULFTPFiles_0", {4080, 840, 0, 2715}}},
         {}},
        {"GIE",
         1,
         12000,
         8000,
         {{"MyFramePodcastGIE", {60, 420, 11760, 4995}},
          {"TextePodcastGIERetour", {60, 3755, 11760, 3645}},
          {"ProgressBarPodcastGIE_0", {9960, 0, 1680, 0}},
          {"ProgressBarPodcastGIE_9", {9960, 0, 1680, 0}}},
         {}},
        {"GIE, smaller than the margins",
         1,
         100,
         500,
         {{"TextePodcastGIERetour", {60, -3745, 0, 3645}},
          {"ProgressBarPodcastGIE_0", {9960, 0, 0, 0}}},
         {}},
        {"unknown sub-tab", 2, 12000, 8000, {}, {"ShapeFond_0", "SftTabsPodcast"}},
    };
    for (const Case& c : cases) {
        PageLayoutInput input = Tabs(kPodcast, c.TW, c.TH);
        // Adds a key that has no layout of its own, so the last case can select a sub-tab that
        // exists but places nothing inside the control.
        input.podcastTabKeys << QStringLiteral("Autre");
        input.podcastTab = c.podcastTab;
        const PageLayout layout = Lib_Resize::LayOutCurrentPage(input);
        ExpectPlaces(layout, c.expected, c.name);
        // An empty list means here that the names are not compared, unlike in the window step's
        // test, where it means that nothing is placed.
        if (!c.placed.isEmpty()) {
            EXPECT_EQ(PlacedNames(layout), c.placed) << c.name;
        }
    }
}

// The Bya page with the two labels of the search bar sized to their texts.
PageLayout ByaPage(double TW, double TH) {
    // The labels' tops, widths and heights are taken over from these places and only their left
    // edges are worked out. The buttons to their left are set from the labels' widths, so a
    // changed width moves the whole chain.
    PageLayoutInput input = Tabs(kBya, TW, TH);
    input.places[QStringLiteral("LabelPageBya")] = TwipsRect{0, 120, 200, 195};
    input.places[QStringLiteral("Label_1")] = TwipsRect{0, 135, 1800, 195};
    return Lib_Resize::LayOutCurrentPage(input);
}

// The left part is W = TW - 5120, at least 0, and the right column starts at W with a fixed 5000
// twips: 15000 gives 9880. The upper grids take HB = TH - 6360, at least 0, and the lower band
// starts 30 twips under them: 855 + 2640 + 30 = 3525. The lower heights are fixed, so on a short
// page they run past the tab control's bottom instead of shrinking.
TEST(PageLayout, TheByaPageKeepsItsRightColumnAndItsTwoBandsLevel) {
    struct Case {
        const char* name;
        double TW, TH;
        std::vector<Expected> expected;
    };
    // The search bar is filled from right to left. With W at 9880, CommandButtonCnxBya_4 starts at
    // 9880 - 495 = 9385, the page label at 9385 - 30 - 200 = 9155, and Label_1 ends 60 twips
    // before the combo box, at 6075 + 1800 = 7875.
    const std::vector<Case> cases = {
        {"normal window",
         15000,
         9000,
         {{"PictureCnxBya_0", {0, 360, 9880, 495}},
          {"CommandButtonImportBya_1", {8785, 60, 1035, 0}},
          {"CommandButtonCnxBya_4", {9385, 60, 375, 0}},
          {"LabelPageBya", {9155, 120, 200, 195}},
          {"CommandButtonCnxBya_3", {8670, 60, 375, 0}},
          {"ComboBya_1", {7935, 90, 675, 0}},
          {"Label_1", {6075, 135, 1800, 195}},
          {"fpSpreadBya_0", {0, 855, 9880, 2640}},
          {"PictureButtonsETBya", {9880, 360, 5000, 495}},
          {"PropertyGridBya_0", {9880, 855, 5000, 2640}},
          // Its bottom lies 60 twips above the tab control's.
          {"SftTabsBya", {9880, 3525, 4995, 5415}},
          {"PictureCnx01_1", {0, 3525, 9880, 495}},
          {"fpSpreadBya_1", {0, 4020, 9880, 4890}}}},
        {"short page: HB is 0",
         15000,
         5000,
         {{"fpSpreadBya_0", {0, 855, 9880, 0}},
          {"PropertyGridBya_0", {9880, 855, 5000, 0}},
          {"SftTabsBya", {9880, 885, 4995, 5415}},
          {"PictureCnx01_1", {0, 885, 9880, 495}},
          {"fpSpreadBya_1", {0, 1380, 9880, 4890}}}},
        {"narrow page: W is 0",
         5000,
         9000,
         {{"PictureCnxBya_0", {0, 360, 0, 495}},
          {"CommandButtonCnxBya_4", {-495, 60, 375, 0}},
          {"CommandButtonImportBya_1", {-1095, 60, 1035, 0}},
          {"fpSpreadBya_0", {0, 855, 0, 2640}},
          {"PictureButtonsETBya", {0, 360, 5000, 495}},
          {"PictureCnx01_1", {0, 3525, 0, 495}},
          {"fpSpreadBya_1", {0, 4020, 0, 4890}}}},
        // The tab control's height is taken to whole twips, halves to even: 9000.5 is 9000.
        {"tab control of a fractional height",
         15000,
         9000.5,
         {{"fpSpreadBya_0", {0, 855, 9880, 2640}}}},
        {"and 9001.5 is 9002", 15000, 9001.5, {{"fpSpreadBya_0", {0, 855, 9880, 2642}}}},
    };
    for (const Case& c : cases) {
        const PageLayout layout = ByaPage(c.TW, c.TH);
        ExpectPlaces(layout, c.expected, c.name);
        EXPECT_EQ(layout.refit, Refit::ByaGrids) << c.name;
        // The layout must say explicitly that the three bars are enabled: an optional left empty
        // would differ from true and fail the check.
        for (const char* bar : {"PictureCnxBya_0", "PictureButtonsETBya", "PictureCnx01_1"}) {
            EXPECT_EQ(layout.Find(QLatin1String(bar))->enabled, std::optional<bool>(true))
                << c.name << ": " << bar;
        }
    }
}

// The three tab indices are nested: detailTab matters on the Artiste page, and albumTab only when
// the detail tab is the albums' one, number 1. The brace lists below fill the fields by position,
// so their order must stay.
struct MusicStoryCase {
    const char* name;
    double TW, TH;
    int32_t mainTab, detailTab, albumTab;
    std::vector<Expected> expected;
};

PageLayout MusicStoryPage(const MusicStoryCase& c) {
    PageLayoutInput input = Tabs(kMusicStory, c.TW, c.TH);
    input.msMainTab = c.mainTab;
    input.msDetailTab = c.detailTab;
    input.msAlbumTab = c.albumTab;
    return Lib_Resize::LayOutCurrentPage(input);
}

// The sub-tab control is TW - 120 by TH - 945, and a page inside loses 480 more in height: 10000
// gives 9055, then 8575. The tree keeps 3315 twips and the record column 4995; the middle takes
// WM, the control's width less 8495, at least 0. At 8000 wide WM is 0, so the record column moves
// up against the tree's side, at 3435. Artiste splits 8575 into 3430 and 5145.
TEST(PageLayout, TheMusicStoryPagePlacesItsColumnsOnTheCurrentPage) {
    const std::vector<MusicStoryCase> cases = {
        {"Artiste",
         20000,
         10000,
         0,
         2,
         0,
         {{"PictureCnxMusicStory_0", {0, 360, 19940, 495}},
          {"SftTabsMSMain", {60, 855, 19880, 9055}},
          {"TreeViewMS_0", {60, 420, 3315, 8575}},
          {"fpSpreadMS_0", {3435, 420, 11385, 3430}},
          {"SftTabsMSDetail_0", {3435, 3850, 11355, 5145}},
          {"PictureButtonsMS", {14820, 420, 4995, 495}},
          // Ends level with the tree, 60 twips above the tab control's bottom.
          {"PropertyGridMS_0", {14820, 915, 4995, 8080}}}},
        {"Titre",
         20000,
         10000,
         1,
         0,
         0,
         {{"TreeViewMS_1", {60, 420, 3315, 8575}},
          {"fpSpreadMS_1", {3435, 420, 11385, 8575}},
          {"PictureButtonsMS", {14820, 420, 4995, 495}},
          {"PropertyGridMS_1", {14820, 915, 4995, 8080}}}},
        // The "News" grid fills its page as the tree and the record column do theirs.
        {"News",
         20000,
         10000,
         2,
         0,
         0,
         {{"SftTabsMSMain", {60, 855, 19880, 9055}}, {"fpSpreadMS_2", {60, 420, 19760, 8575}}}},
        {"News, narrow and short page", 100, 500, 2, 0, 0, {{"fpSpreadMS_2", {60, 420, 0, 0}}}},
        // The 40/60 split is handed over with its fraction; the detail height is whole twips.
        {"Artiste, fractional split",
         20000,
         10001,
         0,
         2,
         0,
         {{"fpSpreadMS_0", {3435, 420, 11385, 3430.4}},
          {"SftTabsMSDetail_0", {3435, 3850.4, 11355, 5145.6}},
          {"fpSpreadMSDetail_2", {60, 420, 11235, 4666}}}},
        {"narrow page: WM is 0",
         8000,
         10000,
         0,
         2,
         0,
         {{"SftTabsMSMain", {60, 855, 7880, 9055}},
          {"fpSpreadMS_0", {3435, 420, 0, 3430}},
          {"SftTabsMSDetail_0", {3435, 3850, 0, 5145}},
          {"PictureButtonsMS", {3435, 420, 4995, 495}},
          {"fpSpreadMSDetail_2", {60, 420, 0, 4665}}}},
        {"very short page",
         20000,
         500,
         0,
         0,
         0,
         {{"SftTabsMSMain", {60, 855, 19880, 0}},
          {"TreeViewMS_0", {60, 420, 3315, 0}},
          {"fpSpreadMS_0", {3435, 420, 11385, 0}},
          {"SftTabsMSDetail_0", {3435, 420, 11355, 0}},
          {"PropertyGridMS_0", {14820, 915, 4995, 0}},
          {"fpSpreadMSDetail_0", {60, 420, 11235, 0}},
          {"WebBrowserMSBio", {60, 420, 11235, 0}}}},
    };
    for (const MusicStoryCase& c : cases) {
        const PageLayout layout = MusicStoryPage(c);
        ExpectPlaces(layout, c.expected, c.name);
        EXPECT_EQ(layout.refit, Refit::MusicStoryGrids) << c.name;
        EXPECT_EQ(layout.Find(QStringLiteral("PictureCnxMusicStory_0"))->enabled,
                  std::optional<bool>(true));
    }
}

// The detail page's height HD is 5145 - 480 = 4665. Tabs 0 and 1 give 30% to the grid and 70% to
// the pane, tabs 3 and 4 give 40% and 60%, and the others leave the grid the whole height. Each
// part is rounded on its own, so the two need not add up to HD: 1400 + 3266 is 4666.
TEST(PageLayout, EachDetailTabSplitsItsGridAndPaneInWholeTwips) {
    // HD is 4665 at this size: 1399.5 and 3265.5 go to the even neighbours.
    struct Case {
        int32_t detailTab;
        double gridHeight;
        const char* pane;
        double paneHeight;
    };
    const std::vector<Case> cases = {
        {0, 1400, "WebBrowserMSBio", 3266},
        {1, 1400, "SftTabsMSAlbums", 3266},
        {2, 4665, nullptr, 0},
        {3, 1866, "WebBrowserMSNws", 2799},
        {4, 1866, "WebBrowserMSInformations", 2799},
        {5, 4665, nullptr, 0},
        {6, 4665, nullptr, 0},
        {7, 4665, nullptr, 0},
        {8, 4665, nullptr, 0},
    };
    const QStringList panes{"WebBrowserMSBio", "SftTabsMSAlbums", "WebBrowserMSNws",
                            "WebBrowserMSInformations"};
    for (const Case& c : cases) {
        const std::string name = "detail tab " + std::to_string(c.detailTab);
        const PageLayout layout = MusicStoryPage({"", 20000, 10000, 0, c.detailTab, 0, {}});
        const QString grid = QStringLiteral("fpSpreadMSDetail_%1").arg(c.detailTab);
        // The temporary byte array behind this name lives until the end of the full statement,
        // which covers the call. Keeping the Expected entry in a variable for later use would
        // leave its pointer dangling.
        ExpectPlaces(layout, {{grid.toLatin1().constData(), {60, 420, 11235, c.gridHeight}}}, name);
        for (const QString& pane : panes) {
            // A pane may be placed only on its own detail tab; the panes of the other tabs must be
            // absent, not merely sized to 0.
            const bool current = c.pane != nullptr && pane == QLatin1String(c.pane);
            EXPECT_EQ(layout.Find(pane) != nullptr, current) << name << ": " << pane.toStdString();
        }
        if (c.pane != nullptr) {
            // The pane starts where the rounded grid ends, 420 + 1400 = 1820 on tab 0, so no gap
            // or overlap appears between them.
            ExpectPlaces(layout, {{c.pane, {60, 420 + c.gridHeight, 11235, c.paneHeight}}}, name);
        }
    }

    // 1396.5 and 3258.5 go down to the even neighbours.
    ExpectPlaces(MusicStoryPage({"", 20000, 9983, 0, 0, 0, {}}),
                 {{"fpSpreadMSDetail_0", {60, 420, 11235, 1396}},
                  {"WebBrowserMSBio", {60, 1816, 11235, 3258}}},
                 "halves to even");
}

// The albums' pane is 3266 twips high, which leaves HA = 3266 - 480 = 2786 inside. Only tab 4
// shares it, 1393 for each half; the grids of the other album tabs take it whole. At a height of
// 10003 the pane is 3267, HA is 2787 and the halves are 1393.5, not rounded as the detail tab's
// parts are.
TEST(PageLayout, TheAlbumPressTabSharesItsHeightInHalves) {
    const std::vector<MusicStoryCase> cases = {
        {"Pochette", 20000, 10000, 0, 1, 0, {{"fpSpreadMSDetailAlbum_0", {60, 420, 11115, 2786}}}},
        {"Releases", 20000, 10000, 0, 1, 3, {{"fpSpreadMSDetailAlbum_3", {60, 420, 11115, 2786}}}},
        {"Presse",
         20000,
         10000,
         0,
         1,
         4,
         {{"fpSpreadMSDetailAlbum_4", {60, 420, 11115, 1393}},
          {"WebBrowserMSAlbumPresse", {60, 1813, 11115, 1393}}}},
        // An odd HA: the halves keep their fraction.
        {"Presse, odd height",
         20000,
         10003,
         0,
         1,
         4,
         {{"fpSpreadMSDetailAlbum_4", {60, 420, 11115, 1393.5}},
          {"WebBrowserMSAlbumPresse", {60, 1813.5, 11115, 1393.5}}}},
    };
    for (const MusicStoryCase& c : cases) ExpectPlaces(MusicStoryPage(c), c.expected, c.name);
    EXPECT_EQ(MusicStoryPage(cases[0]).Find(QStringLiteral("WebBrowserMSAlbumPresse")), nullptr);
}

// An index outside the tables stops the layout at that level: the outer controls are already
// placed, and the grids among them still need their refit.
TEST(PageLayout, AMusicStorySubTabOutsideTheTablesPlacesNothingInsideButTheGridsAreRefitted) {
    struct Case {
        const char* name;
        int32_t mainTab, detailTab, albumTab;
        const char* lastPlaced;
    };
    const std::vector<Case> cases = {
        {"detail tab 9", 0, 9, 0, "PropertyGridMS_0"},
        {"detail tab -1", 0, -1, 0, "PropertyGridMS_0"},
        {"album tab 5", 0, 1, 5, "SftTabsMSAlbums"},
    };
    for (const Case& c : cases) {
        const PageLayout layout =
            MusicStoryPage({c.name, 20000, 10000, c.mainTab, c.detailTab, c.albumTab, {}});
        // The last name placed shows how far the layout went. For album tab 5 that is the album
        // tab control itself, with no grid inside it.
        EXPECT_EQ(layout.placements.back().name, QLatin1String(c.lastPlaced)) << c.name;
        EXPECT_EQ(layout.refit, Refit::MusicStoryGrids) << c.name;
    }
}

TEST(PageLayout, AppliedPlacesBecomePixelsOnTheWidgetsOfTheSameName) {
    QWidget root;
    root.setObjectName(QStringLiteral("SftTabsMain"));
    auto* list = new QWidget(&root);
    list->setObjectName(QStringLiteral("ListeIncidents_0"));
    auto* purge = new QWidget(&root);
    purge->setObjectName(QStringLiteral("CommandIncidentsPurge_0"));
    // Created last, so it starts at the top of the stacking order and at the end of the root's
    // children; only the applied layout can bring it to the front of that list.
    auto* background = new QWidget(&root);
    background->setObjectName(QStringLiteral("ShapeFond_0"));

    // The tab control's size of 0 x 0 in the input is replaced by the window step's result, 12000
    // x 8220, before the page is laid out from it.
    const PageLayout layout =
        Lib_Resize::LayOutWindow({12150, 9000, false, 0, 1}, Tabs(kIncidents, 0, 0));
    // At 15 twips to the pixel, 60 becomes 4 and a top of 7625, which is 508.33, becomes 508. The
    // root carries the tab control's name, so it is resized along with its children. Names without
    // a widget come back in the result and do not stop the others: here the player.
    const QStringList missing = Lib_Resize::ApplyPageLayout(layout, &root, 15);

    EXPECT_EQ(missing, QStringList{QStringLiteral("Amp3dj1_0")});
    EXPECT_EQ(root.geometry().size(), QSize(800, 548));         // 12000 x 8220 twips
    EXPECT_EQ(list->geometry(), QRect(4, 27, 787, 476));        // 11805 x 7140 twips
    EXPECT_EQ(purge->geometry(), QRect(721, 508, 65, 25));      // left 10815, top 7625
    EXPECT_EQ(background->geometry(), QRect(4, 24, 792, 520));  // 11880 x 7800 twips
    // The background sits beneath the page's other controls.
    EXPECT_EQ(root.children().first(), background);
}

}  // namespace
