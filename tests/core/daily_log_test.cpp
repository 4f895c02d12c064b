// The daily log file: the header block and its uptime text, appending across flushes, lines kept
// while the folder cannot be written, and the purge of old day files.
#include "core/daily_log.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "platform/text/cp1252.h"
#include "state/log_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/entry_traces.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/small_disk.h"
#include "support/temp_site.h"
#include "system/host.h"
#include "system/registry.h"
#include "system/ticks.h"
#include "system/versions.h"

namespace {

using Lib_Public::TraceLogForce;

// Twenty characters that fill the place of a log line's time and number columns, so header lines
// line up with logged ones. It must be defined before kSeparator, which is built from it when the
// program starts.
const QString kPrefix = QStringLiteral("==:==:==:====:=:=:=:");
const QString kSeparator = kPrefix + QString(43, u'=');
const QString kLogFolder = QStringLiteral("C:\\Logs\\");
constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kFakeStartMs = 1'000'000;  // where a new FakeClock starts
const char* const kFreshTicks =
    "the tick counter must read the fake clock as it is: a change of tick source is not a wrap "
    "of the counter";

// Gives a Windows path, as the program itself would use; pass it through TempSite::Native before
// touching the real file. It is tied to kLogFolder, so tests that log to another folder build
// their path themselves.
QString DayFile(const QDate& day) {
    return kLogFolder + Lib_Public::D2S(day) + QStringLiteral(".Log");
}

// Each log line ends with CR LF, so splitting leaves one empty string after the last line, and
// that one is dropped: "one\r\ntwo\r\n" gives two entries. An empty file gives an empty list. Just
// one trailing entry is removed, so a blank line written at the end of the log would still be
// seen.
QStringList FileLines(const TempSite& site, const QString& windowsPath) {
    QStringList lines = Cp1252::Decode(ReadBytes(site.Native(windowsPath))).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Counts header blocks by their uptime line, which appears once in each block, whereas separators
// appear three times.
qsizetype HeaderBlocks(const QStringList& lines) {
    return lines.filter(QStringLiteral("System started since ")).size();
}

// Gives every test a temporary site with an existing log folder and puts the global records it
// changes back afterwards. The site member is built before the constructor body runs and destroyed
// after the destructor body, so both bodies can rely on it.
class DailyLog : public testing::Test {
protected:
    DailyLog() {
        // As if this run had already warned: the machine's own uptime must not add lines to
        // tests that are not about the warnings.
        LogState.Uptime45Logged = LogState.Uptime48Logged = true;
        Settings.TechLogFolder = kLogFolder;
        // The folder has to exist beforehand: a flush to a missing folder keeps its lines and
        // reports an access error instead of writing a file.
        QDir().mkpath(site.Native(kLogFolder));
    }
    // These records are globals that outlive the test. Left as they are, the header day, the purge
    // day or the station label would change what the next test's first flush writes.
    ~DailyLog() override {
        LogState = LogStateRecord();
        Site.Bases[0].Stations[0].Label.clear();
        Program.RootFolder.clear();
    }

    QStringList TodayLines() const { return FileLines(site, DayFile(QDate::currentDate())); }

    TempSite site;
};

TEST_F(DailyLog, HeaderBlockDescribesTheMachineAndTheProgram) {
    // The clock has to be in place before the flush, because the uptime in the header is read from
    // the tick counter at that moment.
    FakeClock clock;
    ASSERT_EQ(GetTickCountMs(), kFakeStartMs) << kFreshTicks;
    Program.RootFolder = QStringLiteral("C:\\KX7\\");
    Program.CurrentBase = 0;
    // The station number counts from one while the base number counts from zero: base 0 with
    // station 1 selects Bases[0].Stations[0], whose label is set below.
    Program.CurrentStation = 1;
    Site.Bases[0].Stations[0].Label = QStringLiteral("Radio Sud");
    QStringList list{QStringLiteral("first line")};
    TraceLogForce(list);

    const QString toolkit = QString::fromLatin1(qVersion());
    // The block is fourteen lines long, so the first logged line stands at index 14, which the
    // uptime warning test relies on. The uptime comes from the fake clock's start: 1,000,000 ms is
    // 1,000 s, that is 16 minutes (960 s) and 40 s.
    const QStringList expected{
        kSeparator,
        kPrefix + "System started since 16 Min 40 Sec",
        kPrefix + "App.Version: " + Lib_Systeme::VersionApplication(),
        kPrefix + "App.ExeName: C:\\KX7\\KX7_Zunder",
        kPrefix + "App.ProductName: " + QCoreApplication::applicationName(),
        kPrefix + "Computer.Name: " + Lib_Systeme::ComputerName(),
        kPrefix + "ActiveTheme: WinClassic",
        kPrefix + "Operating System: " + Lib_Systeme::GetOSDisplayString(),
        kPrefix + "Id Radio: Radio Sud",
        kPrefix + "PropertyGrid.Version: " + toolkit,
        kPrefix + "SkinFramework.Version: " + toolkit,
        kSeparator,
        kPrefix + "Radio Sud",
        kSeparator,
        QStringLiteral("first line"),
    };
    // Compares the whole file as one text, so a missing, extra or misplaced line fails the test,
    // and the failure message shows the differing lines.
    EXPECT_EQ(TodayLines().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(kSeparator.size(), 63);
    // TraceLogForce takes the list by reference and empties it once its lines are in the file;
    // callers can go on adding to the same list.
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(DailyLog, ThemeLineFollowsTheRegistryValue) {
    struct Case {
        const char* value;  // nullptr: no value at all
        const char* theme;
    };
    // A missing value reads the same as "0"; of these cases, just "1" gives the other theme name.
    const Case cases[] = {{nullptr, "WinClassic"}, {"0", "WinClassic"}, {"1", "WinXP"}};
    for (const Case& c : cases) {
        // A site of its own gives each case a new day file, so the first theme line found below
        // belongs to this case and not to the one before.
        TempSite fresh;
        Settings.TechLogFolder = kLogFolder;
        QDir().mkpath(fresh.Native(kLogFolder));
        if (c.value != nullptr) {
            Lib_Systeme::Reg_SetValue(
                Lib_Systeme::RegRoot::CurrentUser,
                QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager"),
                QStringLiteral("ThemeActive"), QString::fromLatin1(c.value),
                Lib_Systeme::RegType::Number);
        }
        QStringList list;
        TraceLogForce(list);
        const QStringList lines = FileLines(fresh, DayFile(QDate::currentDate()));
        // value(0) gives an empty string when no theme line was written, so the check fails with a
        // message instead of reading past the end of the list.
        EXPECT_EQ(lines.filter("ActiveTheme: ").value(0), kPrefix + "ActiveTheme: " + c.theme)
            << (c.value ? c.value : "none");
    }
}

TEST_F(DailyLog, UptimeText) {
    struct Case {
        int64_t uptimeMs;
        const char* text;
    };
    // Units above the largest non-zero one are left out, while those below it are shown even at
    // zero, as in "4 H 0 Min 0 Sec". Seconds are rounded before the split: 1,026.5 s becomes
    // 1,026, which is 17 Min 6 Sec, and 1,027.5 s becomes 1,028, which is 17 Min 8 Sec.
    const Case cases[] = {
        {3 * kDayMs + 4 * 3'600'000 + 5 * 60'000 + 6'000, "3 D 4 H 5 Min 6 Sec"},
        {4 * 3'600'000, "4 H 0 Min 0 Sec"},
        {kDayMs, "1 D 0 H 0 Min 0 Sec"},
        {17 * 60'000 + 6'000, "17 Min 6 Sec"},
        {17 * 60'000 + 6'499, "17 Min 6 Sec"},
        {17 * 60'000 + 6'500, "17 Min 6 Sec"},  // halves go to the even second
        {17 * 60'000 + 7'500, "17 Min 8 Sec"},
        {17 * 60'000 + 7'501, "17 Min 8 Sec"},
    };
    for (const Case& c : cases) {
        TempSite fresh;
        Settings.TechLogFolder = kLogFolder;
        QDir().mkpath(fresh.Native(kLogFolder));
        FakeClock clock;
        // The clock already stands at kFakeStartMs, so that much is taken off: for 17 minutes 6
        // seconds it moves by 1,026,000 - 1,000,000 = 26,000 ms. A new case must be no shorter
        // than 16 minutes 40 seconds, or the clock would be asked to go backwards.
        clock.Advance(c.uptimeMs - kFakeStartMs);
        ASSERT_EQ(GetTickCountMs(), c.uptimeMs) << kFreshTicks;
        QStringList list;
        TraceLogForce(list);
        const QStringList lines = FileLines(fresh, DayFile(QDate::currentDate()));
        // Index 1 is the line just after the opening separator of the header block.
        EXPECT_EQ(lines.value(1).toStdString(),
                  (kPrefix + "System started since " + c.text).toStdString());
    }
}

TEST_F(DailyLog, UptimeWarningsAreWrittenOncePerRunInTheSamePass) {
    struct Case {
        int64_t days;
        bool warns45;
        bool warns48;
    };
    // Each uptime is the number of days plus one hour. At 45 days and 1 hour there is no warning
    // yet, so the limit is passed with the 46th full day and not with the first moment after the
    // 45th. At 49 days both warnings are due.
    const Case cases[] = {{45, false, false}, {46, true, false}, {49, true, true}};
    const QString warning45 =
        QStringLiteral("Reboot needed because computer started since more 45 days");
    const QString warning48 =
        QStringLiteral("Reboot needed because computer started since more 48 days");
    for (const Case& c : cases) {
        TempSite fresh;
        // The fixture marks both warnings as already given, and an earlier case may have done so
        // too. Without this reset no case would see a warning.
        LogState = LogStateRecord();
        Settings.TechLogFolder = kLogFolder;
        QDir().mkpath(fresh.Native(kLogFolder));
        Settings.FrmSetupLoaded = true;
        FakeClock clock;
        clock.Advance(c.days * kDayMs + 3'600'000 - kFakeStartMs);
        ASSERT_EQ(GetTickCountMs(), c.days * kDayMs + 3'600'000) << kFreshTicks;
        // Flushes the program's own waiting list rather than a local one, because the warnings
        // raised while the header is written are expected in that same list and in this same
        // write.
        TraceLogForce(Settings.ListeLog);
        LogState.HeaderDay = QStringLiteral("another day");  // a second header block in the run
        TraceLogForce(Settings.ListeLog);

        const QStringList lines = FileLines(fresh, DayFile(QDate::currentDate()));
        EXPECT_EQ(HeaderBlocks(lines), 2);
        // Two header blocks but at most one warning of each kind: the flags in LogState, not the
        // header, decide whether a warning has been given.
        EXPECT_EQ(lines.filter(warning45).size(), c.warns45 ? 1 : 0) << c.days;
        EXPECT_EQ(lines.filter(warning48).size(), c.warns48 ? 1 : 0) << c.days;
        if (c.warns45) {
            // The warning follows the first header block, in the same write.
            EXPECT_TRUE(lines.value(14).endsWith(warning45)) << lines.value(14).toStdString();
            EXPECT_TRUE(Program.ListeIncidents[0].filter(warning45).size() == 1) << "an incident";
        }
        EXPECT_TRUE(Settings.ListeLog.isEmpty());
    }
}

TEST_F(DailyLog, FlushesAppendToTheDaysFileWithOneHeaderPerRun) {
    QStringList list{QStringLiteral("one"), QStringLiteral("deux é")};
    TraceLogForce(list);
    list << QStringLiteral("three");
    TraceLogForce(list);

    const QStringList lines = TodayLines();
    EXPECT_EQ(HeaderBlocks(lines), 1);
    // The last three lines are checked as a run: a second header, or anything else written between
    // the two flushes, would break it.
    EXPECT_EQ(
        lines.mid(lines.size() - 3),
        (QStringList{QStringLiteral("one"), QStringLiteral("deux é"), QStringLiteral("three")}));
    // Read as raw bytes because the decoded lines hide the encoding: é must be the single byte E9,
    // and each line must end with both CR and LF.
    const QByteArray bytes = ReadBytes(site.Native(DayFile(QDate::currentDate())));
    EXPECT_TRUE(bytes.endsWith("one\r\ndeux \xE9\r\nthree\r\n")) << "Windows-1252, CR LF";
}

TEST_F(DailyLog, AnEmptyListOnTheSameDayLeavesTheFileAlone) {
    QStringList list{QStringLiteral("one")};
    TraceLogForce(list);
    const QString native = site.Native(DayFile(QDate::currentDate()));
    // Removing the file makes any later opening visible, since a write would create it again. The
    // assertion also proves that the first flush did make a file.
    ASSERT_TRUE(QFile::remove(native));
    TraceLogForce(list);
    EXPECT_FALSE(QFile::exists(native));
}

TEST_F(DailyLog, FirstWriteOfARunAppendsItsHeaderAfterEarlierLines) {
    // Stands for a file left by an earlier run on the same day. The header belongs to the run and
    // not to the file, so it is expected even though the file already has content.
    WriteBytes(site.Native(DayFile(QDate::currentDate())), "earlier run\r\n");
    QStringList list{QStringLiteral("this run")};
    TraceLogForce(list);
    const QStringList lines = TodayLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "earlier run");
    EXPECT_EQ(lines[1], kSeparator);
    EXPECT_EQ(lines.last(), "this run");
}

TEST_F(DailyLog, ANewDayWritesAHeaderBlockThenTheLinesThenPurges) {
    QStringList list{QStringLiteral("before midnight")};
    TraceLogForce(list);
    const QString old = DayFile(QDate::currentDate().addDays(-100));
    // Written after the first flush, which has already done this day's purge; the file can go only
    // if the change of day below sets off another.
    WriteBytes(site.Native(old), "old\r\n");
    // The header and the purge each remember their own day. Any text other than today's counts as
    // another day, so setting both makes the next flush behave as the first one after midnight.
    LogState.HeaderDay = LogState.PurgeDay = QStringLiteral("yesterday");
    list << QStringLiteral("after midnight");
    TraceLogForce(list);

    const QStringList lines = TodayLines();
    EXPECT_EQ(HeaderBlocks(lines), 2);
    EXPECT_EQ(lines.last(), "after midnight");
    // The separator that closes the header comes right before the line, so the new day's block was
    // written ahead of the waiting lines.
    EXPECT_EQ(lines[lines.size() - 2], kSeparator);
    EXPECT_FALSE(QFile::exists(site.Native(old)));
}

TEST_F(DailyLog, PurgeDeletesOnlyDayFilesOlderThan45Days) {
    const QDate today = QDate::currentDate();
    struct Case {
        QString name;
        bool kept;
    };
    // The limit is exact: 45 days old stays, 46 days old goes. The name must be eight digits and
    // the extension, in upper or lower case; seven or nine digits, a leading letter or a second
    // extension keep the file whatever its age.
    const Case cases[] = {
        {Lib_Public::D2S(today) + ".Log", true},
        {Lib_Public::D2S(today.addDays(-45)) + ".Log", true},
        {Lib_Public::D2S(today.addDays(-46)) + ".Log", false},
        {Lib_Public::D2S(today.addDays(-400)) + ".log", false},
        {"19991231.LOG", false},
        {"1999.Log", true},
        {"Archive.Log", true},
        {"2000010.Log", true},
        {"200001011.Log", true},
        {"x20000101.Log", true},
        {"20000101.Log.bak", true},
        {"20000101.txt", true},
    };
    for (const Case& c : cases) WriteBytes(site.Native(kLogFolder + c.name), "x\r\n");
    QDir().mkpath(site.Native(kLogFolder + "20000102.Log"));  // a folder, not a day file

    QStringList list{QStringLiteral("line")};
    // The purge is part of the run's first flush, so one line is enough to start it.
    TraceLogForce(list);

    for (const Case& c : cases) {
        EXPECT_EQ(QFile::exists(site.Native(kLogFolder + c.name)), c.kept) << c.name.toStdString();
    }
    EXPECT_TRUE(QDir(site.Native(kLogFolder + "20000102.Log")).exists());
}

TEST_F(DailyLog, PurgeRunsOncePerDay) {
    QStringList list{QStringLiteral("line")};
    TraceLogForce(list);
    const QString old = kLogFolder + "20000101.Log";
    // Far past the 45 days and put there after the day's purge. It must survive the second flush,
    // which shows that the folder is not gone through again at each write.
    WriteBytes(site.Native(old), "x\r\n");
    list << QStringLiteral("later");
    TraceLogForce(list);
    EXPECT_TRUE(QFile::exists(site.Native(old)));
}

TEST_F(DailyLog, LinesAreKeptWhileTheFolderCannotBeOpenedAndWrittenLater) {
    // This folder is deliberately not created, so every attempt to write fails until mkpath is
    // called further down.
    Settings.TechLogFolder = QStringLiteral("C:\\NotYet\\");
    Settings.FrmSetupLoaded = true;
    Lib_Public::TraceLog(QStringLiteral("kept one"));
    Lib_Public::TraceLog(QStringLiteral("kept two"));
    EXPECT_EQ(Settings.ListeLog.filter("kept").size(), 2);
    EXPECT_EQ(site.LogLinesWith("Path/File access error").size(), 1) << "reported once";

    QDir().mkpath(site.Native(Settings.TechLogFolder));
    Lib_Public::TraceLog(QStringLiteral("after"));
    // The write comes at once or, lines having come in quick succession, a moment later.
    EXPECT_TRUE(Lib_Systeme::PumpUntil([] { return Settings.ListeLog.isEmpty(); }, 5000));
    const QStringList lines =
        FileLines(site, Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + ".Log");
    // The failed attempts must not count the header as written; otherwise the file would start
    // without one when the folder appears.
    EXPECT_EQ(HeaderBlocks(lines), 1);
    const QStringList written = lines.filter(QRegularExpression("kept|after|Path/File"));
    // Four lines, because the access error is itself a log line and waits with the others. It
    // stands second: the write tried for "kept one" failed and reported it, and "kept two" came
    // later without a second report.
    ASSERT_EQ(written.size(), 4);
    EXPECT_TRUE(written[0].endsWith("kept one"));
    EXPECT_TRUE(written[1].contains("Path/File access error"));
    EXPECT_TRUE(written[2].endsWith("kept two"));
    EXPECT_TRUE(written[3].endsWith("after"));

    // A new failure after the folder worked again is reported again.
    QDir(site.Native(Settings.TechLogFolder)).removeRecursively();
    Lib_Public::TraceLog(QStringLiteral("lost folder"));
    Lib_Systeme::PumpUntil(
        [this] { return !site.LogLinesWith("Path/File access error").isEmpty(); }, 5000);
    // The first report went into the file that was just removed with its folder, so the one found
    // here belongs to the new failure.
    EXPECT_EQ(site.LogLinesWith("Path/File access error").size(), 1);
}

TEST_F(DailyLog, AFullDiskCutsNoLineAndTellsTheSystemsReason) {
    SmallDisk disk(site.Native(kLogFolder), 64);
    // Mounting a small disk depends on the machine's rights, so where it is not possible the test
    // is skipped and not failed.
    if (!disk.Mounted()) KX7_SKIP_WITHOUT(MachineNeeds::kMount) << SmallDisk::SkipReason();
    QStringList list{QStringLiteral("before the disk filled up")};
    TraceLogForce(list);
    const QString day = site.Native(DayFile(QDate::currentDate()));
    const QByteArray before = ReadBytes(day);
    ASSERT_TRUE(before.endsWith("before the disk filled up\r\n"));

    // Room for part of the lines only.
    ASSERT_TRUE(disk.Fill(1));
    for (int i = 0; i < 400; ++i) list << QStringLiteral("a line among many, number %1").arg(i);
    TraceLogForce(list);
    // The file must be byte for byte what it was: whatever part of the new lines did fit has to be
    // taken back, or the next flush would write those lines twice or leave one cut in the middle.
    EXPECT_EQ(ReadBytes(day), before);
    // Exactly 400 also shows that the error report is not added to the caller's list.
    EXPECT_EQ(list.size(), 400) << "the lines wait for room";
    const QStringList reported = site.LogLinesWith(QStringLiteral("Path/File access error"));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(DayFile(QDate::currentDate()) +
                                     QStringLiteral(" (No space left on device)")))
        << reported[0].toStdString();

    disk.Empty();
    TraceLogForce(list);
    EXPECT_TRUE(list.isEmpty());
    const QStringList lines = TodayLines();
    // Exactly 400 again: the failed attempt neither lost lines nor left copies behind.
    EXPECT_EQ(lines.filter(QStringLiteral("a line among many")).size(), 400);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("number 399")));
}

