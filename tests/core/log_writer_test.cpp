// The log writer: the line's columns and elapsed field, incidents, the start-up list and its
// hand-over to the options dialog's list and the daily file, the framed writer and the traces.
#include "core/log_writer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <optional>
#include <thread>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/repeated_reports.h"
#include "platform/text/cp1252.h"
#include "shell/frm_debugecran.h"
#include "shell/frm_mainbis.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

using Lib_Public::TraceLog;

// A line less its time of day ("HH:MM:SS:mmm").
QString AfterTime(const QString& line) {
    return line.mid(12);
}

TEST(LogWriter, LineStartsWithTheTimeOfDayAndMilliseconds) {
    TempSite site;
    TraceLog(QStringLiteral("hello"));
    ASSERT_EQ(site.LogLines().size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d : : : :    :hello$")
                    .match(site.LogLines()[0])
                    .hasMatch())
        << site.LogLines()[0].toStdString();
}

TEST(LogWriter, NumberColumns) {
    struct Case {
        int16_t zone, pipe, stream;
        const char* columns;
    };
    const Case cases[] = {
        {-1, -1, -1, " : : :"}, {2, -1, 12, "2: :C:"}, {0, 1, 9, "0:1:9:"},   {5, 3, 10, "5:3:A:"},
        {12, 0, 35, "12:0:Z:"}, {3, -2, -2, "Debug:"}, {-2, -2, 0, " : :0:"},
    };
    for (const Case& c : cases) {
        TempSite site;
        FakeClock clock;
        TraceLog(c.zone, c.pipe, c.stream, QStringLiteral("text"));
        ASSERT_EQ(site.LogLines().size(), 1);
        EXPECT_EQ(AfterTime(site.LogLines()[0]), QStringLiteral(" :%1    :text").arg(c.columns));
    }
}

TEST(LogWriter, AStreamWithoutACharacterIsReportedAndLeftOut) {
    TempSite site;
    TraceLog(1, 1, 300, QStringLiteral("odd stream"));
    const QStringList lines = site.LogLinesWith("odd stream");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(AfterTime(lines[0]).startsWith(" :1:1:")) << lines[0].toStdString();
    EXPECT_EQ(site.LogLinesWith("Source:Lib_Public:TraceLog:").size(), 1);
}

TEST(LogWriter, ElapsedColumnCountsFromTheLastReferencePoint) {
    TempSite site;
    FakeClock clock;
    struct Step {
        int advance;
        const char* column;
    };
    // First line: blank. Within 20 ms: blank, and the reference point stays, so 15 + 25 = 40.
    const Step steps[] = {{0, "    "},    {15, "    "},    {25, "  40"}, {21, "  21"},
                          {9999, "9999"}, {10000, "xxxx"}, {20, "    "}};
    for (const Step& s : steps) {
        clock.Advance(s.advance);
        TraceLog(QStringLiteral("x"));
        EXPECT_EQ(site.LogLines().last().mid(20, 5), QString(s.column) + u':') << s.advance;
    }
}

TEST(LogWriter, BlankTextWritesNothing) {
    TempSite site;
    TraceLog(-1, -1, -1, QStringLiteral("   "), true);
    TraceLog(-1, -1, -1, QString(), true);
    EXPECT_TRUE(site.LogLines().isEmpty());
    EXPECT_TRUE(Program.ListeIncidents[0].isEmpty());
}

