// The error reporter: the framed report line, what is and is not reported, the repeats of outside
// input counted by kind, and the automation error's restart through the launcher.
#include "core/error_reporter.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSignalSpy>

#include "core/log_writer.h"
#include "core/repeated_reports.h"
#include "platform/msgbox/msgbox.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// The log lines without their time and number columns, which these tests do not look at.
QStringList Texts(const TempSite& site) {
    QStringList texts;
    for (const QString& line : site.LogLines()) texts << line.mid(25);
    return texts;
}

void Fail(int32_t number, const QString& description, const QString& source, int32_t line,
          const QString& label) {
    Program.LastError = {number, source, description, line};
    Lib_Public::GestionDesErreurs(label);
}

struct ReportCase {
    int32_t number;
    QString description;
    QString source;
    QString label;
    QString expected;  // the report line; empty when nothing is reported
};

TEST(ErrorReporter, ReportLineFollowsNumberDescriptionLabelAndSource) {
    const QString longText = QString(96, u'x') + QStringLiteral(". end");  // 101 characters
    const QString exact = QString(95, u'x') + QStringLiteral(". end");     // 100 characters
    const ReportCase cases[] = {
        {0, "nothing", "Comp", "Lib_A:B", ""},
        {int32_t(0x80040005u), "Bad", "Comp", "Lib_A:B",
         "Err: 5 (Bad)  Source:Lib_A:B:12 (Source: Comp)"},
        {int32_t(0x80040005u), "Bad", "   ", "Lib_A:B", "Err: 5 (Bad)  Source:Lib_A:B:12"},
        {5, "Bad", "Comp", "Lib_A:B", "Err: 5 (Bad)  Source:Lib_A:B:12"},
        {int32_t(0x8004FFFFu), "Bad", "Comp", "Lib_A:B",
         "Err: -2147155969 (Bad)  Source:Lib_A:B:12"},
        {int32_t(0x80040000u), "Bad", "Comp", "Lib_A:B",
         "Err: -2147221504 (Bad)  Source:Lib_A:B:12"},
        {53, "File not found", "Comp", "  ", "Err: 53 (File not found)"},
        {int32_t(0x80040007u), "Bad", "Comp", "", "Err: 7 (Bad) (Source: Comp)"},
        {9, exact, "", "L:P", "Err: 9 (" + exact + ")  Source:L:P:12"},
        {9, longText, "", "L:P", "Err: 9 (" + QString(96, u'x') + "  end)  Source:L:P:12"},
        {9, "a\nb", "", "L:P", "Err: 9 (a b)  Source:L:P:12"},
    };
    for (const ReportCase& c : cases) {
        TempSite site;
        Fail(c.number, c.description, c.source, 12, c.label);
        const QStringList texts = Texts(site);
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(texts.isEmpty()) << c.number;
            EXPECT_TRUE(Program.ListeIncidents[0].isEmpty());
        } else {
            ASSERT_EQ(texts.size(), 3) << c.expected.toStdString();
            EXPECT_EQ(texts[0], QString(c.expected.size(), u'='));
            EXPECT_EQ(texts[1], c.expected);
            EXPECT_EQ(texts[2], QString(c.expected.size(), u'='));
            // Only the report line is an incident.
            ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
            EXPECT_TRUE(Program.ListeIncidents[0][0].endsWith(c.expected));
        }
        EXPECT_FALSE(LogState.ReportBusy);
        EXPECT_EQ(Program.LastError.ErrNumber, 0) << "the caller resumes with no error pending";
    }
}

TEST(ErrorReporter, RepeatedErrorsAreAllReported) {
    TempSite site;
    Fail(5, "Same", "", 1, "L:P");
    Fail(5, "Same", "", 1, "L:P");
    EXPECT_EQ(site.LogLinesWith("Err: 5 (Same)").size(), 2);
}

