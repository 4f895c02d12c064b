#include "platform/paths/file_stamp.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <ctime>

namespace Paths {
namespace {

qint64 Nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool OnLocalFileSystem(const QByteArray& path) {
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case RAMFS_MAGIC: return true;
        default: return false;
    }
}

}  // namespace

bool StampOf(const QByteArray& path, FileStamp* stamp) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) return false;
    *stamp = {st.st_dev,
              st.st_ino,
              st.st_size,
              st.st_mode,
              Nanoseconds(st.st_mtim),
              Nanoseconds(st.st_ctim)};
    return true;
}

qint64 StampClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool StampTrusted(const FileStamp& stamp, const QByteArray& path, qint64 takenNs, qint64 settleNs) {
    const qint64 settled = takenNs - settleNs;
    return stamp.modifiedNs < settled && stamp.changedNs < settled && OnLocalFileSystem(path);
}

}  // namespace Paths
