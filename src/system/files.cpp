// The file primitives of files.h: copy, delete, existence, size, free space and size text. The
// copy and the delete answer with the result codes of the shell file operation they replace, so
// that the log lines and the callers' tests stay those of the suite; the system errors met on the
// way are turned into the nearest of those codes.
#include "system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "platform/files/whole_file.h"
#include "platform/paths/path_mapper.h"
#include "state/fresh_run.h"
#include "state/program_news.h"
#include "system/ticks.h"

namespace Lib_Systeme {

namespace {

const QString kCopyLabel = QStringLiteral("Lib_Systeme:File_Copy");
const QString kDeleteLabel = QStringLiteral("Lib_Systeme:File_Delete");
const QString kExistLabel = QStringLiteral("Lib_Systeme:File_Exist");
const QString kSizeLabel = QStringLiteral("Lib_Systeme:TailleDuFichier");

// Result codes of the shell file operation (and the system error codes it passes on).
namespace Result {
constexpr int32_t Ok = 0;
constexpr int32_t FileNotFound = 2;
constexpr int32_t PathNotFound = 3;
constexpr int32_t AccessDenied = 5;
constexpr int32_t OutOfMemory = 14;
constexpr int32_t InUse = 32;
constexpr int32_t NetworkPathNotFound = 53;
constexpr int32_t SameFile = 113;
constexpr int32_t InvalidName = 123;
constexpr int32_t GeneralFailure = 31;
constexpr int32_t SourceMissing = 1026;
}  // namespace Result

// System errors and the result code nearest to each; a missing entry is handled by the caller,
// which knows whether the source or the target was missing.
struct ErrnoResult {
    int err;
    int32_t code;
};
constexpr std::array kErrnoResults{
    ErrnoResult{EACCES, Result::AccessDenied},
    ErrnoResult{EPERM, Result::AccessDenied},
    ErrnoResult{EISDIR, Result::AccessDenied},
    ErrnoResult{EBUSY, Result::InUse},
    ErrnoResult{ETXTBSY, Result::InUse},
    ErrnoResult{ENOMEM, Result::OutOfMemory},
    ErrnoResult{ENOSPC, 112},  // disk full
    ErrnoResult{EDQUOT, 112},
    ErrnoResult{EROFS, 19},  // write-protected
    ErrnoResult{ENOTDIR, Result::PathNotFound},
    ErrnoResult{ENAMETOOLONG, 206},  // name too long
    ErrnoResult{EMFILE, 4},          // too many open files
    ErrnoResult{ENFILE, 4},
    ErrnoResult{EEXIST, 80},   // file exists
    ErrnoResult{EFBIG, 223},   // file too large
    ErrnoResult{EXDEV, 17},    // not the same device
    ErrnoResult{EINVAL, 87},   // invalid parameter
    ErrnoResult{ELOOP, 1921},  // name cannot be resolved
    ErrnoResult{EIO, 1117},    // I/O device error
};

// The French of the system's words for the errors a technician meets, for the boxes; the log
// keeps the system's own words.
struct UserWords {
    int err;
    const char* words;
};
constexpr std::array kUserWords{
    UserWords{ENOSPC, "Le disque est plein"},
    UserWords{EDQUOT, "Le quota d'espace disque est atteint"},
    UserWords{EROFS, "Le disque est en lecture seule"},
    UserWords{EACCES, "Accès refusé"},
    UserWords{EPERM, "Opération non autorisée"},
    UserWords{ENOENT, "Dossier ou fichier introuvable"},
    UserWords{ENOTDIR, "Un élément du chemin n'est pas un dossier"},
};
// What the settings layer adds to the system's words (ini.cpp), and its French.
struct AddedWords {
    const char* logged;
    const char* words;
};
constexpr std::array kAddedWords{
    AddedWords{" (read-only file)", " (fichier en lecture seule)"},
    AddedWords{"the damaged file could not be kept aside: ",
               "Le fichier endommagé n'a pas pu être mis de côté : "},
};

// The system error behind the last result, 0 when there was none: its own text says why a copy
// failed better than the code it is turned into. Reset at each copy.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int lastSystemError = 0;

int32_t ResultOf(int err, int32_t missing) {
    lastSystemError = err;
    if (err == ENOENT) return missing;
    for (const ErrnoResult& r : kErrnoResults) {
        if (r.err == err) return r.code;
    }
    return Result::GeneralFailure;
}

// The log line of a failed copy: the kind text follows the code, and the source follows it.
struct CopyText {
    int32_t code;
    const char* kind;
    bool incident;
};
constexpr std::array kCopyTexts{
    CopyText{Result::NetworkPathNotFound, " |Folder not found. Source: ", true},
    CopyText{Result::InUse, " |File in use. Source: ", true},
    CopyText{Result::SourceMissing, " |Source file missing. Source: ", true},
    CopyText{1223, " |Cancelled. Source: ", true},
    CopyText{Result::OutOfMemory, " |Out of memory. Source: ", true},
    CopyText{68, " |Too many names. Source: ", false},
    CopyText{Result::SameFile, " |Fichiers source et cible identiques. Source: ", false},
};
constexpr CopyText kCopyOther{0, " |Source: ", false};

// The log line of a failed delete: prefix, code, kind text, then the file.
struct DeleteText {
    int32_t code;
    const char* prefix;
    const char* kind;
    bool incident;
};
constexpr std::array kDeleteTexts{
    DeleteText{Result::FileNotFound, "File_Delete: Warning: ", " |File not found: ", false},
    DeleteText{Result::InUse, "File_Delete: Warning: ", " |File in use: ", false},
    DeleteText{Result::SourceMissing, "File_Delete: Err: ", " |Source file missing: ", false},
    DeleteText{1223, "File_Delete: Warning: ", " |Cancelled: File: ", false},
    DeleteText{Result::OutOfMemory, "File_Delete: Err: ", " |Out of memory. File: ", true},
};
constexpr DeleteText kDeleteOther{0, "File_Delete: Err: ", " |", true};

template <class Table, class Entry>
const Entry& TextOf(const Table& table, const Entry& other, int32_t code) {
    for (const Entry& entry : table) {
        if (entry.code == code) return entry;
    }
    return other;
}

const char* const kSizeUnits[] = {" Octets", " Ko", " Mo", " Go", " To",
                                  " Po",     " Eo", " Zo", " Yo"};

// The free bytes of the file system that holds a native folder, as the system reports them to
// this program's user.
std::optional<double> StorageFreeBytes(const QString& nativeFolder) {
    const QStorageInfo storage(nativeFolder);
    if (!storage.isValid() || !storage.isReady()) return std::nullopt;
    return static_cast<double>(storage.bytesAvailable());
}

// Reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int32_t lastResult = Result::Ok;
FreeSpaceReader freeSpaceReader = &StorageFreeBytes;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    lastResult = Result::Ok;
    lastSystemError = 0;
    freeSpaceReader = &StorageFreeBytes;
});

