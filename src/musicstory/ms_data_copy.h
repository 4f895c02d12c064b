// The copy of each Music Story answer, page or picture that was read or written well into the
// station data folder's "MusicStory\" folder (MsDataFolder), under the same name, so the
// suite's other programs find them there.
#pragma once

#include <QString>

namespace Lib_MusicStory {

// Copies path (Windows form) to MsDataFolder, replacing an earlier copy of the same name. A
// missing file is left alone; the copy's failures are logged by the copy itself.
void CopierFichier2KXData(const QString& path);

}  // namespace Lib_MusicStory
