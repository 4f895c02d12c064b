// The whole-file writes of whole_file.h, on the system's own calls: every write, the sync and the
// close are checked before the rename. QSaveFile is not enough: on a full disk its commit can
// report success and leave an empty file in place of the old one, and a write through Qt's buffer
// that stops part way comes back without the system's reason.
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <mutex>
#include <utility>

namespace Files {

namespace {

// Tries at a free temporary name before the folder is taken to refuse new files.
constexpr int kTemporaryNameTries = 100;
// Links followed to the file a link stands for.
constexpr int kLinkDepth = 128;

std::mutex& FaultMutex() {
    static std::mutex mutex;
    return mutex;
}

WriteFault& Fault() {
    static WriteFault fault;
    return fault;
}

int InjectedFault(const QString& nativePath) {
    std::lock_guard lock(FaultMutex());
    return Fault() ? Fault()(nativePath) : 0;
}

// Writes every byte at the descriptor's place; 0, or the system error that stopped it, with the
// bytes written so far in *written. An injected fault lets half the bytes through first.
int WriteAll(int fd, const QByteArray& bytes, qint64* written, int injected = 0) {
    *written = 0;
    const qint64 end = injected != 0 ? bytes.size() / 2 : bytes.size();
    while (*written < end) {
        const ssize_t n = ::write(fd, bytes.constData() + *written, size_t(end - *written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        *written += n;
    }
    return injected;
}

// The kind of a failure: the system's error where it says more than the step that failed.
QFileDevice::FileError KindOf(int err, QFileDevice::FileError step) {
    switch (err) {
        case ENOSPC:
        case EDQUOT: return QFileDevice::ResourceError;
        case EACCES:
        case EPERM:
        case EROFS: return QFileDevice::PermissionsError;
        default: return step;
    }
}

// The file that a save of path replaces: the one a symbolic link stands for, even when it does not
// exist yet, so that the link stays a link.
QString Target(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < kLinkDepth && info.isSymLink(); ++depth) {
        info.setFile(info.symLinkTarget());
    }
    return info.isSymLink() ? path : info.filePath();
}

// A new file beside target, open for writing, with a name of its own; -1 with errno set when none
// could be made.
int OpenTemporary(const QString& target, QByteArray& name) {
    for (int i = 0; i < kTemporaryNameTries; ++i) {
        name = QFile::encodeName(target) + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // The mode the system's mask allows, as for any new file.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Syncs the folder that holds path; 0, or the system error. A file system that cannot sync a
// folder (it says so with EINVAL) keeps its renames its own way.
int SyncFolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : path.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    return err == EINVAL ? 0 : err;
}

// Gives the new file at fd the mode and the owner of the file stat found. The owner first: a
// change of owner may clear the set-id bits of the mode. Only root may give a file to another
// user, so a refused change leaves the new file this process's, which is no failure: the bytes
// are what matters, and so does a file system that keeps no modes refusing either.
void TakeModeAndOwner(int fd, const struct stat& model) {
    if (::fchown(fd, model.st_uid, model.st_gid) != 0) {
        // A user may still give it the group it shares with the original.
        (void)::fchown(fd, uid_t(-1), model.st_gid);
    }
    (void)::fchmod(fd, model.st_mode & 07777);
}

// The save of SaveWhole and SaveWholeCopy: the new file takes the mode and owner of the file at
// model, else of the one it replaces.
bool Save(const QString& nativePath, const QByteArray& bytes, const QString& model, QString* error,
          QFileDevice::FileError* kind) {
    const QString target = Target(nativePath);
    const QByteArray targetName = QFile::encodeName(target);
    QByteArray temporary;
    const int fd = OpenTemporary(target, temporary);
    int err = fd < 0 ? errno : 0;
    QFileDevice::FileError step = QFileDevice::OpenError;
    if (fd >= 0) {
        struct stat old;
        if ((!model.isEmpty() && ::stat(QFile::encodeName(model).constData(), &old) == 0) ||
            ::stat(targetName.constData(), &old) == 0) {
            TakeModeAndOwner(fd, old);
        }
        qint64 written = 0;
        step = QFileDevice::WriteError;
        err = WriteAll(fd, bytes, &written, InjectedFault(nativePath));
        // Only once the disk holds every byte may the file take the old one's place.
        if (err == 0 && ::fsync(fd) != 0) err = errno;
        // Some file systems tell a failed write only at the close; the descriptor is gone
        // whatever it says, EINTR included.
        if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
        if (err == 0 && ::rename(temporary.constData(), targetName.constData()) != 0) {
            err = errno;
            step = QFileDevice::RenameError;
        }
        if (err != 0) ::unlink(temporary.constData());
        // The rename is the folder's change: until the folder reaches the disk, a power cut may
        // bring back the old file, or none.
        if (err == 0) err = SyncFolderOf(targetName);
    }
    if (err == 0) return true;
    if (error != nullptr) *error = ErrorText(err);
    if (kind != nullptr) *kind = KindOf(err, step);
    return false;
}

}  // namespace

bool SaveWhole(const QString& nativePath, const QByteArray& bytes, QString* error,
               QFileDevice::FileError* kind) {
    return Save(nativePath, bytes, {}, error, kind);
}

bool SaveWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath,
                   QString* error, QFileDevice::FileError* kind) {
    return Save(nativePath, bytes, originalPath, error, kind);
}

bool IsWholeCopy(const QString& nativePath, const QByteArray& bytes, const QString& originalPath) {
    struct stat copy;
    if (::stat(QFile::encodeName(nativePath).constData(), &copy) != 0 || !S_ISREG(copy.st_mode) ||
        copy.st_size != bytes.size()) {
        return false;
    }
    struct stat original;
    if (::stat(QFile::encodeName(originalPath).constData(), &original) == 0 &&
        ((copy.st_mode & 07777) != (original.st_mode & 07777) || copy.st_uid != original.st_uid ||
         copy.st_gid != original.st_gid)) {
        return false;
    }
    QFile file(nativePath);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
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
    *error = ErrorText(err);
    // Taken off only while the file ends where this write left it.
    struct stat st;
    if (written > 0 && start >= 0 && ::fstat(fd, &st) == 0 && st.st_size == start + written) {
        while (::ftruncate(fd, start) != 0 && errno == EINTR) {
        }
    }
    return false;
}

QString ErrorText(int err) {
    // The C locale's texts are the system's English ones.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(c != locale_t(nullptr) ? strerror_l(err, c) : strerror(err));
}

WriteFault SetWriteFault(WriteFault fault) {
    std::lock_guard lock(FaultMutex());
    return std::exchange(Fault(), std::move(fault));
}

}  // namespace Files