bool HasWildcard(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

QByteArray NativeBytes(const QString& nativePath) {
    return QFile::encodeName(nativePath);
}

// The name filters of a Windows pattern: "*.*" and "name.*" also match names without a dot.
QStringList NameFilters(const QString& pattern) {
    QStringList filters{pattern};
    if (pattern.endsWith(QStringLiteral(".*"))) filters.append(pattern.chopped(2));
    return filters;
}

// The Windows folder part of a path ("" for a bare name) and the native folder it stands for.
QString FolderPart(const QString& windowsPath) {
    return windowsPath.left(windowsPath.lastIndexOf(u'\\') + 1);
}
QString NativeFolder(const QString& windowsFolder) {
    return windowsFolder.isEmpty() ? QStringLiteral(".") : Paths::ToNative(windowsFolder);
}

// Whether a name (a pattern allowed in its last part) matches a file or a folder.
bool FirstMatch(const QString& windowsName) {
    const QString folder = FolderPart(windowsName);
    const QString pattern = windowsName.mid(folder.size());
    if (!HasWildcard(pattern)) {
        // The mapping's own stat of the name answers when it made one.
        Paths::MappedState mapped;
        const QString native = Paths::ToNative(windowsName, &mapped);
        if (mapped.kind != Paths::MappedState::Kind::Unknown) {
            return mapped.kind == Paths::MappedState::Kind::Stamped;
        }
        return QFileInfo::exists(native);
    }
    const QDir dir(NativeFolder(folder));
    const QDir::Filters filter =
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    return !dir.entryList(NameFilters(pattern), filter).isEmpty();
}

bool SearchName(const QString& windowsName, bool sizeCheck) {
    if (!FirstMatch(windowsName)) return false;
    return !(sizeCheck && TailleDuFichier(windowsName) == 0);
}

// The drive or share a Windows path lies on ("C:\", "\\host\share\"), "" for a relative path.
QString VolumeRootOf(const QString& windowsPath) {
    // The longest such prefix: "\\host\" is a volume root too, but the share below it is the one
    // that must exist.
    QString root;
    for (qsizetype i = 0; i < windowsPath.size(); ++i) {
        if (windowsPath[i] != u'\\') continue;
        const QString prefix = windowsPath.left(i + 1);
        if (Paths::IsVolumeRoot(prefix)) root = prefix;
    }
    return root;
}

// Makes sure the target folder exists, creating what is missing below its drive or share.
int32_t PrepareTargetFolder(const QString& windowsFolder, int32_t options) {
    const QString native = NativeFolder(windowsFolder);
    if (QFileInfo(native).isDir()) return Result::Ok;
    const QString volume = VolumeRootOf(windowsFolder);
    if (!volume.isEmpty() && !QFileInfo(Paths::ToNative(volume)).isDir()) {
        return volume.startsWith(QStringLiteral("\\\\")) ? Result::NetworkPathNotFound
                                                         : Result::PathNotFound;
    }
    if (!(options & FileOp::NoConfirmMkDir)) return Result::PathNotFound;
    // One level at a time, so that the error of the level that fails is the one answered.
    for (qsizetype i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != u'/') continue;
        const QByteArray level = NativeBytes(native.left(i));
        if (::mkdir(level.constData(), 0777) != 0 && errno != EEXIST) {
            return ResultOf(errno, Result::PathNotFound);
        }
    }
    return QFileInfo(native).isDir() ? Result::Ok : Result::PathNotFound;
}