TEST(LogWriter, IncidentsGoToTheirZonesListWithoutLeadingBlanksAndColons) {
    TempSite site;
    FakeClock clock;
    Program.ListeIncidents.assign(3, QStringList());
    QList<int> signalled;
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::IncidentLogged,
                     [&](int zone) { signalled << zone; });
    TraceLog(2, -1, -1, QStringLiteral("  ::Disk full"), true);
    TraceLog(5, -1, -1, QStringLiteral("Zone too high"), true);
    TraceLog(-1, -1, -1, QStringLiteral("Asked by number"), false, 0);
    TraceLog(-1, -1, -1, QStringLiteral("Not an incident"));
    EXPECT_EQ(signalled, (QList<int>{2, 0, 0}));
    const QString today = QDate::currentDate().toString("dd/MM");
    ASSERT_EQ(Program.ListeIncidents[2].size(), 1);
    const QString line = Program.ListeIncidents[2][0];
    EXPECT_TRUE(line.startsWith(today + u' '));
    EXPECT_TRUE(line.endsWith(" :2: : :    :Disk full")) << line.toStdString();
    EXPECT_TRUE(site.LogLines()[0].endsWith("  ::Disk full")) << "the log keeps the text";
    ASSERT_EQ(Program.ListeIncidents[0].size(), 2);
    EXPECT_TRUE(Program.ListeIncidents[0][0].endsWith(":5: : :    :Zone too high"));
}

TEST(LogWriter, AFullIncidentsListIsClearedBeforeTheNextLine) {
    TempSite site;
    Program.ListeIncidents[0] = QStringList(1001, QStringLiteral("old"));
    TraceLog(-1, -1, -1, QStringLiteral("new"), true);
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0][0].endsWith("new"));
    Program.ListeIncidents[0] = QStringList(1000, QStringLiteral("old"));
    TraceLog(-1, -1, -1, QStringLiteral("kept"), true);
    EXPECT_EQ(Program.ListeIncidents[0].size(), 1001);
}