TEST_F(DailyLog, KeptLinesAreBoundedDroppingTheOldest) {
    Settings.TechLogFolder = QStringLiteral("C:\\NotThere\\");
    Settings.FrmSetupLoaded = true;
    // A reference to the program's own waiting list, so here the access error joins the same list
    // as the lines and takes one of its places.
    QStringList& list = Settings.ListeLog;
    for (int i = 0; i < Lib_Public::MaxKeptLogLines + 5; ++i)
        list << QStringLiteral("line %1").arg(i);
    TraceLogForce(list);
    // The bound includes the error line. Of MaxKeptLogLines + 5 lines, MaxKeptLogLines - 1 remain
    // beside it, so six are dropped and not five.
    EXPECT_EQ(list.size(), Lib_Public::MaxKeptLogLines);
    EXPECT_FALSE(list.contains("line 0"));
    EXPECT_TRUE(list.contains(QStringLiteral("line %1").arg(Lib_Public::MaxKeptLogLines + 4)));
    EXPECT_EQ(list.filter("Path/File access error").size(), 1);
}

TEST_F(DailyLog, PastItsBoundTheDaysFileTakesOnlyTheProgramsOwnLinesAndCountsTheOthers) {
    using Lib_Public::TraceLog;
    using Lib_Public::TraceLogOutside;
    const HookScope<&Lib_Public::SetDayFileBound> bound(4096);
    FakeClock clock;
    Settings.FrmSetupLoaded = true;
    // Flushes before reading, because lines may still be waiting in memory when the file is looked
    // at.
    const auto written = [this] {
        TraceLogForce(Settings.ListeLog);
        return TodayLines();
    };
    const QString counted = QStringLiteral("of outside input left out of the day's file since ");

    TraceLogOutside(QStringLiteral("UDP: below the bound"));
    // Forty lines of at least 111 characters make over 4,440 bytes, enough to pass the bound of
    // 4,096 even before their columns and the header are counted.
    for (int i = 0; i < 40; ++i)
        TraceLog(QStringLiteral("own line %1 ").arg(i) + QString(100, u'x'));
    ASSERT_EQ(written().filter(QStringLiteral("UDP: below the bound")).size(), 1);
    // The rest of the test means nothing unless the bound has been reached, hence an assertion
    // that stops here.
    ASSERT_GE(ReadBytes(site.Native(DayFile(QDate::currentDate()))).size(), 4096);

    // The first line left out starts the count and its waiting time; the clock has not moved
    // since.
    TraceLogOutside(QStringLiteral("UDP: left out one"));
    // So are the lines of a command refused at once, which come stamped.
    Lib_Public::TraceLogOutsideStamped(
        {QStringLiteral("12:00:00:000 : : : :    :left out stamped")});
    TraceLog(-1, -1, -1, QStringLiteral("Err: the program's own error"), true);
    TraceLogOutside(QStringLiteral("UDP: left out two, an incident"), true);
    Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Processing: a publication: End"));
    // One millisecond short of the time for telling the count, so the own line below must come
    // without it.
    clock.Advance(Lib_Public::OutsideCountEveryMs - 1);
    TraceLog(QStringLiteral("own line within the hour"));
    QStringList lines = written();
    EXPECT_TRUE(lines.filter(QStringLiteral("left out one")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("left out two")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("left out stamped")).isEmpty());
    EXPECT_TRUE(lines.filter(counted).isEmpty());
    EXPECT_EQ(lines.filter(QStringLiteral("the program's own error")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("Processing: a publication: End")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("own line within the hour")).size(), 1);
    // The incidents list shows an incident whatever the file takes.
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("left out two")).size(), 1);

    // An hour after the first line left out, the next line logged comes after their count.
    clock.Advance(1);
    TraceLog(QStringLiteral("own line at the hour"));
    lines = written();
    // The three lines are "left out one", the stamped one and "left out two". The incident counts
    // too, since it was kept out of the file like the others.
    const QStringList counts = lines.filter(counted);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_TRUE(counts[0].contains(QStringLiteral("Log: 3 lines ") + counted +
                                   QDate::currentDate().toString("dd/MM/yyyy")))
        << counts[0].toStdString();
    EXPECT_TRUE(
        counts[0].endsWith(QStringLiteral("the file having reached its bound of 4,096 bytes")))
        << counts[0].toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("own line at the hour")));
    EXPECT_TRUE(lines[lines.size() - 2].contains(counted));

    // A count starts again with the next line left out, and a closing program tells it at once.
    TraceLogOutside(QStringLiteral("UDP: left out three"));
    // Still the one count told before: "left out three" has opened a new count, whose time has not
    // yet passed.
    EXPECT_EQ(written().filter(counted).size(), 1);
    Program.ProgramClosing = true;
    TraceLogOutside(QStringLiteral("UDP: left out four"));
    lines = written();
    ASSERT_EQ(lines.filter(counted).size(), 2);
    // The two lines are "left out three" and "left out four". With the program closing, no later
    // line would come to bring the count out.
    EXPECT_TRUE(lines.last().contains(QStringLiteral("Log: 2 lines ") + counted))
        << lines.last().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("UDP: left out")).isEmpty());
}

