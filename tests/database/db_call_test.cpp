// The station database call against a scripted record manager: the refusals, the key and
// history handling, the status policy with its retries, pauses and reports, the record buffer,
// data length and position block that travel with each call; then calls on the real engine.
#include "database/db_call.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "database/db_errors.h"
#include "database/db_files.h"
#include "database/failed_calls.h"
#include "database/file_table.h"
#include "platform/msgbox/msgbox.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "support/entry_traces.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// The caller's name as it appears in the last brackets of a history line. A blank one keeps the
// call out of the history, so the rows that check a line need a real label.
const QString kCaller = QStringLiteral("Test:Caller");
// The newest history line before each call, with the status of that earlier call.
const QString kEarlierLine =
    QStringLiteral("S:00000 File:22 Station:1 OP:05 K:00 [PREVIOUS] [Test:Earlier]");
// DbStatus before each call: a value no call here produces, so "unchanged" shows.
constexpr int16_t kEarlierStatus = 77;

// What one call handed to the record manager, copied on arrival. The position block, the data and
// the key are working memory that the same call changes afterwards, so pointers would show later
// contents.
struct ManagerCall {
    int16_t op;
    QByteArray position;
    QByteArray data;  // the bytes handed over, as many as the data length says
    uint32_t dataLength;
    QByteArray key;  // all 255 bytes
    uint8_t keyLength;
    int16_t keyNo;
};

// The status is taken from Db.DbStatus at the moment of the report, since a retry that follows may
// replace it.
struct Report {
    int16_t base;
    int16_t fileNo;
    QString key;
    QString label;
    int16_t status;
};

// The code the program was asked to end with, -1 while it was not.
int& EndedWith() {
    // A static rather than a member of the bench, because the signal connection that writes it can
    // outlive the bench.
    static int code = -1;
    return code;
}

// A temporary site with the database state of a fresh run, the file table filled, and the record
// manager, the pauses, the error report, the boxes and the end of the program all recorded.
// Statuses are scripted per operation; an operation without a script gets 0.
class CallBench {
public:
    CallBench() {
        // The reset comes before the file table is filled, so nothing that InitGeneralData puts
        // into Db is wiped again.
        Db = DbState();
        Lib_Data_BTrieve_2::InitGeneralData();
        recordManager_.Set([this](int16_t op, char* position, void* data, uint32_t* length,
                                  char* key, uint8_t keyLength, int16_t keyNo) {
            // The call is recorded before the effect runs, so calls holds what was sent and not
            // what came back. The effect then plays the part of the record manager writing to the
            // buffers, and the status is chosen last.
            calls.push_back({op, QByteArray(position, 128),
                             QByteArray(static_cast<char*>(data), int(*length)), *length,
                             QByteArray(key, 255), keyLength, keyNo});
            if (effect) effect(op, position, static_cast<char*>(data), length, key);
            // Looking up an operation without a script creates an empty one, which answers 0. A
            // script that has run out answers 0 too, so a list of failures is followed by a
            // success unless the call stops first.
            auto& script = statuses[op];
            if (script.empty()) return int16_t(0);
            const int16_t status = script.front();
            script.pop_front();
            return status;
        });
        pause.Set([this](int ms) { pauses.push_back(ms); });
        errorReport.Set(
            [this](int16_t base, int16_t fileNo, const QString& key, const QString& label) {
                reports.push_back({base, fileNo, key, label, Db.DbStatus});
            });
        // Abort is the answer where the box offers it, so an error box ends the matter instead of
        // asking for another round. Any other box gets Ok.
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return request.buttons == MsgBox::Buttons::AbortRetryIgnore ? MsgBox::Answer::Abort
                                                                        : MsgBox::Answer::Ok;
        });
        EndedWith() = -1;
        // The connection has no receiver object and is not undone here, so each bench adds one.
        // The lambda captures nothing and writes the static code, so a later signal does not reach
        // a bench that is gone.
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked,
                         [](int code) { EndedWith() = code; });
    }
    // The database state is global, and leaving it filled would let one test's open files and
    // history reach the next.
    ~CallBench() { Db = DbState(); }
    // The hooks hold a pointer to this bench, so a copy would go on recording into the original.
    CallBench(const CallBench&) = delete;
    CallBench& operator=(const CallBench&) = delete;

    std::vector<int16_t> Ops() const {
        std::vector<int16_t> ops;
        for (const ManagerCall& call : calls) ops.push_back(call.op);
        return ops;
    }
    // The statuses in the order of the reports, which lets a row tell a failure that was reported
    // and then overcome from one that stayed.
    std::vector<int16_t> ReportedStatuses() const {
        std::vector<int16_t> statuses;
        for (const Report& report : reports) statuses.push_back(report.status);
        return statuses;
    }

    TempSite site;
    // Scripted statuses by operation number, used from the front. All attempts of an operation
    // draw on the same list, whatever file or station they are for.
    std::map<int16_t, std::deque<int16_t>> statuses;
    std::function<void(int16_t op, char* position, char* data, uint32_t* length, char* key)> effect;
    std::vector<ManagerCall> calls;
    std::vector<int> pauses;
    std::vector<Report> reports;
    std::vector<MsgBox::Request> boxes;
    DbPauseScope pause;
    DbErrorReportScope errorReport;

private:
    // Declared after the vectors that the hooks write to. Members are destroyed in reverse order,
    // so the hook scopes go first and the vectors are still there until then.
    RecordManagerCallScope recordManager_;
    BoxAnswererScope answerer_;
};

std::vector<int16_t> Repeated(int16_t value, int count) {
    return std::vector<int16_t>(size_t(count), value);
}

// n attempts of op, each after the first preceded by a re-read (get equal).
std::vector<int16_t> WithReReads(int16_t op, int attempts) {
    // WithReReads(3, 3) gives 3, 5, 3, 5, 3: two re-reads for three attempts, since nothing is
    // re-read after the last one.
    std::vector<int16_t> ops{op};
    for (int i = 1; i < attempts; ++i) {
        ops.push_back(5);
        ops.push_back(op);
    }
    return ops;
}