TEST(LogWriter, StartUpLinesReachTheDailyFileFirstAndInOrder) {
    TempSite site;
    TraceLog(QStringLiteral("first"));
    TraceLog(QStringLiteral("second é"));
    EXPECT_EQ(LogState.ListeLogTemp.size(), 2);

    Settings.TechLogFolder = QStringLiteral("C:\\Logs\\");
    QDir().mkpath(site.Native(Settings.TechLogFolder));
    Settings.FrmSetupLoaded = true;
    TraceLog(QStringLiteral("third"));
    EXPECT_TRUE(LogState.ListeLogTemp.isEmpty());
    EXPECT_TRUE(Settings.ListeLog.isEmpty()) << "flushed to the file";

    QFile file(
        site.Native(Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + ".Log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("==:==:==:====:=:=:=:")) lines << line;  // the day's header block
    }
    ASSERT_EQ(lines.size(), 4);  // three lines, each ended by CR LF
    EXPECT_TRUE(lines[0].endsWith("first\r"));
    EXPECT_TRUE(lines[1].endsWith("second \xE9\r")) << "Windows-1252 on disk";
    EXPECT_TRUE(lines[2].endsWith("third\r"));
}

TEST(LogWriter, LinesWithoutFlushWaitInTheList) {
    TempSite site;
    Settings.TechLogFolder = QStringLiteral("C:\\Logs\\");
    Settings.FrmSetupLoaded = true;
    TraceLog(-1, -1, -1, QStringLiteral("kept in memory"), false, -1, false);
    ASSERT_EQ(Settings.ListeLog.size(), 1);
}

// The options dialog loaded, with a log folder: flushed lines go on to the day's file.
struct LoggingToTheFile {
    LoggingToTheFile() {
        Settings.TechLogFolder = QStringLiteral("C:\\Logs\\");
        QDir().mkpath(site.Native(Settings.TechLogFolder));
        Settings.FrmSetupLoaded = true;
        // As if this run had already warned: the machine's own uptime must not add lines.
        LogState.Uptime45Logged = LogState.Uptime48Logged = true;
    }
    // The stamp of a line with no columns: the time, " :", " : : :" and the elapsed column.
    static constexpr qsizetype kStampLength = 25;
    // The texts of the file's lines, less the header blocks, in the file's order.
    QStringList Written() const {
        QStringList texts;
        const QString path =
            site.Native(Settings.TechLogFolder + Lib_Public::D2S(QDate::currentDate()) + ".Log");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return texts;
        for (const QString& line : Cp1252::Decode(file.readAll()).split(QStringLiteral("\r\n"))) {
            if (line.isEmpty() || line.startsWith(QStringLiteral("==:==:==:====:=:=:=:"))) continue;
            texts << line.mid(kStampLength);
        }
        return texts;
    }

    TempSite site;
    FakeClock clock;
};

TEST(LogWriter, LinesComingFastAreWrittenTogetherAtMostAnIntervalAfterTheLastWrite) {
    LoggingToTheFile log;
    TraceLog(QStringLiteral("first"));
    EXPECT_TRUE(Settings.ListeLog.isEmpty()) << "after a quiet spell, at once";

    TraceLog(QStringLiteral("second"));
    TraceLog(QStringLiteral("third"));
    EXPECT_EQ(Settings.ListeLog.size(), 2) << "within the interval, they wait";
    EXPECT_EQ(log.Written(), QStringList{"first"});

    log.clock.Advance(Lib_Public::LogWriteIntervalMs);
    TraceLog(QStringLiteral("fourth"));
    EXPECT_TRUE(Settings.ListeLog.isEmpty());
    EXPECT_EQ(log.Written(), (QStringList{"first", "second", "third", "fourth"}));

    // With no line after it, the last one goes by itself.
    TraceLog(QStringLiteral("fifth"));
    EXPECT_EQ(Settings.ListeLog.size(), 1);
    EXPECT_TRUE(Lib_Systeme::PumpUntil([] { return Settings.ListeLog.isEmpty(); }, 5000));
    EXPECT_EQ(log.Written(), (QStringList{"first", "second", "third", "fourth", "fifth"}));
}

// A line logged while the day's file is being written cannot join that write: it follows by
// itself, with no line after it, however long the write took. Here the purge that ends the day's
// first write reports an old day file it cannot delete (a folder name holding a wildcard character
// makes every delete refuse), on a machine so loaded that every look at the clock finds the
// spacing of the writes gone by.
TEST(LogWriter, ALineLoggedWhileTheFileIsWrittenFollowsWithoutWaitingForTheNext) {
    LoggingToTheFile log;
    const TickSourceScope loaded([] {
        static int64_t now = 1'000'000;
        return now += Lib_Public::LogWriteIntervalMs;
    });
    Settings.TechLogFolder = QStringLiteral("C:\\Logs?\\");
    const QString folder = log.site.Native(Settings.TechLogFolder);
    QDir().mkpath(folder);
    QFile old(folder + QStringLiteral("/20000101.Log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    TraceLog(QStringLiteral("first"));
    ASSERT_EQ(log.Written(), QStringList{"first"});
    EXPECT_TRUE(Lib_Systeme::PumpUntil(
        [&] { return log.Written().filter(QStringLiteral("20000101.Log")).size() == 1; }, 5000));
    EXPECT_TRUE(Settings.ListeLog.isEmpty());
}

TEST(LogWriter, AnIncidentOrAReportIsWrittenAtOnceAfterTheLinesWaiting) {
    struct Case {
        const char* name;
        void (*log)();
        const char* text;
    };
    const Case cases[] = {
        {"incident", [] { TraceLog(-1, -1, -1, QStringLiteral("an incident"), true); },
         "an incident"},
        {"error report",
         [] { Lib_Public::ReportError(QStringLiteral("Test:Step"), 5, QStringLiteral("broken")); },
         "broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingToTheFile log;
        TraceLog(QStringLiteral("first"));
        TraceLog(QStringLiteral("waiting"));
        ASSERT_EQ(Settings.ListeLog.size(), 1);
        c.log();
        EXPECT_TRUE(Settings.ListeLog.isEmpty());
        const QStringList written = log.Written();
        ASSERT_GE(written.size(), 3);
        EXPECT_EQ(written.mid(0, 2), (QStringList{"first", "waiting"}));
        EXPECT_EQ(written.filter(QString::fromLatin1(c.text)).size(), 1);
    }
}

// The lines of a queued command's run wait until it starts its work, then go at once in their
// order, the work's lines after them.
TEST(HeldRun, LinesWaitUntilTheCommandStartsWorkThenGoWholeAndInOrder) {
    LoggingToTheFile log;
    TraceLog(QStringLiteral("before the run"));
    {
        Lib_Public::HeldRun run;
        Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("Processing: command: Start"));
        TraceLog(QStringLiteral("looked up"));
        log.clock.Advance(Lib_Public::LogWriteIntervalMs);
        EXPECT_EQ(log.Written(), QStringList{"before the run"});
        EXPECT_TRUE(Settings.ListeLog.isEmpty());

        Lib_Public::RunStartsWork();
        const QString start = QStringLiteral("Processing: command: Start");
        const QString row(start.size(), u'=');
        EXPECT_EQ(log.Written(), (QStringList{"before the run", row, start, row, "looked up"}));
        TraceLog(QStringLiteral("the work"));
        log.clock.Advance(Lib_Public::LogWriteIntervalMs);
        TraceLog(QStringLiteral("more work"));
    }
    EXPECT_EQ(log.Written().mid(5), (QStringList{"the work", "more work"}));
}

// A run that ends without work hands its lines over, stamped as they were logged; the lines that
// follow are written as ever.
TEST(HeldRun, ARunEndedWithoutWorkHandsItsStampedLinesOver) {
    LoggingToTheFile log;
    QStringList taken;
    {
        Lib_Public::HeldRun run;
        TraceLog(2, -1, 12, QStringLiteral("refused"));
        log.clock.Advance(35);
        TraceLog(QStringLiteral("nothing found"));
        taken = run.Take();
        TraceLog(QStringLiteral("after the run"));
    }
    ASSERT_EQ(taken.size(), 2);
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d :2: :C:    :refused$")
                    .match(taken[0])
                    .hasMatch())
        << taken[0].toStdString();
    EXPECT_EQ(AfterTime(taken[1]), QStringLiteral(" : : : :  35:nothing found"));
    EXPECT_EQ(log.Written(), QStringList{"after the run"});
}

// However a run ends short of its caller's decision, what it held reaches the file before the
// line that ended it: the end of the run, an end path's explicit write (the program is about to
// end), a line logged once the program closes (a stop, a quit, a restart).
TEST(HeldRun, WhatARunHoldsIsWrittenWhenItEndsOtherwise) {
    struct Case {
        const char* name;
        void (*end)(std::optional<Lib_Public::HeldRun>& run);
        QStringList after;  // the lines written after the run's own
    };
    const Case cases[] = {
        {"its end", [](std::optional<Lib_Public::HeldRun>& run) { run.reset(); }, {}},
        {"an explicit write",
         [](std::optional<Lib_Public::HeldRun>&) { Lib_Public::TraceLogForce(Settings.ListeLog); },
         {}},
        {"a line once the program closes",
         [](std::optional<Lib_Public::HeldRun>&) {
             Program.ProgramClosing = true;
             TraceLog(QStringLiteral("closing"));
             Lib_Public::TraceLogForce(Settings.ListeLog);
         },
         {"closing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingToTheFile log;
        std::optional<Lib_Public::HeldRun> run(std::in_place);
        TraceLog(QStringLiteral("first"));
        TraceLog(QStringLiteral("second"));
        c.end(run);
        EXPECT_EQ(log.Written(), QStringList({"first", "second"}) + c.after);
        // Nothing is held any more.
        if (run) {
            EXPECT_TRUE(run->Take().isEmpty());
        }
        Program.ProgramClosing = false;
    }
}

// An error report inside a run is written at once, after the lines the run held; the run then
// holds again. A run counts as outside input: the same report in the next run is counted.
TEST(HeldRun, AnIncidentIsWrittenAtOnceAfterWhatTheRunHeldAndItsRepeatsAreCounted) {
    LoggingToTheFile log;
    for (int i = 1; i <= 3; ++i) {
        Lib_Public::HeldRun run;
        TraceLog(QStringLiteral("run %1").arg(i));
        Lib_Public::ReportError(QStringLiteral("Test:Run"), ErrNo::Overflow,
                                QStringLiteral("Overflow: %1").arg(i));
        TraceLog(QStringLiteral("after the report %1").arg(i));
        const QStringList taken = run.Take();
        ASSERT_EQ(taken.size(), i == 1 ? 1 : 2);
        EXPECT_TRUE(taken.last().endsWith(QStringLiteral("after the report %1").arg(i)));
    }
    const QStringList written = log.Written();
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written[0], QStringLiteral("run 1"));
    EXPECT_TRUE(written[2].startsWith(QStringLiteral("Err: 6 (Overflow: 1)")));
    EXPECT_EQ(Program.ListeIncidents[0].filter(QStringLiteral("Overflow")).size(), 1);
    Lib_Public::EndRepeatedReports();
    Lib_Public::TraceLogForce(Settings.ListeLog);
    EXPECT_EQ(log.Written().filter(QStringLiteral("Err: Repeated 2 times more")).size(), 1);
}

// What an event logs while a wait inside the run lets it run belongs to that event, not to the
// run: it is written as it comes, whichever wait let it run.
TEST(HeldRun, TheLinesOfEventsThatAWaitInsideTheRunLetsRunAreNotHeld) {
    const struct {
        const char* name;
        void (*wait)(const bool& ran);
    } waits[] = {
        {"a wait for a condition",
         [](const bool& ran) { ASSERT_TRUE(Lib_Systeme::PumpUntil([&] { return ran; }, 5000)); }},
        {"the events already waiting", [](const bool&) { Lib_Systeme::PumpPending(); }},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.name);
        LoggingToTheFile log;
        Lib_Public::HeldRun run;
        TraceLog(QStringLiteral("the run's"));
        bool ran = false;
        QTimer::singleShot(0, [&] {
            TraceLog(QStringLiteral("an event's"));
            ran = true;
        });
        w.wait(ran);
        ASSERT_TRUE(ran);
        log.clock.Advance(Lib_Public::LogWriteIntervalMs);
        TraceLog(QStringLiteral("the run's again"));
        EXPECT_TRUE(Lib_Systeme::PumpUntil([] { return Settings.ListeLog.isEmpty(); }, 5000));
        EXPECT_EQ(log.Written(), QStringList{"an event's"});
        EXPECT_EQ(run.Take().size(), 2);
    }
}

TEST(LogWriter, ABatchOfLinesIsWrittenWithoutWaitingForTheInterval) {
    LoggingToTheFile log;
    TraceLog(QStringLiteral("first"));
    for (int i = 1; i < Lib_Public::LogWriteBatchLines; ++i)
        TraceLog(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(Settings.ListeLog.size(), Lib_Public::LogWriteBatchLines - 1);
    TraceLog(QStringLiteral("last of the batch"));
    EXPECT_TRUE(Settings.ListeLog.isEmpty());
    const QStringList written = log.Written();
    ASSERT_EQ(written.size(), Lib_Public::LogWriteBatchLines + 1);
    EXPECT_EQ(written.last(), QStringLiteral("last of the batch"));
}

// A worker's line joins the log on the application's thread, where the lists, the incidents and
// the write timer live, and reaches the day's file (or the program's own log) with no line after
// it; the file has just been written, so it comes within the spacing of the writes.
TEST(LogWriter, ALineLoggedOnAnotherThreadReachesTheFileFromTheApplicationsThread) {
    struct Case {
        const char* name;
        void (*log)(const QString& text);
        bool sink;  // the program keeps a log of its own
    };
    const Case cases[] = {
        {"line", [](const QString& text) { TraceLog(text); }, false},
        {"incident", [](const QString& text) { TraceLog(-1, -1, -1, text, true); }, false},
        {"framed incident",
         [](const QString& text) {
             Lib_Public::TraceLogEncadre(-1, -1, -1, text, QStringLiteral("="), true);
         },
         false},
        {"line of a program's own log", [](const QString& text) { TraceLog(text); }, true},
    };
    const QString text = QStringLiteral("from a worker");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoggingToTheFile log;
        QThread* const application = QThread::currentThread();
        // The threads the line's effects ran on, as they ran.
        QList<QThread*> threads;
        QStringList sunk;
        LogSinkScope logSink;
        if (c.sink) {
            logSink.Set([&](int16_t, int16_t, int16_t, const QString& line) {
                threads << QThread::currentThread();
                sunk << line;
            });
        }
        const QMetaObject::Connection watch =
            QObject::connect(&ProgramNews::Instance(), &ProgramNews::IncidentLogged,
                             [&](int) { threads << QThread::currentThread(); });
        TraceLog(QStringLiteral("before"));
        std::thread worker([&] { c.log(text); });
        worker.join();
        EXPECT_TRUE(Lib_Systeme::PumpUntil(
            [&] { return c.sink ? sunk.contains(text) : log.Written().contains(text); }, 5000));
        QObject::disconnect(watch);
        EXPECT_EQ(threads.count(application), threads.size());
        if (!c.sink) {
            EXPECT_EQ(log.Written().count(text), 1);
        }
    }
}

// Lines logged on two threads at once all reach the file, each once and whole.
TEST(LogWriter, LinesLoggedOnTwoThreadsAtOnceAllReachTheFile) {
    LoggingToTheFile log;
    constexpr int kLines = 300;
    std::thread worker([] {
        for (int i = 0; i < kLines; ++i) TraceLog(QStringLiteral("worker %1").arg(i));
    });
    for (int i = 0; i < kLines; ++i) TraceLog(QStringLiteral("application %1").arg(i));
    worker.join();
    EXPECT_TRUE(Lib_Systeme::PumpUntil(
        [&] { return log.Written().filter(QStringLiteral("worker ")).size() >= kLines; }, 10000));
    const QStringList written = log.Written();
    for (const char* who : {"worker", "application"}) {
        for (int i = 0; i < kLines; ++i) {
            const QString line = QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i);
            ASSERT_EQ(written.count(line), 1) << line.toStdString();
        }
    }
}

TEST(LogWriter, AClosingProgramLogsUntilTheOptionsDialogHasWrittenItsLastLines) {
    TempSite site;
    Program.ProgramClosing = true;
    // A close that came before the options dialog loaded (a stop during the start).
    TraceLog(QStringLiteral("before the dialog"));
    EXPECT_EQ(site.LogLines().size(), 1);
    Settings.FrmSetupLoaded = true;
    TraceLog(QStringLiteral("last line"));
    EXPECT_EQ(site.LogLines().size(), 2);
    // The dialog's unload has written the last lines.
    Settings.FrmSetupLoaded = false;
    LogState.LastLinesWritten = true;
    TraceLog(QStringLiteral("too late"));
    EXPECT_EQ(site.LogLines().size(), 2);
}

TEST(LogWriter, FramedLines) {
    TempSite site;
    FakeClock clock;
    const QString text(30, u'T');
    Lib_Public::TraceLogEncadre(-1, -1, -1, text, QStringLiteral("="), true);
    ASSERT_EQ(site.LogLines().size(), 3);
    EXPECT_TRUE(site.LogLines()[0].endsWith(":" + QString(30, u'=')));
    EXPECT_TRUE(site.LogLines()[1].endsWith(":" + text));
    EXPECT_TRUE(site.LogLines()[2].endsWith(":" + QString(30, u'=')));
    EXPECT_EQ(Program.ListeIncidents[0].size(), 1) << "rows are never incidents";

    TempSite blankFrame;
    Lib_Public::TraceLogEncadre(-1, -1, -1, text, QStringLiteral(" = "));
    EXPECT_EQ(blankFrame.LogLines().size(), 1);

    // The rows are as long as the text reads in the log, its line breaks escaped.
    TempSite lineBreaks;
    Lib_Public::TraceLogEncadre(-1, -1, -1, QStringLiteral("a\r\nb"));
    ASSERT_EQ(lineBreaks.LogLines().size(), 3);
    EXPECT_TRUE(lineBreaks.LogLines()[0].endsWith(":======"));
    EXPECT_TRUE(lineBreaks.LogLines()[1].endsWith(":a\\r\\nb"));
}

TEST(LogWriter, EntryTraceIntoTheLog) {
    TempSite site;
    FakeClock clock;
    TraceDebugLog(QStringLiteral("Lib_X:Proc"));
    ASSERT_EQ(site.LogLines().size(), 1);
    EXPECT_EQ(AfterTime(site.LogLines()[0]), " :Debug:    :     Lib_X:Proc");
}

TEST(DebugScreen, NewestLineFirstAndClearedPastTwoThousand) {
    TempSite site;
    // As the main window does: the screen shows the lines the log writer sends up.
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::DebugScreenLine,
                     [](const QString& line) { FrmDebugEcran::Instance()->AddLine(line); });
    TraceDebugEcran(QStringLiteral("Lib_X:One"));
    TraceDebugEcran(QStringLiteral("Lib_X:Two"));
    FrmDebugEcran* screen = FrmDebugEcran::Instance();
    ASSERT_NE(screen, nullptr);
    QListWidget* list = screen->ListeDebug();
    EXPECT_TRUE(list->item(0)->text().endsWith(" Lib_X:Two"));
    EXPECT_TRUE(list->item(1)->text().endsWith(" Lib_X:One"));
    while (list->count() < 2001) list->addItem(QStringLiteral("filler"));
    TraceDebugEcran(QStringLiteral("Lib_X:Three"));
    EXPECT_EQ(list->count(), 1);

    Settings.DebugScreenActive = true;
    screen->close();  // closing the screen switches its trace off
    EXPECT_FALSE(Settings.DebugScreenActive);
}