// What the program wrote to stderr while work ran.
template <class Work>
QString StderrOf(Work&& work) {
    // Google Test allows one capture of stderr at a time, so the work passed in must not call
    // StderrOf itself.
    testing::internal::CaptureStderr();
    work();
    return QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
}

TEST_F(DailyLog, LinesThatCannotReachTheFileGoToStderrOnceEach) {
    Settings.TechLogFolder = QStringLiteral("C:\\NotYet\\");
    Settings.FrmSetupLoaded = true;
    const QString failing = StderrOf([] {
        Lib_Public::TraceLog(QStringLiteral("kept one"));
        Lib_Public::TraceLog(QStringLiteral("kept two"));
    });
    const QString file = site.Native(
        Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + QStringLiteral(".Log"));
    // This notice gives the native path of the file, while the access error checked below gives
    // the Windows path.
    EXPECT_TRUE(failing.contains(": the log cannot be written to " + file + " ("))
        << failing.toStdString();
    EXPECT_EQ(failing.count("kept one"), 1) << failing.toStdString();
    EXPECT_EQ(failing.count("kept two"), 1);
    EXPECT_EQ(failing.count("Path/File access error: C:\\NotYet\\"), 1);

    // Once the file takes the lines again (the write of the lines kept), stderr hears no more of
    // them.
    QDir().mkpath(site.Native(Settings.TechLogFolder));
    // The wait is inside the capture because the kept lines are written while events are pumped.
    // They were already shown on stderr when the write failed, and a second showing here would be
    // caught.
    const QString working = StderrOf([] {
        EXPECT_TRUE(Lib_Systeme::PumpUntil([] { return Settings.ListeLog.isEmpty(); }, 5000));
        Lib_Public::TraceLog(QStringLiteral("to the file"));
        Lib_Public::TraceLog(QStringLiteral("to the file too"));
        EXPECT_TRUE(Lib_Systeme::PumpUntil([] { return Settings.ListeLog.isEmpty(); }, 5000));
    });
    EXPECT_TRUE(working.isEmpty()) << working.toStdString();
    EXPECT_TRUE(Settings.ListeLog.isEmpty());
}

