// The whole-file writes of whole_file.h. The bytes go to the file's descriptor directly: a write
// through Qt's buffer that stops part way (the disk filled up in the middle) comes back without
// the system's reason, and QSaveFile's commit() alone is not enough, since it renames a short
// file over the old one when its buffered bytes fail to reach the disk.
#include "system/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <cerrno>

#include "system/files.h"

namespace Lib_Systeme {

namespace {

// Writes every byte at the descriptor's place; 0, or the system error that stopped it, with the
// bytes written so far in *written.
int WriteAll(int fd, const QByteArray& bytes, qint64* written) {
    *written = 0;
    while (*written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + *written, size_t(bytes.size() - *written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        *written += n;
    }
    return 0;
}

QFileDevice::FileError KindOf(int error) {
    return error == ENOSPC ? QFileDevice::ResourceError : QFileDevice::WriteError;
}

}  // namespace

bool SaveWholeFile(const QString& nativePath, const QByteArray& bytes, QString* error,
                   QFileDevice::FileError* kind) {
    QSaveFile file(nativePath);
    QString reason;
    QFileDevice::FileError failure = QFileDevice::NoError;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
        failure = file.error();
    } else if (qint64 written = 0; const int err = WriteAll(file.handle(), bytes, &written)) {
        // Read before the cancel, which puts its own words in place of the reason.
        reason = SystemErrorText(err);
        failure = KindOf(err);
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
        failure = file.error();
    }
    if (failure == QFileDevice::NoError) return true;
    if (error != nullptr) *error = reason;
    if (kind != nullptr) *kind = failure;
    return false;
}

bool AppendWhole(QFileDevice& file, const QByteArray& bytes, QString* error) {
    // Whatever Qt holds for the file goes first, so that the bytes follow it.
    if (!file.flush()) {
        *error = file.errorString();
        return false;
    }
    const int fd = file.handle();
    const off_t start = ::lseek(fd, 0, SEEK_END);
    qint64 written = 0;
    const int err = WriteAll(fd, bytes, &written);
    if (err == 0) return true;
    *error = SystemErrorText(err);
    // Taken off only while the file ends where this write left it.
    struct stat st;
    if (written > 0 && start >= 0 && ::fstat(fd, &st) == 0 && st.st_size == start + written) {
        while (::ftruncate(fd, start) != 0 && errno == EINTR) {
        }
    }
    return false;
}

}  // namespace Lib_Systeme
