/*
 * Classifies a path by the file-system type statfs reports, accepting only a fixed list of types.
 */
#include "platform/paths/local_file_system.h"

#include <linux/magic.h>
#include <sys/statfs.h>

namespace Paths {

bool OnLocalFileSystem(const QByteArray& path) {
    struct statfs fs {};
    // A failed query, as for a missing path, counts as not local.
    if (::statfs(path.constData(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case RAMFS_MAGIC: return true;
        // An unlisted type counts as not local, even on a local disk.
        default: return false;
    }
}

}  // namespace Paths
