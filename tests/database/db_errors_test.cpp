// The database error report: its status texts, the report's text and box, the two ways on that
// the box offers, and the restart through the launcher after a network failure of the record
// manager.
#include "database/db_errors.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <vector>

#include "platform/msgbox/msgbox.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/fake_clock.h"
#include "support/hook_scope.h"
#include "support/stand_in.h"
#include "support/temp_site.h"
#include "system/ticks.h"

namespace {

using Lib_Data_BTrieve_2::ErreurBTrieve;
using Lib_Data_BTrieve_2::ErreurBTrieveLibelle;

// Sets Db.DbStatus, Db.DbOp and the call history by hand, runs the report on them, and reads back
// the boxes, log lines and ProgramNews signals that came of it. The report takes its input from
// the globals Db, Program and Settings, so the fixture puts the ones it uses into a known state in
// SetUp, and loops over several reports call Again to drop what the turn before recorded. Time
// stands still unless a test moves the clock, because the time since Program.ProgramStartTick
// decides how a network failure is handled.
struct TextCase {
    int16_t status;
    QString key;
    QString text;
};

TEST(StatusTexts, EachStatusHasItsTextEndingInALineFeed) {
    // The key is shown by 11 and 12, while 9 is given one and leaves it out. The network text is
    // checked at both ends of its range: 3103 and 3132 have it, their neighbours 3102 and 3133
    // give the number alone.
    const std::vector<TextCase> cases{
        {1, {}, "Err: 1: The operation parameter is invalid\n"},
        {5, {}, "Err: 5: The record has a key field containing a duplicate key value\n"},
        {11, "C:\\X\\a.bt6", "Err: 11: The specified filename is invalid (C:\\X\\a.bt6)\n"},
        {12, "ABC", "Err: 12: The MicroKernel cannot find the specified file (ABC)\n"},
        {46, {}, "Err: 46: Access to the requested file is denied (File locked ?)\n"},
        {161, {}, "Err: 161: The maximum number of user count licenses has been reached\n"},
        {2007, {}, "Err: 2007: A pointer parameter is invalid\n"},
        {3103, {}, "Err: 3103: Network error\n"},
        {3132, {}, "Err: 3132: Network error\n"},
        // Statuses without a text of their own: the number alone.
        {9, "ignored", "Err: 9\n"},
        {80, {}, "Err: 80\n"},
        {3050, {}, "Err: 3050\n"},
        {3102, {}, "Err: 3102\n"},
        {3133, {}, "Err: 3133\n"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(ErreurBTrieveLibelle(c.status, c.key), c.text) << c.status;
    }
    // With the key left out the brackets stay, with nothing between them.
    EXPECT_EQ(ErreurBTrieveLibelle(12),
              "Err: 12: The MicroKernel cannot find the specified file ()\n");
}

// The code the program was asked to end with, -1 while it was not.
int& EndedWith() {
    // The static outlives the tests, so SetUp puts it back to -1; otherwise an end asked for in
    // one test would count in the next.
    static int code = -1;
    return code;
}

// A run of the report under test: a temporary site, a clock moved by hand, boxes answered by the
// test and recorded, and a quit and an end of the program that are only recorded.
class ErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndedWith() = -1;
        // This connection has no receiver object and so stays after the test, with one more added
        // by each SetUp. That is why it writes to the static behind EndedWith and not to a member:
        // the fixture it was made for may be gone when the signal comes.
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked,
                         [](int code) { EndedWith() = code; });
        // The history is global and is printed in the box, so a line left by another test would
        // turn up in the texts compared here.
        for (auto& history : Db.DbCallHistory) history.fill(QString());
        Db.DbStatus = 0;
        Db.DbOp = 0;
        Program.DateFormat = QStringLiteral("dd/MM/yyyy");
        Program.TimeFormat = QStringLiteral("HH:MM:SS");
        Program.Caption = QStringLiteral("Zunder - Station 1");
        // Connected for as long as the test lives.
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::QuitAsked, &receiver_,
                         [this](bool) { ++quits; });
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::QuitSavingEditsAsked, &receiver_,
                         [this] { ++quitsSavingEdits; });
        // The answer is read when the box is asked, not when the hook is set, so a test can change
        // it between two reports.
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return answer;
        });
        // The run starts now on the fake clock, so its age in a test is exactly what the test adds
        // with clock.Advance.
        Program.ProgramStartTick = GetTickCountMs();
    }
    void TearDown() override {
        for (auto& history : Db.DbCallHistory) history.fill(QString());
        Db.DbStatus = 0;
        Db.DbOp = 0;
        Program.ProgramStartTick = 0;
        Program.Caption.clear();
    }

    // The report takes the status from Db.DbStatus and not as an argument, so it has to be stored
    // before the call. Base 0 is used throughout; a test of a report without a file passes -1 as
    // fileNo.
    void Report(int16_t status, int16_t fileNo = 22, const QString& key = QStringLiteral("KEY")) {
        Db.DbStatus = status;
        ErreurBTrieve(0, fileNo, key, QStringLiteral("Lib_Data_BTrieve:BTRieve"));
    }
    // Only an end asked for with code 0 counts; -1 means that none was asked for.
    static bool Ended() { return EndedWith() == 0; }
    // Starts a new attempt of a loop over several reports.
    void Again() {
        // Only the recorded effects are dropped. The answer, the call history, the clock and the
        // site's log carry over to the next turn, so a loop that reads the log has to pick out its
        // own lines.
        EndedWith() = -1;
        quits = 0;
        quitsSavingEdits = 0;
        boxes.clear();
    }

    TempSite site;
    FakeClock clock;
    MsgBox::Answer answer = MsgBox::Answer::Abort;
    std::vector<MsgBox::Request> boxes;
    int quits = 0;
    int quitsSavingEdits = 0;
    // Declared after boxes and answer, which its hook uses, so it is destroyed before them.
    BoxAnswererScope answerer_;
    // Destroyed first, as the last member: that cuts the connections that count into quits and
    // quitsSavingEdits before those are gone.
    QObject receiver_;
};