std::vector<int16_t> Joined(std::vector<int16_t> head, const std::vector<int16_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The defaults describe a plain get equal that succeeds on an open file, so a row names just what
// differs. Designated initialisers must follow the order in which the fields are declared, which
// matters when a field is added or moved.
struct Case {
    const char* name;
    // The call (file 22's key 0 is 8 characters long).
    int16_t op = 5;
    QString key = QStringLiteral("00000001");
    int16_t fileNo = 22;
    int32_t station = 1;
    QString label = kCaller;
    // The circumstances: what the record manager answers to the call's operation and to
    // re-reads (get equal on a call of another operation).
    std::vector<int16_t> statuses = {};
    // Used when the operation is not 5. For a get equal the call and its re-read would share one
    // script, so such a row puts everything in statuses.
    std::vector<int16_t> reReads = {};
    bool fileOpen = true;
    bool closing = false;
    bool inTransaction = false;
    // What the call must do.
    int16_t status = 0;
    std::vector<int16_t> ops = {};
    std::vector<int> pauses = {};
    std::vector<int16_t> reported = {};
    // Compared in every row. A call that adds no line must therefore name the earlier line that
    // was put there beforehand.
    QString history;            // the base's newest history line afterwards
    QStringList boxHolds = {};  // texts the one box shown holds; empty: no box
    QString boxTitle = {};
    MsgBox::Icon boxIcon = MsgBox::Icon::None;
    bool ended = false;
    // Left unset, the three optional fields are not compared at all; an empty value would be
    // compared as an empty value.
    std::optional<QByteArray> sentKey = {};  // the key bytes the record manager got first
    std::optional<QString> keyAfter = {};
    std::optional<bool> inTransactionAfter = {};
};

TEST(DatabaseCall, StatusesKeysRefusalsAndHistoryAsTheCallersRelyOnThem) {
    // A line starts without "S:" and gets its status in front when the call has one to show. A
    // refused station and a closed file that ends the program leave it bare.
    const QString line = QStringLiteral("File:22 Station:1 OP:05 K:00 [00000001] [Test:Caller]");
    // Two kinds of waiting are told apart. A conflict (80) pauses 500 ms and, on an update or
    // delete, re-reads before trying again; eleven attempts make ten pauses and one report. A lock
    // or transaction status (84, 85, 37, 81, 92) pauses 1000 ms without a re-read and is reported
    // from the eleventh failure on, so twelve failures give two reports before the success.
    const std::vector<Case> cases = {
        {.name = "get equal at station 11 is refused as not found",
         .station = 11,
         .status = 4,
         .history = "File:22 Station:11 OP:05 K:00 [00000001] [Test:Caller]",
         .boxHolds = {"N° station hors limite:11"},
         .boxTitle = "BTrieve (Source:Test:Caller)",
         .boxIcon = MsgBox::Icon::Critical},
        {.name = "get next at station 11 is refused as the end of the file",
         .op = 6,
         .station = 11,
         .status = 9,
         .history = "File:22 Station:11 OP:06 K:00 [00000001] [Test:Caller]",
         .boxHolds = {"N° station hors limite:11"},
         .boxTitle = "BTrieve (Source:Test:Caller)",
         .boxIcon = MsgBox::Icon::Critical},
        {.name = "station 0 is called and traced as station 1",
         .station = 0,
         .ops = {5},
         .history = "S:00000 " + line},
        {.name = "a negative station is called and traced as station 1",
         .station = -3,
         .ops = {5},
         .history = "S:00000 " + line},
        {.name = "get less or equal turns code 255 into z",
         .op = 11,
         .key = QStringLiteral("0000\u00ff\u00ff\u00ff\u00ff"),
         .ops = {11},
         .history = "S:00000 File:22 Station:1 OP:11 K:00 [0000zzzz] [Test:Caller]",
         .sentKey = QByteArray("0000zzzz"),
         .keyAfter = "0000zzzz"},
        {.name = "get less turns code 255 into z",
         .op = 10,
         .key = QStringLiteral("0000\u00ff\u00ff\u00ff\u00ff"),
         .ops = {10},
         .history = "S:00000 File:22 Station:1 OP:10 K:00 [0000zzzz] [Test:Caller]",
         .sentKey = QByteArray("0000zzzz")},
        {.name = "get greater or equal keeps code 255, the history shows blanks",
         .op = 9,
         .key = QStringLiteral("0000\u00ff\u00ff\u00ff\u00ff"),
         .ops = {9},
         .history = "S:00000 File:22 Station:1 OP:09 K:00 [0000    ] [Test:Caller]",
         .sentKey = QByteArray("0000\xff\xff\xff\xff")},
        {.name = "an empty key goes as 100 blanks and comes back as them",
         .key = "",
         .ops = {5},
         .history = "S:00000 File:22 Station:1 OP:05 K:00 [] [Test:Caller]",
         .sentKey = QByteArray(100, ' '),
         .keyAfter = QString(100, u' ')},
        {.name = "zero bytes reach the record manager and show as blanks in the history",
         .key = QString::fromLatin1("AB\0\0CDEF", 8),
         .ops = {5},
         .history = "S:00000 File:22 Station:1 OP:05 K:00 [AB  CDEF] [Test:Caller]",
         .sentKey = QByteArray("AB\0\0CDEF", 8),
         .keyAfter = QString::fromLatin1("AB\0\0CDEF", 8)},
        {.name = "a conflict on every attempt of an update ends in the conflict, reported",
         .op = 3,
         .statuses = Repeated(80, 11),
         .status = 80,
         .ops = WithReReads(3, 11),
         .pauses = std::vector<int>(10, 500),
         .reported = {80},
         .history = "S:00080 File:22 Station:1 OP:03 K:00 [00000001] [Test:Caller]"},
        {.name = "a conflict on a delete is retried after a re-read",
         .op = 4,
         .statuses = {80, 80, 0},
         .reReads = {4, 0},
         .ops = WithReReads(4, 3),
         .pauses = {500, 500},
         .history = "S:00000 File:22 Station:1 OP:04 K:00 [00000001] [Test:Caller]"},
        {.name = "a conflict on a read is retried without a re-read",
         .statuses = {80, 0},
         .ops = {5, 5},
         .pauses = {500},
         .history = "S:00000 " + line},
        {.name = "a record in use is waited for, reported from the eleventh attempt on",
         .statuses = Joined(Repeated(84, 12), {0}),
         .ops = Repeated(5, 13),
         .pauses = std::vector<int>(12, 1000),
         .reported = {84, 84},
         .history = "S:00000 " + line},
        {.name = "a file in use and transaction errors are waited for alike",
         .op = 2,
         .statuses = {85, 37, 81, 92, 0},
         .ops = Repeated(2, 5),
         .pauses = {1000, 1000, 1000, 1000},
         .history = "S:00000 File:22 Station:1 OP:02 K:00 [00000001] [Test:Caller]"},
        {.name = "a changed key number on get next of file 34 ends the call quietly",
         .op = 6,
         .key = "20240101120000",
         .fileNo = 34,
         .statuses = {7},
         .status = 7,
         .ops = {6},
         .history = "S:00007 File:34 Station:1 OP:06 K:00 [20240101120000] [Test:Caller]"},
        {.name = "a changed key number on update of file 35 ends the call quietly",
         .op = 3,
         .key = "2024010112000000001",
         .fileNo = 35,
         .statuses = {7},
         .status = 7,
         .ops = {3},
         .history = "S:00007 File:35 Station:1 OP:03 K:00 [2024010112000000001] [Test:Caller]"},
        {.name = "a changed key number on get next ends quietly when the re-read finds the key",
         .op = 6,
         .statuses = {7},
         .reReads = {0},
         .status = 7,
         .ops = {6, 5},
         .history = "S:00007 File:22 Station:1 OP:06 K:00 [00000001] [Test:Caller]"},
        {.name = "a changed key number on get previous is reported when the re-read fails",
         .op = 7,
         .statuses = {7, 0},
         .reReads = {4},
         .ops = {7, 5, 7},
         .reported = {7},
         .history = "S:00000 File:22 Station:1 OP:07 K:00 [00000001] [Test:Caller]"},
        {.name = "a changed key number on another operation is reported and repeated at once",
         .statuses = {7, 0},
         .ops = {5, 5},
         .reported = {7},
         .history = "S:00000 " + line},
        {.name = "a variable-page error on update of file 35 counts as done",
         .op = 3,
         .key = "2024010112000000001",
         .fileNo = 35,
         .statuses = {54},
         .ops = {3},
         .history = "S:00000 File:35 Station:1 OP:03 K:00 [2024010112000000001] [Test:Caller]"},
        {.name = "a variable-page error elsewhere is reported",
         .statuses = {54},
         .status = 54,
         .ops = {5},
         .reported = {54},
         .history = "S:00054 " + line},
        {.name = "an insert of a duplicate key is not reported",
         .op = 2,
         .statuses = {5},
         .status = 5,
         .ops = {2},
         .history = "S:00005 File:22 Station:1 OP:02 K:00 [00000001] [Test:Caller]"},
        {.name = "a delete of a missing key is reported",
         .op = 4,
         .statuses = {4},
         .status = 4,
         .ops = {4},
         .reported = {4},
         .history = "S:00004 File:22 Station:1 OP:04 K:00 [00000001] [Test:Caller]"},
        {.name = "an update of a missing key is reported",
         .op = 3,
         .statuses = {4},
         .status = 4,
         .ops = {3},
         .reported = {4},
         .history = "S:00004 File:22 Station:1 OP:03 K:00 [00000001] [Test:Caller]"},
        {.name = "get equal of a missing key is not reported",
         .statuses = {4},
         .status = 4,
         .ops = {5},
         .history = "S:00004 " + line},
        {.name = "get next at the end of the file is not reported",
         .op = 6,
         .statuses = {9},
         .status = 9,
         .ops = {6},
         .history = "S:00009 File:22 Station:1 OP:06 K:00 [00000001] [Test:Caller]"},
        {.name = "a network failure is reported",
         .statuses = {3012},
         .status = 3012,
         .ops = {5},
         .reported = {3012},
         .history = "S:03012 " + line},
        {.name = "the documented history line",
         .op = 9,
         .key = "ABC",
         .fileNo = 31,
         .label = "Lib_Public:ChargerPointeurVolume",
         .statuses = {9},
         .status = 9,
         .ops = {9},
         .history = "S:00009 File:31 Station:1 OP:09 K:00 [ABC] "
                    "[Lib_Public:ChargerPointeurVolume]"},
        {.name = "end transaction without a begin returns at once",
         .op = 20,
         .status = kEarlierStatus,
         .history = kEarlierLine,
         .inTransactionAfter = false},
        {.name = "abort transaction without a begin returns at once",
         .op = 21,
         .status = kEarlierStatus,
         .history = kEarlierLine,
         .inTransactionAfter = false},
        {.name = "a begin of a concurrent transaction opens one; the history shows 19",
         .op = 1019,
         .ops = {1019},
         .history = "S:00000 File:22 Station:1 OP:19 K:00 [00000001] [Test:Caller]",
         .inTransactionAfter = true},
        {.name = "an abort in a transaction closes it",
         .op = 21,
         .inTransaction = true,
         .ops = {21},
         .history = "S:00000 File:22 Station:1 OP:21 K:00 [00000001] [Test:Caller]",
         .inTransactionAfter = false},
        {.name = "a failed end of a transaction leaves it open",
         .op = 20,
         .statuses = {2},
         .inTransaction = true,
         .status = 2,
         .ops = {20},
         .reported = {2},
         .history = "S:00002 File:22 Station:1 OP:20 K:00 [00000001] [Test:Caller]",
         .inTransactionAfter = true},
        {.name = "an empty caller's label adds no history line",
         .label = "   ",
         .statuses = {4},
         .status = 4,
         .ops = {5},
         .history = kEarlierLine},
        {.name = "a closed file while the program closes is passed over silently",
         .fileOpen = false,
         .closing = true,
         .status = kEarlierStatus,
         .history = "S:00077 " + line},
        {.name = "a status while the program closes ends the call",
         .statuses = {84},
         .closing = true,
         .status = 84,
         .ops = {5},
         .history = "S:00084 " + line},
        {.name = "a closed file is reported and ends the program",
         .fileOpen = false,
         .status = 20,
         .reported = {20},
         .history = line,
         .boxHolds = {"Fichier #: 22 non ouvert", "(Source:Test:Caller)"},
         .boxTitle = "Erreur",
         .boxIcon = MsgBox::Icon::Exclamation,
         .ended = true},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each row, as scripts, recorded calls and the database state must not
        // carry over.
        CallBench bench;
        bench.statuses[c.op].assign(c.statuses.begin(), c.statuses.end());
        // Skipped for a get equal, where this line would overwrite the script assigned just above
        // with an empty one.
        if (c.op != 5) bench.statuses[5].assign(c.reReads.begin(), c.reReads.end());
        // Stations 0 and below are called as station 1, so that is the station whose file has to
        // be open. Station 11 becomes 10 just to keep the subscript inside the range; that call is
        // refused anyway.
        const int32_t openStation = std::clamp(c.station, 1, 10);
        Db.DbFileOpen[0][openStation][c.fileNo] = c.fileOpen;
        // The earlier line and the odd status show whether the call left them alone. Without them,
        // "nothing happened" would look like a success with status 0.
        Db.DbCallHistory[0][0] = kEarlierLine;
        Db.DbStatus = kEarlierStatus;
        Db.DbInTransaction = c.inTransaction;
        Program.ProgramClosing = c.closing;

        // The call writes the key back, so it gets a copy and the row's own key stays usable for
        // the messages.
        QString key = c.key;
        Lib_Data_BTrieve::BTRieve(0, c.op, key, 0, c.fileNo, c.station, c.label);

        EXPECT_EQ(Db.DbStatus, c.status);
        EXPECT_EQ(bench.Ops(), c.ops);
        EXPECT_EQ(bench.pauses, c.pauses);
        EXPECT_EQ(bench.ReportedStatuses(), c.reported);
        for (const Report& report : bench.reports) {
            EXPECT_EQ(report.base, 0);
            EXPECT_EQ(report.fileNo, c.fileNo);
            // The report names the database call itself as its source. The caller's label is found
            // in the history line instead.
            EXPECT_EQ(report.label, "Lib_Data_BTrieve:BTRieve");
        }
        EXPECT_EQ(Db.DbCallHistory[0][0], c.history);
        // One box at most, and the count must be right before boxes[0] is read below.
        ASSERT_EQ(bench.boxes.size(), c.boxHolds.isEmpty() ? 0u : 1u);
        if (!c.boxHolds.isEmpty()) {
            for (const QString& text : c.boxHolds) {
                EXPECT_TRUE(bench.boxes[0].text.contains(text))
                    << bench.boxes[0].text.toStdString();
            }
            EXPECT_EQ(bench.boxes[0].title, c.boxTitle);
            EXPECT_EQ(bench.boxes[0].icon, c.boxIcon);
        }
        // A program that is asked to end gets code 0, so -1 is free to mean that nobody asked.
        EXPECT_EQ(EndedWith(), c.ended ? 0 : -1);
        if (c.sentKey) {
            ASSERT_FALSE(bench.calls.empty());
            // The record manager gets a key area of 255 bytes with zero bytes after the key, and
            // 255 as its length whatever the key's own length. Reading a shorter area would miss
            // leftovers behind the key.
            EXPECT_EQ(bench.calls[0].key, c.sentKey->leftJustified(255, '\0'));
            EXPECT_EQ(bench.calls[0].keyLength, 255);
        }
        // What the caller finds in its variable afterwards: an empty key comes back as the 100
        // blanks that were sent, and code 255 as "z" where it was replaced.
        if (c.keyAfter) {
            EXPECT_EQ(key, *c.keyAfter);
        }
        if (c.inTransactionAfter) {
            EXPECT_EQ(Db.DbInTransaction, *c.inTransactionAfter);
        }
    }
}

// A key of file 22 (key 0 is 8 characters long) and a call on base 0 with the test's label.
void Call(int16_t op, QString& key, int16_t fileNo = 22, int32_t station = 1, int16_t base = 0) {
    Lib_Data_BTrieve::BTRieve(base, op, key, 0, fileNo, station, kCaller);
}

TEST(DatabaseCall, InsertAndUpdateCarryTheWholeRecordWhateverAFailedReadLeft) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    // The length a read hands over is whatever the file's last call left in this table, while
    // inserts and updates take the full record length. Both are 900 at first, so the failed read
    // has to spoil the entry before the difference can show.
    Db.DbDataLength[22] = 900;
    bench.statuses[5] = {4};
    bench.effect = [](int16_t op, char*, char*, uint32_t* length, char*) {
        if (op == 5) *length = 0;
    };
    QString key = QStringLiteral("00000001");
    Call(5, key);
    // Confirms the bad starting point: the failed get equal has left a length of 0 behind. Without
    // it the loop below would prove nothing.
    ASSERT_EQ(Db.DbDataLength[22], 0);

    for (int16_t op : {2, 3}) {
        SCOPED_TRACE(op);
        Call(op, key);
        // An insert or update sent with the leftover 0 would write an empty record, hence the full
        // 900 bytes regardless of the table.
        EXPECT_EQ(bench.calls.back().dataLength, 900u);
        EXPECT_EQ(bench.calls.back().data.size(), 900);
    }
    // A read hands over the data length the file's last call left.
    Db.DbDataLength[22] = 123;
    Call(6, key);
    EXPECT_EQ(bench.calls.back().dataLength, 123u);
}

