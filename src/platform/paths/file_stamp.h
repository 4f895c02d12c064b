// What a stat says of a file or a folder, for the readers that keep what they read from it (the
// INI files, the folder listings) while the stat stays the same. A stat stands for the content
// only on this computer's own disks and memory (a network file system may answer it from a stale
// copy of the attributes), and only once the times are older than a few ticks of the coarse clock
// that stamps them: a change within the same tick would keep them as they were.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QStringView>
#include <QVarLengthArray>

namespace Paths {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The bytes of a native path for a system call, the same as QFile::encodeName gives, held on the
// stack for the usual lengths: a path that is stat'ed at every read costs no allocation.
class NativeName {
public:
    explicit NativeName(QStringView path);
    const char* Bytes() const { return bytes_.constData(); }

private:
    QVarLengthArray<char, 512> bytes_;  // ends with a zero
};

// The stat of path; false when it fails (errno says why).
bool StampOf(const char* path, FileStamp* stamp);
inline bool StampOf(const QByteArray& path, FileStamp* stamp) {
    return StampOf(path.constData(), stamp);
}

// The clock that stamps files, in nanoseconds; read it before the stat, so that a change made
// after the stat is stamped later.
qint64 StampClockNs();

// Whether the stamp of path, taken at takenNs, may stand for what was read: its times are more
// than settleNs older than takenNs and the path is on a local file system.
bool StampTrusted(const FileStamp& stamp, const char* path, qint64 takenNs, qint64 settleNs);

}  // namespace Paths
