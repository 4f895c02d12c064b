// The Music Story layout procedures on real grids: every grid of a family laid out at each call,
// sheet by sheet, what a resize keeps, and a grid not yet created left out without stopping the
// others. The tables and the stretch arithmetic are proven on plain data in grid_layouts_test.cpp.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "musicstory/ms_grid_init.h"
#include "musicstory/ms_grid_layouts.h"
#include "support/temp_site.h"

namespace {

using GridColumns::GridSpec;
using Lib_Tableur::InitGeneralTableurMS;
using Lib_Tableur::InitGeneralTableurMSAlbum;

// Builds one SpreadGrid per layout table entry, runs the layout procedures on them through a
// lookup function, then reads the widgets back. The grids live in a map keyed by control name and
// index, which the fixture owns and the lookup only points into. A reset call has to come first in
// each test, since the resize checks start from a laid-out grid. Reading a cell style needs a row,
// and a reset leaves none, so the tests add rows before they look at styles.
constexpr int16_t kTrue = -1;
// Wide enough that the albums' stretch column can lose 10 units without reaching its floor of 30.
constexpr int kWidePixels = 2000;  // 30000 twips

class MsGridInitTest : public ::testing::Test {
protected:
    MsGridInitTest() {
        for (auto specs : {Lib_Tableur::MsGridLayouts(), Lib_Tableur::MsAlbumGridLayouts()}) {
            for (const GridSpec& spec : specs) {
                auto grid = std::make_unique<Grid::SpreadGrid>();
                grid->SetColWidth(0, 4);
                grid->resize(kWidePixels, 300);
                // Rows of an earlier search.
                grid->SetColCount(int(spec.columns.size()));
                // Two rows are there beforehand, so a row count of 0 after a reset proves that the
                // rows were emptied.
                grid->SetRowCount(2);
                grids[{spec.control, spec.index}] = std::move(grid);
            }
        }
    }

    // Searches the map at each call, so a grid erased after construction is reported as null. The
    // lambda holds this and must not outlive the fixture.
    Lib_Tableur::GridOf Lookup() {
        return [this](const char* control, int index) -> Grid::SpreadGrid* {
            const auto found = grids.find({control, index});
            return found == grids.end() ? nullptr : found->second.get();
        };
    }

    // Throws on an unknown key, so a mistyped control name fails the test instead of dereferencing
    // null.
    Grid::SpreadGrid& At(const char* control, int index) { return *grids.at({control, index}); }

    std::vector<Grid::HeaderGroup> Groups(const char* control, int index) {
        return At(control, index).HeaderGroups();
    }