TEST(DatabaseCall, RecordBufferGoesToTheRecordManagerAndTakesBackWhatItRead) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    Db.DbFileOpen[0][1][44] = true;
    Db.DbDataLength[22] = 900;
    bench.effect = [](int16_t op, char*, char* data, uint32_t*, char*) {
        if (op == 5) {
            // NOLINTNEXTLINE(bugprone-not-null-terminated-result): record bytes, not a C string
            std::memcpy(data, "FOUND", 5);
        }
    };
    // The image of file 22 is 908 bytes; the file keeps 900 of them.
    Db.DbRecordBuffer[22] = QByteArray(900, 'R') + QByteArray(8, 'T');
    QString key = QStringLiteral("00000001");
    Call(2, key);
    // The last 8 bytes of the buffer belong to the program's image of the record and not to the
    // file, so they are not sent.
    EXPECT_EQ(bench.calls.back().data, QByteArray(900, 'R'));

    Call(5, key);
    // The bytes read replace the front of the buffer, the rest of the 900 stays, and the 8 bytes
    // behind them are untouched: 5 + 895 + 8 = 908.
    EXPECT_EQ(Db.DbRecordBuffer[22],
              QByteArray("FOUND") + QByteArray(895, 'R') + QByteArray(8, 'T'));

    // A buffer not used yet gets the length of its file's image.
    key = QStringLiteral("00000001");
    Call(2, key, 44);
    // Nothing was put in this buffer before the call, so it arrives empty and is sized and filled
    // with zero bytes on first use.
    EXPECT_EQ(Db.DbRecordBuffer[44], QByteArray(4008, '\0'));
}