// Follows the date and time formats set in SetUp. The digits are matched by their shape, not their
// value.
const QString kDateTime = QStringLiteral(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
const QString kNetworkText = QStringLiteral(
    "Le programme a rencontré un problème de connexion au serveur.\n\n"
    "Veuillez vérifier la connectique de votre réseau.");

TEST_F(ErrorReportTest, StatusZeroReportsNothing) {
    Db.DbCallHistory[0][0] = QStringLiteral("File:22 Station:1 OP:06 K:00 [A] [X:Y]");
    Report(0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(site.LogLines().isEmpty());
    // The line still has no "S:" in front, so the report returned before it stamped the status
    // into the history, as it does for a failure.
    EXPECT_EQ(Db.DbCallHistory[0][0], QStringLiteral("File:22 Station:1 OP:06 K:00 [A] [X:Y]"));
}

TEST_F(ErrorReportTest, ConflictLeftAfterTheRetriesIsShownLikeAnyOtherFailedWrite) {
    Db.DbOp = 3;
    Db.DbCallHistory[0][0] = QStringLiteral("File:22 Station:1 OP:03 K:00 [A] [X:Y]");
    Report(80);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MsgBox::Buttons::AbortRetryIgnore);
    // The number before ">" is the history slot, and the status is put before the line in five
    // digits: slot 0 with status 80 gives " 0>S:00080 File:22".
    EXPECT_TRUE(
        boxes[0].text.endsWith("Err: 80\n\n 0>S:00080 File:22 Station:1 OP:03 K:00 [A] [X:Y]\n"))
        << boxes[0].text.toStdString();
    EXPECT_FALSE(Ended());
    // The box is the report: its text and its answer are the lines logged.
    ASSERT_EQ(site.LogLines().size(), 2);
    EXPECT_TRUE(site.LogLines()[0].contains("Box: ")) << site.LogLines()[0].toStdString();
    EXPECT_TRUE(site.LogLines()[1].contains("Box answered Abort: "))
        << site.LogLines()[1].toStdString();
}

TEST_F(ErrorReportTest, IoErrorOnGetNextShowsTheWholeReport) {
    Db.DbOp = 6;
    Db.DbCallHistory[0][0] =
        QStringLiteral("File:22 Station:1 OP:06 K:00 [ABC] [Lib_Public:ChargerPointeur]");
    Report(2);

    ASSERT_EQ(boxes.size(), 1u);
    const MsgBox::Request& box = boxes[0];
    EXPECT_EQ(box.title, QStringLiteral("Zunder - Station 1"));
    EXPECT_EQ(box.icon, MsgBox::Icon::Critical);
    EXPECT_EQ(box.buttons, MsgBox::Buttons::AbortRetryIgnore);
    // Only the heading is a pattern; the rest is escaped and compared as it stands. The anchors at
    // both ends let no other text in, and the first bracket may hold neither a backslash nor a
    // bracket, so a full path there would fail.
    const QRegularExpression expected(
        QStringLiteral(R"(^Fichier :  \([^()\\]+\)  \()") + kDateTime + QStringLiteral(R"(\)\n)") +
        QRegularExpression::escape(
            "Err: 2: The application encountered an I/O error\n\n"
            " 0>S:00002 File:22 Station:1 OP:06 K:00 [ABC] [Lib_Public:ChargerPointeur]\n"
            "\nFaîtes une restauration de ce fichier\n") +
        u'$');
    EXPECT_TRUE(expected.match(box.text).hasMatch()) << box.text.toStdString();
    // The report writes nothing of its own to the log for such a status: only the box, on one
    // line, and its answer, as every box.
    const QStringList lines = site.LogLines();
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(":Box: Fichier :  (")));
    // In the log the line feeds of the box become " | ", and two in a row give a single one:
    // "error\n\n 0>" is logged as "error |  0>", the second space being the one that starts the
    // history line.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(
        ") | Err: 2: The application encountered an I/O error |  0>S:00002 File:22 ")))
        << lines[0].toStdString();
}

