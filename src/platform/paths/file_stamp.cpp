/*
 * Stamps a file with its identity, size, mode and times, and judges whether those times are old
 * enough to rely on. NativeName supplies the zero-terminated path bytes that the system calls
 * take. StampTrusted weighs a stamp against a moment on the clock of StampClockNs.
 */
#include "platform/paths/file_stamp.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <QFile>
#include <cstring>
#include <ctime>

namespace Paths {
namespace {

qint64 Nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool OnLocalFileSystem(const char* path) {
    struct statfs fs {};
    if (::statfs(path, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:  // also ext2 and ext3
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case RAMFS_MAGIC: return true;
        // An unlisted file system, such as NFS, counts as not local, as does a failed statfs.
        default: return false;
    }
}

}  // namespace

NativeName::NativeName(QStringView path) {
    // Most paths are ASCII, whose bytes are the characters themselves in the encoding of file
    // names (UTF-8): a copy, without the converter.
    const qsizetype size = path.size();
    bytes_.resize(size + 1);
    char* out = bytes_.data();
    const char16_t* in = path.utf16();
    char16_t seen = 0;
    for (qsizetype i = 0; i < size; ++i) {
        // Gathers the bits of all units, so one test afterwards finds any non-ASCII one: é (0xE9)
        // sets bit 0x80.
        seen |= in[i];
        out[i] = char(in[i]);
    }
    out[size] = '\0';
    if (seen < 0x80) return;
    const QByteArray encoded = QFile::encodeName(path.toString());
    bytes_.resize(encoded.size() + 1);
    std::memcpy(bytes_.data(), encoded.constData(), encoded.size() + 1);
}

bool StampOf(const char* path, FileStamp* stamp) {
    struct stat st {};
    // Follows symbolic links; on failure the caller's stamp stays unchanged.
    if (::stat(path, &st) != 0) return false;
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

bool StampTrusted(const FileStamp& stamp, const char* path, qint64 takenNs, qint64 settleNs) {
    const qint64 settled = takenNs - settleNs;
    // The bound is strict: taken at 10 s with 2 s to settle, a change at 8 s fails. The change
    // time also catches a modification time set back by hand.
    return stamp.modifiedNs < settled && stamp.changedNs < settled && OnLocalFileSystem(path);
}

}  // namespace Paths
