// Folder checks: whether a folder exists (created when it can be), remembered for the whole run,
// the creation of a folder path level by level that logs, once, the level it cannot create, and
// whether a folder the program writes into can be written.
#pragma once

#include <QString>

namespace Lib_Systeme {

bool FolderFound(const QString& folder);
void VerificationEtCreationRepertoire(const QString& folder, bool logMissing);

// Whether files can be made in an existing folder. One that is there but cannot be written is
// logged, once per run: "Err: Folder not writable: " with the folder and the reason. A missing
// folder gives false without a line: the attempt to create it has said why.
bool FolderWritable(const QString& folder);

}  // namespace Lib_Systeme
