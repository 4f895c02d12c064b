// The operations on a file kept on a database server: the same checks, key order, cursor and
// statuses as the embedded engine's (record_ops.cpp), each operation one prepared statement with
// binary parameters. Inside a transaction a failed write is undone alone (a savepoint), so that a
// duplicate key leaves the transaction usable as it does on the embedded engine.
#include <algorithm>
#include <cstring>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/operation_checks.h"
#include "platform/recordmanager/position_block.h"
#include "platform/recordmanager/registry.h"
#include "platform/recordmanager/server_db.h"
#include "platform/recordmanager/server_engine.h"
#include "platform/recordmanager/sort_keys.h"

namespace RecordManager {

namespace {

// Parameters of one statement: binary values, integers in network order.
class Params {
public:
    // Keeps only the pointer: the bytes behind p must stay unchanged until Run has sent them.
    void Bytes(const uint8_t* p, int length) {
        values_.push_back(reinterpret_cast<const char*>(p));
        lengths_.push_back(length);
    }
    // Takes two integers at most per object, the size of ints_. They sit in a fixed array because
    // values_ points into it, and storage that grew could move them.
    void Int64(int64_t v) {
        ints_[intCount_] = ToNetwork64(v);
        Bytes(reinterpret_cast<const uint8_t*>(&ints_[intCount_++]), 8);
    }
    PGresult* Run(ServerFile& file, const std::string& statement) {
        // Format 1 marks a parameter as binary, so every value travels as raw bytes with its
        // length from lengths_.
        formats_.assign(values_.size(), 1);
        return file.Db().ExecPrepared(statement, static_cast<int>(values_.size()), values_.data(),
                                      lengths_.data(), formats_.data());
    }

private:
    std::vector<const char*> values_;
    std::vector<int> lengths_;
    std::vector<int> formats_;
    uint64_t ints_[2] = {};
    int intCount_ = 0;
};

// The row at the cursor: its version and every key's sort bytes. nullptr result on failure.
PGresult* RowAt(ServerFile& file, int64_t rowid, int16_t* status) {
    const std::string& stmt = file.Row(status);
    if (stmt.empty()) return nullptr;
    Params params;
    params.Int64(rowid);
    PGresult* r = params.Run(file, stmt);
    // A missing answer lands here too: libpq reports a null result as a fatal error and PQclear
    // ignores null.
    if (Pq().PQresultStatus(r) != PGRES_TUPLES_OK) {
        *status = file.Db().StatusOf(r);
        Pq().PQclear(r);
        return nullptr;
    }
    // No row is still success, so callers check PQntuples first. They own the result.
    return r;
}

// Reads the cursor's record again for the sort bytes of its key (see CursorSortBytes).
bool StoredSortBytes(ServerFile& file, const Cursor& cursor, const Key& key, uint8_t* out,
                     int16_t& status) {
    Result row(RowAt(file, cursor.rowid, &status));
    if (row.get() == nullptr) return false;
    // Column 0 is the version, so key 2 is read from column 3.
    const int column = 1 + cursor.keyNumber;
    // Another version means the record has changed since the cursor read it, and its sort bytes
    // may no longer be those of the cursor's place. The length must match because the copy takes
    // exactly key.length bytes.
    if (Pq().PQntuples(row.get()) == 1 && Int64At(row.get(), 0, 0) == cursor.version &&
        Pq().PQgetlength(row.get(), 0, column) == key.length) {
        std::memcpy(out, Pq().PQgetvalue(row.get(), 0, column), key.length);
        return true;
    }
    return false;
}

int16_t Get(int16_t operation, CallArgs& call, Cursor& cursor, ServerFile& file) {
    const FileStructure& s = file.Structure();
    // This is nullptr for a number that names no key; the code after PrepareRead uses it only once
    // that has returned Ok.
    const Key* key = file.ReadKey(call.keyNumber);
    // A search key's value is its record's bytes, which its cursor always keeps whole.
    const bool search = file.IsSearchKey(call.keyNumber);
    ReadRequest request;
    int16_t status =
        PrepareRead(operation, call, cursor, s, key, request, [&](uint8_t* out, int16_t& st) {
            return !search && StoredSortBytes(file, cursor, *key, out, st);
        });
    if (status != Status::Ok) return status;

    const std::string& stmt = file.Seek(call.keyNumber, request.seek, &status);
    if (stmt.empty()) return status;
    Params params;
    if (request.HasValue()) {
        params.Bytes(request.value, key->length);
        // Among duplicates the value alone does not tell where the cursor stands. With ids 5 and 9
        // under one value and the cursor on 5, the pair (value, 5) lets the seek go on to 9.
        if (request.fromCursor && key->duplicates) params.Int64(cursor.rowid);
    }
    Result r(params.Run(file, stmt));
    if (Pq().PQresultStatus(r.get()) != PGRES_TUPLES_OK) return file.Db().StatusOf(r.get());
    if (Pq().PQntuples(r.get()) == 1) {
        const PGresult* row = r.get();
        // The record and sort bytes passed here point into r, which frees them when this function
        // returns.
        return Deliver(
            s, *key, call, cursor, Int64At(row, 0, 0), Int64At(row, 0, 1),
            Pq().PQgetvalue(row, 0, 2), Pq().PQgetlength(row, 0, 2),
            search ? nullptr : reinterpret_cast<const uint8_t*>(Pq().PQgetvalue(row, 0, 3)),
            Pq().PQgetlength(row, 0, 3));
    }
    // An empty answer is no error: an exact seek found no such value, any other seek ran out of
    // records.
    return request.seek == Seek::Equal ? Status::KeyNotFound : Status::EndOfFile;
}

// Adds the record first, then each key's sort bytes in key order; the statement's parameters must
// follow that order. Each key has its own scratch slot, so the pointers all stay good until Run.
void AddRecord(Params& params, ServerFile& file, const uint8_t* record) {
    const FileStructure& s = file.Structure();
    params.Bytes(record, s.recordLength);
    for (size_t k = 0; k < s.keys.size(); ++k) {
        uint8_t* sort = file.SortScratch(static_cast<int>(k));
        SortBytesOfRecord(s.keys[k], record, sort);
        params.Bytes(sort, s.keys[k].length);
    }
}

// Runs a writing statement; inside a transaction a failure undoes this statement only.
// Returns the result (nullptr with *status set on failure).
PGresult* Write(ServerFile& file, Params& params, const std::string& stmt, ExecStatusType want,
                int16_t* status) {
    ServerConnection& db = file.Db();
    const bool guarded = db.inTransaction;
    // PostgreSQL refuses further commands in a transaction after an error until a rollback; the
    // savepoint gives that rollback a nearer target than the transaction's start.
    if (guarded) {
        *status = db.Exec("SAVEPOINT kx7_write");
        if (*status != Status::Ok) return nullptr;
    }
    PGresult* r = params.Run(file, stmt);
    if (Pq().PQresultStatus(r) != want) {
        *status = db.StatusOf(r);
        Pq().PQclear(r);
        // The status was taken from r before it was cleared, and the outcome of this rollback does
        // not replace it. A broken connection has nothing left to roll back to.
        if (guarded && !db.Broken()) db.Exec("ROLLBACK TO SAVEPOINT kx7_write");
        return nullptr;
    }
    // Released after each write, so that savepoints do not pile up in a long transaction.
    if (guarded) {
        *status = db.Exec("RELEASE SAVEPOINT kx7_write");
        if (*status != Status::Ok) {
            Pq().PQclear(r);
            return nullptr;
        }
    }
    return r;
}

int16_t Insert(CallArgs& call, Cursor& cursor, Handle& handle) {
    ServerFile& file = *handle.server;
    const FileStructure& s = file.Structure();
    int16_t status = CheckWrite(call, s, handle.readOnly);
    if (status != Status::Ok) return status;
    const Key& key = s.keys[call.keyNumber];

    const std::string& stmt = file.Insert(&status);
    if (stmt.empty()) return status;
    Params params;
    AddRecord(params, file, call.data);
    Result r(Write(file, params, stmt, PGRES_TUPLES_OK, &status));
    if (r.get() == nullptr) return status;

    *call.dataLength = s.recordLength;
    // The caller gets the key's bytes as they are in the record, while the cursor keeps the sort
    // bytes: for a case-insensitive key, "abc" here and "ABC" there.
    KeyValueOfRecord(key, call.data, call.key);
    // The statement returns the new row's id, and a new record starts at version 1. The scratch
    // slot still holds the sort bytes AddRecord built.
    cursor.StandOn(call.keyNumber, Int64At(r.get(), 0, 0), 1, file.SortScratch(call.keyNumber),
                   static_cast<uint8_t>(key.length));
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

// Finds why an update matched no row. If every key is modifiable, only a changed or vanished
// record can be the cause, so no read is needed. Otherwise the row is read again: with the cursor
// at version 4, a row still at 4 means a fixed key would have changed; a row at 5, or none, is a
// conflict.
int16_t WhyNotUpdated(ServerFile& file, const Cursor& cursor) {
    const FileStructure& s = file.Structure();
    if (std::all_of(s.keys.begin(), s.keys.end(), [](const Key& k) { return k.modifiable; })) {
        return Status::Conflict;
    }
    int16_t status = Status::Ok;
    Result row(RowAt(file, cursor.rowid, &status));
    if (row.get() == nullptr) return status;
    if (Pq().PQntuples(row.get()) == 1 && Int64At(row.get(), 0, 0) == cursor.version) {
        return RecordStatus::KeyNotModifiable;
    }
    return Status::Conflict;
}

int16_t Update(CallArgs& call, Cursor& cursor, Handle& handle) {
    ServerFile& file = *handle.server;
    const FileStructure& s = file.Structure();
    int16_t status = CheckWrite(call, s, handle.readOnly, &cursor);
    if (status != Status::Ok) return status;

    const std::string& stmt = file.Update(&status);
    if (stmt.empty()) return status;
    Params params;
    AddRecord(params, file, call.data);
    // The id and version follow the keys: with three keys the record is parameter 1, the sort
    // bytes 2 to 4, the id 5 and the version 6.
    params.Int64(cursor.rowid);
    params.Int64(cursor.version);
    Result r(Write(file, params, stmt, PGRES_COMMAND_OK, &status));
    if (r.get() == nullptr) return status;
    // PQcmdTuples gives the count of affected rows as text. A statement that matches no row still
    // succeeds, so only this count shows it.
    if (std::strcmp(Pq().PQcmdTuples(r.get()), "0") == 0) return WhyNotUpdated(file, cursor);
    return Updated(call, cursor, s);
}

int16_t Delete(CallArgs& call, Cursor& cursor, Handle& handle) {
    ServerFile& file = *handle.server;
    if (handle.readOnly) return Status::AccessDenied;
    if (!cursor.Current()) return Status::InvalidPositioning;
    int16_t status = Status::Ok;
    const std::string& stmt = file.Delete(&status);
    if (stmt.empty()) return status;
    Params params;
    params.Int64(cursor.rowid);
    params.Int64(cursor.version);
    Result r(Write(file, params, stmt, PGRES_COMMAND_OK, &status));
    if (r.get() == nullptr) return status;
    // No row with this id and version is left: the record was changed or deleted after the cursor
    // read it.
    if (std::strcmp(Pq().PQcmdTuples(r.get()), "0") == 0) return Status::Conflict;
    return Deleted(call, cursor);
}

}  // namespace

int16_t ServerOpen(const ServerTarget& target, CallArgs& call) {
    if (target.table.empty()) return Status::InvalidFileName;
    Registry& registry = Registry::Instance();
    // A file already open in this process is shared, along with its connection and prepared
    // statements; each open still gets its own handle and cursor.
    std::shared_ptr<ServerFile> file = registry.ServerFileAt(target.connection, target.table);
    if (!file) {
        const int16_t status = ServerFile::Open(target.connection, target.table, file);
        if (status != Status::Ok) return status;
        registry.RememberServerFile(target.connection, file);
    }
    Cursor cursor;
    Handle handle;
    handle.server = file;
    handle.readOnly = call.keyNumber == kOpenReadOnly;
    // The registry takes the handle over; the position block written next carries the cursor that
    // leads back to it.
    cursor.handle = registry.Add(std::move(handle));
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

int16_t ServerCreate(const ServerTarget& target, CallArgs& call) {
    if (target.table.empty()) return Status::InvalidFileName;
    if (call.dataLength == nullptr) return Status::DataBufferTooShort;
    // Looked up before creating, as Create refuses to replace a file held open here.
    const bool held = Registry::Instance().ServerFileAt(target.connection, target.table) != nullptr;
    return ServerFile::Create(target.connection, target.table, call.data, *call.dataLength,
                              call.keyNumber == kCreateKeepExisting, held);
}

int16_t ServerRecordOperation(int16_t operation, CallArgs& call, Cursor& cursor, Handle& handle) {
    // A handle keeps the connection it was opened with, so once that breaks its operations end
    // here until the file is opened again.
    if (handle.server->Db().Broken()) return ServerStatus::ConnectionLost;
    switch (operation) {
        case Op::Insert: return Insert(call, cursor, handle);
        case Op::Update: return Update(call, cursor, handle);
        case Op::Delete: return Delete(call, cursor, handle);
        // Every other operation number goes to Get, where PrepareRead judges it before any seek is
        // run.
        default: return Get(operation, call, cursor, *handle.server);
    }
}

}  // namespace RecordManager