TEST_F(DailyLog, WithoutALogFolderAFlushSendsTheWaitingLinesToStderr) {
    Settings.TechLogFolder.clear();
    // TraceLog alone only queues the line at this stage; it takes a forced flush without a folder
    // to send it to stderr.
    const QString quiet = StderrOf([] { Lib_Public::TraceLog(QStringLiteral("start-up line")); });
    EXPECT_TRUE(quiet.isEmpty()) << "the line may still reach a file later";

    // The start-up ends before there is a log folder: its lines have nowhere else to go.
    const QString ending = StderrOf([] {
        Lib_Public::TraceLogForce(Settings.ListeLog);
        Lib_Public::TraceLogForce(LogState.ListeLogTemp);
        // Logged after the flushes and with no flush of its own: once the log has turned to
        // stderr, later lines go there directly.
        Lib_Public::TraceLog(QStringLiteral("last words"));
    });
    EXPECT_TRUE(ending.contains(": no log folder yet: the log lines follow here"))
        << ending.toStdString();
    EXPECT_EQ(ending.count("start-up line"), 1);
    EXPECT_EQ(ending.count("last words"), 1);
}

TEST_F(DailyLog, AHugeBacklogReachesStderrCutToItsNewestLines) {
    Settings.TechLogFolder = QStringLiteral("C:\\NotThere\\");
    QStringList list;
    for (int i = 0; i < Lib_Public::MaxStderrBacklog + 5; ++i)
        list << QStringLiteral("line %1.").arg(i);
    const QString err = StderrOf([&] { TraceLogForce(list); });
    EXPECT_TRUE(err.contains("... 5 older log lines left out here")) << err.left(500).toStdString();
    EXPECT_FALSE(err.contains("line 4."));
    EXPECT_TRUE(err.contains("line 5."));
    EXPECT_TRUE(err.contains(QStringLiteral("line %1.").arg(Lib_Public::MaxStderrBacklog + 4)));
}

