// Where a mix may be saved: only inside the podcast work folder the driver named on the command
// line. A datagram names the target, so a target that climbs out of that folder ("..", a link)
// is refused.
#pragma once

#include <QString>

namespace Lib_Zunder_Montage {

// Whether target (Windows form) lies inside folder (Windows form), both mapped to native paths
// and their "." and ".." resolved, and links followed where the folders exist. No folder: false.
bool InsideWorkFolder(const QString& target, const QString& folder);

}  // namespace Lib_Zunder_Montage
