// The detail columns of the file dialogs the message-box layer opens. Qt sizes them for English
// samples ("128.88 GB", "10/29/81 02:02PM"): a size or a date written for the user's language, and
// the French headers ("Dernière modification"), were cut.
#pragma once

#include <QFileDialog>

namespace MsgBox {

// From now on, each detail column but the name is kept as wide as its header and the rows shown
// need, as the folder's files come in; the dialog widens, as far as its screen allows, so that
// every column shows. Columns the user widened are never narrowed.
void FitDetailColumns(QFileDialog& dialog);

}  // namespace MsgBox
