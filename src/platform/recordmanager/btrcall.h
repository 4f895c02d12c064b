// The record manager of the station database: the calling shape of the suite's record manager
// (operation, 128-byte position block, data buffer, data length, key buffer, key length, key
// number -> status), kept in SQLite files of our own. One file per station-database file; its
// key structure is stored in it by the create call. Statuses are the record manager's published
// numbers, so the database layer above reads them as the suite always has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RecordManager {

// Operations.
namespace Op {
inline constexpr int16_t Open = 0;
inline constexpr int16_t Close = 1;
inline constexpr int16_t Insert = 2;
inline constexpr int16_t Update = 3;
inline constexpr int16_t Delete = 4;
inline constexpr int16_t GetEqual = 5;
inline constexpr int16_t GetNext = 6;
inline constexpr int16_t GetPrevious = 7;
inline constexpr int16_t GetGreater = 8;
inline constexpr int16_t GetGreaterOrEqual = 9;
inline constexpr int16_t GetLess = 10;
inline constexpr int16_t GetLessOrEqual = 11;
inline constexpr int16_t GetFirst = 12;
inline constexpr int16_t GetLast = 13;
inline constexpr int16_t Create = 14;
inline constexpr int16_t BeginTransaction = 19;
inline constexpr int16_t EndTransaction = 20;
inline constexpr int16_t AbortTransaction = 21;
inline constexpr int16_t Stop = 25;
// Keeps a search key of our own beside the file's keys: see CreateSupplementalIndex below.
inline constexpr int16_t CreateSupplementalIndex = 31;
inline constexpr int16_t BeginConcurrentTransaction = 1019;
}  // namespace Op

// Statuses.
namespace Status {
inline constexpr int16_t Ok = 0;
inline constexpr int16_t InvalidOperation = 1;
inline constexpr int16_t IoError = 2;
inline constexpr int16_t FileNotOpen = 3;
inline constexpr int16_t KeyNotFound = 4;
inline constexpr int16_t DuplicateKey = 5;
inline constexpr int16_t InvalidKeyNumber = 6;
inline constexpr int16_t DifferentKeyNumber = 7;
inline constexpr int16_t InvalidPositioning = 8;
inline constexpr int16_t EndOfFile = 9;
inline constexpr int16_t InvalidFileName = 11;
inline constexpr int16_t FileNotFound = 12;
inline constexpr int16_t PreImageOpenError = 14;  // the pre-image file cannot be made or opened
inline constexpr int16_t PreImageIoError = 15;    // an I/O error while writing the pre-image
inline constexpr int16_t DiskFull = 18;
inline constexpr int16_t UnrecoverableError = 19;  // the file may be damaged
// The record manager is not running: a file on a database server gives it when the server
// engine's library (libpq) cannot be loaded. The database call also gives it for a file not
// opened.
inline constexpr int16_t RecordManagerInactive = 20;
inline constexpr int16_t DataBufferTooShort = 22;
inline constexpr int16_t NotARecordManagerFile = 30;  // a damaged file, or not one of ours
inline constexpr int16_t TransactionError = 36;       // begin inside a transaction
inline constexpr int16_t NoTransaction = 39;          // end or abort without a begin
inline constexpr int16_t AccessDenied = 46;
inline constexpr int16_t FileAlreadyExists = 59;  // a create that keeps an existing file
inline constexpr int16_t VariablePageError = 54;  // the variable part of a record is damaged
inline constexpr int16_t Conflict = 80;           // the record changed since it was read
inline constexpr int16_t LockError = 81;          // a lock could not be taken or released
// An update or delete of a record that was read outside the running transaction.
inline constexpr int16_t ReadOutsideTransaction = 83;
inline constexpr int16_t RecordInUse = 84;
inline constexpr int16_t FileInUse = 85;
inline constexpr int16_t TransactionTableFull = 92;  // too many transactions at once
inline constexpr int16_t LicenceLimit = 161;         // every licensed user is connected
// A lost or refused server connection gives a status in this range.
inline constexpr int16_t NetworkErrorFirst = 3000;
inline constexpr int16_t NetworkErrorLast = 3132;
}  // namespace Status

