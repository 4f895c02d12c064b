// The key length check of key_checks.h and its table of minimum key lengths. The minimums are
// the full key lengths of the file table, but for file 20 key 1 (3 instead of its length 10) and
// file 18, which the file table leaves undefined.
#include "database/key_checks.h"

#include <array>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager/btrcall.h"
#include "state/program_state.h"

namespace Lib_Data_BTrieve {
namespace {

// Reports database calls whose key is shorter than the key definition asks for. BTrieveTestCle
// looks up the minimum for the file and key number, compares it with the length of the key text,
// and writes a log line when the key is too short; in a development run it also shows a message
// box. It returns nothing and leaves the key as it is, so the caller gets no sign of the result.
const QString kLabel = QStringLiteral("Lib_Data_BTrieve:BTrieveTestCle");

// Rows are found by position, so the empty row of file 8 has to stay: without it, every later file
// would be checked against its neighbour's lengths.
constexpr int kFiles = 50;
// Set by file 12, which has seven keys. Shorter rows are filled up with 0, which turns the check
// off for key numbers the file does not have.
constexpr int kMaxKeys = 7;

// Minimum length by file number (row) and key number (column); 0: the key is not checked.
constexpr std::array<std::array<int16_t, kMaxKeys>, kFiles> kMinimumKeyLength{{
    {10},                      // 0
    {8, 10},                   // 1
    {10, 10},                  // 2
    {8, 10},                   // 3
    {10, 10},                  // 4
    {16, 14, 6},               // 5
    {8, 10},                   // 6
    {21, 13, 23, 21},          // 7
    {},                        // 8
    {10},                      // 9
    {14},                      // 10
    {83},                      // 11
    {18, 50, 8, 8, 1, 7, 6},   // 12
    {33, 12, 18, 48, 15},      // 13
    {18, 1, 9},                // 14
    {53, 10},                  // 15
    {53, 8},                   // 16
    {14, 8},                   // 17
    {14, 16, 16},              // 18
    {8, 10, 50},               // 19
    {5, 3, 20, 21},            // 20
    {10, 15},                  // 21
    {8, 5, 5, 5, 5, 20},       // 22
    {8, 11, 25},               // 23
    {8, 11, 25},               // 24
    {10},                      // 25
    {8, 19, 14, 39},           // 26
    {14, 8},                   // 27
    {16, 8, 14},               // 28
    {18, 30, 8},               // 29
    {8},                       // 30
    {11},                      // 31
    {10},                      // 32
    {16, 19, 19},              // 33
    {14, 22, 54, 19, 19, 14},  // 34
    {19, 6, 16},               // 35
    {50, 30, 32, 30, 30, 10},  // 36
    {8, 12, 12},               // 37
    {8, 40},                   // 38
    {68},                      // 39
    {8, 14},                   // 40
    {10, 50, 14},              // 41
    {20},                      // 42
    {8, 60},                   // 43
    {8, 21, 60},               // 44
    {8},                       // 45
    {5},                       // 46
    {11},                      // 47
    {8, 43},                   // 48
    {8},                       // 49
}};

// Numbers outside the table give 0, the same answer as an unchecked key, so the caller needs no
// range test of its own. The test must come before the lookup, because the array's [] does not
// check its index.
int MinimumKeyLength(int16_t fileNo, int16_t keyNo) {
    if (fileNo < 0 || fileNo >= kFiles || keyNo < 0 || keyNo >= kMaxKeys) return 0;
    return kMinimumKeyLength[fileNo][keyNo];
}

// These operations act on a transaction and not on a record, so there is no key to measure.
bool IsTransactionOp(int16_t op) {
    namespace Op = RecordManager::Op;
    return op == Op::BeginTransaction || op == Op::EndTransaction || op == Op::AbortTransaction ||
           op == Op::BeginConcurrentTransaction;
}

}  // namespace

void BTrieveTestCle(int16_t op, const QString& key, int16_t keyNo, int16_t fileNo,
                    const QString& callerLabel) {
    Lib_Public::EntryTraceScreen(kLabel);
    // Without this exit, a transaction call passed with an empty key, file 0 and key 0 would be
    // reported as too short, 0 against 10.
    if (IsTransactionOp(op)) return;
    const int minimum = MinimumKeyLength(fileNo, keyNo);
    // Counts characters, trailing blanks included. For file 1 key 0 the minimum is 8: seven
    // characters are reported, eight or more pass.
    const qsizetype length = key.size();
    if (minimum == 0 || length >= minimum) return;

    Lib_Public::TrapStep(kLabel, [&] {
        // The key and the caller's label are joined on with + after the numbers are filled in, so
        // a percent sign in a key is never taken for a place marker.
        Lib_Public::TraceLog(-1, -1, -1,
                             QStringLiteral("Err: Key too short: NoFile: %1 Key: %2 Lng: %3 OP: %4")
                                     .arg(fileNo)
                                     .arg(keyNo)
                                     .arg(length)
                                     .arg(op) +
                                 u'\n' + QStringLiteral("Key:") + key + QStringLiteral(" Sub: ") +
                                 callerLabel,
                             true, -1, true);
    });
    // Outside a development run the log line is the only report, and the user is not interrupted.
    if (!Program.DevEnvironmentRun) return;
    Lib_Public::TrapStep(kLabel, [&] {
        // The same words went to the log just above, in English.
        Lib_Public::ShowMessageBox(
            QStringLiteral("Clé trop courte: Fichier: %1 NoCle: %2 Lng: %3 OP: %4")
                    .arg(fileNo)
                    .arg(keyNo)
                    .arg(length)
                    .arg(op) +
                u'\n' + QStringLiteral("Key:") + key + u'\n' + QStringLiteral(" Sub: ") +
                callerLabel,
            MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption,
            Lib_Public::BoxLog::NotLogged);
    });
}

}  // namespace Lib_Data_BTrieve
