// A folder on a small file system of its own, which a test fills to have a really full disk: a
// tmpfs of the given size mounted on the folder while an instance lives, unmounted at its end
// (lazily, so that a file still open does not keep it mounted). Mounting needs the right to mount,
// which root has unless its container withholds it; without it Mounted() is false and the test
// says it is skipped (or fails where the right was promised: support/machine_needs.h). A file-size
// limit is no stand-in: it fails writes with "file too large", not with a full disk.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>

#include "support/machine_needs.h"

class SmallDisk {
public:
    // The folder is made if missing; whatever it held is hidden until the end.
    SmallDisk(const QString& nativeFolder, int kilobytes) : folder_(nativeFolder) {
        QDir().mkpath(folder_);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0,
                           options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    static const char* SkipReason() {
        return "a full disk needs a small file system of its own, and mounting one needs the right "
               "to "
               "mount";
    }

    // Takes the free space, all of it but about room bytes (whole pages of the file system).
    // False when it could not.
    bool Fill(qint64 room = 0) {
        const QByteArray filler = QFile::encodeName(folder_ + QStringLiteral("/.filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray block(kPage, 'x');
        // Bounded by the file system's size.
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        bool filled = errno == ENOSPC;
        if (filled && room > 0) {
            const off_t size = ::lseek(fd, 0, SEEK_END);
            const off_t freed = off_t((room + kPage - 1) / kPage * kPage);
            filled = size > freed && ::ftruncate(fd, size - freed) == 0;
        }
        ::close(fd);
        return filled;
    }
    // Gives back what Fill took.
    void Empty() { QFile::remove(folder_ + QStringLiteral("/.filler")); }

    // Makes the file system read-only, as a disk mounted so: every write into it then fails with
    // "Read-only file system", whoever writes. False when it could not.
    bool MakeReadOnly() {
        return mounted_ && ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs",
                                   MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    static constexpr int kPage = 4096;
    QString folder_;
    bool mounted_ = false;
};