TEST(HiddenWindow, SortedListKeepsTextOrderWithoutCase) {
    TempSite site;
    auto& sorted = Frm_MainBis::Instance().ListeTriee;
    for (const char* item : {"delta", "Alpha", "charlie", "Bravo", "alpha"}) sorted.AddItem(item);
    QStringList items;
    for (int i = 0; i < sorted.ListCount(); ++i) items << sorted.List(i);
    EXPECT_EQ(items, (QStringList{"Alpha", "alpha", "Bravo", "charlie", "delta"}));
    Frm_MainBis::Unload();
    EXPECT_FALSE(Frm_MainBis::IsLoaded());
}

}  // namespace

TEST(LogWriter, AnInstalledSinkTakesEveryLineInsteadOfTheLog) {
    TempSite site;
    struct Line {
        int16_t zone, pipe, stream;
        QString text;
    };
    QList<Line> lines;
    LogSinkScope logSink([&](int16_t zone, int16_t pipe, int16_t stream, const QString& text) {
        lines.append({zone, pipe, stream, text});
    });
    Lib_Public::TraceLog(1, 2, 3, QStringLiteral("to the sink"));
    Lib_Public::TraceLogEncadre(-1, 0, -1, QStringLiteral("Err: x"), QStringLiteral("+"));
    Lib_Public::TraceLog(QStringLiteral("   "));
    logSink.Set(nullptr);
    Lib_Public::TraceLog(QStringLiteral("back to the log"));

    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].text, QStringLiteral("to the sink"));
    EXPECT_EQ(lines[0].stream, 3);
    EXPECT_EQ(lines[1].text, QStringLiteral("++++++"));
    EXPECT_EQ(lines[2].text, QStringLiteral("Err: x"));
    EXPECT_EQ(lines[2].pipe, 0);
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("to the sink")).isEmpty());
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("back to the log")).size(), 1);
}
