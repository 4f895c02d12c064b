// Whether a path named by outside input (a datagram) lies inside a folder of the station: a path
// that climbs out of the folder ("..", a link) is refused. The montage program checks its save
// target with it, the podcast commands their sound file.
#pragma once

#include <QString>

namespace Lib_Systeme {

// Whether target (Windows form) lies inside folder (Windows form), both mapped to native paths
// and their "." and ".." resolved, and links followed where the folders exist. No folder: false.
bool InsideWorkFolder(const QString& target, const QString& folder);

}  // namespace Lib_Systeme