TEST_F(ErrorReportTest, HistoryLinesAreListedNewestFirstAndBlankOnesLeftOut) {
    // These lines already begin with "S:", so the report must not stamp them again. Slots 1, 3 and
    // 4 are blank and skipped, but the others keep their slot numbers: the box shows 0, 2 and 5,
    // not 0, 1 and 2.
    Db.DbCallHistory[0][0] = QStringLiteral("S:00004 newest");
    Db.DbCallHistory[0][1] = QStringLiteral("   ");
    Db.DbCallHistory[0][2] = QStringLiteral("S:00000 older");
    Db.DbCallHistory[0][5] = QStringLiteral("S:00000 oldest");
    Db.DbCallHistory[1][0] = QStringLiteral("S:00000 another base");
    Report(4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.endsWith(" 0>S:00004 newest\n 2>S:00000 older\n 5>S:00000 oldest\n"));
    EXPECT_FALSE(boxes[0].text.contains("another base"));
}

// A call that reports its own status while it waits has calls refused meanwhile above its line:
// the report names it, with the calls made before it, as if they had not been made.
TEST_F(ErrorReportTest, ACallReportingWhileItWaitsIsTheOneNamed) {
    const QString own = QStringLiteral("File:43 Station:1 OP:03 K:00 [P1] [Lib_Podcast:Save]");
    const QString refused =
        QStringLiteral("S:00085 File:20 Station:1 OP:05 K:00 [00002] [Lib_MusicStory:Save]");
    const QString older = QStringLiteral("S:00000 File:43 Station:1 OP:05 K:00 [P1] [X:Y]");
    struct Case {
        const char* name;
        std::vector<QString> history;
        QString listed;  // the report's history part
        int ownSlot;     // where its line is, -1: gone
    };
    // In the first case the own line is in slot 2 and the older one in slot 3, yet they are listed
    // as 0 and 1: the numbering starts at the call that reports. In the last case the history
    // holds refused calls only, and the report is made from the line passed in, with nothing after
    // it.
    const std::vector<Case> cases{
        {"below two refused calls",
         {refused, refused, own, older},
         " 0>S:00085 " + own + "\n 1>" + older + "\n",
         2},
        {"the newest line", {own, older}, " 0>S:00085 " + own + "\n 1>" + older + "\n", 0},
        // A report at each attempt: the line got its status at the first.
        {"already reported once",
         {refused, "S:00085 " + own, older},
         " 0>S:00085 " + own + "\n 1>" + older + "\n",
         1},
        {"pushed out by refused calls", std::vector<QString>(6, refused),
         " 0>S:00085 " + own + "\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Again();
        Db.DbCallHistory[0].fill(QString());
        for (size_t slot = 0; slot < c.history.size(); ++slot) {
            Db.DbCallHistory[0][slot] = c.history[slot];
        }
        Db.DbStatus = 85;
        Lib_Data_BTrieve_2::ReportOwnCall(0, 43, QStringLiteral("P1"), own);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.endsWith("Err: 85\n\n" + c.listed))
            << boxes[0].text.toStdString();
        if (c.ownSlot >= 0) {
            // The status is written into the line where it stands, so in the first case slot 2 is
            // changed and the refused calls above it stay in their places.
            EXPECT_EQ(Db.DbCallHistory[0][c.ownSlot], "S:00085 " + own);
        }
    }
    // Any other report names the newest call, a refused one included.
    Again();
    Db.DbCallHistory[0].fill(QString());
    Db.DbCallHistory[0][0] = refused;
    Db.DbCallHistory[0][1] = own;
    // The ordinary report starts at slot 0 whatever call is there. That line has its status
    // already and is shown unchanged, and the own line below it is listed without one.
    Report(85);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.endsWith(" 0>" + refused + "\n 1>" + own + "\n"));
}