int32_t WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ResultOf(errno, Result::PathNotFound);
        }
        data += n;
        size -= n;
    }
    return Result::Ok;
}

// Copies the bytes of in into out, then gives out the source's permissions and modification
// time (the time of the last write survives a copy, as other parts of the program expect).
int32_t CopyContents(int in, int out, const struct stat& source) {
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return ResultOf(errno, Result::SourceMissing);
        }
        if (const int32_t code = WriteAll(out, buffer.data(), n); code != Result::Ok) return code;
    }
    if (::fchmod(out, source.st_mode & 0777) != 0) return ResultOf(errno, Result::PathNotFound);
    const struct timespec times[2] = {{0, UTIME_NOW}, source.st_mtim};
    if (::futimens(out, times) != 0) return ResultOf(errno, Result::PathNotFound);
    if (::fsync(out) != 0) return ResultOf(errno, Result::PathNotFound);
    return Result::Ok;
}

// One file to one file: written to a temporary file beside the target, then renamed over it, so
// the target is never seen half written and an old target stays whole when the copy fails.
int32_t CopyOneFile(const QString& sourceNative, const QString& targetNative) {
    const int in = ::open(NativeBytes(sourceNative).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return ResultOf(errno, Result::SourceMissing);
    struct stat source;
    int32_t code = Result::Ok;
    if (::fstat(in, &source) != 0) {
        code = ResultOf(errno, Result::SourceMissing);
    } else if (S_ISDIR(source.st_mode)) {
        code = Result::AccessDenied;  // a folder is not a file to copy
    }
    if (code != Result::Ok) {
        ::close(in);
        return code;
    }
    struct stat target;
    if (::stat(NativeBytes(targetNative).constData(), &target) == 0) {
        if (target.st_dev == source.st_dev && target.st_ino == source.st_ino) {
            code = Result::SameFile;
        } else if (S_ISDIR(target.st_mode)) {
            code = Result::AccessDenied;
        }
        if (code != Result::Ok) {
            ::close(in);
            return code;
        }
    }

    QByteArray temporary =
        NativeBytes(QFileInfo(targetNative).absolutePath() + QStringLiteral("/.kx7copy-XXXXXX"));
    const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        code = ResultOf(errno, Result::PathNotFound);
        ::close(in);
        return code;
    }
    code = CopyContents(in, out, source);
    ::close(in);
    if (::close(out) != 0 && code == Result::Ok) code = ResultOf(errno, Result::PathNotFound);
    if (code == Result::Ok &&
        ::rename(temporary.constData(), NativeBytes(targetNative).constData()) != 0) {
        code = ResultOf(errno, Result::PathNotFound);
    }
    if (code != Result::Ok) ::unlink(temporary.constData());
    return code;
}

