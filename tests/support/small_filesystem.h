// A file system of a few kilobytes mounted on a folder while an instance lives (a tmpfs), so that a
// test meets a really full disk where the code writes, and nowhere else. Mounting needs the right
// to (root, or a container that grants it): where it is not given, Mounted() says so and the test
// skips. The folder is made when missing; what the test wrote in it goes with the unmount.
#pragma once

#include <sys/mount.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>

class SmallFilesystem {
public:
    SmallFilesystem(const QString& nativeFolder, int64_t bytes)
        : path_(QFile::encodeName(nativeFolder)) {
        QDir().mkpath(nativeFolder);
        const QByteArray options = "size=" + QByteArray::number(qint64(bytes)) + ",mode=0777";
        mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.constData()) == 0;
    }
    ~SmallFilesystem() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool Mounted() const { return mounted_; }

private:
    QByteArray path_;
    bool mounted_ = false;
};