TEST(DatabaseCall, ChangedKeyNumberOnGetNextLeavesTheReReadRecordInTheBuffer) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    Db.DbDataLength[22] = 900;
    // The get next fails once with 7. The re-read has no script and so succeeds, which is what
    // ends the call without a report.
    bench.statuses[6] = {7};
    bench.effect = [](int16_t op, char*, char* data, uint32_t*, char*) {
        if (op == 5) {
            // NOLINTNEXTLINE(bugprone-not-null-terminated-result): record bytes, not a C string
            std::memcpy(data, "REREAD", 6);
        }
    };
    QString key = QStringLiteral("00000001");
    Call(6, key);
    EXPECT_EQ(Db.DbStatus, 7);
    // The status is still that of the get next, but the buffer holds the record of the re-read. A
    // caller that sees 7 must not take the buffer for the next record.
    EXPECT_TRUE(Db.DbRecordBuffer[22].startsWith("REREAD"));
}

TEST(DatabaseCall, FilesWithoutARecordBufferAreNotHandedOver) {
    // These calls give status 0 although the record manager is not reached. A caller cannot tell
    // from the status that nothing was read, which is what HasRecordBuffer is for.
    for (int16_t fileNo : {8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 38, 39, 50}) {
        SCOPED_TRACE(fileNo);
        CallBench bench;
        Db.DbFileOpen[0][1][fileNo] = true;
        Db.DbStatus = kEarlierStatus;
        // A key of 100 characters, so that a complaint about a short key plays no part in the
        // result.
        QString key = QString(100, u'1');
        Call(5, key, fileNo);
        EXPECT_EQ(Db.DbStatus, 0);
        EXPECT_TRUE(bench.calls.empty());
        EXPECT_FALSE(Lib_Data_BTrieve::HasRecordBuffer(fileNo));
    }
}

