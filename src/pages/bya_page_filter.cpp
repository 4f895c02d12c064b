// The Bya bar's format list: a choice hides the result grid's rows of the other sound formats on
// every page. The rule itself lives with the Bya client (bya/bya_format_filter.h), so the list
// reader applies the same one to the rows of a new page.
#include <QComboBox>

#include "bya/bya_format_filter.h"
#include "core/error_reporter.h"
#include "pages/bya_page.h"
#include "platform/grid/spread_grid.h"

namespace {

const QString kFormatClickLabel = QStringLiteral("Frm_Main:ComboFormatBya_Click");

}  // namespace

void ByaPage::ConnectByaFilter() {
    // Only the user's choice filters: the start-up's filling and the list reader's additions keep
    // the rows as they are.
    connect(ComboFormatBya, &QComboBox::activated, this, [this] { ComboFormatBya_Click(); });
}

void ByaPage::ComboFormatBya_Click() {
    Lib_Public::EntryTrace(kFormatClickLabel);
    Lib_Public::TrapStep(kFormatClickLabel, [this] {
        Grid::SpreadGrid* results = fpSpreadBya[0];
        if (results == nullptr || ComboFormatBya == nullptr) return;
        Lib_Bya::FilterFormats(*results, ComboFormatBya->currentIndex(),
                               ComboFormatBya->currentText());
    });
    // A filter stopped half-way must not leave the grid without repainting.
    Lib_Public::TrapStep(kFormatClickLabel, [this] {
        if (fpSpreadBya[0] != nullptr) fpSpreadBya[0]->SetRedraw(true);
    });
}
