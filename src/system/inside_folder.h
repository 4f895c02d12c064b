// Whether a path named by outside input (a datagram) lies inside a folder of the station: a path
// that climbs out of the folder ("..", a link) is refused. The montage program checks its save
// target with it, the podcast commands their sound file.
#pragma once

#include <QString>

namespace Lib_Systeme {

// Whether target (Windows form) lies inside folder (Windows form), both mapped to native paths
// and resolved as the system opens them: every link on the way followed, the target's own
// included, a dangling one too. A target that does not exist yet is judged by where it would be
// created. No folder: false.
bool InsideWorkFolder(const QString& target, const QString& folder);

}  // namespace Lib_Systeme
