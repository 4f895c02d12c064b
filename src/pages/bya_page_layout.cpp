// The Bya page: the search bar, the result list, the import bar and the lower grid on the left
// take the page width; the detail bar, the detail sheet and the cover/news tabs make the fixed
// right column. The result list and the sheet share one height so the two lower bands start level.
#include "pages/bya_page.h"
#include "pages/page_layout_run.h"

using namespace Lib_Resize;
using namespace Lib_Resize::detail;

void ByaPage::LayOutByaPage(LayoutRun& run, const PageMeasures& page) {
    const int32_t W = page.W;
    const QString searchBar = QStringLiteral("PictureCnxBya_0");
    const QString next = QStringLiteral("CommandButtonCnxBya_4");
    const QString pageNumber = QStringLiteral("LabelPageBya");
    const QString previous = QStringLiteral("CommandButtonCnxBya_3");
    const QString rowsPerPage = QStringLiteral("ComboBya_1");
    const QString rowsCaption = QStringLiteral("Label_1");
    const QString purge = QStringLiteral("CommandButtonImportBya_1");
    const QString results = QStringLiteral("fpSpreadBya_0");
    const QString detailBar = QStringLiteral("PictureButtonsETBya");
    const QString sheet = QStringLiteral("PropertyGridBya_0");
    const QString coverTabs = QStringLiteral("SftTabsBya");
    const QString importBar = QStringLiteral("PictureCnx01_1");
    const QString lower = QStringLiteral("fpSpreadBya_1");

    const int32_t HB =
        AtLeastZero(page.H - Twips(run.Get(coverTabs).height) - Twips(run.Get(detailBar).height));

    run.Enable(searchBar);
    TwipsRect& bar = run.Set(searchBar);
    bar.left = 0;
    bar.top = PageTop;
    bar.width = W;
    // The import bar's "Purger" button follows the search bar's width; both bars are W wide.
    run.Set(purge).left = run.Get(searchBar).width - run.Get(purge).width - 60;

    // The page buttons hang from the right end of the search bar; the page number sits in the gap
    // between "<" and ">".
    run.Set(next).left = W - run.Get(next).width - 120;
    run.Set(pageNumber).left = run.Get(next).left - run.Get(pageNumber).width - 30;
    run.Set(previous).left = run.Get(next).left - run.Get(previous).width - 340;
    run.Set(rowsPerPage).left = run.Get(previous).left - run.Get(rowsPerPage).width - 60;
    run.Set(rowsCaption).left = run.Get(rowsPerPage).left - run.Get(rowsCaption).width - 60;

    run.Set(results) = TwipsRect{0, PageTop + run.Get(detailBar).height, double(W), double(HB)};
    // Both Bya grids are re-fitted once the places are applied, the lower one after its own
    // sizing too.
    run.Result().refit = Refit::ByaGrids;

    const double columnLeft = run.Get(results).left + run.Get(results).width;
    run.Enable(detailBar);
    TwipsRect& buttons = run.Set(detailBar);
    buttons.left = columnLeft;
    buttons.top = PageTop;
    buttons.width = SideColumnWidth;
    run.Set(sheet) =
        TwipsRect{columnLeft, PageTop + run.Get(detailBar).height, SideColumnWidth, double(HB)};
    run.Set(coverTabs).left = run.Get(sheet).left;
    run.Set(coverTabs).top = run.Get(sheet).top + run.Get(sheet).height + 30;

    run.Enable(importBar);
    TwipsRect& imports = run.Set(importBar);
    imports.left = 0;
    imports.top = run.Get(results).top + run.Get(results).height + 30;
    imports.width = W;
    const int32_t HB2 =
        AtLeastZero(Twips(run.Get(coverTabs).height) - Twips(run.Get(importBar).height) - 30);
    run.Set(lower) =
        TwipsRect{0, run.Get(importBar).top + run.Get(importBar).height, double(W), double(HB2)};
}
