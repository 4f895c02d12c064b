// The Music Story grids' column layouts: the stretch rule on one stretch column, the news grid's
// hidden id kept out of it, what a resize keeps, and the merged and hidden columns that the grid
// clicks and the picture display rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "musicstory/ms_grid_layouts.h"

namespace {

using GridColumns::ColumnState;
using GridColumns::GridSpec;
using GridColumns::LayOutColumns;

// A grid whose conversion takes 100 twips for a character unit, so that the rule's own fixed 120
// shows where it applies.
int32_t TwipsOf(double characters) {
    return static_cast<int32_t>(std::lround(characters * 100));
}

const GridSpec& Layout(const char* control, int index) {
    const GridSpec* grid = Lib_Tableur::MsGridLayout(control, index);
    EXPECT_NE(grid, nullptr) << control << " " << index;
    return *grid;
}

std::vector<ColumnState> FreshSheet(const GridSpec& grid) {
    std::vector<ColumnState> columns(grid.columns.size() + 1, ColumnState{8, false});
    columns[0].width = 4;  // 400 twips
    return columns;
}

struct StretchCase {
    const char* name;
    double gridWidthTwips;
    double expectedWidth;
};

TEST(MusicStoryGridLayouts, StretchColumnTakesTheRestAtLeast30Units) {
    // Biographies: column 0 and columns 1, 3, 4 and 5 (55 units) take 5900 twips.
    const GridSpec& grid = Layout("fpSpreadMSDetail", 0);
    const double free0 = 5900 + 330;
    const StretchCase cases[] = {
        {"narrower than its other columns", 3000, 30},
        {"3600 twips to spare, exactly", free0 + 3600, 30},
        {"one twip more", free0 + 3601, 3601.0 / 120},
        {"a half rounds down to even", free0 + 6000.5, 50},
        {"a half rounds up to even", free0 + 6001.5, 6002.0 / 120},
    };
    for (const StretchCase& c : cases) {
        const auto out =
            LayOutColumns(grid, FreshSheet(grid), true, true, c.gridWidthTwips, TwipsOf);
        EXPECT_DOUBLE_EQ(out.columns[2].width, c.expectedWidth) << c.name;
    }
}

TEST(MusicStoryGridLayouts, NewsGridKeepsItsHiddenIdOutOfTheStretchRule) {
    const GridSpec& grid = Layout("fpSpreadMSDetail", 3);
    std::vector<ColumnState> sheet = FreshSheet(grid);
    sheet[5].width = 80;  // the id column has no width of its own; a reset leaves it
    // Column 0 and columns 1 to 3 (62 units) take 6600 twips.
    const auto out = LayOutColumns(grid, sheet, true, true, 6600 + 330 + 6000, TwipsOf);
    EXPECT_DOUBLE_EQ(out.columns[4].width, 50);
    EXPECT_EQ(out.columns[5].width, 80);
    EXPECT_TRUE(out.columns[5].hidden);
}

TEST(MusicStoryGridLayouts, ResizeKeepsRowsAndUserWidthsAndRefitsTheStretchColumn) {
    const GridSpec& grid = Layout("fpSpreadMSDetailAlbum", 1);  // stretch column 4
    auto laidOut = LayOutColumns(grid, FreshSheet(grid), true, true, 30000, TwipsOf);
    EXPECT_TRUE(laidOut.rowsEmptied);
    laidOut.columns[2].width += 6;  // 600 twips more

    const auto out = LayOutColumns(grid, laidOut.columns, false, true, 30000, TwipsOf);
    EXPECT_FALSE(out.rowsEmptied);
    EXPECT_EQ(out.columns[2].width, 36);
    EXPECT_DOUBLE_EQ(out.columns[4].width, laidOut.columns[4].width - 5);
}

TEST(MusicStoryGridLayouts, OnlyMinusOneIsATrueFlag) {
    EXPECT_TRUE(GridColumns::FlagIsTrue(-1));
    EXPECT_FALSE(GridColumns::FlagIsTrue(1));
    EXPECT_FALSE(GridColumns::FlagIsTrue(0));
}

struct GridCase {
    const char* control;
    int index;
    std::size_t columns;
    int stretch;
    std::vector<std::pair<int, int>> mergedHeaders;  // first and last column
    std::vector<int> hidden;
};

TEST(MusicStoryGridLayouts, EachGridHasItsColumnsMergedHeadersAndHiddenColumns) {
    const GridCase cases[] = {
        {"fpSpreadMS", 0, 8, 2, {}, {}},
        {"fpSpreadMS", 1, 7, 2, {}, {}},
        {"fpSpreadMSDetail", 0, 5, 2, {}, {}},
        {"fpSpreadMSDetail", 1, 8, 2, {}, {}},
        {"fpSpreadMSDetail", 2, 11, 2, {{8, 11}}, {}},
        {"fpSpreadMSDetail", 3, 5, 4, {}, {5}},
        {"fpSpreadMSDetail", 4, 5, 2, {}, {}},
        {"fpSpreadMSDetail", 5, 9, 3, {{4, 5}}, {}},
        {"fpSpreadMSDetail", 6, 5, 3, {}, {}},
        {"fpSpreadMSDetail", 7, 4, 4, {}, {}},
        {"fpSpreadMSDetail", 8, 3, 3, {}, {}},
        {"fpSpreadMSDetailAlbum", 0, 9, 3, {{4, 5}}, {}},
        {"fpSpreadMSDetailAlbum", 1, 10, 4, {{7, 10}}, {}},
        {"fpSpreadMSDetailAlbum", 2, 9, 2, {}, {}},
        {"fpSpreadMSDetailAlbum", 3, 10, 2, {}, {}},
        {"fpSpreadMSDetailAlbum", 4, 6, 3, {}, {}},
    };
    for (const GridCase& c : cases) {
        const GridSpec& grid = Layout(c.control, c.index);
        EXPECT_EQ(grid.columns.size(), c.columns) << c.control << " " << c.index;
        EXPECT_EQ(grid.stretch[0], c.stretch) << c.control << " " << c.index;
        std::vector<std::pair<int, int>> merged;
        for (const auto& group : GridColumns::HeaderGroups(grid)) {
            merged.emplace_back(group.first, group.last);
        }
        EXPECT_EQ(merged, c.mergedHeaders) << c.control << " " << c.index;
        EXPECT_EQ(GridColumns::AlwaysHiddenColumns(grid), c.hidden) << c.control << " " << c.index;
    }
    // The search grid of an artist and a title together keeps the common look only.
    EXPECT_EQ(Lib_Tableur::MsGridLayout("fpSpreadMS", 2), nullptr);
    // The people grid's name and last name are two "Nom" headers, not merged.
    const GridSpec& people = Layout("fpSpreadMSDetailAlbum", 1);
    EXPECT_EQ(std::u16string_view(people.columns[1].caption), u"Nom");
    EXPECT_EQ(std::u16string_view(people.columns[5].caption), u"Nom");
}

}  // namespace
