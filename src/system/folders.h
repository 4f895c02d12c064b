// Folder checks: whether a folder exists (created when it can be), remembered for the whole run,
// and the creation of a folder path level by level that logs, once, the level it cannot create.
#pragma once

#include <QString>

namespace Lib_Systeme {

bool FolderFound(const QString& folder);
void VerificationEtCreationRepertoire(const QString& folder, bool logMissing);

}  // namespace Lib_Systeme
