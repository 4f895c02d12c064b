// The folder checks of folders.h. Every answer is remembered for the whole run, so a folder that
// the program uses again and again costs one probe of the disk (or the network) per run. The
// remembered folders are compared as whole paths: a folder only gets the answer given for itself,
// since a search for its text inside the remembered ones would answer "C:\Wor" (another folder)
// with what was found of "C:\Work\", without a test.
#include "system/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <source_location>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_Systeme {

namespace {

const QString kFolderFoundLabel = QStringLiteral("Lib_Systeme:FolderFound");
const QString kCreateLabel = QStringLiteral("Lib_Systeme:VerificationEtCreationRepertoire");
const QString kWritableLabel = QStringLiteral("Lib_Systeme:FolderWritable");

// Folders are remembered without case, and a trailing backslash makes no difference.
QString MemoryKey(QString folder) {
    while (folder.endsWith(u'\\')) folder.chop(1);
    return folder.toCaseFolded();
}
bool Remembered(const QSet<QString>& list, const QString& folder) {
    return list.contains(MemoryKey(folder));
}
void Remember(QSet<QString>& list, const QString& folder) {
    list.insert(MemoryKey(folder));
}

// The file-system errors that mean "this path cannot be reached" rather than a fault.
constexpr int32_t kBadFileName = 52;
constexpr int32_t kPathAccess = 75;
constexpr int32_t kPathNotFound = 76;

struct Probe {
    enum State { Present, Absent, Failed };
    Probe(State s, int32_t e = 0, QString d = {}) : state(s), error(e), description(std::move(d)) {}
    State state;
    int32_t error;  // for Failed: 52, 75, 76, or another number to report
    QString description;
};

// Whether the path exists, as a folder or as a file.
Probe ProbePath(const QString& windowsPath) {
    Paths::MappedState mapped;
    QString native = Paths::ToNative(windowsPath, &mapped);
    // The mapping's own stat of the path answers when it made one.
    if (mapped.kind == Paths::MappedState::Kind::Stamped) return {Probe::Present};
    if (mapped.kind == Paths::MappedState::Kind::Missing) return {Probe::Absent};
    while (native.size() > 1 && native.endsWith(u'/')) native.chop(1);
    struct stat st;
    if (::stat(QFile::encodeName(native).constData(), &st) == 0) return {Probe::Present};
    const int err = errno;
    switch (err) {
        case ENOENT:
        case ENOTDIR: return {Probe::Absent};
        case EOVERFLOW: return {Probe::Present};  // there, only too large to describe
        case ENAMETOOLONG: return {Probe::Failed, kBadFileName};
        case ELOOP: return {Probe::Failed, kPathNotFound};
        // Not a question of reaching the path: a fault of its own, to be reported.
        case ENOMEM: return {Probe::Failed, ErrNo::OutOfMemory, SystemErrorText(err)};
        default: return {Probe::Failed, kPathAccess};  // EACCES, EIO and the like
    }
}

bool IsReachError(int32_t error) {
    return error == kBadFileName || error == kPathAccess || error == kPathNotFound;
}

// The test of FolderFound. Returns false when the test itself failed on a path that cannot be
// reached: that is logged and nothing is to be remembered.
bool TestFolder(const QString& folder, bool* found,
                std::source_location where = std::source_location::current()) {
    const Probe probe = ProbePath(folder);
    if (probe.state != Probe::Failed) {
        *found = probe.state == Probe::Present;
        return true;
    }
    if (IsReachError(probe.error)) {
        Lib_Public::TraceLog(QStringLiteral("Err: Folder not found: ") + folder +
                             QStringLiteral(" |Source: ") + kFolderFoundLabel + u':' +
                             QString::number(where.line()) + QStringLiteral(" |Dossier: False"));
        *found = false;
        return false;
    }
    Lib_Public::ReportError(kFolderFoundLabel, probe.error, probe.description, where);
    *found = true;
    return true;
}

void LogWalkError(int32_t error, const QString& folder, const QString& reason = {},
                  std::source_location where = std::source_location::current()) {
    QString line = QStringLiteral("Err: ") + QString::number(error) +
                   QStringLiteral(": Folder not found: ") + folder + QStringLiteral(" |Source: ") +
                   kCreateLabel + u':' + QString::number(where.line());
    if (!reason.isEmpty()) line += QStringLiteral(" (") + reason + u')';
    Lib_Public::TraceLog(line);
}

// The drive ("C:\") or share ("\\host\share\") a path lies on, empty for neither.
QString VolumeOf(const QString& path) {
    if (path.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype host = path.indexOf(u'\\', 2);
        const qsizetype share = host < 0 ? -1 : path.indexOf(u'\\', host + 1);
        return share < 0 ? QString() : path.left(share + 1);
    }
    return path.size() >= 3 && path[1] == u':' ? path.left(3) : QString();
}

// Why a level could not be made. A drive or share without its folder on this computer (under a
// root that could not be written, say) is named, since every folder on it fails the same way.
QString MakeFailure(const QString& level, int err) {
    if (err == ENOENT || err == ENOTDIR) {
        const QString volume = VolumeOf(level);
        QString native = volume.isEmpty() ? QString() : Paths::ToNative(volume);
        while (native.size() > 1 && native.endsWith(u'/')) native.chop(1);
        if (!native.isEmpty() && !QFileInfo::exists(native)) {
            QString reason =
                QStringLiteral("no folder ") + native + QStringLiteral(" for ") + volume;
            // The folder that should hold the drive's folder, and why it does not.
            const QString parent = QFileInfo(native).absolutePath();
            if (::access(QFile::encodeName(parent).constData(), W_OK) != 0) {
                reason +=
                    QStringLiteral("; ") + parent + QStringLiteral(": ") + SystemErrorText(errno);
            }
            return reason;
        }
    }
    return SystemErrorText(err);
}

// One level of the creation walk; false when the level is missing and could not be made.
bool MakeLevel(const QString& level, const QString& folder) {
    const Probe probe = ProbePath(level);
    if (probe.state == Probe::Present) {
        Remember(Program.FolderMemory.ExistingFolderList, level);
        return true;
    }
    if (probe.state == Probe::Failed) {
        if (IsReachError(probe.error)) {
            LogWalkError(probe.error, folder);
        } else {
            Lib_Public::ReportError(kCreateLabel, probe.error, probe.description);
        }
    }
    // A drive or a share is mounted, never made by the program: one that is not there fails as
    // the attempt to make it would, and says so.
    if (Paths::IsVolumeRoot(level)) {
        LogWalkError(kPathNotFound, folder, MakeFailure(level, ENOENT));
        return false;
    }
    if (::mkdir(QFile::encodeName(Paths::ToNative(level)).constData(), 0777) == 0) return true;
    const int err = errno;
    LogWalkError(err == ENOENT || err == ENOTDIR ? kPathNotFound : kPathAccess, folder,
                 MakeFailure(level, err));
    return false;
}

// Walks the folder's levels from the top; a level is a prefix ending with a backslash, longer
// than a drive root. The server part of a network path is never a level worked on.
void WalkLevels(const QString& folder, bool logMissing) {
    const bool network = folder.startsWith(QStringLiteral("\\\\"));
    int level = 0;
    for (qsizetype i = 3; i < folder.size(); ++i) {
        if (folder[i] != u'\\') continue;
        ++level;
        if (level == 1 && network) continue;
        const QString prefix = folder.left(i + 1);
        if (MakeLevel(prefix, folder)) continue;
        // An administrative share ("$") and a level logged before do not stop the walk.
        if (prefix.contains(u'$') || Remembered(Program.FolderMemory.MissingLevelList, prefix))
            continue;
        if (logMissing) {
            Lib_Public::TraceLog(QStringLiteral("Folder '") + prefix +
                                 QStringLiteral("' not found"));
        }
        Remember(Program.FolderMemory.MissingLevelList, prefix);
        break;
    }
}

}  // namespace

