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
    auto* formats = window->findChild<QComboBox*>(QStringLiteral("ComboFormatBya"));
    ASSERT_NE(formats, nullptr);
    ASSERT_TRUE(demo.loaded);
    ASSERT_EQ(formats->count(), 1);
    formats->addItems({QStringLiteral("MP3 320"), QStringLiteral("WAV")});

    Grid::SpreadGrid& results =
        *window->findChild<Grid::SpreadGrid*>(QStringLiteral("fpSpreadBya_0"));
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

    formats->setCurrentIndex(2);
    emit formats->activated(2);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        EXPECT_TRUE(hidden(sheet, 1)) << sheet;
        EXPECT_FALSE(hidden(sheet, 2)) << sheet;
    }

    formats->setCurrentIndex(0);
    emit formats->activated(0);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        EXPECT_FALSE(hidden(sheet, 1)) << sheet;
        EXPECT_FALSE(hidden(sheet, 2)) << sheet;
    }
}

}  // namespace
