// The sound-format filter of the Bya result grid on a bare grid model: which format rows a choice
// shows, on every page, and what the grid is left addressing afterwards.
#include <gtest/gtest.h>

#include <QStringList>

#include "bya/bya_format_filter.h"
#include "bya/bya_grid_layout.h"
#include "platform/grid/spread_model.h"

namespace {

using Lib_Bya::FilterFormats;
using Lib_Bya::FormatShown;
namespace ByaCol = Lib_Tableur::ByaCol;

struct ShownCase {
    const char* name;
    int chosenIndex;
    const char* chosen;
    const char* row;
    bool shown;
};

constexpr ShownCase kShownCases[] = {
    {"all formats shows any row", 0, "Tous les formats", "MP3 320", true},
    {"no choice shows any row", -1, "", "WAV", true},
    {"same format shows", 2, "MP3 320", "MP3 320", true},
    {"other format hides", 2, "MP3 320", "WAV", false},
    {"another case is another format", 2, "MP3 320", "mp3 320", false},
    {"a trailing blank is another format", 1, "WAV", "WAV ", false},
    {"a row without format hides under a format", 1, "WAV", "", false},
};

TEST(ByaFormatFilter, ShowsAllOrExactlyTheChosenFormat) {
    for (const ShownCase& c : kShownCases) {
        EXPECT_EQ(FormatShown(c.chosenIndex, QString::fromUtf8(c.chosen), QString::fromUtf8(c.row)),
                  c.shown)
            << c.name;
    }
}

// Three pages of format rows; page 2 is on screen, page 3 the working sheet (as after a read).
class ByaFormatFilterGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetSheetCount(3);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            grid.SetSheet(sheet);
            grid.SetColCount(Lib_Tableur::kByaColumnCount);
            grid.SetRowCount(int(kFormats.size()));
            for (int row = 1; row <= int(kFormats.size()); ++row)
                grid.SetCellText(ByaCol::Format, row, kFormats.at(row - 1));
        }
        grid.SetActiveSheet(2);
        grid.SetSheet(3);
    }

    // The formats of the rows shown on one sheet.
    QStringList Shown(int sheet) {
        grid.SetSheet(sheet);
        QStringList shown;
        for (int row = 1; row <= grid.RowCount(); ++row)
            if (!grid.RowHidden(row)) shown << grid.CellText(ByaCol::Format, row);
        return shown;
    }

    const QStringList kFormats{"MP3 320", "WAV", "MP3 320", "mp3 320"};
    Grid::SpreadModel grid;
};

TEST_F(ByaFormatFilterGrid, AFormatHidesTheOthersOnEveryPageAndAllFormatsShowsThemAgain) {
    FilterFormats(grid, 1, QStringLiteral("MP3 320"));
    EXPECT_EQ(grid.Sheet(), 2);
    EXPECT_TRUE(grid.Redraw());
    for (int sheet = 1; sheet <= 3; ++sheet) {
        EXPECT_EQ(Shown(sheet), QStringList({"MP3 320", "MP3 320"})) << "page " << sheet;
    }

    FilterFormats(grid, 0, Lib_Bya::kAllFormats);
    for (int sheet = 1; sheet <= 3; ++sheet) EXPECT_EQ(Shown(sheet), kFormats) << "page " << sheet;
}

}  // namespace
