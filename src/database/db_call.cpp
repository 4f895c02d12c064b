// The station database call of db_call.h: the call history, the refusals (station out of range,
// file not open, a call made while another one waits), the raw call on the file's record buffer
// and the status policy that retries conflicts and locks, ignores the expected statuses and
// reports the others.
#include "database/db_call.h"

#include <algorithm>
#include <utility>

#include "core/blank_text.h"
#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/family_messages.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_errors.h"
#include "database/db_files.h"
#include "database/failed_calls.h"
#include "database/file_numbers.h"
#include "database/key_checks.h"
#include "database/record_image.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/ticks.h"

namespace Lib_Data_BTrieve {
namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

const QString kLabel = QStringLiteral("Lib_Data_BTrieve:BTRieve");
const QString kRawLabel = QStringLiteral("Lib_Data_BTrieve:BTRieve_Reel");

// Our own answer for a file this program did not open; our record manager, always running,
// never gives it.
constexpr int16_t kFileNotOpen = Status::RecordManagerInactive;
constexpr int kConflictRetries = 10;
constexpr int kQuietLockRetries = 10;  // lock waits before each wait is reported
constexpr int kConflictPauseMs = 500;
constexpr int kLockPauseMs = 1000;
// A call gives up after this many attempts (about two minutes of lock waits): with nobody to
// answer the reports, a record locked for good must not hold the program for ever.
constexpr int kMaxAttempts = 120;
constexpr int kEmptyKeyBlanks = 100;

// Test hooks (SetRecordManagerCall, SetPause, SetErrorReport), reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
RecordManagerCall recordManagerCall;
Pause pause;
ErrorReport errorReport;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// A call is running, and its history line. Its pauses and reports let events run, and an event
// may want the database too; see BTRieve for what such a call gets.
// Reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
bool callRunning = false;
QString runningLine;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// A fresh run calls the real record manager, pauses with the events running and reports.
const FreshRun::Registration kFreshRun([] {
    recordManagerCall = nullptr;
    pause = nullptr;
    errorReport = nullptr;
    callRunning = false;
    runningLine.clear();
});

class Running {
public:
    explicit Running(const QString& line) {
        callRunning = true;
        runningLine = line;
    }
    ~Running() {
        callRunning = false;
        runningLine.clear();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

int16_t CallRecordManager(int16_t op, char* position, void* data, uint32_t* length, char* key,
                          uint8_t keyLength, int16_t keyNo) {
    if (recordManagerCall)
        return recordManagerCall(op, position, data, length, key, keyLength, keyNo);
    return RecordManager::BTRCALL(op, position, data, length, key, keyLength, keyNo);
}

// The wait keeps events running: another program may hold a lock for minutes, and meanwhile
// the suite's checks must be answered and the windows repainted. Closing the program ends it.
void PauseFor(int milliseconds) {
    if (pause) {
        pause(milliseconds);
    } else {
        Lib_Systeme::PumpUntil([] { return Program.ProgramClosing; }, milliseconds);
    }
}

// ownLine: the history line of the call reporting its own status before it ends, or empty.
void Report(int16_t base, int16_t fileNo, const QString& key, const QString& ownLine = QString()) {
    if (errorReport) {
        errorReport(base, fileNo, key, kLabel);
    } else if (ownLine.isEmpty()) {
        Lib_Data_BTrieve_2::ErreurBTrieve(base, fileNo, key, kLabel);
    } else {
        Lib_Data_BTrieve_2::ReportOwnCall(base, fileNo, key, ownLine);
    }
}

// Statuses that say another user holds the record, the file or the transaction: worth waiting.
bool IsLockStatus(int16_t status) {
    return status == Status::LockError || status == Status::RecordInUse ||
           status == Status::FileInUse ||
           (status >= Status::TransactionError && status <= Status::NoTransaction) ||
           status == Status::ReadOutsideTransaction || status == Status::TransactionTableFull;
}

bool BaseInRange(int16_t base) {
    return base >= 0 && base < kDbBases;
}

bool FileInRange(int16_t fileNo) {
    return fileNo >= 0 && fileNo < kDbFiles;
}

void ReportOutOfRange() {
    Lib_Public::ReportError(kLabel, ErrNo::OutOfRange, QStringLiteral("Subscript out of range"));
}

QString TwoDigits(int value) {
    return Lib_Public::N2S(value, 2, 0, QStringLiteral("0"));
}

// The history line of a call, before its status is known. The key is shown cleaned; the key
// itself goes to the record manager unchanged.
QString HistoryLine(int16_t op, const QString& key, int16_t keyNo, int16_t fileNo, int32_t station,
                    const QString& callerLabel) {
    QString shownKey = key;
    Lib_Public::ClearChaine(shownKey);
    return QStringLiteral("File:") + TwoDigits(fileNo) + QStringLiteral(" Station:") +
           QString::number(station) + QStringLiteral(" OP:") + TwoDigits(op) +
           QStringLiteral(" K:") + TwoDigits(keyNo) + QStringLiteral(" [") + shownKey +
           QStringLiteral("] [") + callerLabel + QStringLiteral("]");
}

void PushHistory(int16_t base, const QString& line) {
    auto& history = Db.DbCallHistory[base];
    std::move_backward(history.begin(), history.end() - 1, history.end());
    history[0] = line;
}

QString WithStatus(const QString& line) {
    return QStringLiteral("S:") + Lib_Public::N2S(Db.DbStatus, 5, 0, QStringLiteral("0")) + u' ' +
           line;
}

void PrefixStatus(int16_t base) {
    if (!BaseInRange(base)) return;
    QString& newest = Db.DbCallHistory[base][0];
    if (!newest.startsWith(QStringLiteral("S:"))) newest = WithStatus(newest);
}

// The call's own line gets its status, even when calls refused during its waits have pushed
// theirs above it.
void PrefixOwnLine(int16_t base, const QString& ownLine) {
    if (!BaseInRange(base)) return;
    for (QString& line : Db.DbCallHistory[base]) {
        if (line == ownLine) {
            line = WithStatus(line);
            return;
        }
    }
}

// One call in progress: its arguments and the working copies of the position block and data
// length, which a re-read changes and the next attempt takes from the tables again.
struct Call {
    int16_t base;
    int16_t op;
    QString& key;
    int16_t keyNo;
    int16_t fileNo;
    int32_t station;
    const QString& callerLabel;
    const QString& ownLine;  // its line in the history, empty when it pushed none
    QByteArray position;
    int32_t length = 0;
    int retries = 0;
};

// Runs a step of the call that lets events run (a pause, a report's box), then gives the call
// back the shared state it works with. An event's code may fill the call block and the record
// buffer for a call of its own (which is refused, see BTRieve) and leave DbStatus to it; the
// waiting call's next attempt must still write its own record with its own key.
template <typename Step>
void LettingEventsRun(const Call& call, Step step) {
    const int16_t op = Db.DbOp;
    const QString key = Db.DbKey;
    const int16_t keyNo = Db.DbKeyNo;
    const int16_t fileNo = Db.DbFileNo;
    const int16_t status = Db.DbStatus;
    const QByteArray record = Db.DbRecordBuffer[call.fileNo];
    step();
    Db.DbOp = op;
    Db.DbKey = key;
    Db.DbKeyNo = keyNo;
    Db.DbFileNo = fileNo;
    Db.DbStatus = status;
    Db.DbRecordBuffer[call.fileNo] = record;
}

void Wait(const Call& call, int milliseconds) {
    LettingEventsRun(call, [milliseconds] { PauseFor(milliseconds); });
}

void Report(const Call& call) {
    LettingEventsRun(call, [&call] { Report(call.base, call.fileNo, call.key, call.ownLine); });
}

// A direct get equal on the call's key, which reads the stored record into the record buffer.
int16_t ReRead(Call& call) {
    return BTRieve_Reel(call.fileNo, Op::GetEqual, call.position, call.length, call.key,
                        call.keyNo);
}

enum class Next { End, Repeat };

// What a non-zero status of the record manager leads to.
Next ApplyStatusPolicy(Call& call) {
    const int16_t status = Db.DbStatus;
    const int16_t op = call.op;
    const bool walk = op == Op::GetNext || op == Op::GetPrevious;
    if (status == Status::Conflict) {
        // Out of retries the conflict stays a failure: the caller's change was not written.
        if (++call.retries > kConflictRetries) {
            Report(call);
            return Next::End;
        }
        Wait(call, kConflictPauseMs);
        if (op == Op::Update || op == Op::Delete) ReRead(call);
        return Next::Repeat;
    }
    if (IsLockStatus(status)) {
        if (++call.retries > kQuietLockRetries) Report(call);
        Wait(call, kLockPauseMs);
        return Next::Repeat;
    }
    if (status == Status::DifferentKeyNumber) {
        // The callers of the two history files expect this status and handle it themselves.
        if ((op == Op::Update && call.fileNo == DbFile::EventHistory) ||
            (walk && call.fileNo == DbFile::TrackHistory)) {
            return Next::End;
        }
        if (walk && ReRead(call) == Status::Ok) return Next::End;
        Report(call);
        return Next::Repeat;
    }
    if (status == Status::VariablePageError) {
        if (op == Op::Update && call.fileNo == DbFile::EventHistory) {
            Db.DbStatus = Status::Ok;
        } else {
            Report(call);
        }
        return Next::End;
    }
    // A change that did not happen is an error, a missing key included; only a duplicate is the
    // caller's to handle. Reads expect "not found" and "end of file" as well.
    const bool change = op == Op::Insert || op == Op::Update || op == Op::Delete;
    const bool expected =
        status == Status::DuplicateKey ||
        (!change && (status == Status::KeyNotFound || status == Status::EndOfFile));
    if (!expected) Report(call);
    return Next::End;
}

// The attempts of the record-manager call, until a status ends the call.
void RunAttempts(Call& call) {
    for (int attempt = 1;; ++attempt) {
        call.position = Db.DbPositionBlock[call.base][call.station][call.fileNo];
        // A write always carries the whole record, whatever a failed read left as data length.
        call.length = call.op == Op::Insert || call.op == Op::Update
                          ? Db.FileTable[call.fileNo].RecordLength
                          : Db.DbDataLength[call.fileNo];
        if (call.key.isEmpty()) call.key = QString(kEmptyKeyBlanks, u' ');
        Db.DbStatus =
            BTRieve_Reel(call.fileNo, call.op, call.position, call.length, call.key, call.keyNo);
        Db.DbDataLength[call.fileNo] = call.length;
        Db.DbPositionBlock[call.base][call.station][call.fileNo] = call.position;

        if (Db.DbStatus == Status::Ok) {
            if (call.op == Op::BeginTransaction || call.op == Op::BeginConcurrentTransaction) {
                Db.DbInTransaction = true;
            } else if (call.op == Op::EndTransaction || call.op == Op::AbortTransaction) {
                Db.DbInTransaction = false;
            }
            return;
        }
        if (Program.ProgramClosing) return;
        if (ApplyStatusPolicy(call) == Next::End) return;
        if (attempt >= kMaxAttempts) {
            Lib_Public::TraceLog(call.base, -1, -1,
                                 QStringLiteral("Err: Database call abandoned after %1 attempts, "
                                                "status %2: ")
                                         .arg(kMaxAttempts)
                                         .arg(Db.DbStatus) +
                                     HistoryLine(call.op, call.key, call.keyNo, call.fileNo,
                                                 call.station, call.callerLabel),
                                 true);
            return;
        }
    }
}

// The refusal of a file that is not open: outside the closing, a program fault that ends the
// program once it is reported.
void RefuseClosedFile(int16_t base, int16_t fileNo, const QString& key,
                      const QString& callerLabel) {
    GestErrLangue(2003, QStringLiteral("#: ") + QString::number(fileNo),
                  QStringLiteral("(Source:") + callerLabel + u')', false, QString());
    Db.DbStatus = kFileNotOpen;
    Report(base, fileNo, key);
    Lib_Public::TraceLogForce(Settings.ListeLog);
    ProgramNews::Instance().EndProcess(0);
}

}  // namespace

bool HasRecordBuffer(int16_t fileNo) {
    return LayoutOfFile(fileNo) != nullptr;
}

RecordManagerCall SetRecordManagerCall(RecordManagerCall call) {
    return std::exchange(recordManagerCall, std::move(call));
}

Pause SetPause(Pause newPause) {
    return std::exchange(pause, std::move(newPause));
}

ErrorReport SetErrorReport(ErrorReport report) {
    return std::exchange(errorReport, std::move(report));
}

void BTRieve(int16_t base, int16_t op, QString& key, int16_t keyNo, int16_t fileNo, int32_t station,
             const QString& callerLabel) {
    Lib_Public::EntryTraceScreen(kLabel);
    if ((op == Op::EndTransaction || op == Op::AbortTransaction) && !Db.DbInTransaction) return;
    if (op == Op::GetLess || op == Op::GetLessOrEqual) key.replace(QChar(0xFF), u'z');
    if (station < 1) station = 1;

    QString ownLine;
    if (!BlankText::IsBlank(callerLabel)) {
        if (BaseInRange(base)) {
            ownLine = HistoryLine(op, key, keyNo, fileNo, station, callerLabel);
            PushHistory(base, ownLine);
        } else {
            ReportOutOfRange();
        }
    }
    // A call made from an event that runs while another call waits: running it there would work
    // on the call block, the buffers and the position of the waiting call, and a wait of its own
    // would hold that call up until it ended. It gets "file in use" at once, the answer the
    // record manager most likely has for it anyway (the waiting call waits for a lock), so its
    // caller handles it as it handles any lock. Its history line stays, marked with that status,
    // and the log says why.
    const QString line =
        ownLine.isEmpty() ? HistoryLine(op, key, keyNo, fileNo, station, callerLabel) : ownLine;
    if (callRunning) {
        Db.DbStatus = Status::FileInUse;
        if (!ownLine.isEmpty()) Db.DbCallHistory[base][0] = WithStatus(ownLine);
        Lib_Public::TraceLog(
            base, -1, -1,
            QStringLiteral("Err: Database call refused while another call waits: ") + line +
                QStringLiteral(" (waiting: ") + runningLine + u')');
        NoteCallEnd(op, Db.DbStatus, [&] { return WithStatus(line); });
        return;
    }
    const Running running(line);
    BTrieveTestCle(op, key, keyNo, fileNo, callerLabel);

    if (station > kDbStations) {
        GestErrLangue(9, QString::number(station),
                      QStringLiteral("BTrieve (Source:") + callerLabel + u')', false, QString());
        Db.DbStatus = op == Op::GetEqual ? Status::KeyNotFound : Status::EndOfFile;
        return;
    }
    // No table has a slot for such a base or file: the call cannot be made.
    if (!BaseInRange(base) || !FileInRange(fileNo)) {
        ReportOutOfRange();
        Db.DbStatus = kFileNotOpen;
        PrefixStatus(base);
        return;
    }
    // A file whose server was away at the base's opening is opened now; while the server stays
    // away, the call ends on the opening's network failure, reported under the network rules.
    if (!Db.DbFileOpen[base][station][fileNo] && !Program.ProgramClosing &&
        Db.DbFileAwaitsServer[base][station][fileNo] && !OpenAgainOnServer(base, station, fileNo)) {
        PrefixStatus(base);
        return;
    }
    if (!Db.DbFileOpen[base][station][fileNo]) {
        if (!Program.ProgramClosing) {
            RefuseClosedFile(base, fileNo, key, callerLabel);
            return;
        }
    } else {
        Call call{base, op, key, keyNo, fileNo, station, callerLabel, ownLine, {}};
        RunAttempts(call);
        NoteCallEnd(op, Db.DbStatus, [&] { return WithStatus(line); });
        // Events ran only if the call waited or reported: then calls refused meanwhile may have
        // pushed their lines above its own.
        if (!ownLine.isEmpty()) {
            PrefixOwnLine(base, ownLine);
            return;
        }
    }
    PrefixStatus(base);
}

bool CallInProgress() {
    return callRunning;
}

QString CallInProgressLine() {
    return runningLine;
}

int16_t BTRieveStatus(int16_t base, int16_t op, QString& key, int16_t keyNo, int16_t fileNo,
                      int32_t station, const QString& callerLabel) {
    Db.DbOp = op;
    Db.DbKey = key;
    Db.DbKeyNo = keyNo;
    Db.DbFileNo = fileNo;
    BTRieve(base, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, station, callerLabel);
    key = Db.DbKey;
    return Db.DbStatus;
}

int16_t BTRieve_Reel(int16_t fileNo, int16_t op, QByteArray& positionBlock, int32_t& dataLength,
                     QString& key, int16_t keyNo) {
    Lib_Public::EntryTraceScreen(kRawLabel);
    if (!HasRecordBuffer(fileNo)) return 0;

    const qsizetype keyChars = key.size();
    QByteArray keyBuffer = Cp1252::Encode(key);
    const int16_t status = CallOnRecordBuffer(fileNo, CallRecordManager, op, positionBlock,
                                              dataLength, keyBuffer, keyNo, kRawLabel);
    const qsizetype takenBack = std::min<qsizetype>(keyChars, RecordManager::kMaxKeyLength);
    key = Cp1252::Decode(keyBuffer.left(takenBack)) + key.mid(takenBack);
    return status;
}

int16_t CallOnRecordBuffer(int16_t fileNo, const RecordManagerCall& recordManager, int16_t op,
                           QByteArray& positionBlock, int32_t& dataLength, QByteArray& keyBuffer,
                           int16_t keyNo, const QString& label) {
    if (!HasRecordBuffer(fileNo)) return 0;
    QByteArray& record = Db.DbRecordBuffer[fileNo];
    const int32_t recordLength = std::max(0, Db.FileTable[fileNo].RecordLength);
    const int32_t bufferLength = std::max(recordLength, RecordBufferLength(fileNo));
    if (record.size() != bufferLength) record = record.leftJustified(bufferLength, '\0', true);
    // Whatever a record read brought into its padding, a record is written with zeros there.
    if (op == RecordManager::Op::Insert || op == RecordManager::Op::Update) {
        RecordImage(*LayoutOfFile(fileNo), record).ZeroPadding();
    }
    // The record manager may use dataLength bytes, which can be more than the record (a close
    // passes the last prepared length): it works on a copy at least that long.
    QByteArray data =
        record.left(recordLength).leftJustified(std::max(recordLength, dataLength), '\0');
    auto length = uint32_t(std::max(0, dataLength));
    positionBlock = positionBlock.leftJustified(RecordManager::kPositionBlockSize, '\0', true);
    keyBuffer = keyBuffer.leftJustified(RecordManager::kMaxKeyLength, '\0', true);

    int16_t status = RecordManager::Status::IoError;
    Lib_Public::TrapStep(label, [&] {
        status = recordManager(op, positionBlock.data(), data.data(), &length, keyBuffer.data(),
                               RecordManager::kMaxKeyLength, keyNo);
    });

    record.replace(0, recordLength, data.left(recordLength));
    dataLength = int32_t(length);
    return status;
}

}  // namespace Lib_Data_BTrieve
