// Opening addresses and files with the desktop, waiting for a started process, the restart that
// stands for a restart of the computer, and the folder picker of processes.h. Paths and addresses
// reach here from web answers and grids, so only web addresses and plain documents are handed to
// the desktop: never a program, a launcher entry or another kind of address.
#include "system/processes.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <source_location>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/text_cleaning.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "state/fresh_run.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "system/folders.h"
#include "system/open_errors.h"
#include "system/ticks.h"

namespace Lib_Systeme {

namespace {

const QString kOpenLabel = QStringLiteral("Lib_Systeme:ExecuterProgrammeExterne");
const QString kWaitLabel = QStringLiteral("Lib_Systeme:AttenteFinProcessusExterne");
const QString kShutdownLabel = QStringLiteral("Lib_Systeme:ShutdownWindows");
const QString kFolderLabel = QStringLiteral("Lib_Systeme:FolderSelect");

// Result codes of an opening.
constexpr int32_t kOpened = 42;
constexpr int32_t kFileNotFound = 2;
constexpr int32_t kAccessDenied = 5;
constexpr int32_t kNoAssociation = 31;

constexpr int32_t kApplicationErrorBase = int32_t(0x80040000u) + 1048;
constexpr int32_t kStillActive = 259;

// Modes of a shutdown request.
constexpr int32_t kModeReboot = 2;
constexpr int32_t kModeForce = 4;

// Kinds of files that run something when the desktop opens them, even without an exec bit.
constexpr std::array kProgramKinds{
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/vnd.microsoft.portable-executable",
    "application/x-bat",
    "application/java-archive",
    "application/x-java-archive",
    "application/vnd.appimage",
    "application/x-iso9660-appimage",
};

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

// A test hook (SetUrlOpener) and the folder choice, reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
UrlOpener urlOpener = &OpenWithDesktop;

QString folderSelectStart;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    urlOpener = &OpenWithDesktop;
    folderSelectStart.clear();
});

// "http:", "ftp:", "file:"... A single letter before the colon is a drive, not a scheme.
bool HasScheme(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

bool IsWebAddress(const QString& text, QUrl* url) {
    *url = QUrl(text, QUrl::StrictMode);
    const QString scheme = url->scheme().toLower();
    return url->isValid() && (scheme == u"http" || scheme == u"https") && !url->host().isEmpty();
}

bool IsProgramKind(const QString& native) {
    for (const QString& name : {native, QFileInfo(native).canonicalFilePath()}) {
        if (name.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive)) return true;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(native);
    for (const char* kind : kProgramKinds) {
        if (type.inherits(QLatin1String(kind))) return true;
    }
    return false;
}

// The result code of opening file, which is opened only when it is a web address or an existing
// plain document.
int32_t Open(const QString& verb, const QString& file) {
    if (!verb.isEmpty() && verb.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0) {
        return kNoAssociation;
    }
    QUrl url;
    if (IsWebAddress(file, &url)) return urlOpener(url) ? kOpened : kNoAssociation;
    if (HasScheme(file)) return kNoAssociation;
    if (BlankText::IsBlank(file)) return kFileNotFound;

    const QString native = Paths::ToNative(file);
    struct stat st;
    if (::stat(QFile::encodeName(native).constData(), &st) != 0) {
        return errno == EACCES ? kAccessDenied : kFileNotFound;
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 ||
        IsProgramKind(native)) {
        return kNoAssociation;
    }
    return urlOpener(QUrl::fromLocalFile(native)) ? kOpened : kNoAssociation;
}

// The user asked for the opening and would otherwise see nothing happen: the box says why, in the
// words of the error table. The path or address comes from answers and records, so it stays off
// the first line, where a box would take markup for rich text.
void ShowOpenFailure(const QString& file, const QString& reason) {
    Lib_Public::ShowMessageBox(
        QStringLiteral("Impossible d'ouvrir :\n") + file + QStringLiteral("\n\n") + reason + u'.',
        MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
}

void ReportOpenFailure(int32_t code, const QString& file,
                       std::source_location where = std::source_location::current()) {
    const OpenErrors::OpenError& error = OpenErrors::Of(code);
    const QString text = QString::fromUtf8(error.text);
    if (error.number == OpenErrors::kPathNotFoundNumber) {
        Lib_Public::TraceLog(QStringLiteral("Err: 53: ") + text + QStringLiteral(": ") + file +
                             QStringLiteral(" |Source: ") + kOpenLabel + u':' +
                             QString::number(where.line()));
    } else {
        Program.LastError.ErrNumber =
            error.number != 0 ? error.number : kApplicationErrorBase + code;
        Program.LastError.ErrSource =
            QCoreApplication::applicationName() + QStringLiteral(".ExecuterProgrammeExterne");
        Program.LastError.ErrDescription = text;
        Program.LastError.ErrLine = int32_t(where.line());
        Lib_Public::GestionDesErreurs(kOpenLabel);
    }
    ShowOpenFailure(file, text);
}

// The state of a process: its exit code once it has ended, kStillActive while it runs. A child
// of this program is reaped once it has ended; the end of another process is seen as it
// disappears, without an exit code.
struct ProcessState {
    bool exists = false;
    int32_t exitCode = 0;
};

int32_t ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);  // as the shells report it
    return 0;
}