TEST_F(ErrorReportTest, LicenceStatusListsNoCalls) {
    Db.DbCallHistory[0][0] = QStringLiteral("File:22 Station:1 OP:05 K:00 [A] [X:Y]");
    Report(161);
    ASSERT_EQ(boxes.size(), 1u);
    // History lines are the only part of the text with ">", so its absence shows that the call in
    // slot 0 was left out.
    EXPECT_FALSE(boxes[0].text.contains(">"));
    EXPECT_TRUE(boxes[0].text.endsWith(
        "Err: 161: The maximum number of user count licenses has been reached\n\n"));
}

TEST_F(ErrorReportTest, KeyNotFoundAdvisesARestoreOnlyOnADelete) {
    const QString advice = QStringLiteral("\nFaîtes une restauration de ce fichier\n");
    // The status is 4 both times and only Db.DbOp differs: 4 is the delete, which gets the advice,
    // 5 a read by key, which does not.
    for (int16_t op : {4, 5}) {
        boxes.clear();
        Db.DbOp = op;
        Report(4);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.endsWith(advice), op == 4) << op;
    }
}

TEST_F(ErrorReportTest, NoFileMeansAHeadingOfDateAndTimeAlone) {
    // File number -1 leaves out the "Fichier" part; the pattern is anchored at the start, so the
    // date has to come first.
    Report(46, -1);
    ASSERT_EQ(boxes.size(), 1u);
    const QRegularExpression expected(u'^' + kDateTime + QStringLiteral(R"(\nErr: 46: )"));
    EXPECT_TRUE(expected.match(boxes[0].text).hasMatch()) << boxes[0].text.toStdString();
}

