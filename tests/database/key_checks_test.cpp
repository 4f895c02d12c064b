// The key length check of the database call: which keys are reported against the minimum of
// their file and key number, the log line and incident it writes, and the box of a development
// run.
#include "database/key_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/msgbox/msgbox.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// Calls BTrieveTestCle with an operation, a key, a key number and a file number, and looks at what
// it leaves behind: a log line, an incident or a message box. CheckBench supplies a temporary site
// to read the log from and records the boxes, so a test makes its bench first, then the call, then
// reads both. The constant is the text by which the report is found among the log lines.
const QString kShort = QStringLiteral("Err: Key too short");

// A temporary site whose boxes are recorded.
class CheckBench {
public:
    // Answers a box with Ok after noting it, so no test waits for a user. The lambda keeps the
    // address of this object, which must therefore stay where it was built.
    CheckBench() {
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return MsgBox::Answer::Ok;
        });
    }
    TempSite site;
    // Declared before answerer_ and so destroyed after it: the answerer writes into this vector.
    std::vector<MsgBox::Request> boxes;
    BoxAnswererScope answerer_;
};

TEST(KeyChecks, KeysShorterThanTheMinimumOfTheirFileAndKeyAreReported) {
    struct Row {
        const char* what;
        int16_t op;
        int16_t fileNo;
        int16_t keyNo;
        QString key;
        bool reported;
    };
    // The minimum belongs to a file and key number and need not be the full key length: key 1 of
    // file 20 is 10 long in the file table but passes with 3, while key 2 needs its full 20. File
    // 18 has minimums although its table slot is empty. Codes 19, 20, 21 and 1019 are exempt as
    // exact values, so 119 is still checked. Files and keys outside the known ranges are passed
    // over without a report.
    const std::vector<Row> rows = {
        {"exactly the minimum", 5, 0, 0, QString(10, u'A'), false},
        {"one character short", 5, 0, 0, QString(9, u'A'), true},
        {"longer than the minimum", 5, 0, 0, QString(11, u'A'), false},
        {"trailing blanks count", 5, 0, 0, QStringLiteral("ABCD      "), false},
        {"get first with an empty key", 12, 22, 0, QString(), true},
        {"end transaction with an empty key", 20, 22, 0, QString(), false},
        {"begin transaction", 19, 22, 0, QString(), false},
        {"abort transaction", 21, 22, 0, QString(), false},
        {"begin concurrent transaction", 1019, 22, 0, QString(), false},
        {"a transaction code with a bias", 119, 22, 0, QString(), true},
        {"file 20 key 1 at its minimum of 3", 5, 20, 1, QStringLiteral("ABC"), false},
        {"file 20 key 1 below 3", 5, 20, 1, QStringLiteral("AB"), true},
        {"file 20 key 2 at its full length", 5, 20, 2, QString(19, u'A'), true},
        {"file 18 key 0, undefined file", 5, 18, 0, QString(13, u'A'), true},
        {"file 18 key 1", 5, 18, 1, QString(16, u'A'), false},
        {"file 18 key 2", 5, 18, 2, QString(15, u'A'), true},
        {"file 8 is never checked", 5, 8, 0, QString(), false},
        {"key 7 of file 7 is not checked", 5, 7, 7, QString(), false},
        {"key 6 of file 12 is checked", 5, 12, 6, QString(5, u'A'), true},
        {"the longest key", 5, 11, 0, QString(82, u'A'), true},
        {"file 49 is checked", 5, 49, 0, QString(7, u'A'), true},
        {"no file 50", 5, 50, 0, QString(), false},
        {"no negative file", 5, -1, 0, QString(), false},
        {"no negative key", 5, 22, -1, QString(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new bench for each row, so the counts below belong to that row alone.
        CheckBench bench;
        Lib_Data_BTrieve::BTrieveTestCle(row.op, row.key, row.keyNo, row.fileNo,
                                         QStringLiteral("Test:Caller"));
        EXPECT_EQ(bench.site.LogLinesWith(kShort).size(), row.reported ? 1 : 0);
        // Holds for the reported rows too, since the box is kept for a development run.
        EXPECT_TRUE(bench.boxes.empty());
    }
}

TEST(KeyChecks, ShortKeyIsLoggedAsAnIncidentWithItsFigures) {
    CheckBench bench;
    // Starts at -1 because 0 is the zone expected below and would not show whether the signal
    // came.
    int signalled = -1;
    QObject::connect(&ProgramNews::Instance(), &ProgramNews::IncidentLogged,
                     [&signalled](int zone) { signalled = zone; });
    // The key has four digits and two blanks, and the report must give its length as 6: the blanks
    // are counted.
    Lib_Data_BTrieve::BTrieveTestCle(12, QStringLiteral("0001  "), 1, 34,
                                     QStringLiteral("Lib_Public:Lecture"));
    const QStringList lines = bench.site.LogLinesWith(kShort);
    ASSERT_EQ(lines.size(), 1);
    // Compares the end of the line only, leaving its beginning open. The break before "Key:" is
    // written as a backslash and the letter n, which keeps the report on one log line.
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral("Err: Key too short: NoFile: 34 Key: 1 Lng: 6 OP: "
                                         "12\\nKey:0001   Sub: Lib_Public:Lecture")))
        << lines[0].toStdString();
    EXPECT_EQ(signalled, 0);
    ASSERT_EQ(Program.ListeIncidents[0].size(), 1);
    EXPECT_TRUE(Program.ListeIncidents[0][0].contains(kShort));
}

TEST(KeyChecks, DevelopmentRunAlsoShowsTheShortKey) {
    CheckBench bench;
    Program.DevEnvironmentRun = true;
    Program.Caption = QStringLiteral("Radio - Station 1");
    Lib_Data_BTrieve::BTrieveTestCle(5, QStringLiteral("AB"), 1, 20,
                                     QStringLiteral("Lib_Public:Lecture"));
    ASSERT_EQ(bench.boxes.size(), 1u);
    // Unlike the log line, the box has real line breaks and French wording. The key "AB" has
    // length 2, below the minimum of 3 for key 1 of file 20.
    EXPECT_EQ(bench.boxes[0].text,
              QStringLiteral("Clé trop courte: Fichier: 20 NoCle: 1 Lng: 2 OP: "
                             "5\nKey:AB\n Sub: Lib_Public:Lecture"));
    EXPECT_EQ(bench.boxes[0].title, QStringLiteral("Radio - Station 1"));
    EXPECT_EQ(bench.boxes[0].buttons, MsgBox::Buttons::Ok);
    EXPECT_EQ(bench.boxes[0].icon, MsgBox::Icon::Critical);
    // The box comes on top of the log line and does not replace it.
    EXPECT_EQ(bench.site.LogLinesWith(kShort).size(), 1);
    Program.Caption.clear();
}

// Ten characters meet the minimum of file 0 key 0, so no report mixes with the entry trace being
// looked for.
TEST(KeyChecks, EntryTraceGoesToTheDebugScreenOnly) {
    const Traces traces = TracesOf(QStringLiteral("Lib_Data_BTrieve:BTrieveTestCle"), [] {
        Lib_Data_BTrieve::BTrieveTestCle(5, QString(10, u'A'), 0, 0, QStringLiteral("Test:Caller"));
    });
    EXPECT_FALSE(traces.log);
    EXPECT_TRUE(traces.screen);
}

}  // namespace