ProcessState ReadProcess(pid_t pid, bool block) {
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == pid) return {true, ExitCodeOf(status)};
    if (reaped == 0) return {true, kStillActive};
    // Not a child of ours: it runs as long as it can be signalled (EPERM: someone else's).
    const bool alive = ::kill(pid, 0) == 0 || errno == EPERM;
    return {alive, alive ? kStillActive : 0};
}

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) {
    return std::exchange(urlOpener, opener != nullptr ? opener : &OpenWithDesktop);
}

int32_t ExecuterProgrammeExterne(QObject* /*owner*/, const QString& verb, const QString& file,
                                 const QString& /*parameters*/, const QString& /*folder*/,
                                 int32_t /*showCommand*/) {
    int32_t code = kNoAssociation;
    Lib_Public::TrapStep(kOpenLabel, [&] {
        code = Open(verb, file);
        if (code <= 32) ReportOpenFailure(code, file);
    });
    return code;
}

int32_t AttenteFinProcessusExterne(int64_t processId, int32_t timeOut) {
    int32_t exitCode = 0;
    Lib_Public::TrapStep(kWaitLabel, [&] {
        // 0 and negative ids name process groups to the system: never a process to wait for.
        if (processId <= 0 || processId > INT_MAX) return;
        const pid_t pid = pid_t(processId);
        ProcessState state = ReadProcess(pid, false);
        if (!state.exists) return;
        exitCode = state.exitCode;
        if (exitCode != kStillActive) return;

        if (timeOut < 0) {
            // Events held: a child is waited for by the system, another process is polled.
            for (;;) {
                state = ReadProcess(pid, true);
                if (state.exitCode != kStillActive) break;
                QThread::msleep(10);
            }
            exitCode = state.exitCode;
            return;
        }
        const int64_t start = GetTickCountMs();
        PumpUntil(
            [&] {
                exitCode = ReadProcess(pid, false).exitCode;
                return exitCode != kStillActive ||
                       (timeOut > 0 && std::llabs(GetTickCountMs() - start) > timeOut);
            },
            timeOut > 0 ? int64_t(timeOut) + 1000 : INT64_MAX);
    });
    return exitCode;
}

void ShutdownWindows(int32_t mode) {
    Lib_Public::TrapStep(kShutdownLabel, [&] {
        if ((mode & ~kModeForce) == kModeReboot) {
            emit ProgramNews::Instance().RestartAsked(0, kShutdownLabel);
            return;
        }
        Lib_Public::TraceLog(QStringLiteral("ShutdownWindows: mode ") + QString::number(mode) +
                             QStringLiteral(" not done: this program never shuts down the "
                                            "computer"));
    });
}

QString FolderSelect(QObject* /*owner*/, const QString& startPath, const QString& prompt) {
    QString result = QStringLiteral("*");
    Lib_Public::TrapStep(kFolderLabel, [&] {
        Lib_Public::EclateRepFicExt(startPath);
        folderSelectStart = Program.PathParts.Rep;
        if (BlankText::IsBlank(folderSelectStart)) folderSelectStart = Program.RootFolder;

        // The picker opens on the start folder itself, not inside it.
        QString start = folderSelectStart;
        if (start.endsWith(u'\\')) start.chop(1);
        const QString title =
            prompt.isEmpty() ? QStringLiteral("Sélectionnez un dossier: ") : prompt;
        const QString chosen = MsgBox::ChooseFolder(title, Paths::ToNative(start));
        if (!chosen.isEmpty()) {
            const QString windows = Paths::ToWindows(chosen);
            if (!windows.isEmpty()) result = Lib_Public::CheckRep(windows);
        }
    });
    Lib_Public::TrapStep(kFolderLabel, [&] {
        if (BlankText::Trim(result) != u"*" && !FolderFound(result)) {
            VerificationEtCreationRepertoire(result, true);
        }
    });
    return result;
}

}  // namespace Lib_Systeme