// Texts from records, remote names and answers, and what each must read as in the log.
struct LoggedText {
    const char* name;
    QString text;
    QString shown;
};

QList<LoggedText> HostileTexts() {
    // Looks like a stamped log line. If the line break before it were written as it is, it would
    // stand in the log as an entry of its own.
    const QString forged =
        QStringLiteral("12:00:00:000 : : :    :UL: Update Publication Date to: FORGED");
    // Already escaped once by OutsideText. The expected text has single backslashes, so logging
    // must not escape it a second time.
    const QString datagram =
        Lib_Public::OutsideText(QStringLiteral("<Do:Podcast><Emission:A\r\nB>"), 1000);
    return {
        {"CR LF in an article label", QStringLiteral("Article: Titre\r\n") + forged,
         QStringLiteral("Article: Titre\\r\\n") + forged},
        {"LF in a remote name", QStringLiteral("550 x\nDELE Emission_POD00001.xml"),
         QStringLiteral("550 x\\nDELE Emission_POD00001.xml")},
        {"CR alone", QStringLiteral("10%\rFORGED"), QStringLiteral("10%\\rFORGED")},
        {"controls that hide text",
         QStringLiteral("a\x1b[2K\b\tb") + QChar(0) + QStringLiteral("c\u202Ed"),
         QStringLiteral("a\\x1B[2K\\x08\\tb\\x00c\\u202Ed")},
        {"line and next-line separators", QStringLiteral("a\u2028b") + QChar(0x85) + u'c',
         QStringLiteral("a\\u2028b\\x85c")},
        {"an escaped datagram", QStringLiteral("UDP: ") + datagram,
         QStringLiteral("UDP: <Do:Podcast><Emission:A\\r\\nB>")},
        {"a Windows path", QStringLiteral("C:\\Podcast\\new\\x.mp3"),
         QStringLiteral("C:\\Podcast\\new\\x.mp3")},
    };
}