TEST(DatabaseCall, KeyTakesBackAsManyCharactersAsItHad) {
    struct Row {
        QString before;
        QString after;
    };
    // The record manager writes 8 characters and the caller's length decides how many come back.
    // Two characters give "XY". An empty key went out as 100 blanks, so 8 + 92 return. Of 300
    // characters 255 are handed over, so 8 + 247 come from the key area and the last 45 are the
    // caller's own.
    const std::vector<Row> rows = {
        {"AB", "XY"},
        {"", "XYZW1234" + QString(92, u' ')},
        {"ABCDEFGHIJ", "XYZW1234IJ"},
        {QString(300, u'K'), "XYZW1234" + QString(247, u'K') + QString(45, u'K')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before.toStdString());
        CallBench bench;
        Db.DbFileOpen[0][1][22] = true;
        // Writes without regard to the key's length, as the area handed over is 255 bytes long.
        bench.effect = [](int16_t, char*, char*, uint32_t*, char* key) {
            // NOLINTNEXTLINE(bugprone-not-null-terminated-result): key bytes, not a C string
            std::memcpy(key, "XYZW1234", 8);
        };
        QString key = row.before;
        Call(9, key);
        EXPECT_EQ(key, row.after);
    }
}

TEST(DatabaseCall, StatusFormFillsTheCallBlockAndGivesBackStatusAndKey) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    bench.statuses[6] = {9};
    bench.effect = [](int16_t, char*, char*, uint32_t*, char* key) {
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result): key bytes, not a C string
        std::memcpy(key, "XYZW1234", 8);
    };
    QString key = QStringLiteral("00000001");
    // Besides returning the status, this form stores its arguments in the call block. Code that
    // reads Db.DbKey or Db.DbOp afterwards finds this call there, and whatever the block held
    // before is lost.
    EXPECT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, 6, key, 1, 22, 1, kCaller), 9);
    EXPECT_EQ(Db.DbStatus, 9);
    EXPECT_EQ(key, "XYZW1234");
    EXPECT_EQ(Db.DbKey, "XYZW1234");
    EXPECT_EQ(Db.DbOp, 6);
    EXPECT_EQ(Db.DbKeyNo, 1);
    EXPECT_EQ(Db.DbFileNo, 22);
    ASSERT_EQ(bench.calls.size(), 1u);
    // The key number has to travel with the call and not just into the block; the other calls in
    // these tests use key 0.
    EXPECT_EQ(bench.calls[0].keyNo, 1);
}

TEST(DatabaseCall, PositionBlockLivesPerBaseStationAndFile) {
    CallBench bench;
    for (int station : {1, 2}) Db.DbFileOpen[0][station][22] = true;
    Db.DbFileOpen[1][1][22] = true;
    char marker = 'a';
    bench.effect = [&marker](int16_t op, char* position, char*, uint32_t*, char*) {
        // The first byte marks who wrote the block last: a re-read leaves "R", and any other call
        // leaves the next letter, starting at "a".
        position[0] = op == 5 ? 'R' : marker++;
    };
    QString key = QStringLiteral("00000001");
    Call(6, key);
    EXPECT_EQ(Db.DbPositionBlock[0][1][22].left(1), "a");
    Call(6, key);
    // The second call is sent the block the first one left, so a walk through the file goes on
    // from where it stood. It leaves "b".
    EXPECT_EQ(bench.calls.back().position.left(1), "a");
    Call(6, key, 22, 2);
    // Station 2 has not used the file yet and starts from 128 zero bytes, as does base 1 below.
    // Their calls leave "c" and "d" in blocks of their own, so base 0, station 1 still has "b".
    EXPECT_EQ(bench.calls.back().position, QByteArray(128, '\0'));
    Call(6, key, 22, 1, 1);
    EXPECT_EQ(bench.calls.back().position, QByteArray(128, '\0'));
    EXPECT_EQ(Db.DbPositionBlock[0][1][22].left(1), "b");

    // A conflict's re-read moves the working block only: the next attempt starts again from the
    // block the update left in the table.
    bench.calls.clear();
    // The update leaves "e" and meets a conflict. The re-read is sent "e" and turns the working
    // copy into "R", which is dropped: the second attempt is sent "e" again and leaves "f".
    // Keeping the "R" would let a retried update overwrite what another station changed.
    bench.statuses[3] = {80, 0};
    Call(3, key);
    ASSERT_EQ(bench.Ops(), (std::vector<int16_t>{3, 5, 3}));
    EXPECT_EQ(bench.calls[1].position.left(1), "e");
    EXPECT_EQ(bench.calls[2].position.left(1), "e");
    EXPECT_EQ(Db.DbPositionBlock[0][1][22].left(1), "f");
}

TEST(DatabaseCall, HistoryKeepsTheLastSixCallsNewestFirst) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    for (int i = 1; i <= 7; ++i) {
        QString key = QStringLiteral("0000000%1").arg(i);
        Call(5, key);
    }
    // After seven calls slot 0 holds key 7 and slot 5 holds key 2; the line of the first call has
    // dropped out. Each base has its own six lines, so base 1 stays empty.
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(Db.DbCallHistory[0][slot],
                  QStringLiteral("S:00000 File:22 Station:1 OP:05 K:00 [0000000%1] [Test:Caller]")
                      .arg(7 - slot));
    }
    EXPECT_TRUE(Db.DbCallHistory[1][0].isEmpty());
}

TEST(DatabaseCall, KeyIsCheckedBeforeTheStationButNotOnARefusedTransactionEnd) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    QString key = QStringLiteral("1");
    // Both the key and the station are wrong: one character instead of 8, and station 11. The log
    // line shows that the refusal of the station comes after the key check.
    Call(5, key, 22, 11);
    EXPECT_EQ(bench.site.LogLinesWith("Err: Key too short: NoFile: 22 Key: 0 Lng: 1 OP: 5").size(),
              1);
    // An end without a begin returns before the key is looked at, so the count stays at one.
    Call(20, key);
    EXPECT_EQ(bench.site.LogLinesWith("Err: Key too short").size(), 1);
}

TEST(DatabaseCall, GivesUpOnARecordLockedForGood) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    // More failures than the limit of 120 attempts, so it is the limit that ends the call and not
    // the end of the script.
    bench.statuses[5].assign(200, 84);
    QString key = QStringLiteral("00000001");
    Call(5, key);
    EXPECT_EQ(Db.DbStatus, 84);
    // A lock that does not go away must not hold the program for good. The call gives up with the
    // lock's own status, and the log line names the abandoned call.
    EXPECT_EQ(bench.calls.size(), 120u);
    EXPECT_EQ(bench.site
                  .LogLinesWith("Err: Database call abandoned after 120 attempts, status 84: "
                                "File:22 Station:1 OP:05 K:00 [00000001] [Test:Caller]")
                  .size(),
              1);
}