// A pattern ("folder\*.*", "*.mp3"): every matching file, no folder, no recursion, into the
// target folder.
int32_t CopyPattern(const QString& source, const QString& target, int32_t options) {
    const QString targetFolder = Lib_Public::CheckRep(target);
    if (const int32_t code = PrepareTargetFolder(targetFolder, options); code != Result::Ok) {
        return code;
    }
    const QString sourceFolder = FolderPart(source);
    const QDir dir(NativeFolder(sourceFolder));
    const QDir targetDir(NativeFolder(targetFolder));
    const QFileInfoList files = dir.entryInfoList(NameFilters(source.mid(sourceFolder.size())),
                                                  QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& file : files) {
        const int32_t code = CopyOneFile(file.filePath(), targetDir.filePath(file.fileName()));
        if (code != Result::Ok) return code;
    }
    return Result::Ok;
}

// The copy proper. A target that ends with a backslash or names an existing folder receives the
// file under its own name; any other target is the new file's name.
int32_t RunCopy(const QString& source, const QString& target, int32_t options) {
    if (BlankText::IsBlank(target)) return Result::SourceMissing;
    if (HasWildcard(source.mid(FolderPart(source).size()))) {
        return CopyPattern(source, target, options);
    }
    const QString sourceNative = Paths::ToNative(source);
    if (QFileInfo(sourceNative).isDir()) return Result::AccessDenied;  // not a file to copy
    const bool intoFolder = target.endsWith(u'\\') || QFileInfo(Paths::ToNative(target)).isDir();
    const QString targetFolder = intoFolder ? target : FolderPart(target);
    if (const int32_t code = PrepareTargetFolder(targetFolder, options); code != Result::Ok) {
        return code;
    }
    const QString targetNative =
        intoFolder ? QDir(NativeFolder(targetFolder)).filePath(QFileInfo(sourceNative).fileName())
                   : Paths::ToNative(target);
    return CopyOneFile(sourceNative, targetNative);
}

// A name with a wildcard is refused: a delete acts on one file the caller named, never on a
// set of files that happens to match.
int32_t RunDelete(const QString& file) {
    if (HasWildcard(file)) return Result::InvalidName;
    const QByteArray native = NativeBytes(Paths::ToNative(file));
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        return errno == ENOTDIR ? Result::FileNotFound : ResultOf(errno, Result::FileNotFound);
    }
    if (S_ISDIR(st.st_mode)) return Result::AccessDenied;
    if (::unlink(native.constData()) != 0) return ResultOf(errno, Result::FileNotFound);
    return Result::Ok;
}

}  // namespace

