// The Bya export bar: "Importer" hands the selection to the production program,
// "Purger" empties the selection, "..." chooses the export folder. The export itself lives with
// the Bya client (bya/bya_export.h).
#include <QComboBox>
#include <QPushButton>

#include "bya/bya_export.h"
#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/message_box.h"
#include "pages/bya_page.h"
#include "platform/grid/spread_grid.h"
#include "state/program_state.h"
#include "system/processes.h"

namespace {

// Routes the import bar's buttons by index into one handler. Importing and purging both work on
// the selection grid, while the folder button only rearranges the folder list. That list's current
// text links the buttons: the import receives it as its folder, and the chooser gets it when it
// opens.
const QString kLabel = QStringLiteral("Frm_Main:CommandButtonImportBya_Click");

}  // namespace

void ByaPage::ConnectByaExport() {
    for (int index = 0; index < int(CommandButtonImportBya.size()); ++index) {
        // The index is captured by value because the lambda runs long after the loop variable is
        // gone.
        connect(CommandButtonImportBya[size_t(index)], &QPushButton::clicked, this,
                [this, index] { CommandButtonImportBya_Click(index); });
    }
}

void ByaPage::CommandButtonImportBya_Click(int index) {
    Lib_Public::EntryTrace(kLabel);
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kLabel, work); };
    switch (index) {
        case 0:
            Lib_Bya::ImportFromByaExport2Production(*clHttpBya, *fpSpreadBya[1],
                                                    ComboDossierImportBya->currentText(), window());
            break;
        case 1:
            step([this] {
                if (Lib_Public::ShowMessageBox(QStringLiteral("Voulez-vous purger la sélection ?"),
                                               MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                                               Program.Caption) != MsgBox::Answer::Yes) {
                    return;
                }
                // Results grid first, selection grid second: both have the same type, so a swap
                // would still compile.
                Lib_Bya::PurgeSelection(*fpSpreadBya[0], *fpSpreadBya[1]);
            });
            break;
        case 2:
            step([this] {
                const QString chosen =
                    Lib_Systeme::FolderSelect(window(), ComboDossierImportBya->currentText(), {});
                // A lone "*" from the chooser leaves the list as it was.
                if (BlankText::Trim(chosen) == u"*") return;
                // Removing the old entry first moves a known folder to the top instead of doubling
                // it: with C:\A and D:\B listed, choosing d:\b gives d:\b, C:\A.
                for (int i = 0; i < ComboDossierImportBya->count(); ++i) {
                    if (ComboDossierImportBya->itemText(i).compare(chosen, Qt::CaseInsensitive) ==
                        0) {
                        ComboDossierImportBya->removeItem(i);
                        break;
                    }
                }
                ComboDossierImportBya->insertItem(0, chosen);
                // Inserting above the current entry keeps that older entry current, so the new
                // folder must be selected explicitly.
                ComboDossierImportBya->setCurrentIndex(0);
            });
            break;
        default: break;
    }
}