TEST_F(ErrorReportTest, FailedOpenNamesTheFileInTheStatusText) {
    Report(12, 44, QStringLiteral("C:\\BTRieve\\Data\\FQDBA44.bt6"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(
        boxes[0].text.contains("Err: 12: The MicroKernel cannot find the specified file "
                               "(C:\\BTRieve\\Data\\FQDBA44.bt6)\n\n"));
}

TEST_F(ErrorReportTest, AbortKeepsTheProgramRunningRetryAndIgnoreEndIt) {
    for (MsgBox::Answer given :
         {MsgBox::Answer::Abort, MsgBox::Answer::Retry, MsgBox::Answer::Ignore}) {
        Again();
        answer = given;
        Report(2);
        // Retry and Ignore have the same effect here. Both the saving quit and the process end are
        // asked for, while the plain QuitAsked must stay unused.
        const bool ends = given != MsgBox::Answer::Abort;
        EXPECT_EQ(Ended(), ends) << static_cast<int>(given);
        // The close that ends it saves first what the user typed.
        EXPECT_EQ(quitsSavingEdits, ends ? 1 : 0) << static_cast<int>(given);
        EXPECT_EQ(quits, 0);
    }
}

TEST_F(ErrorReportTest, NetworkFailureSoonAfterTheStartShowsTheNetworkMessage) {
    for (int16_t status : {3012, 3050, 3103}) {
        Again();
        answer = MsgBox::Answer::Abort;
        // The start is moved up to the present in each turn. Without that the clock would add up
        // to 2, 4 and then 6 minutes, and a later turn could count as a failure long after the
        // start.
        Program.ProgramStartTick = GetTickCountMs();
        clock.Advance(2 * 60'000);
        Report(status);

        const QString entry =
            QStringLiteral("Err: Network Pervasive errors: ") + QString::number(status);
        // The log keeps the lines of the earlier turns, so only the last five are taken: the entry
        // between two rules, then the box and its answer. The rules are as long as the entry:
        // "Err: Network Pervasive errors: 3012" has 35 characters, so 35 equals signs.
        const QStringList lines = site.LogLines().mid(site.LogLines().size() - 5);
        ASSERT_EQ(lines.size(), 5);
        EXPECT_TRUE(lines[0].endsWith(u':' + QString(entry.size(), u'=')));
        EXPECT_TRUE(lines[1].endsWith(u':' + entry));
        EXPECT_TRUE(lines[2].endsWith(u':' + QString(entry.size(), u'=')));
        EXPECT_TRUE(lines[3].contains(QStringLiteral(":Box: Le programme a rencontré")));
        EXPECT_TRUE(lines[4].contains(QStringLiteral(":Box answered Abort: Le programme")));
        EXPECT_EQ(Program.ListeIncidents[0].filter(entry).size(), 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kNetworkText);
        EXPECT_FALSE(Ended());
    }
    Again();
    answer = MsgBox::Answer::Retry;
    // The clock has not moved since the last turn, so this report is still two minutes after the
    // start and shows the same box; only the answer is new.
    Report(3012);
    EXPECT_TRUE(Ended());
}

void WriteLauncher(const TempSite& site) {
    // A failed ASSERT returns from this helper only: the test is marked as failed, but its caller
    // goes on.
    ASSERT_TRUE(
        WriteStandIn(site.Native(Program.RootFolder) + "KX7_Zunder_Launcher", "#!/bin/sh\n"));
}

// A report met while the program closes (a lock given up as a restart or a service stop begins)
// holds nothing up: no box, no restart, no end; the log keeps it.
TEST_F(ErrorReportTest, WhileTheProgramClosesTheReportOnlyGoesToTheLog) {
    WriteLauncher(site);
    // With a launcher in place and ten minutes gone, status 3012 would ask for a restart, as the
    // next test shows, so it is ProgramClosing alone that holds it back here.
    clock.Advance(10 * 60'000);
    Program.ProgramClosing = true;
    Settings.FrmSetupLoaded = true;  // the log is written until the options dialog unloads
    QSignalSpy restarts(&ProgramNews::Instance(), &ProgramNews::RestartAsked);
    for (int16_t status : {84, 3012}) {
        Db.DbCallHistory[0][0] = QStringLiteral("File:44 Station:1 OP:03 K:00 [A] [X:Y]");
        Report(status);
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("Err: Not shown, the program is closing: ") +
                                    QStringLiteral("Fichier :"))
                      .filter(QStringLiteral("Err: %1 | ").arg(status))
                      .size(),
                  1)
            << status;
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(restarts.isEmpty());
    EXPECT_EQ(quits + quitsSavingEdits, 0);
    EXPECT_FALSE(Ended());
    // TearDown does not touch these two flags; left set, they would change the reports of the
    // tests that follow.
    Program.ProgramClosing = false;
    Settings.FrmSetupLoaded = false;
}

// The restart itself is the main window's: the report asks for it.
TEST_F(ErrorReportTest, NetworkFailureAfterSomeMinutesAsksForARestart) {
    WriteLauncher(site);
    QSignalSpy restarts(&ProgramNews::Instance(), &ProgramNews::RestartAsked);
    clock.Advance(10 * 60'000);
    Report(3012);

    EXPECT_EQ(site.LogLinesWith("Reboot the Computer because of Pervasive Err: 3012").size(), 1);
    ASSERT_EQ(restarts.size(), 1);
    // The second argument names the procedure that asks, which is the report itself and not the
    // caller's label given to it.
    EXPECT_EQ(restarts[0][1].toString(), "Lib_Data_BTrieve_2:ErreurBTrieve");
}

TEST_F(ErrorReportTest, WithoutALauncherTheFullReportIsShownAndTheProgramRunsOn) {
    Db.DbCallHistory[0][0] = QStringLiteral("File:22 Station:1 OP:05 K:00 [A] [X:Y]");
    clock.Advance(10 * 60'000);
    // Retry ends the program after an ordinary report, so the program running on here does not
    // come from the answer. The line about the reboot is logged even though no restart follows.
    answer = MsgBox::Answer::Retry;
    Report(3012);

    EXPECT_EQ(site.LogLinesWith("Reboot the Computer because of Pervasive Err: 3012").size(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains("Err: 3012\n\n 0>S:03012 File:22"));
    EXPECT_FALSE(Ended());
    EXPECT_EQ(quits + quitsSavingEdits, 0);
}

TEST(ErrorReportTraces, TheReportTracesOnTheScreenAndTheStatusTextInBoth) {
    const Traces report = TracesOf(QStringLiteral("Lib_Data_BTrieve_2:ErreurBTrieve"), [] {
        // Status 0 makes the report return early, and its entry is traced on the screen all the
        // same.
        Db.DbStatus = 0;
        ErreurBTrieve(0, 22, QString(), QStringLiteral("Lib_Test:Caller"));
    });
    EXPECT_FALSE(report.log);
    EXPECT_TRUE(report.screen);
    const Traces text = TracesOf(QStringLiteral("Lib_Data_BTrieve_2:ErreurBTrieveLibelle"),
                                 [] { ErreurBTrieveLibelle(4); });
    EXPECT_TRUE(text.log);
    EXPECT_TRUE(text.screen);
}

}  // namespace
