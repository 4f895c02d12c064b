// A file that this thread may not read while an instance lives, whoever runs the test: its
// permissions are taken away and, since permissions do not stop root, the thread also gives up
// the capabilities that pass over them (a thread's capabilities are its own; the permitted set
// keeps them, so the end takes them up again). Both are given back at the end.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cerrno>

class RefusedRead {
public:
    explicit RefusedRead(const QString& nativeFile) : path_(nativeFile) {
        permissions_ = QFile::permissions(path_);
        QFile::setPermissions(path_, QFile::Permissions());
        dropped_ = SetOverride(false);
    }
    ~RefusedRead() {
        if (dropped_) SetOverride(true);
        QFile::setPermissions(path_, permissions_);
    }
    RefusedRead(const RefusedRead&) = delete;
    RefusedRead& operator=(const RefusedRead&) = delete;

    // Whether an open of the file for reading is refused now.
    bool Active() const {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return false;
        }
        return errno == EACCES;
    }

private:
    static bool SetOverride(bool on) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) != 0) return false;
        constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        const unsigned held = data[0].effective & kOverrides;
        if (!on && held == 0) return false;
        data[0].effective = on ? (data[0].effective | (data[0].permitted & kOverrides))
                               : (data[0].effective & ~kOverrides);
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QString path_;
    QFile::Permissions permissions_;
    bool dropped_ = false;
};