TEST(DatabaseCall, ACallFromAnEventWhileAnotherWaitsIsRefusedAndTheWaitingOneKeepsItsOwn) {
    struct Row {
        const char* name;
        int16_t op;
        std::vector<int16_t> statuses;  // what the waiting call's attempts get
        int16_t status;
        int events;  // pauses and reports, each running one event
        QString history;
    };
    // In the first row two failures bring two pauses and so two events. In the second the one
    // event runs during the report of the failed update.
    const std::vector<Row> rows = {
        {"events during the pauses of a lock wait",
         2,
         {84, 84, 0},
         0,
         2,
         "S:00000 File:22 Station:1 OP:02 K:00 [00000001] [Test:Caller]"},
        {"an event during a report",
         3,
         {4},
         4,
         1,
         "S:00004 File:22 Station:1 OP:03 K:00 [00000001] [Test:Caller]"},
    };
    // 85 is the answer to a refused call, the same status the record manager uses for a file in
    // use, so an event's code can treat it like any other busy file.
    const QString eventLine =
        QStringLiteral("S:00085 File:22 Station:1 OP:05 K:00 [00000099] [Test:Event]");
    const QByteArray mine(908, 'M');
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CallBench bench;
        Db.DbFileOpen[0][1][22] = true;
        bench.statuses[row.op].assign(row.statuses.begin(), row.statuses.end());
        // What an event's code does: its own call through the call block on the same file, and
        // the report of what it got.
        std::vector<int16_t> refused;
        // The event does the harm an ordinary caller could do: it overwrites the record buffer of
        // the same file, fills the call block with its own call and reports the failure. The
        // waiting call must come out of all three unchanged.
        const auto event = [&refused] {
            EXPECT_TRUE(Lib_Data_BTrieve::CallInProgress());
            Db.DbRecordBuffer[22].fill('E');
            QString key = QStringLiteral("00000099");
            refused.push_back(Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 22, 1, "Test:Event"));
            Lib_Data_BTrieve_2::ErreurBTrieve(0, 22, key, "Test:Event");
        };
        // Takes the place of the bench's own pause hook, so it also has to go on recording the
        // pause.
        bench.pause.Set([&](int ms) {
            bench.pauses.push_back(ms);
            event();
        });
        // The bench's report hook is replaced for the same reason. The status is copied before the
        // event runs, as the refused call changes Db.DbStatus.
        bench.errorReport.Set(
            [&](int16_t base, int16_t fileNo, const QString& key, const QString& label) {
                bench.reports.push_back({base, fileNo, key, label, Db.DbStatus});
                event();
            });

        Db.DbRecordBuffer[22] = mine;
        Db.DbOp = row.op;
        Db.DbKey = QStringLiteral("00000001");
        Db.DbKeyNo = 0;
        Db.DbFileNo = 22;
        // The arguments come from the very block that the event overwrites. The call therefore has
        // to keep its own key, operation and file number and put them back when the wait is over.
        Lib_Data_BTrieve::BTRieve(0, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, 1, kCaller);

        EXPECT_EQ(refused, Repeated(85, row.events));
        // Only the waiting call reached the record manager, each time with its own record.
        EXPECT_EQ(bench.Ops(), Repeated(row.op, int(row.statuses.size())));
        for (const ManagerCall& call : bench.calls) {
            // Each attempt sends the waiting call's bytes. An "E" here would mean that a retry had
            // written the event's data into the record.
            EXPECT_EQ(call.data, mine.left(900));
            EXPECT_TRUE(call.key.startsWith("00000001"));
        }
        EXPECT_EQ(Db.DbStatus, row.status);
        EXPECT_EQ(Db.DbOp, row.op);
        EXPECT_EQ(Db.DbKey, "00000001");
        EXPECT_EQ(Db.DbRecordBuffer[22], mine);
        // The mark must be cleared once the call ends, or the calls that follow would be refused
        // as well.
        EXPECT_FALSE(Lib_Data_BTrieve::CallInProgress());
        // The refused calls' lines sit above the waiting call's, which still got its status.
        for (int slot = 0; slot < row.events; ++slot) {
            // The newest lines are those of the refused calls, which entered after the waiting
            // call had written its own.
            EXPECT_EQ(Db.DbCallHistory[0][slot], eventLine);
        }
        // The waiting call's line has moved down by one slot for each refused call. Its status
        // must still reach that line and not slot 0.
        EXPECT_EQ(Db.DbCallHistory[0][row.events], row.history);
        // The boxes come from the event's own report alone, as the waiting call's report goes to
        // the hook. Each box shows the refused call as its newest line.
        ASSERT_EQ(bench.boxes.size(), size_t(row.events));
        for (const MsgBox::Request& box : bench.boxes) {
            EXPECT_TRUE(box.text.contains(" 0>" + eventLine + "\n")) << box.text.toStdString();
        }
        EXPECT_EQ(bench.site
                      .LogLinesWith("Err: Database call refused while another call waits: "
                                    "File:22 Station:1 OP:05 K:00 [00000099] [Test:Event]")
                      .size(),
                  row.events);
    }
}

// The lock wait's own report, once the quiet waits are spent, names the waiting call: the calls
// refused during its pauses are not what failed. The log says of each refused call which one it
// waited behind.
TEST(DatabaseCall, AWaitingCallsReportNamesItRatherThanTheCallsRefusedMeanwhile) {
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    Db.DbCallHistory[0][0] = kEarlierLine;
    // Ten failures are waited out quietly and the eleventh is reported. The script is then empty,
    // so the twelfth attempt succeeds, which is why the final status is 0.
    bench.statuses[3].assign(11, 85);
    // Taking the hook out brings back the real error report, whose box text is what this test
    // reads.
    bench.errorReport.Set(nullptr);
    // Two calls during the first pauses: the waiting call's line is still in the history.
    int pauses = 0;
    bench.pause.Set([&pauses](int) {
        // Two refused calls leave room in the six history lines. More of them could push the
        // waiting call's line out before it is reported.
        if (++pauses > 2) return;
        QString key = QStringLiteral("00000099");
        Lib_Data_BTrieve::BTRieveStatus(0, 5, key, 0, 22, 1, "Test:Event");
    });
    QString key = QStringLiteral("00000001");
    Call(3, key);

    EXPECT_EQ(Db.DbStatus, 0);
    const QString own = QStringLiteral("File:22 Station:1 OP:03 K:00 [00000001] [Test:Caller]");
    ASSERT_EQ(bench.boxes.size(), 1u);
    EXPECT_TRUE(bench.boxes[0].text.endsWith("Err: 85\n\n 0>S:00085 " + own + "\n 1>" +
                                             kEarlierLine + "\n"))
        << bench.boxes[0].text.toStdString();
    // Both refusals are logged, each with the waiting call behind its own line, so the log tells
    // what blocked them.
    EXPECT_EQ(bench.site
                  .LogLinesWith("Err: Database call refused while another call waits: File:22 "
                                "Station:1 OP:05 K:00 [00000099] [Test:Event] (waiting: " +
                                own + ")")
                  .size(),
              2);
}