bool File_Copy(const QString& source, const QString& target, int32_t options, intptr_t /*owner*/) {
    bool copied = false;
    Lib_Public::TrapStep(kCopyLabel, [&] {
        lastResult = Result::SourceMissing;
        if (BlankText::IsBlank(source)) {
            Lib_Public::TraceLog(QStringLiteral("Warning: File_Copy: File name null"));
            return;
        }
        // An empty file is a file like any other: the test does not look at the size, since an
        // empty file said "not found" would be a false reason, and its copy is still owed.
        if (!File_Exist(source, kCopyLabel, false)) {
            if (!source.contains(QStringLiteral(".gpx"), Qt::CaseInsensitive)) {
                Lib_Public::TraceLog(QStringLiteral("Warning: File_Copy: File not found: ") +
                                     source);
            }
            return;
        }

        // Existing targets are always overwritten.
        lastSystemError = 0;
        lastResult = RunCopy(source, target, options | FileOp::NoConfirmation);
        if (lastResult == Result::Ok) {
            copied = true;
            return;
        }

        const CopyText& text = TextOf(kCopyTexts, kCopyOther, lastResult);
        // A code without a text of its own says why through the system's own words ("No space
        // left on device"), when a system error gave it.
        const QString kind = text.code == 0 && lastSystemError != 0
                                 ? QStringLiteral(" |") + SystemErrorText(lastSystemError) +
                                       QStringLiteral(". Source: ")
                                 : QString::fromLatin1(text.kind);
        Lib_Public::TraceLog(-1, -1, -1,
                             QStringLiteral("File_Copy: Err: ") + QString::number(lastResult) +
                                 kind + source + QStringLiteral("  Target: ") + target,
                             text.incident);
        if (lastResult == Result::OutOfMemory) {
            emit ProgramNews::Instance().RestartAsked(0, kCopyLabel);
        }
        // The free space of the file system the target goes to, which is not always the drive's:
        // a folder under the drive may be another file system.
        if (!target.startsWith(QStringLiteral("\\\\"))) {
            const QString folder =
                target.endsWith(u'\\') || QFileInfo(Paths::ToNative(target)).isDir()
                    ? Lib_Public::CheckRep(target)
                    : FolderPart(target);
            Lib_Public::TraceLog(QStringLiteral("Free space for ") + folder + QStringLiteral(": ") +
                                 LibSize(FreeSpaceOfFolder(folder).value_or(0)));
        }
    });
    return copied;
}

// The option bits change nothing in the delete of one file: no window is ever shown, and a
// folder or a pattern is never deleted.
bool File_Delete(const QString& file, const QString& callerLabel, int32_t /*options*/,
                 intptr_t /*owner*/) {
    const QString label = callerLabel + u'>' + kDeleteLabel;
    bool deleted = false;
    Lib_Public::TrapStep(label, [&] {
        if (BlankText::IsBlank(file)) {
            lastResult = Result::FileNotFound;
            Lib_Public::TraceLog(QStringLiteral("Warning: File_Delete: File name null |Sub: ") +
                                 label);
            return;
        }
        lastResult = RunDelete(file);
        if (lastResult == Result::Ok) {
            deleted = true;
            return;
        }
        const DeleteText& text = TextOf(kDeleteTexts, kDeleteOther, lastResult);
        Lib_Public::TraceLog(-1, -1, -1,
                             QLatin1String(text.prefix) + QString::number(lastResult) +
                                 QLatin1String(text.kind) + file + QStringLiteral(" |Sub: ") +
                                 label,
                             text.incident);
        if (lastResult == Result::OutOfMemory) {
            emit ProgramNews::Instance().RestartAsked(0, kDeleteLabel);
        }
    });
    return deleted;
}