bool FolderFound(const QString& folder) {
    bool found = false;
    Lib_Public::TrapStep(kFolderFoundLabel, [&] {
        if (BlankText::IsBlank(folder)) return;
        if (Remembered(Program.FolderMemory.FolderFoundList, folder)) {
            found = true;
            return;
        }
        if (Remembered(Program.FolderMemory.FolderMissingList, folder)) return;
        if (!TestFolder(folder, &found)) return;
        if (!found) {
            VerificationEtCreationRepertoire(folder, true);
            if (!TestFolder(folder, &found)) return;
        }
        Remember(
            found ? Program.FolderMemory.FolderFoundList : Program.FolderMemory.FolderMissingList,
            folder);
    });
    return found;
}

void VerificationEtCreationRepertoire(const QString& folder, bool logMissing) {
    Lib_Public::TrapStep(kCreateLabel, [&] {
        QString cleaned = Lib_Public::NettoieNomDeDossier(folder);
        if (BlankText::IsBlank(cleaned)) return;
        cleaned = Lib_Public::CheckRep(cleaned);
        if (Remembered(Program.FolderMemory.ExistingFolderList, cleaned) ||
            cleaned == Program.FolderMemory.LastVerifiedFolder)
            return;
        WalkLevels(cleaned, logMissing);
        Program.FolderMemory.LastVerifiedFolder = cleaned;
    });
}

bool FolderWritable(const QString& folder) {
    bool writable = false;
    Lib_Public::TrapStep(kWritableLabel, [&] {
        if (BlankText::IsBlank(folder)) return;
        QString path = Paths::ToNative(folder);
        while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
        const QByteArray native = QFile::encodeName(path);
        struct stat st;
        if (::stat(native.constData(), &st) != 0) return;
        int err = ENOTDIR;
        if (S_ISDIR(st.st_mode)) {
            if (::access(native.constData(), W_OK | X_OK) == 0) {
                writable = true;
                return;
            }
            err = errno;
        }
        if (Remembered(Program.FolderMemory.UnwritableList, folder)) return;
        Remember(Program.FolderMemory.UnwritableList, folder);
        Lib_Public::TraceLog(QStringLiteral("Err: Folder not writable: ") + folder +
                             QStringLiteral(" (") + SystemErrorText(err) + u')');
    });
    return writable;
}

}  // namespace Lib_Systeme