TEST_F(DailyLog, EachLoggedTextIsOneReadableLineWhateverItHolds) {
    Program.CurrentBase = 0;
    Program.CurrentStation = 1;
    // The label is printed in the header, so its line break followed by the header prefix would
    // pass for one more header line if it were not escaped.
    Site.Bases[0].Stations[0].Label = QStringLiteral("Radio\r\n") + kPrefix + "FORGED";
    Settings.FrmSetupLoaded = true;
    const QList<LoggedText> texts = HostileTexts();
    for (const LoggedText& t : texts) Lib_Public::TraceLog(-1, -1, -1, t.text, true);

    // Splits the raw bytes at LF instead of using FileLines: a lone LF inside a text would then
    // show up as a line that does not end with CR.
    QList<QByteArray> physical = ReadBytes(site.Native(DayFile(QDate::currentDate()))).split('\n');
    ASSERT_TRUE(physical.takeLast().isEmpty());
    for (const QByteArray& line : physical) {
        ASSERT_TRUE(line.endsWith('\r'));
        // The cast matters: where char is signed, bytes from 0x80 up, which Windows-1252 uses for
        // accented letters, would compare as negative and fail.
        for (const char c : line.chopped(1)) EXPECT_GE(uchar(c), 0x20) << line.toStdString();
    }
    const QStringList lines = TodayLines();
    const QStringList header = lines.filter(QRegularExpression(QStringLiteral("^==:")));
    // The label appears twice in the block, after "Id Radio: " and on a line of its own, and must
    // be escaped in both places.
    EXPECT_EQ(header.filter(QStringLiteral("FORGED")),
              (QStringList{kPrefix + "Id Radio: Radio\\r\\n" + kPrefix + "FORGED",
                           kPrefix + "Radio\\r\\n" + kPrefix + "FORGED"}));
    const QStringList logged = lines.mid(header.size());
    ASSERT_EQ(logged.size(), texts.size());
    ASSERT_EQ(Program.ListeIncidents[0].size(), texts.size());
    // The columns take 25 characters: 12 for the time, 8 for " : : : :", 4 for the elapsed time
    // and a last colon. That is why the text is read from position 25 below.
    const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3} : : : :....:"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].name);
        EXPECT_TRUE(stamp.match(logged[i]).hasMatch()) << logged[i].toStdString();
        EXPECT_EQ(logged[i].mid(25), texts[i].shown);
        // The incident is the file's line after its day ("dd/MM "), its columns included: the
        // elapsed one is blank only for lines that came within 20 ms, which a loaded machine
        // need not keep to.
        EXPECT_EQ(Program.ListeIncidents[0][i].mid(6), logged[i]);
    }
}

TEST_F(DailyLog, LinesOnStderrAreEscapedAsInTheFile) {
    Settings.TechLogFolder = QStringLiteral("C:\\NotYet\\");
    Settings.FrmSetupLoaded = true;
    const QList<LoggedText> texts = HostileTexts();
    const QString err = StderrOf([&] {
        for (const LoggedText& t : texts) Lib_Public::TraceLog(t.text);
    });
    for (const LoggedText& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(err.count(t.shown), 1) << err.toStdString();
    }
    // Looks for the raw line breaks themselves: the escaped texts could be present while an
    // unescaped copy also went out.
    EXPECT_FALSE(err.contains(QStringLiteral("\nDELE")));
    EXPECT_FALSE(err.contains(QStringLiteral("\n12:00:00:000")));
}

// A flush must leave no trace of its own entry: one in the log would give every flush a new line
// to write.
TEST_F(DailyLog, EntryTraces) {
    QStringList list;
    const Traces force =
        TracesOf(QStringLiteral("Lib_Public:TraceLogForce"), [&] { TraceLogForce(list); });
    EXPECT_FALSE(force.log);
    EXPECT_FALSE(force.screen);
}

}  // namespace
