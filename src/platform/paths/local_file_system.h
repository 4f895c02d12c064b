// Whether a file lies on this computer's own disks or memory, whose attributes a stat reads fresh:
// a network file system may answer a stat from a stale copy of them, so what was read from a file
// there is not kept on the strength of its stat alone.
#pragma once

#include <QByteArray>

namespace Paths {

bool OnLocalFileSystem(const QByteArray& path);

}  // namespace Paths