bool File_Exist(const QString& name, const QString& callerLabel, bool sizeCheck) {
    bool found = false;
    Lib_Public::TrapStep(callerLabel + u'>' + kExistLabel, [&] {
        const QString given = BlankText::Trim(name);
        if (given.isEmpty()) return;
        // Blanks before a dot ("Titre .mp3") are first taken as a typing slip.
        QString searched = given;
        if (searched.contains(u' ')) {
            while (searched.contains(QStringLiteral(" ."))) {
                searched.replace(QStringLiteral(" ."), QStringLiteral("."));
            }
        }
        found = SearchName(searched, sizeCheck);
        if (!found && searched != given) found = SearchName(given, sizeCheck);
    });
    return found;
}

int32_t TailleDuFichier(const QString& name) {
    int32_t size = -1;
    Lib_Public::TrapStep(kSizeLabel, [&] {
        const int64_t start = GetTickCountMs();
        // What an open for reading would find, found without opening the file: closing any
        // descriptor of a file drops every lock this process holds on it, and the record
        // manager's locks on a station-database file are what keep other programs from taking
        // its journal away while it is open here.
        const QByteArray native = NativeBytes(Paths::ToNative(name));
        struct stat st;
        if (!name.isEmpty() && ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) == 0) {
            // The low 32 bits, signed: from 2 GiB on the size reads negative, as callers know.
            size = static_cast<int32_t>(static_cast<uint32_t>(st.st_size));
        }
        const int64_t elapsed = GetTickCountMs() - start;
        if (elapsed > 1000) {
            Lib_Public::TraceLog(QStringLiteral("Function ") + kSizeLabel +
                                 QStringLiteral(" Duration: ") + QString::number(elapsed) +
                                 QStringLiteral(" ms (File: ") + name + u')');
        }
    });
    return size;
}

QString LibSize(double size) {
    size_t unit = 0;
    while (size >= 1024 && unit + 1 < std::size(kSizeUnits)) {
        size /= 1024;
        ++unit;
    }
    if (size >= 1024) return {};
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);  // the C locale omits grouping otherwise
    return c.toString(size, 'f', 2) + QLatin1String(kSizeUnits[unit]);
}

int32_t LastFileOpResult() {
    return lastResult;
}

QString SystemErrorText(int err) {
    return Files::ErrorText(err);
}

QString UserReason(const QString& reason) {
    QString told = reason;
    for (const UserWords& user : kUserWords) {
        told.replace(SystemErrorText(user.err), QString::fromUtf8(user.words));
    }
    for (const AddedWords& added : kAddedWords) {
        told.replace(QLatin1String(added.logged), QString::fromUtf8(added.words));
    }
    return told;
}

std::optional<double> FreeSpaceOfFolder(const QString& windowsFolder) {
    // A folder still to be made goes to the file system of the nearest level that exists, on its
    // own drive or share.
    const QString volume = VolumeRootOf(windowsFolder);
    if (volume.isEmpty()) return std::nullopt;
    QString level = Lib_Public::CheckRep(windowsFolder);
    while (level.size() > volume.size() && !QFileInfo(Paths::ToNative(level)).isDir()) {
        level = FolderPart(level.chopped(1));
    }
    return freeSpaceReader(Paths::ToNative(level));
}

FreeSpaceReader SetFreeSpaceReader(FreeSpaceReader reader) {
    return std::exchange(freeSpaceReader, reader != nullptr ? reader : &StorageFreeBytes);
}

}  // namespace Lib_Systeme

double EspaceLibreDisque(const QString& driveRoot) {
    if (BlankText::IsBlank(driveRoot)) return 0;
    try {
        const QStorageInfo storage(Paths::ToNative(driveRoot));
        if (!storage.isValid() || !storage.isReady()) return 0;
        return static_cast<double>(storage.bytesAvailable());
    } catch (...) {
        return 0;  // a drive that cannot be read has no free space to report
    }
}
