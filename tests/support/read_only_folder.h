// A folder that takes no new file and no rename while an instance lives, whoever runs the test:
// its write permissions are taken away and, where the file system and the process allow it, it is
// made immutable (permissions do not stop root). Both are given back at the end.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& nativePath) : path_(nativePath) {
        permissions_ = QFile::permissions(path_);
        QFile::setPermissions(path_, permissions_ & ~(QFile::WriteOwner | QFile::WriteUser |
                                                      QFile::WriteGroup | QFile::WriteOther));
        immutable_ = SetImmutable(true);
    }
    ~ReadOnlyFolder() {
        if (immutable_) SetImmutable(false);
        QFile::setPermissions(path_, permissions_);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a file really cannot be made in the folder now.
    bool Active() const {
        QFile probe(QDir(path_).filePath(QStringLiteral(".probe")));
        if (!probe.open(QIODevice::WriteOnly)) return true;
        probe.remove();
        return false;
    }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    QFile::Permissions permissions_;
    bool immutable_ = false;
};