// A watch sees the first call that failed for its caller while it lives, refused ones included;
// "not found" and "end of file" answer a read.
TEST(DatabaseCall, AFailedCallWatchKeepsTheFirstCallThatFailed) {
    // A delete that fails after the call of the row: the first failure unless the row's is.
    const QString later =
        QStringLiteral("S:00002 File:22 Station:1 OP:04 K:00 [00000001] [Test:Caller]");
    struct Row {
        const char* name;
        int16_t op;
        int16_t status;
        QString first;
    };
    // Whether a status is a failure depends on the operation. A 4 answers a read but fails an
    // update, and a 9 on get next is the end of the walk. A duplicate insert counts here although
    // it is not put to the error report.
    const std::vector<Row> rows{
        {"a read not found", 5, 4, later},
        {"a read at the end", 6, 9, later},
        {"done", 3, 0, later},
        {"a read's I/O error", 5, 2,
         "S:00002 File:22 Station:1 OP:05 K:00 [00000001] [Test:Caller]"},
        {"an update of a missing record", 3, 4,
         "S:00004 File:22 Station:1 OP:03 K:00 [00000001] [Test:Caller]"},
        {"a duplicate insert", 2, 5,
         "S:00005 File:22 Station:1 OP:02 K:00 [00000001] [Test:Caller]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CallBench bench;
        Db.DbFileOpen[0][1][22] = true;
        bench.statuses[row.op] = {row.status};
        // The delete that follows fails in each row. It becomes the first failure if the row's
        // call was fine, and must not replace an earlier one.
        bench.statuses[4].push_back(2);
        const Lib_Data_BTrieve::FailedCallWatch outer;
        // Two watches live at the same time, and both must get the same line: the inner one does
        // not take the failure away from the outer.
        const Lib_Data_BTrieve::FailedCallWatch inner;
        QString key = QStringLiteral("00000001");
        Call(row.op, key);
        Call(4, key);
        EXPECT_EQ(inner.First(), row.first);
        EXPECT_EQ(outer.First(), row.first);
    }
    // A call refused while another waits.
    CallBench bench;
    Db.DbFileOpen[0][1][22] = true;
    // One lock and then a success, so there is one pause and one refused call.
    bench.statuses[5] = {84, 0};
    QString refused;
    bench.pause.Set([&refused](int) {
        const Lib_Data_BTrieve::FailedCallWatch watch;
        QString key = QStringLiteral("00000099");
        Lib_Data_BTrieve::BTRieveStatus(0, 3, key, 0, 22, 1, "Test:Event");
        // Copied out before the watch ends with the lambda.
        refused = watch.First();
    });
    QString key = QStringLiteral("00000001");
    // Made before the call, so it also covers what happens during the call's pauses.
    const Lib_Data_BTrieve::FailedCallWatch waiting;
    Call(5, key);
    EXPECT_EQ(refused, "S:00085 File:22 Station:1 OP:03 K:00 [00000099] [Test:Event]");
    // The waiting call's watch saw the refusal made inside it, and its own call succeeded.
    EXPECT_EQ(waiting.First(), refused);
}

TEST(DatabaseCall, BaseOrFileOutsideTheTablesIsAFaultNotACall) {
    struct Row {
        int16_t base;
        int16_t fileNo;
    };
    // Each row has one number outside and the other inside the tables, so both limits are tested
    // by themselves, above and below.
    for (const Row row : {Row{20, 22}, Row{-1, 22}, Row{0, 51}, Row{0, -1}}) {
        SCOPED_TRACE(row.base * 100 + row.fileNo);
        CallBench bench;
        QString key = QStringLiteral("00000001");
        Call(5, key, row.fileNo, 1, row.base);
        // The status is the same as for a closed file, but no box is shown on the way to ending
        // the program: the fault goes to the log and the program carries on.
        EXPECT_EQ(Db.DbStatus, 20);
        EXPECT_TRUE(bench.calls.empty());
        EXPECT_FALSE(
            bench.site
                .LogLinesWith("Err: 9 (Subscript out of range)  Source:Lib_Data_BTrieve:BTRieve")
                .isEmpty());
        EXPECT_EQ(EndedWith(), -1);
    }
}

TEST(DatabaseCall, EntryTracesGoToTheDebugScreenOnly) {
    CallBench bench;
    const Traces call = TracesOf(QStringLiteral("Lib_Data_BTrieve:BTRieve"), [] {
        QString key;
        // An end of a transaction without a begin returns at once, so the trace has to be written
        // before that early return.
        Lib_Data_BTrieve::BTRieve(0, 20, key, 0, 22, 1, kCaller);
    });
    EXPECT_FALSE(call.log);
    EXPECT_TRUE(call.screen);
    const Traces raw = TracesOf(QStringLiteral("Lib_Data_BTrieve:BTRieve_Reel"), [] {
        QByteArray position;
        int32_t length = 0;
        QString key;
        // The raw call is traced under its own label, apart from the one that wraps it. The empty
        // position block and the length 0 are enough, since just the trace is looked at.
        Lib_Data_BTrieve::BTRieve_Reel(8, 5, position, length, key, 0);
    });
    EXPECT_FALSE(raw.log);
    EXPECT_TRUE(raw.screen);
}

// The call on the real record manager, on a file opened as the program opens its files: file 46
// (512-byte records, a unique 5-character key 0) shared by stations 1 and 2.
class CallOnDiskTest : public ::testing::Test {
protected:
    // The order counts: the state is reset before the table is filled, and the folder exists and
    // is set for zone 0 before the file is opened in it. The hooks are in place before opening, so
    // a failure there shows no real box.
    void SetUp() override {
        Db = DbState();
        Lib_Data_BTrieve_2::InitGeneralData();
        QDir().mkpath(site.Native(kFolder));
        Settings.ZoneDataFolder[0] = kFolder;
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return MsgBox::Answer::Abort;
        });
        // Pauses are noted and not slept, so the ten half-second waits of the conflict test take
        // no time.
        pause_.Set([this](int ms) { pauses.push_back(ms); });
        Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 2, 46, 0);
        // A failed assertion here keeps the test body from running on a file that is not open.
        ASSERT_TRUE(Db.DbFileOpen[0][1][46]);
        ASSERT_TRUE(Db.DbFileOpen[0][2][46]);
    }
    void TearDown() override {
        // The file is closed for both stations while Db still knows it is open; resetting first
        // would lose what closing needs.
        Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 2, 46);
        Db = DbState();
    }

    // Calls as the program's callers do, through the call block.
    void DiskCall(int16_t op, const QString& key, int32_t station = 1) {
        Db.DbOp = op;
        Db.DbKey = key;
        Db.DbKeyNo = 0;
        Db.DbFileNo = 46;
        // The key goes in by reference to the block, so Db.DbKey holds the key that was found. The
        // walks below pass it on to the next call.
        Lib_Data_BTrieve::BTRieve(0, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, station, kCaller);
    }
    // The key is the first 5 bytes of the record, so the code comes first. Blanks fill it to 512
    // bytes, which makes a read comparable byte for byte with what was written.
    static QByteArray Record(const QString& code, const QString& text) {
        return Cp1252::Encode(code + text).leftJustified(512, ' ');
    }

    const QString kFolder = QStringLiteral("C:\\Data\\");
    TempSite site;
    std::vector<MsgBox::Request> boxes;
    std::vector<int> pauses;
    BoxAnswererScope answerer_;
    DbPauseScope pause_;
};

