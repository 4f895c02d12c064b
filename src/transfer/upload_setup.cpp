// The upload slots' set-up at start: each slot's remote file list gets its columns, which then
// widen to what they show; each slot's component gets its journal. Here: InitGeneralUL and
// FitListColumns (upload_slot.h tells where the slots' other procedures are).
#include "transfer/upload_setup.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "core/error_reporter.h"
#include "core/settings_files.h"
#include "system/ticks.h"
#include "transfer/upload_columns.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"

namespace {

constexpr int kTwipsPerInch = 1440;

}  // namespace

namespace Lib_Production {

void InitGeneralUL() {
    const QString label = QStringLiteral("Lib_UL:InitGeneralUL");
    Lib_Public::EntryTrace(label);
    for (int16_t noUL = 0; noUL < Lib_UL::kSlotCount; ++noUL) {
        if (!Lib_UL::HasPanel(noUL)) continue;
        Lib_Public::TrapStep(label, [&] {
            QTreeWidget* list = Lib_UL::Panel(noUL).ListeULFTPFiles;
            QStringList headings;
            for (const Lib_UL::ListColumn& column : Lib_UL::kListColumns) {
                headings << QString::fromUtf16(column.Heading);
            }
            list->setColumnCount(int(Lib_UL::kListColumns.size()));
            list->setHeaderLabels(headings);
            for (size_t c = 0; c < Lib_UL::kListColumns.size(); ++c) {
                list->headerItem()->setTextAlignment(int(c), Lib_UL::kListColumns[c].Alignment);
            }
            Lib_UL::FitListColumns(*list);
        });
        Lib_Public::TrapStep(label, [&] {
            Lib_UL::Panel(noUL).FileTransferUL->SetJournal(Lib_Public::NomFichierSettings(
                QStringLiteral("_FtpJournal"), QStringLiteral(".json")));
        });
    }
    Lib_Systeme::PumpPending();
}

}  // namespace Lib_Production

namespace Lib_UL {

void FitListColumns(QTreeWidget& list) {
    const int dpi = list.logicalDpiX();
    for (size_t c = 0; c < kListColumns.size(); ++c) {
        list.resizeColumnToContents(int(c));
        const int design = kListColumns[c].WidthTwips * dpi / kTwipsPerInch;
        if (list.columnWidth(int(c)) < design) list.setColumnWidth(int(c), design);
    }
}

}  // namespace Lib_UL
