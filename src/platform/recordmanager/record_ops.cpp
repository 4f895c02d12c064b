// Insert, update, delete and the reads. Every operation is one prepared statement, reset before
// the call returns, so it is its own implicit transaction (or part of the process's open one),
// and runs only on a connection to the file at its name: a handle whose connection lost it takes
// up the file at the name again first. The cursor is read from the position block and written
// back to it; nothing else remembers it.
#include <algorithm>
#include <cstring>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/file_names.h"
#include "platform/recordmanager/operation_checks.h"
#include "platform/recordmanager/position_block.h"
#include "platform/recordmanager/registry.h"
#include "platform/recordmanager/search_keys.h"
#include "platform/recordmanager/server_db.h"
#include "platform/recordmanager/server_engine.h"
#include "platform/recordmanager/sort_keys.h"

namespace RecordManager {

namespace {

// Reads the cursor's record again for the sort bytes of its key (see CursorSortBytes).
bool StoredSortBytes(OpenFile& file, const Cursor& cursor, const Key& key, uint8_t* out,
                     int16_t& status) {
    sqlite3_stmt* row = file.RowStatement(&status);
    if (row == nullptr) return false;
    ResetOnExit reset(row);
    sqlite3_bind_int64(row, 1, cursor.rowid);
    const int rc = sqlite3_step(row);
    const int column = 1 + cursor.keyNumber;
    if (rc == SQLITE_ROW && sqlite3_column_int64(row, 0) == cursor.version &&
        sqlite3_column_bytes(row, column) == key.length) {
        std::memcpy(out, sqlite3_column_blob(row, column), key.length);
        return true;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        status = file.Db().StatusOf(rc, BusyMeans::RecordInUse);
    return false;
}

int16_t Get(int16_t operation, CallArgs& call, Cursor& cursor, OpenFile& file) {
    const FileStructure& s = file.Structure();
    const Key* key = file.ReadKey(call.keyNumber);
    // A search key's value is its record's bytes, which its cursor always keeps whole.
    const bool search = file.IsSearchKey(call.keyNumber);
    ReadRequest request;
    int16_t status =
        PrepareRead(operation, call, cursor, s, key, request, [&](uint8_t* out, int16_t& st) {
            return !search && StoredSortBytes(file, cursor, *key, out, st);
        });
    if (status != Status::Ok) return status;

    sqlite3_stmt* stmt = file.SeekStatement(call.keyNumber, request.seek, &status);
    if (stmt == nullptr) return status;
    ResetOnExit reset(stmt);
    // Kept until the step: SQLite reads the bound text there.
    std::string text;
    if (request.HasValue()) {
        if (search) {
            text = HexText(request.value, key->length);
            sqlite3_bind_text(stmt, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        } else {
            sqlite3_bind_blob(stmt, 1, request.value, key->length, SQLITE_STATIC);
        }
        if (request.fromCursor && key->duplicates) sqlite3_bind_int64(stmt, 2, cursor.rowid);
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        return Deliver(s, *key, call, cursor, sqlite3_column_int64(stmt, 0),
                       sqlite3_column_int64(stmt, 1), sqlite3_column_blob(stmt, 2),
                       sqlite3_column_bytes(stmt, 2),
                       search ? nullptr : static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 3)),
                       sqlite3_column_bytes(stmt, 3));
    }
    if (rc == SQLITE_DONE) {
        return request.seek == Seek::Equal ? Status::KeyNotFound : Status::EndOfFile;
    }
    return file.Db().StatusOf(rc, BusyMeans::RecordInUse);
}

// Binds the record as ?1 and every key's sort bytes from ?2 on.
void BindRecord(sqlite3_stmt* stmt, OpenFile& file, const uint8_t* record) {
    const FileStructure& s = file.Structure();
    sqlite3_bind_blob(stmt, 1, record, s.recordLength, SQLITE_STATIC);
    for (size_t k = 0; k < s.keys.size(); ++k) {
        uint8_t* sort = file.SortScratch(static_cast<int>(k));
        SortBytesOfRecord(s.keys[k], record, sort);
        sqlite3_bind_blob(stmt, static_cast<int>(k) + 2, sort, s.keys[k].length, SQLITE_STATIC);
    }
}

int16_t Insert(CallArgs& call, Cursor& cursor, Handle& handle) {
    OpenFile& file = *handle.file;
    const FileStructure& s = file.Structure();
    int16_t status = CheckWrite(call, s, handle.readOnly);
    if (status != Status::Ok) return status;
    const Key& key = s.keys[call.keyNumber];

    sqlite3_stmt* stmt = file.InsertStatement(&status);
    if (stmt == nullptr) return status;
    ResetOnExit reset(stmt);
    BindRecord(stmt, file, call.data);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return file.Db().StatusOf(rc, BusyMeans::RecordInUse);

    *call.dataLength = s.recordLength;
    KeyValueOfRecord(key, call.data, call.key);
    cursor.StandOn(call.keyNumber, sqlite3_last_insert_rowid(file.Db().get()), 1,
                   file.SortScratch(call.keyNumber), static_cast<uint8_t>(key.length));
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

// Why an update changed no row: the record changed or went since it was read (80), or the
// update would have changed a key that may not change (10).
int16_t WhyNotUpdated(OpenFile& file, const Cursor& cursor) {
    const FileStructure& s = file.Structure();
    if (std::all_of(s.keys.begin(), s.keys.end(), [](const Key& k) { return k.modifiable; })) {
        return Status::Conflict;
    }
    int16_t status = Status::Ok;
    sqlite3_stmt* row = file.RowStatement(&status);
    if (row == nullptr) return status;
    ResetOnExit reset(row);
    sqlite3_bind_int64(row, 1, cursor.rowid);
    const int rc = sqlite3_step(row);
    if (rc == SQLITE_ROW && sqlite3_column_int64(row, 0) == cursor.version) {
        return RecordStatus::KeyNotModifiable;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return file.Db().StatusOf(rc, BusyMeans::RecordInUse);
    return Status::Conflict;
}

int16_t Update(CallArgs& call, Cursor& cursor, Handle& handle) {
    OpenFile& file = *handle.file;
    const FileStructure& s = file.Structure();
    int16_t status = CheckWrite(call, s, handle.readOnly, &cursor);
    if (status != Status::Ok) return status;

    sqlite3_stmt* stmt = file.UpdateStatement(&status);
    if (stmt == nullptr) return status;
    {
        ResetOnExit reset(stmt);
        BindRecord(stmt, file, call.data);
        const int keys = static_cast<int>(s.keys.size());
        sqlite3_bind_int64(stmt, keys + 2, cursor.rowid);
        sqlite3_bind_int64(stmt, keys + 3, cursor.version);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return file.Db().StatusOf(rc, BusyMeans::RecordInUse);
    }
    if (sqlite3_changes(file.Db().get()) == 0) return WhyNotUpdated(file, cursor);
    return Updated(call, cursor, s);
}

int16_t Delete(CallArgs& call, Cursor& cursor, Handle& handle) {
    OpenFile& file = *handle.file;
    if (handle.readOnly) return Status::AccessDenied;
    if (!cursor.Current()) return Status::InvalidPositioning;
    int16_t status = Status::Ok;
    sqlite3_stmt* stmt = file.DeleteStatement(&status);
    if (stmt == nullptr) return status;
    {
        ResetOnExit reset(stmt);
        sqlite3_bind_int64(stmt, 1, cursor.rowid);
        sqlite3_bind_int64(stmt, 2, cursor.version);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return file.Db().StatusOf(rc, BusyMeans::RecordInUse);
    }
    if (sqlite3_changes(file.Db().get()) == 0) return Status::Conflict;
    return Deleted(call, cursor);
}

// Takes the handle onto a connection to the file now at its name, once its own connection lost
// the file (a file replaced, or its journal or shared index taken away and made anew). The same
// file goes on where it was. Another file goes on from the cursor's key, but the record read is
// not in it: an update or delete of that record fails as one without a current record (8), never
// lands on another record, and is never taken for done (a conflict ends in success after its
// retries). A file of the running transaction stays lost until the transaction ends: what the
// transaction wrote went with the connection, and it must fail whole.
int16_t ReopenedFile(Handle& handle, CallArgs& call, Cursor& cursor) {
    const OpenFile& lost = *handle.file;
    if (lost.inTransaction) return Status::IoError;
    const std::string path = OpenedFilePath(lost.Path());
    if (path.empty()) return Status::IoError;  // no file at the name now
    std::shared_ptr<OpenFile> file;
    const int16_t status = ConnectionTo(path, path, file);
    if (status != Status::Ok) return status;
    if (!handle.readOnly && !file->Writable()) return Status::AccessDenied;
    // What the file's name stands for now serves the search keys the handle's reads name; one
    // whose index cannot be had there is no key of it any more.
    file->AdoptSearchKeys(lost, !handle.readOnly);
    if (!file->SameFileAs(lost)) {
        cursor.state &= static_cast<uint8_t>(~Cursor::kCurrent);
        WritePositionBlock(cursor, call.positionBlock);
    }
    handle.file = std::move(file);
    return Status::Ok;
}

}  // namespace

int16_t RecordOperation(int16_t operation, CallArgs& call) {
    Cursor cursor;
    if (!ReadPositionBlock(call.positionBlock, cursor)) return Status::FileNotOpen;
    Registry& registry = Registry::Instance();
    Handle* handle = registry.Find(cursor.handle);
    if (handle == nullptr) return Status::FileNotOpen;
    if (handle->server) {
        ServerConnection& db = handle->server->Db();
        if (registry.InTransaction() && !db.inTransaction && !db.Broken()) {
            const int16_t status = registry.Join(handle->server->Connection());
            if (status != Status::Ok) return status;
        }
        return ServerRecordOperation(operation, call, cursor, *handle);
    }
    const bool write =
        operation == Op::Insert || operation == Op::Update || operation == Op::Delete;
    if (!handle->file->InPlace(write)) {
        const int16_t status = ReopenedFile(*handle, call, cursor);
        if (status != Status::Ok) return status;
    }
    if (registry.InTransaction() && !handle->file->inTransaction) {
        const int16_t status = registry.Join(handle->file);
        if (status != Status::Ok) return status;
    }
    switch (operation) {
        case Op::Insert: return Insert(call, cursor, *handle);
        case Op::Update: return Update(call, cursor, *handle);
        case Op::Delete: return Delete(call, cursor, *handle);
        default: return Get(operation, call, cursor, *handle->file);
    }
}

}  // namespace RecordManager
