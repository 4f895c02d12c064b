// The Bya grids' column layout: the stretch rule that shares the free width between the album and
// title columns, what a reset and a plain fit leave in the columns, and the merged and hidden
// columns the rest of the Bya client relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bya/bya_grid_layout.h"

namespace {

using GridColumns::ColumnState;
using GridColumns::LayOutColumns;
using Lib_Tableur::ByaGridLayout;
namespace ByaCol = Lib_Tableur::ByaCol;

// A grid whose conversion takes 100 twips for a character unit, so that the rule's own fixed 120
// shows where it applies.
int32_t TwipsOf(double characters) {
    return static_cast<int32_t>(std::lround(characters * 100));
}

constexpr double kRowHeaderWidth = 4;  // 400 twips
// Columns 1 to 19 but 2 and 4 after a reset: 186 character units.
constexpr double kFixedTwips = 400 + 18600;

std::vector<ColumnState> FreshSheet() {
    std::vector<ColumnState> columns(Lib_Tableur::kByaColumnCount + 1, ColumnState{8, false});
    columns[0].width = kRowHeaderWidth;
    return columns;
}

struct StretchCase {
    const char* name;
    double gridWidthTwips;
    double expectedWidth;  // of column 2 and of column 4
};

TEST(ByaGridLayout, StretchColumnsShareTheFreeWidthAtLeast3600Twips) {
    const double free0 = kFixedTwips + 330;  // the grid width that leaves no free width
    const StretchCase cases[] = {
        {"narrower than its fixed columns", 5000, 15},
        {"free width exactly 3600", free0 + 3600, 15},
        {"free width 3601", free0 + 3601, 3601.0 / 240},
        {"a half rounds down to even", free0 + 4000.5, 4000.0 / 240},
        {"a half rounds up to even", free0 + 4001.5, 4002.0 / 240},
        {"a wide grid", free0 + 24000, 100},
    };
    for (const StretchCase& c : cases) {
        const auto out =
            LayOutColumns(ByaGridLayout(0), FreshSheet(), true, true, c.gridWidthTwips, TwipsOf);
        EXPECT_DOUBLE_EQ(out.columns[ByaCol::Album].width, c.expectedWidth) << c.name;
        EXPECT_DOUBLE_EQ(out.columns[ByaCol::Title].width, c.expectedWidth) << c.name;
    }
}

TEST(ByaGridLayout, ResetEmptiesTheRowsSetsTheWidthsAndHidesTheFileColumns) {
    std::vector<ColumnState> sheet = FreshSheet();
    sheet[ByaCol::Format].width = 40;  // a width the user chose
    const auto out = LayOutColumns(ByaGridLayout(0), sheet, true, false, 50000, TwipsOf);

    EXPECT_TRUE(out.rowsEmptied);
    EXPECT_EQ(out.columns[ByaCol::Format].width, 17);
    EXPECT_EQ(out.columns[ByaCol::Album].width, 50);
    std::vector<int> shown;
    for (int c = 1; c <= Lib_Tableur::kByaColumnCount; ++c) {
        if (!out.columns[c].hidden) shown.push_back(c);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST(ByaGridLayout, FitAfterTheUserWidenedAColumnShrinksOnlyTheStretchColumns) {
    const double gridWidth = kFixedTwips + 330 + 24000;
    auto laidOut = LayOutColumns(ByaGridLayout(0), FreshSheet(), true, true, gridWidth, TwipsOf);
    laidOut.columns[ByaCol::Format].width += 12;  // 1200 twips more

    const auto out =
        LayOutColumns(ByaGridLayout(0), laidOut.columns, false, true, gridWidth, TwipsOf);
    EXPECT_FALSE(out.rowsEmptied);
    EXPECT_EQ(out.columns[ByaCol::Format].width, 29);
    EXPECT_DOUBLE_EQ(out.columns[ByaCol::Album].width, 100 - 5);
    EXPECT_DOUBLE_EQ(out.columns[ByaCol::Title].width, 100 - 5);
    for (int c = 0; c <= Lib_Tableur::kByaColumnCount; ++c) {
        if (c == ByaCol::Album || c == ByaCol::Title) continue;
        EXPECT_EQ(out.columns[c].width, laidOut.columns[c].width) << "column " << c;
        EXPECT_EQ(out.columns[c].hidden, laidOut.columns[c].hidden) << "column " << c;
    }
}

TEST(ByaGridLayout, WithoutResetColumns20To28KeepTheirHiddenState) {
    for (bool hiddenBefore : {true, false}) {
        std::vector<ColumnState> sheet = FreshSheet();
        for (int c = ByaCol::Local; c <= ByaCol::NewsFile; ++c) sheet[c].hidden = hiddenBefore;
        const auto out = LayOutColumns(ByaGridLayout(1), sheet, false, true, 50000, TwipsOf);
        for (int c = ByaCol::Local; c <= ByaCol::NewsFile; ++c) {
            const bool alwaysHidden = c >= ByaCol::Author && c <= ByaCol::NewsId;
            EXPECT_EQ(out.columns[c].hidden, hiddenBefore || alwaysHidden) << "column " << c;
        }
    }
}

TEST(ByaGridLayout, HeadersMergeSingleAndSonAndHideTheIdColumns) {
    for (int16_t grid : {0, 1}) {
        const auto spec = ByaGridLayout(grid);
        const auto groups = GridColumns::HeaderGroups(spec);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].first, 3);
        EXPECT_EQ(groups[0].last, 5);
        EXPECT_EQ(std::u16string_view(groups[0].caption), u"Single");
        EXPECT_EQ(groups[1].first, 7);
        EXPECT_EQ(groups[1].last, 9);
        EXPECT_EQ(std::u16string_view(groups[1].caption), u"Son");
        EXPECT_EQ(GridColumns::AlwaysHiddenColumns(spec),
                  (std::vector<int>{3, 5, 6, 7, 9, 24, 25, 26, 27}));
    }
}

}  // namespace