// Outside input (a flood of datagrams) reports its faults by kind, the label and the number: the
// first of a kind is written whole, the rest of its window counted in one line, whatever values the
// text carries and however the kinds take turns.
TEST(ErrorReporter, RepeatsOfOutsideInputAreCountedByKindWhateverTheirValues) {
    TempSite site;
    FakeClock clock;
    const auto outside = [](int32_t number, const QString& description, const QString& label) {
        const Lib_Public::OutsideInputScope scope;
        Fail(number, description, "", 1, label);
    };
    const auto whole = [&](const QString& text) {
        return site.LogLinesWith(text).size() -
               site.LogLinesWith(QStringLiteral("Err: Repeated ")).filter(text).size();
    };
    // Two kinds taking turns, each with a value of its own at every report.
    for (int i = 0; i < 6; ++i) {
        outside(10014, QStringLiteral("Bad port: %1").arg(i), "FrmSetup:SocketUDP_DataArrival");
        outside(6, QStringLiteral("Overflow %1").arg(i), "FrmSetup:SocketUDP_DataArrival");
        clock.Advance(100);
    }
    // The same number under another label is a kind of its own.
    outside(10014, QStringLiteral("Bad port: 7"), "FrmSetup:SendMessageUDP");
    EXPECT_EQ(whole("Err: 10014 (Bad port: 0)"), 1);
    EXPECT_EQ(whole("Err: 6 (Overflow 0)"), 1);
    EXPECT_EQ(whole("Err: 10014 (Bad port: 7)"), 1);
    EXPECT_EQ(whole("(Bad port: 1)") + whole("(Overflow 5)"), 0);
    EXPECT_TRUE(site.LogLinesWith("Err: Repeated ").isEmpty()) << "counts wait for the window";
    EXPECT_EQ(Program.ListeIncidents[0].size(), 3) << "one incident a kind";

    // The window over, the next report of a kind writes its count first, then is written whole.
    clock.Advance(Lib_Public::kRepeatWindowMs);
    outside(10014, QStringLiteral("Bad port: 8"), "FrmSetup:SocketUDP_DataArrival");
    EXPECT_EQ(whole("Err: 10014 (Bad port: 8)"), 1);
    Lib_Public::EndRepeatedReports();
    const QStringList counts = site.LogLinesWith("Err: Repeated ");
    ASSERT_EQ(counts.size(), 2) << counts.join('\n').toStdString();
    EXPECT_EQ(
        counts.filter("Err: Repeated 5 times more within 500 ms: Err: 10014 (Bad port: 0)").size(),
        1);
    EXPECT_EQ(counts.filter("Err: Repeated 5 times more within 500 ms: Err: 6 (Overflow 0)").size(),
              1);
    // A report of outside input is no incident when counted, and a count line never is one.
    EXPECT_EQ(Program.ListeIncidents[0].size(), 4);

    // The same fault again and again, outside any outside input, is written whole every time.
    Fail(10014, "Bad port: 0", "", 1, "FrmSetup:SocketUDP_DataArrival");
    Fail(10014, "Bad port: 0", "", 1, "FrmSetup:SocketUDP_DataArrival");
    EXPECT_EQ(whole("Err: 10014 (Bad port: 0)"), 3);
}

TEST(ErrorReporter, NothingIsReportedOnceTheProgramCloses) {
    TempSite site;
    Settings.FrmSetupLoaded = true;  // the log itself still writes
    Settings.DebugScreenActive = true;
    Program.ProgramClosing = true;
    Fail(5, "Late", "", 1, "L:P");
    EXPECT_TRUE(site.LogLines().isEmpty());
    Settings.DebugScreenActive = false;
}

TEST(ErrorReporter, AReportMadeDuringAReportIsDropped) {
    TempSite site;
    // The incident handler fails while the first report is being written.
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::IncidentLogged,
                     [](int) { Fail(6, "Nested", "", 2, "Frm_Main:Check"); });
    Fail(5, "Outer", "", 1, "L:P");
    EXPECT_EQ(site.LogLinesWith("Outer").size(), 1);
    EXPECT_TRUE(site.LogLinesWith("Nested").isEmpty());
    EXPECT_FALSE(LogState.ReportBusy);
}

TEST(ErrorReporter, ExceptionsBecomeReportsAndTheProcedureGoesOn) {
    TempSite site;
    bool after = false;
    EXPECT_FALSE(Lib_Public::TrapStep("Lib_T:Step", [] { throw std::out_of_range("index 4"); }));
    after = true;
    EXPECT_TRUE(after);
    ASSERT_EQ(site.LogLinesWith("Err: 9 (index 4)").size(), 1);
    EXPECT_TRUE(site.LogLinesWith("Err: 9 (index 4)")[0].contains("Source:Lib_T:Step:"));
}

TEST(ErrorReporter, AutomationErrorInADevelopmentRunShowsAMessageOnly) {
    TempSite site;
    Program.DevEnvironmentRun = true;
    QString shown;
    BoxAnswererScope answerer([&](const MsgBox::Request& r) {
        shown = r.text;
        EXPECT_EQ(r.icon, MsgBox::Icon::Critical);
        EXPECT_EQ(r.title, Program.Caption);
        return MsgBox::Answer::Ok;
    });
    Fail(ErrNo::AutomationError, "Automation error", "", 3, "L:P");
    EXPECT_EQ(shown, "Automation Error !!!");
    EXPECT_EQ(site.LogLinesWith("Err: -2147417848 (Automation error)").size(), 1);
    EXPECT_TRUE(site.LogLinesWith("Reboot").isEmpty());
    EXPECT_TRUE(site.LogLinesWith("Application not found").isEmpty());
}

TEST(ErrorReporter, AutomationErrorAsksForARestartThroughTheLauncher) {
    TempSite site;
    QSignalSpy restarts(&ProgramNews::Instance(), &ProgramNews::RestartAsked);
    Fail(ErrNo::AutomationError, "Automation error", "", 3, "L:P");
    const QStringList texts = Texts(site);
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts[3], "Reboot the Computer because of Automation Error");
    EXPECT_EQ(site.LogLinesWith("Reboot the Computer").size(), 1) << "no rows of blanks";
    EXPECT_EQ(restarts.size(), 1);
    // No machine restarts, so no start-up entry is left to start the program at every session.
    EXPECT_FALSE(QFileInfo::exists(site.AutostartEntry()));
}

}  // namespace