TEST_F(CallOnDiskTest, RecordsAreWrittenFoundWalkedChangedAndDeleted) {
    // Inserted out of order, so the walk below shows the order of the key and not that of writing.
    for (const char* code : {"00003", "00001", "00002"}) {
        Db.DbRecordBuffer[46] = Record(code, QStringLiteral("Titre ") + code);
        DiskCall(2, code);
        ASSERT_EQ(Db.DbStatus, 0) << code;
    }
    DiskCall(2, "00002");
    // The duplicate is refused with 5, and the record already there keeps its text, as the read
    // that follows the walk confirms for its neighbours' order.
    EXPECT_EQ(Db.DbStatus, 5);

    // No record has the key "00000", so get greater or equal lands on the first one and gives its
    // key back. Each get next then starts from that position.
    DiskCall(9, "00000");
    ASSERT_EQ(Db.DbStatus, 0);
    EXPECT_EQ(Db.DbKey, "00001");
    EXPECT_EQ(Db.DbRecordBuffer[46], Record("00001", "Titre 00001"));
    DiskCall(6, Db.DbKey);
    EXPECT_EQ(Db.DbKey, "00002");
    DiskCall(6, Db.DbKey);
    EXPECT_EQ(Db.DbKey, "00003");
    DiskCall(6, Db.DbKey);
    EXPECT_EQ(Db.DbStatus, 9);

    // An update changes the current record, so the record is read first. Its buffer is then
    // replaced by the new text.
    DiskCall(5, "00002");
    Db.DbRecordBuffer[46] = Record("00002", "Autre titre");
    DiskCall(3, Db.DbKey);
    EXPECT_EQ(Db.DbStatus, 0);
    // Blanking the buffer makes sure that the text compared next came from the file and not from
    // the update's own buffer.
    Db.DbRecordBuffer[46].fill(' ');
    DiskCall(5, "00002");
    EXPECT_EQ(Db.DbRecordBuffer[46], Record("00002", "Autre titre"));
    DiskCall(4, Db.DbKey);
    EXPECT_EQ(Db.DbStatus, 0);
    DiskCall(5, "00002");
    EXPECT_EQ(Db.DbStatus, 4);
    // The duplicate, the end of the file and the missing record are answers for the caller, so
    // none of them opened a box.
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Db.DbCallHistory[0][0], "S:00004 File:46 Station:1 OP:05 K:00 [00002] [Test:Caller]");
}

TEST_F(CallOnDiskTest, InsertAfterAFailedReadStillWritesTheWholeRecord) {
    // Sets the state a failed read leaves behind. If the insert used this 0, the read below would
    // not bring back the 512 bytes.
    Db.DbDataLength[46] = 0;
    Db.DbRecordBuffer[46] = Record("00007", "Titre");
    DiskCall(2, "00007");
    EXPECT_EQ(Db.DbStatus, 0);
    Db.DbRecordBuffer[46].fill(' ');
    DiskCall(5, "00007");
    EXPECT_EQ(Db.DbRecordBuffer[46], Record("00007", "Titre"));
}

TEST_F(CallOnDiskTest, UpdateOfARecordChangedByAnotherStationEndsInAReportedConflict) {
    Db.DbRecordBuffer[46] = Record("00005", "Titre");
    DiskCall(2, "00005");
    // Both stations read the same version of the record, each into its own position block. That is
    // what lets the record manager see later that station 1's copy is out of date.
    DiskCall(5, "00005", 1);
    DiskCall(5, "00005", 2);
    Db.DbRecordBuffer[46] = Record("00005", "Station 2");
    DiskCall(3, "00005", 2);
    ASSERT_EQ(Db.DbStatus, 0);

    Db.DbRecordBuffer[46] = Record("00005", "Station 1");
    DiskCall(3, "00005", 1);
    EXPECT_EQ(Db.DbStatus, 80);
    // Ten pauses belong to eleven attempts. The re-reads between them do not cure the conflict,
    // because each attempt starts again from the block that station 1 had, and so still counts as
    // based on the old version.
    EXPECT_EQ(pauses, std::vector<int>(10, 500));
    EXPECT_TRUE(Db.DbCallHistory[0][0].startsWith("S:00080 File:46 Station:1 OP:03"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(
        "Err: 80\n\n 0>S:00080 File:46 Station:1 OP:03 K:00 [00005] [Test:Caller]\n"))
        << boxes[0].text.toStdString();
    // The refused update left station 2's text in the file. Without the conflict, station 1 would
    // have overwritten a change it had not seen.
    DiskCall(5, "00005", 2);
    EXPECT_EQ(Db.DbRecordBuffer[46], Record("00005", "Station 2"));
}

TEST_F(CallOnDiskTest, DeleteWithoutACurrentRecordIsReportedByTheErrorReport) {
    Db.DbRecordBuffer[46] = Record("00009", "Titre");
    DiskCall(2, "00009");
    DiskCall(5, "00009");
    DiskCall(4, Db.DbKey);
    ASSERT_EQ(Db.DbStatus, 0);
    // The delete before this one removed the current record, and nothing has been read since, so
    // there is no position to delete from. The result is 8 and not the 4 of a missing key,
    // although the same key is passed.
    DiskCall(4, Db.DbKey);
    EXPECT_EQ(Db.DbStatus, 8);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, MsgBox::Buttons::AbortRetryIgnore);
    EXPECT_TRUE(boxes[0].text.contains("Err: 8: The current positioning is invalid"));
    EXPECT_TRUE(
        boxes[0].text.contains(" 0>S:00008 File:46 Station:1 OP:04 K:00 [00009] [Test:Caller]"));
}

}  // namespace
