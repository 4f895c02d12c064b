// What the main window's start-up asks of the file transfer: the set-up of the FTP upload slots of
// its upload panel.
#pragma once

namespace Lib_Production {

// Prepares the upload slots: the columns of each slot's remote file list, and the journal of what
// each slot's component leaves on servers, in the settings folder (one file for the program's
// instance).
void InitGeneralUL();

}  // namespace Lib_Production

class QTreeWidget;

namespace Lib_UL {

// Widens each column of a slot's list to its heading and its texts, never below its design width.
void FitListColumns(QTreeWidget& list);

}  // namespace Lib_UL
