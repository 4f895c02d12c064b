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
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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
constexpr int32_t kOpened = kDesktopOpened;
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

constexpr int32_t kDefaultOpenerWaitMs = 10000;
// How much of what the opener says is kept for the report.
constexpr qsizetype kOpenerWordsMax = 300;

// A test hook (SetUrlOpener), the opener's wait (SetOpenerWaitLimit) and the folder choice, reset
// by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int32_t openerWaitMs = kDefaultOpenerWaitMs;
QString folderSelectStart;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// The last line the opener wrote on its error output, as it wrote it.
QString LastWords(QProcess& process) {
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last().trimmed().left(kOpenerWordsMax);
}

// The desktop's opener, run on the address or the file and waited for: its exit status says
// whether it found a program and whether that program opened it. QDesktopServices only starts it
// and reads any start as a success, so a desktop without a program for the file said nothing.
DesktopOpening OpenWithDesktop(const QUrl& url) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return {kNoAssociation, QStringLiteral("no xdg-open on the PATH")};
    // It lives as long as the opener runs, which may be after this returns.
    auto* process = new QProcess;
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(opener,
                   {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (!process->waitForStarted()) {
        const QString why = process->errorString();
        delete process;
        return {kNoAssociation, QStringLiteral("xdg-open did not start: ") + why};
    }
    const bool ended =
        PumpUntil([process] { return process->state() == QProcess::NotRunning; }, openerWaitMs);
    if (!ended) {
        const QString target = url.toString();
        QObject::connect(
            process, &QProcess::finished, [process, target](int status, QProcess::ExitStatus how) {
                if (how != QProcess::NormalExit || status != 0) {
                    Lib_Public::TraceLog(
                        QStringLiteral("Err: The desktop's opener ended with status ") +
                        QString::number(status) + QStringLiteral(" after showing: ") + target);
                }
                process->deleteLater();
            });
        return {kOpened, {}};
    }
    const int status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    const QString words = LastWords(*process);
    delete process;
    if (status == 0) return {kOpened, {}};
    QString detail = status < 0 ? QStringLiteral("xdg-open stopped by a signal")
                                : QStringLiteral("xdg-open, status %1").arg(status);
    if (!words.isEmpty()) detail += QStringLiteral(": ") + words;
    return {status < 0 ? OpenErrors::kOtherFailure : OpenErrors::CodeOfOpenerStatus(status),
            detail};
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a test hook
UrlOpener urlOpener = &OpenWithDesktop;

const FreshRun::Registration kFreshRun([] {
    urlOpener = &OpenWithDesktop;
    openerWaitMs = kDefaultOpenerWaitMs;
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

// How opening file went; it is opened only when it is a web address or an existing plain
// document.
DesktopOpening Open(const QString& verb, const QString& file) {
    if (!verb.isEmpty() && verb.compare(QStringLiteral("open"), Qt::CaseInsensitive) != 0) {
        return {kNoAssociation, {}};
    }
    QUrl url;
    if (IsWebAddress(file, &url)) return urlOpener(url);
    if (HasScheme(file)) return {kNoAssociation, {}};
    if (BlankText::IsBlank(file)) return {kFileNotFound, {}};

    const QString native = Paths::ToNative(file);
    struct stat st;
    if (::stat(QFile::encodeName(native).constData(), &st) != 0) {
        return {errno == EACCES ? kAccessDenied : kFileNotFound, {}};
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 ||
        IsProgramKind(native)) {
        return {kNoAssociation, {}};
    }
    return urlOpener(QUrl::fromLocalFile(native));
}

// The failure logged (a missing file) or reported (any other), with the table's French text and
// the opener's own words; that reason is returned for the caller that tells the user.
QString ReportOpenFailure(const DesktopOpening& opening, const QString& file,
                          std::source_location where = std::source_location::current()) {
    const OpenErrors::OpenError& error = OpenErrors::Of(opening.code);
    QString text = QString::fromUtf8(error.text);
    if (!opening.detail.isEmpty()) text += QStringLiteral(" (") + opening.detail + u')';
    if (error.number == OpenErrors::kPathNotFoundNumber) {
        Lib_Public::TraceLog(QStringLiteral("Err: 53: ") + text + QStringLiteral(": ") + file +
                             QStringLiteral(" |Source: ") + kOpenLabel + u':' +
                             QString::number(where.line()));
    } else {
        Program.LastError.ErrNumber =
            error.number != 0 ? error.number : kApplicationErrorBase + opening.code;
        Program.LastError.ErrSource =
            QCoreApplication::applicationName() + QStringLiteral(".ExecuterProgrammeExterne");
        Program.LastError.ErrDescription = text;
        Program.LastError.ErrLine = int32_t(where.line());
        Lib_Public::GestionDesErreurs(kOpenLabel);
    }
    return text;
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

int32_t SetOpenerWaitLimit(int32_t limitMs) {
    return std::exchange(openerWaitMs, limitMs > 0 ? limitMs : kDefaultOpenerWaitMs);
}

OpenOutcome OpenWithDesktopProgram(const QString& verb, const QString& file) {
    OpenOutcome outcome{kNoAssociation, {}};
    Lib_Public::TrapStep(kOpenLabel, [&] {
        const DesktopOpening opening = Open(verb, file);
        outcome.code = opening.code;
        if (opening.code <= 32) outcome.reason = ReportOpenFailure(opening, file);
    });
    return outcome;
}

int32_t ExecuterProgrammeExterne(QObject* /*owner*/, const QString& verb, const QString& file,
                                 const QString& /*parameters*/, const QString& /*folder*/,
                                 int32_t /*showCommand*/) {
    return OpenWithDesktopProgram(verb, file).code;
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
