// The Bya bar's format list on the real main window: choosing an entry filters the result grid's
// rows on every page, "Tous les formats" shows them all again. The rule itself is proven on a bare
// grid model in tests/bya.
#include <gtest/gtest.h>

#include <QComboBox>

#include "bya/bya_grid_layout.h"
#include "support/demo_site.h"

namespace {

namespace ByaCol = Lib_Tableur::ByaCol;

TEST(ByaFormatList, AChoiceFiltersEveryPageOfTheResultGrid) {
    DemoSite demo;
    Frm_Main* window = demo.Start();
    ASSERT_TRUE(demo.loaded);
    ASSERT_EQ(window->ComboFormatBya->count(), 1);
    window->ComboFormatBya->addItems({QStringLiteral("MP3 320"), QStringLiteral("WAV")});

    Grid::SpreadGrid& results = *window->fpSpreadBya[0];
    results.SetSheetCount(2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        results.SetSheet(sheet);
        results.SetColCount(Lib_Tableur::kByaColumnCount);
        results.SetRowCount(2);
        results.SetCellText(ByaCol::Format, 1, QStringLiteral("MP3 320"));
        results.SetCellText(ByaCol::Format, 2, QStringLiteral("WAV"));
    }
    auto hidden = [&](int sheet, int row) {
        results.SetSheet(sheet);
        return results.RowHidden(row);
    };

    window->ComboFormatBya->setCurrentIndex(2);
    emit window->ComboFormatBya->activated(2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        EXPECT_TRUE(hidden(sheet, 1)) << sheet;
        EXPECT_FALSE(hidden(sheet, 2)) << sheet;
    }

    window->ComboFormatBya->setCurrentIndex(0);
    emit window->ComboFormatBya->activated(0);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        EXPECT_FALSE(hidden(sheet, 1)) << sheet;
        EXPECT_FALSE(hidden(sheet, 2)) << sheet;
    }
}

}  // namespace
