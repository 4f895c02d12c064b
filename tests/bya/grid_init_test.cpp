// The Bya layout procedure on a real grid: what a reset leaves on a sheet, the stretch of the album
// and title columns from the grid's own width, and what a later fit keeps. The stretch arithmetic
// itself is proven on plain data in grid_layout_test.cpp.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <vector>

#include "bya/bya_grid_init.h"
#include "bya/bya_grid_layout.h"
#include "support/temp_site.h"

namespace {

using Lib_Tableur::InitGeneralTableurBya;
namespace ByaCol = Lib_Tableur::ByaCol;

constexpr int kTwipsPerPixel = 15;
// Row header 480 twips, columns 1 to 19 but 2 and 4 22320 twips after a reset, frame 330.
constexpr double kFixedTwips = 480 + 22320 + 330;
constexpr int kWidePixels = 3000;  // 45000 twips

class ByaGridInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColWidth(0, 4);
        grid.resize(kWidePixels, 400);
    }

    // A sheet that already shows a page of results.
    void FillRows(int rows) {
        grid.SetColCount(Lib_Tableur::kByaColumnCount);
        grid.SetRowCount(rows);
        for (int r = 1; r <= rows; ++r) grid.SetCellText(ByaCol::Title, r, QStringLiteral("t"));
    }

    std::vector<int> ShownColumns() const {
        std::vector<int> shown;
        for (int c = 1; c <= grid.ColCount(); ++c)
            if (!grid.ColHidden(c)) shown.push_back(c);
        return shown;
    }

    TempSite site;
    Grid::SpreadGrid grid;
};

TEST_F(ByaGridInitTest, ResetEmptiesTheSheetAndGivesItTheTableColumnsAndLook) {
    FillRows(3);
    InitGeneralTableurBya(grid, 1, true, true);

    EXPECT_EQ(grid.RowCount(), 0);
    ASSERT_EQ(grid.ColCount(), Lib_Tableur::kByaColumnCount);
    EXPECT_EQ(grid.CellText(ByaCol::Selected, 0), QStringLiteral("Sélection"));
    EXPECT_EQ(grid.CellText(ByaCol::Performer, 0), QStringLiteral("Interprète"));
    const std::vector<Grid::HeaderGroup> groups{{3, 5, QStringLiteral("Single")},
                                                {7, 9, QStringLiteral("Son")}};
    EXPECT_EQ(grid.HeaderGroups(), groups);
    EXPECT_EQ(ShownColumns(),
              (std::vector<int>{1, 2, 4, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(grid.ColWidth(ByaCol::Format), 17);

    // Rows the list reader adds later take the look and the column formats.
    grid.SetRowCount(1);
    const Grid::Style percent = grid.CellStyle(ByaCol::SoundProgress, 1);
    EXPECT_EQ(percent.type, Grid::CellType::Percent);
    EXPECT_EQ(percent.decimals, 2);
    EXPECT_EQ(percent.maximum, 100);
    EXPECT_EQ(grid.CellStyle(ByaCol::Selected, 1).type, Grid::CellType::CheckBox);
    EXPECT_EQ(grid.CellStyle(ByaCol::Album, 1).back, QColor(251, 233, 185));
    EXPECT_EQ(grid.CellStyle(ByaCol::Album, 1).vCentre, true);
    EXPECT_EQ(grid.CellStyle(ByaCol::Length, 1).hAlign, Grid::HAlign::Right);
    EXPECT_EQ(grid.ColMerge(ByaCol::ReleaseId), Grid::MergeMode::Restricted);
    EXPECT_EQ(grid.ColMerge(ByaCol::Title), Grid::MergeMode::Always);
}

TEST_F(ByaGridInitTest, StretchColumnsShareTheGridWidthAndKeep3600TwipsOnANarrowGrid) {
    struct Case {
        int pixels;
        double expected;  // of columns 2 and 4
    };
    for (const Case c :
         {Case{kWidePixels, (kWidePixels * kTwipsPerPixel - kFixedTwips) / 240}, Case{200, 15.0}}) {
        grid.resize(c.pixels, 400);
        InitGeneralTableurBya(grid, 1, true, true);
        EXPECT_DOUBLE_EQ(grid.ColWidth(ByaCol::Album), c.expected) << c.pixels;
        EXPECT_DOUBLE_EQ(grid.ColWidth(ByaCol::Title), c.expected) << c.pixels;
    }
}

TEST_F(ByaGridInitTest, FitAfterTheUserWidenedAColumnKeepsItAndShrinksTheStretchColumns) {
    InitGeneralTableurBya(grid, 1, true, true);
    const double stretched = grid.ColWidth(ByaCol::Album);
    grid.Refresh();
    // The user drags column 8 from 17 to 29 characters (1440 twips more).
    grid.Header()->resizeSection(ByaCol::Format - 1, 29 * 120 / kTwipsPerPixel);
    ASSERT_DOUBLE_EQ(grid.ColWidth(ByaCol::Format), 29);

    InitGeneralTableurBya(grid, 1, false, true);
    EXPECT_DOUBLE_EQ(grid.ColWidth(ByaCol::Format), 29);
    EXPECT_DOUBLE_EQ(grid.ColWidth(ByaCol::Album), stretched - 6);
    EXPECT_DOUBLE_EQ(grid.ColWidth(ByaCol::Title), stretched - 6);
}

TEST_F(ByaGridInitTest, WithoutResetTheRowsAndTheFileColumnsStayAsTheyAre) {
    InitGeneralTableurBya(grid, 1, true, true);
    FillRows(2);
    grid.SetRow(Grid::kAll);
    grid.SetCol(ByaCol::SoundFile);
    grid.SetColHidden(false);

    InitGeneralTableurBya(grid, 1, false, true);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_FALSE(grid.ColHidden(ByaCol::SoundFile));
    for (int c = ByaCol::Local; c <= ByaCol::NewsFile; ++c) {
        if (c != ByaCol::SoundFile) {
            EXPECT_TRUE(grid.ColHidden(c)) << c;
        }
    }
}

TEST_F(ByaGridInitTest, LaysOutTheSheetItIsGivenAndRefusesOneTheGridLacks) {
    grid.SetSheetCount(2);
    grid.SetSheet(1);
    FillRows(2);
    grid.SetSheet(2);
    FillRows(2);

    InitGeneralTableurBya(grid, 2, true, true);
    EXPECT_EQ(grid.Sheet(), 2);
    EXPECT_EQ(grid.RowCount(), 0);
    grid.SetSheet(1);
    EXPECT_EQ(grid.RowCount(), 2);

    const QString label = QStringLiteral("Lib_Tableur:InitGeneralTableurBya");
    ASSERT_TRUE(site.LogLinesWith(label).isEmpty());
    // A page the grid does not have must not empty the page it addresses now.
    InitGeneralTableurBya(grid, 3, true, true);
    EXPECT_EQ(grid.Sheet(), 1);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_FALSE(site.LogLinesWith(label).isEmpty());
}

}  // namespace