// A file removed or replaced under its open handles (its name no longer names the file they
// opened, or the journal or shared index beside it went) is never written on as if it were still
// there: the connection to it is given up, its journal emptied into it (while the shared index is
// still its own) so that whatever file takes the name does not take in its pages, and each handle
// takes up the file at the name at its next call. The same file with a new journal or shared
// index goes on where it was; another file goes on too, but an update or delete of the record
// read before finds no current record (8); with no file at the name the call gives 2, an I/O
// error, until one is back. Another program using SQLite on the file (a reader, a checkpoint)
// changes none of these names while this process holds the file open. Writes look at every call;
// reads, which walks make by the thousand, look at most once in this many milliseconds.
inline constexpr int kReadRecheckMs = 100;
// A look at the names is a look at their folder alone once the folder's entries have not changed
// for this long: no name in it can have changed while its change times stay as they were.
inline constexpr int kFolderSettledMs = 2000;

// Create's key number that keeps an existing file (and fails with 59) instead of replacing it.
inline constexpr int16_t kCreateKeepExisting = -1;

inline constexpr int kPositionBlockSize = 128;
inline constexpr int kMaxKeyLength = 255;

// Key flags of the create layout.
namespace KeyFlag {
inline constexpr int16_t Duplicates = 1;
inline constexpr int16_t Modifiable = 2;
inline constexpr int16_t Segmented = 16;
inline constexpr int16_t CaseInsensitive = 1024;
}  // namespace KeyFlag

// The one call.
// - positionBlock: 128 bytes the caller keeps between calls on one open file (the whole cursor).
// - Open: keyBuffer holds the file name (Windows form, Windows-1252, ended by a zero byte);
//   keyNumber is the open mode (0 normal, -2 read-only).
// - Create: dataBuffer holds the create layout (a 16-byte file block and 16-byte segment
//   blocks), keyBuffer the file name; keyNumber 0 replaces an existing file,
//   kCreateKeepExisting keeps it. A file made new never takes the place of one that another
//   process made meanwhile: that create gets 59 whatever the key number.
// - Record operations: dataBuffer/dataLength the record (in: its bytes or the buffer's size; out:
//   the record read and its length), keyBuffer the key value (out: the key of the record found).
// - Stop closes every file this process holds open.
// - CreateSupplementalIndex, on an open handle: dataBuffer holds the segments of a search key, a
//   16-byte block each (position, length, flags as the create layout gives them; no
//   case-insensitive segment, 99 bytes in all at most), *dataLength their bytes; keyNumber the
//   number reads name it by, past the file's own keys. The file keeps an index of its own for it,
//   made at once over the records it holds and kept by the engine at every write of any program;
//   its record layout and declared keys do not change (search_keys.h). Asked again with the same
//   segments at each open, it gives 0 at once; 6 for a number of the file's own keys or given
//   other segments, 46 when the index is missing and the handle may not write, 36 inside a
//   transaction. Reads (5 to 13) go through the key in the order of its bytes, duplicates in
//   insertion order; writes do not.
int16_t BTRCALL(int16_t operation, char* positionBlock, void* dataBuffer, uint32_t* dataLength,
                char* keyBuffer, uint8_t keyLength, int16_t keyNumber);

// While one lives on its thread, the calls made there take from a database server only the answer
// it gives at once, within kAtOnceMs: a call that it does not answer so soon gives FileInUse (85),
// as a file that another client holds does, and leaves its connection whole; the answer still to
// come is taken, and dropped, before the connection's next query. A look that must not wait (the
// command queue's, made while datagrams arrive) is made so. The embedded engine's calls, on this
// computer's disk, are the same with or without it.
inline constexpr int kAtOnceMs = 10;
class AnswerAtOnceScope {
public:
    AnswerAtOnceScope();
    ~AnswerAtOnceScope();
    AnswerAtOnceScope(const AnswerAtOnceScope&) = delete;
    AnswerAtOnceScope& operator=(const AnswerAtOnceScope&) = delete;
};

// Opening ahead: the files named (each as Open takes its name) are opened one after another on a
// worker thread, so that their Open calls, made later, find them ready. It only saves time: each
// Open still looks at its file, and opens it itself when the opening ahead failed or the file
// has changed since. Files on a database server are left to their Open. Any operation other
// than Open, a new PrefetchOpen or EndPrefetch ends it: the worker stops and the files that no
// Open took are closed.
void PrefetchOpen(const std::vector<std::string>& fileNames);
void EndPrefetch();

// Whether a file named as Open takes its name lies on a database server that keeps it: 0 when
// it does, 12 when the name is not on a declared server share or the server has no such file,
// or a network status when the server cannot be asked. A file kept there has no file on disk, so
// a caller that looks for the file before opening it asks here too.
int16_t ServerFileStatus(const char* keyBuffer, uint8_t keyLength);

// Whether the server engine's library (libpq) was looked for and cannot be used: every file on a
// server then gives RecordManagerInactive. Loads nothing.
bool ServerEngineMissing();

}  // namespace RecordManager
