// The daily log file of daily_log.h. The file is opened, appended to and closed at each call, so
// nothing stays open between log lines; lines that cannot reach it wait in the list (within a
// bound) until the folder works again, and meanwhile go to stderr, so that a program without a
// usable log folder is not silent.
#include "core/daily_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "state/fresh_run.h"
#include "state/log_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/host.h"
#include "system/registry.h"
#include "system/ticks.h"
#include "system/versions.h"
#include "system/whole_file.h"

namespace Lib_Public {
namespace {

const QString kLabel = QStringLiteral("Lib_Public:TraceLogForce");
const QString kHeaderPrefix = QStringLiteral("==:==:==:====:=:=:=:");
// The program's own file in this folder: programs have no extension here.
const QString kProgramFile = QStringLiteral("KX7_Zunder");
const QString kGridControlFile = QStringLiteral("fpSPR80.OCX");
const QString kWow64Folder = QStringLiteral("C:\\Windows\\sysWOW64\\");
const QString kThemeKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager");
constexpr int kKeptDays = 45;

// A write in progress: a call made meanwhile (a report, a warning of a file operation) leaves
// its lines in the list for the next flush instead of writing the file a second time.
// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool writing = false;
// Set by the program's main window (SetStartLogFolder).
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
StartLogFolder startLogFolder = nullptr;
// What it gave: asked once, since working it out reads (and logs) the site files.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QString startFolder;

// The size of the day's file after its last write, and that day (in the form of HeaderDay).
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
qint64 dayFileBytes = 0;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QString dayFileDay;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
qint64 dayFileBound = OutsideInputDayBytes;

const FreshRun::Registration kFreshRun([] {
    writing = false;
    startLogFolder = nullptr;
    startFolder.clear();
    dayFileBytes = 0;
    dayFileDay.clear();
    dayFileBound = OutsideInputDayBytes;
});

class WritingGuard {
public:
    WritingGuard() { writing = true; }
    ~WritingGuard() { writing = false; }
    WritingGuard(const WritingGuard&) = delete;
    WritingGuard& operator=(const WritingGuard&) = delete;
};

struct Uptime {
    int64_t days = 0;
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
};

// The whole minutes, and the seconds rounded half to even, as the header has always shown them.
Uptime UptimeOf(int64_t ms) {
    int64_t roundedSeconds = ms / 1000;
    const int64_t rest = ms % 1000;
    if (rest > 500 || (rest == 500 && roundedSeconds % 2 != 0)) ++roundedSeconds;
    Uptime u;
    u.minutes = ms / 60000;
    u.seconds = roundedSeconds % 60;
    if (u.minutes >= 60) {
        u.hours = u.minutes / 60;
        u.minutes %= 60;
        if (u.hours >= 24) {
            u.days = u.hours / 24;
            u.hours %= 24;
        }
    }
    return u;
}

QString UptimeText(const Uptime& u) {
    QString text;
    if (u.days > 0) {
        text = QStringLiteral("%1 D %2 H ").arg(u.days).arg(u.hours);
    } else if (u.hours > 0) {
        text = QStringLiteral("%1 H ").arg(u.hours);
    }
    return text + QStringLiteral("%1 Min %2 Sec").arg(u.minutes).arg(u.seconds);
}

QString ThemeText() {
    QString value;
    Lib_Systeme::Reg_GetValue(Lib_Systeme::RegRoot::CurrentUser, kThemeKey,
                              QStringLiteral("ThemeActive"), value);
    return Val(value) == 0 ? QStringLiteral("WinClassic") : QStringLiteral("WinXP");
}

// The grid control's file whose version the header names, or empty for no line. Asked after
// the operating system's text, which settles the 64-bit flag and the version code.
QString GridControlFile() {
    const QString system = CheckRep(Lib_Systeme::GetWinSysDir()) + kGridControlFile;
    const QString wow64 = kWow64Folder + kGridControlFile;
    auto exists = [](const QString& file) { return Lib_Systeme::File_Exist(file, kLabel, false); };
    if (Program.Is64BitWindows) {
        if (exists(system)) return system;
        return exists(wow64) ? wow64 : QString();
    }
    if (Program.WindowsVersionCode >= 7 && Program.WindowsVersionCode <= 11)
        return exists(wow64) ? wow64 : system;
    return exists(system) ? system : QString();
}

QStringList HeaderBlock(const Uptime& uptime) {
    const QString separator = kHeaderPrefix + QString(43, u'=');
    const QString station = Lib_Site::StationLabel(Program.CurrentBase, Program.CurrentStation);
    QStringList lines{
        separator,
        kHeaderPrefix + QStringLiteral("System started since ") + UptimeText(uptime),
        kHeaderPrefix + QStringLiteral("App.Version: ") + Lib_Systeme::VersionApplication(),
        kHeaderPrefix + QStringLiteral("App.ExeName: ") + Program.RootFolder + kProgramFile,
        kHeaderPrefix + QStringLiteral("App.ProductName: ") + QCoreApplication::applicationName(),
        kHeaderPrefix + QStringLiteral("Computer.Name: ") + Lib_Systeme::ComputerName(),
        kHeaderPrefix + QStringLiteral("ActiveTheme: ") + ThemeText(),
        kHeaderPrefix + QStringLiteral("Operating System: ") + Lib_Systeme::GetOSDisplayString(),
        kHeaderPrefix + QStringLiteral("Id Radio: ") + station,
    };
    const QString gridFile = GridControlFile();
    if (!gridFile.isEmpty()) {
        Lib_Systeme::VersionFichier(gridFile);
        lines << kHeaderPrefix + QStringLiteral("FPSpread.Version: ") + Program.LastFileVersion;
    }
    // Qt draws the property sheets and gives the windows their look here: its version stands
    // for both control libraries.
    const QString toolkit = QString::fromLatin1(qVersion());
    lines << kHeaderPrefix + QStringLiteral("PropertyGrid.Version: ") + toolkit
          << kHeaderPrefix + QStringLiteral("SkinFramework.Version: ") + toolkit << separator
          << kHeaderPrefix + station << separator;
    return lines;
}

struct UptimeWarning {
    int64_t days;
    bool LogStateRecord::*logged;
    const char* text;
};
constexpr std::array kUptimeWarnings{
    UptimeWarning{45, &LogStateRecord::Uptime45Logged,
                  "Reboot needed because computer started since more 45 days"},
    UptimeWarning{48, &LogStateRecord::Uptime48Logged,
                  "Reboot needed because computer started since more 48 days"},
};

// Written without flush: they join the list that is being written.
void LogUptimeWarnings(const Uptime& uptime) {
    for (const UptimeWarning& warning : kUptimeWarnings) {
        if (uptime.days <= warning.days || LogState.*warning.logged) continue;
        TraceLog(-1, -1, -1, QString::fromLatin1(warning.text), true, -1, false);
        LogState.*warning.logged = true;
    }
}

// The log writer has escaped its lines already; the header's values (the station's label, the
// computer's name) and any line put in the list by other means are escaped here.
QByteArray FileLine(const QString& line) {
    return Cp1252::Encode(LogLineText(line)) + "\r\n";
}

void BoundKeptLines(QStringList& list) {
    if (list.size() > MaxKeptLogLines) list.remove(0, list.size() - MaxKeptLogLines);
}

// The lines waiting for the file go to stderr once, when the log stops reaching the file; later
// lines follow one by one as they are logged (LogState.LogOnStderr).
void SwitchToStderr(QStringList& list, const QString& why) {
    if (LogState.LogOnStderr) return;
    LogState.LogOnStderr = true;
    const QString program = QCoreApplication::instance() != nullptr
                                ? QCoreApplication::applicationName()
                                : QStringLiteral("KX7_Zunder");
    LogLineToStderr(program + QStringLiteral(": ") + why +
                    QStringLiteral(": the log lines follow here"));
    // The start-up list and the log list: whichever holds the lines, and the list asked for.
    QList<const QStringList*> lists{&LogState.ListeLogTemp, &Settings.ListeLog};
    if (!lists.contains(&list)) lists.append(&list);
    qsizetype waiting = 0;
    for (const QStringList* l : lists) waiting += l->size();
    qsizetype skip = waiting - MaxStderrBacklog;
    if (skip > 0) LogLineToStderr(QStringLiteral("... %1 older log lines left out here").arg(skip));
    for (const QStringList* l : lists) {
        for (const QString& line : *l) {
            if (skip-- > 0) continue;
            LogLineToStderr(line);
        }
    }
}

// The lines stay for the next call; the failure is reported once until a write succeeds again,
// so a folder that stays broken does not bury the log under the same report. The report comes
// after the switch to stderr, so that it is seen there too.
void KeepForLater(QStringList& list, const QString& fileName, const QString& reason) {
    SwitchToStderr(list, QStringLiteral("the log cannot be written to ") +
                             Paths::ToNative(fileName) + QStringLiteral(" (") + reason + u')');
    if (!LogState.WriteFailing) {
        LogState.WriteFailing = true;
        ReportError(kLabel, ErrNo::PathAccess,
                    QStringLiteral("Path/File access error: ") + fileName + QStringLiteral(" (") +
                        reason + u')');
    }
    BoundKeptLines(list);
}

// The log folder, or before the options dialog has set it the one it will set (made when
// missing); empty when none is known yet.
QString LogFolderNow() {
    if (!BlankText::IsBlank(Settings.TechLogFolder)) return Settings.TechLogFolder;
    if (startFolder.isEmpty() && startLogFolder != nullptr) {
        const QString folder = startLogFolder();
        if (BlankText::IsBlank(folder)) return {};
        startFolder = folder;
        if (!Lib_Systeme::FolderFound(folder)) {
            Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
        }
    }
    return startFolder;
}

void AppendToDailyFile(QStringList& list, const QDate& today, const QString& dayText) {
    // Without a log folder (not known yet) there is no file to write, and nothing has failed; a
    // flush asked for now (the program is about to end, as a rule) has no other way out.
    const QString folder = LogFolderNow();
    if (folder.isEmpty()) {
        if (!list.isEmpty() || !LogState.ListeLogTemp.isEmpty())
            SwitchToStderr(list, QStringLiteral("no log folder yet"));
        BoundKeptLines(list);
        return;
    }
    const QString fileName = folder + D2S(today) + QStringLiteral(".Log");
    QFile file(Paths::ToNative(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        KeepForLater(list, fileName, file.errorString());
        return;
    }
    QByteArray bytes;
    const bool header = dayText != LogState.HeaderDay;
    if (header) {
        const Uptime uptime = UptimeOf(GetTickCountMs());
        for (const QString& line : HeaderBlock(uptime)) bytes += FileLine(line);
        LogUptimeWarnings(uptime);
    }
    const qsizetype count = list.size();
    for (qsizetype i = 0; i < count; ++i) bytes += FileLine(list.at(i));
    // All the lines or none: a line cut by a full disk would run into the next write's first.
    QString reason;
    if (!Lib_Systeme::AppendWhole(file, bytes, &reason)) {
        KeepForLater(list, fileName, reason);
        return;
    }
    dayFileBytes = file.size();
    dayFileDay = dayText;
    file.close();
    list.remove(0, count);
    if (header) LogState.HeaderDay = dayText;
    LogState.WriteFailing = false;
    LogState.LogOnStderr = false;
}

// The day of a day file's name ("yyyymmdd.Log", any case of the extension); empty for another
// name.
QStringView DayOfLogFile(QStringView name) {
    constexpr qsizetype kDayDigits = 8;
    if (name.size() != kDayDigits + 4 || !name.endsWith(u".log", Qt::CaseInsensitive)) return {};
    const QStringView day = name.first(kDayDigits);
    for (const QChar digit : day) {
        if (digit < u'0' || digit > u'9') return {};
    }
    return day;
}

// Only day files older than the kept days go; other files of the folder are the user's.
void PurgeOldLogs(const QDate& today) {
    const QString limit = D2S(today.addDays(-kKeptDays));
    const QDir folder(Paths::ToNative(Settings.TechLogFolder));
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QStringView day = DayOfLogFile(name);
        if (day.isEmpty() || day >= limit) continue;
        Lib_Systeme::File_Delete(Settings.TechLogFolder + name, kLabel,
                                 Lib_Systeme::FileOp::DeleteDefault, 0);
    }
}

}  // namespace

void TraceLogForce(QStringList& list) {
    TrapStep(kLabel, [] { EndHeldRuns(); });
    WriteDailyLog(list);
}

void WriteDailyLog(QStringList& list) {
    if (writing) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QString dayText = Date2StringEx(now, Program.DateFormat);
    if (list.isEmpty() && dayText == LogState.HeaderDay) return;
    const WritingGuard guard;
    TrapStep(kLabel, [&] { AppendToDailyFile(list, now.date(), dayText); });
    if (dayText != LogState.PurgeDay && !BlankText::IsBlank(Settings.TechLogFolder)) {
        TrapStep(kLabel, [&] { PurgeOldLogs(now.date()); });
        LogState.PurgeDay = dayText;
    }
}

bool DayFileFull() {
    if (dayFileBytes < dayFileBound) return false;
    // A new day's file starts empty, whatever yesterday's held.
    return dayFileDay == Date2StringEx(QDateTime::currentDateTime(), Program.DateFormat);
}

qint64 DayFileBound() {
    return dayFileBound;
}

qint64 SetDayFileBound(qint64 bytes) {
    return std::exchange(dayFileBound, bytes);
}

StartLogFolder SetStartLogFolder(StartLogFolder folder) {
    startFolder.clear();
    return std::exchange(startLogFolder, folder);
}

void LogLineToStderr(const QString& line) {
    const QByteArray bytes = LogLineText(line).toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

}  // namespace Lib_Public