    // Declared before the grids and therefore destroyed after them.
    TempSite site;
    std::map<std::pair<std::string, int>, std::unique_ptr<Grid::SpreadGrid>> grids;
};

TEST_F(MsGridInitTest, ResetLaysOutEveryGridOfEachFamilyFromItsTable) {
    InitGeneralTableurMS(Lookup(), kTrue, kTrue);
    InitGeneralTableurMSAlbum(Lookup(), kTrue, kTrue);

    for (auto specs : {Lib_Tableur::MsGridLayouts(), Lib_Tableur::MsAlbumGridLayouts()}) {
        for (const GridSpec& spec : specs) {
            const Grid::SpreadGrid& grid = At(spec.control, spec.index);
            const std::string name = spec.control + std::to_string(spec.index);
            EXPECT_EQ(grid.RowCount(), 0) << name;
            // Stops here on a wrong count, because the loop below indexes spec.columns with the
            // grid's own count and could read past its end.
            ASSERT_EQ(grid.ColCount(), int(spec.columns.size())) << name;
            for (int c = 1; c <= grid.ColCount(); ++c) {
                // Row 0 holds the captions. Grid columns count from 1 and the table from 0, so
                // column 1 is compared with columns[0].
                EXPECT_EQ(grid.CellText(c, 0), QString::fromUtf16(spec.columns[c - 1].caption))
                    << name << " " << c;
                // Hide::Always is the one setting that must hide a column after a reset; a column
                // with another value has to be visible.
                EXPECT_EQ(grid.ColHidden(c), spec.columns[c - 1].hide == GridColumns::Hide::Always)
                    << name << " " << c;
            }
        }
    }
    EXPECT_EQ(Groups("fpSpreadMSDetail", 2),
              (std::vector<Grid::HeaderGroup>{{8, 11, QStringLiteral("Rôles")}}));
    EXPECT_EQ(Groups("fpSpreadMSDetailAlbum", 0),
              (std::vector<Grid::HeaderGroup>{{4, 5, QStringLiteral("L*H")}}));
    // The two "Nom" of the people grid are not neighbours and stay apart.
    EXPECT_EQ(Groups("fpSpreadMSDetailAlbum", 1),
              (std::vector<Grid::HeaderGroup>{{7, 10, QStringLiteral("Rôle")}}));

    Grid::SpreadGrid& found = At("fpSpreadMS", 0);
    // The reset removed the rows; the row added here shows that the column formats also apply to
    // rows that arrive later.
    found.SetRowCount(1);
    EXPECT_EQ(found.CellStyle(8, 1).type, Grid::CellType::Number);
    EXPECT_EQ(found.CellStyle(8, 1).grouping, true);
    EXPECT_EQ(found.CellStyle(1, 1).grouping, false);
    EXPECT_EQ(At("fpSpreadMSDetail", 3).ColMerge(1), Grid::MergeMode::Always);
    Grid::SpreadGrid& recordings = At("fpSpreadMSDetailAlbum", 2);
    recordings.SetRowCount(1);
    EXPECT_EQ(recordings.CellStyle(6, 1).type, Grid::CellType::CheckBox);
}

TEST_F(MsGridInitTest, OnlyTheNewsTitleAndContentColumnsWrapTheirText) {
    InitGeneralTableurMS(Lookup(), kTrue, kTrue);
    InitGeneralTableurMSAlbum(Lookup(), kTrue, kTrue);
    // Control, grid index and column, the column counted from 1. A column absent from this set
    // must not wrap.
    const std::set<std::tuple<std::string, int, int>> wrapped{{"fpSpreadMSDetail", 3, 3},
                                                              {"fpSpreadMSDetail", 3, 4}};
    for (auto& [key, grid] : grids) {
        grid->SetRowCount(1);
        for (int c = 1; c <= grid->ColCount(); ++c) {
            // wordWrap is optional, and a column that does not set it counts as not wrapping.
            EXPECT_EQ(grid->CellStyle(c, 1).wordWrap.value_or(false),
                      wrapped.contains({key.first, key.second, c}))
                << key.first << key.second << " " << c;
        }
    }
}

TEST_F(MsGridInitTest, ResizeKeepsRowsAndUserWidthsAndRefitsEachStretchColumn) {
    InitGeneralTableurMS(Lookup(), kTrue, kTrue);
    InitGeneralTableurMSAlbum(Lookup(), kTrue, kTrue);
    Grid::SpreadGrid& albums = At("fpSpreadMSDetail", 1);
    Grid::SpreadGrid& reviews = At("fpSpreadMSDetailAlbum", 4);
    albums.SetRowCount(3);
    reviews.SetRowCount(3);
    albums.SetColWidth(3, 60);  // the user widens "URL" by 10 units
    // Read before the second call, as the value to compare with: widening column 3 from 50 to 60
    // must take exactly 10 units from this width.
    const double albumsStretch = albums.ColWidth(2);
    // 100 pixels are 1500 twips, less than the fixed columns need, so the stretch column falls to
    // its minimum of 30 instead of going negative.
    reviews.resize(100, 300);  // narrower than its other columns

    // A flag of 1 is not -1: no reset.
    InitGeneralTableurMS(Lookup(), 1, kTrue);
    InitGeneralTableurMSAlbum(Lookup(), 1, kTrue);
    EXPECT_EQ(albums.RowCount(), 3);
    EXPECT_EQ(reviews.RowCount(), 3);
    EXPECT_DOUBLE_EQ(albums.ColWidth(3), 60);
    EXPECT_DOUBLE_EQ(albums.ColWidth(2), albumsStretch - 10);
    EXPECT_DOUBLE_EQ(reviews.ColWidth(3), 30);
}

TEST_F(MsGridInitTest, EverySheetIsLaidOutAndAMissingGridStopsNoOther) {
    Grid::SpreadGrid& biographies = At("fpSpreadMSDetail", 0);
    biographies.SetSheetCount(2);
    // Erased before the layout call, so that the lookup answers null for this one grid.
    grids.erase({"fpSpreadMS", 1});

    InitGeneralTableurMS(Lookup(), kTrue, kTrue);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        // Column count and captions are read from the current sheet, so each sheet is selected
        // before its checks.
        biographies.SetSheet(sheet);
        EXPECT_EQ(biographies.ColCount(), 5) << sheet;
        EXPECT_EQ(biographies.CellText(2, 0), QStringLiteral("Résumé")) << sheet;
    }
    EXPECT_EQ(At("fpSpreadMSDetail", 8).CellText(3, 0), QStringLiteral("URL"));
    // The skipped grid leaves a trace in the log, named by control and index.
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("fpSpreadMS(1)")).isEmpty());
}

}  // namespace
