// Opening a file (open_file.h): the connection settings every handle relies on, the structure
// read back from the meta tables, and the statement cache.
#include "platform/recordmanager/open_file.h"

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

int16_t OpenFile::Open(const std::string& nativePath, bool writable,
                       std::shared_ptr<OpenFile>& out) {
    auto file = std::make_shared<OpenFile>();
    file->path_ = nativePath;
    file->writable_ = writable;
    const int flags =
        (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    int rc = file->db_.Open(nativePath, flags);
    if (rc != SQLITE_OK) {
        return (rc & 0xFF) == SQLITE_CANTOPEN ? Status::AccessDenied
                                              : StatusOf(rc, BusyMeans::FileInUse);
    }
    const int16_t status = ReadSchema(file->db_, file->structure_);
    if (status != Status::Ok) return status;
    if (writable) {
        // Each write is its own implicit transaction, written to the WAL without a sync: a
        // killed process loses nothing it reported written, a power cut leaves a sound file.
        // Our create leaves the file in WAL mode; a file left otherwise is put back.
        std::string mode = file->db_.QueryText("PRAGMA journal_mode", &rc);
        if (rc == SQLITE_OK && mode != "wal") {
            mode = file->db_.QueryText("PRAGMA journal_mode=WAL", &rc);
        }
        if (rc != SQLITE_OK) return StatusOf(rc, BusyMeans::FileInUse);
        if (mode != "wal") return Status::FileInUse;
    }
    rc = file->db_.Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return StatusOf(rc, BusyMeans::FileInUse);

    const size_t keys = file->structure_.keys.size();
    file->seeks_.resize(keys);
    file->scratch_.assign(keys * kMaxKeyBytes, 0);
    out = std::move(file);
    return Status::Ok;
}

sqlite3_stmt* OpenFile::Prepared(Statement& slot, const std::string& sql, int16_t* status) {
    if (slot.get() == nullptr) {
        const int rc = db_.Prepare(sql, slot);
        if (rc != SQLITE_OK) {
            *status = StatusOf(rc, BusyMeans::RecordInUse);
            return nullptr;
        }
    }
    return slot.get();
}

sqlite3_stmt* OpenFile::SeekStatement(int keyNumber, Seek seek, int16_t* status) {
    Statement& slot = seeks_[keyNumber][static_cast<size_t>(seek)];
    if (slot.get() != nullptr) return slot.get();
    return Prepared(slot, SeekSql(keyNumber, structure_.keys[keyNumber], seek), status);
}

sqlite3_stmt* OpenFile::InsertStatement(int16_t* status) {
    return insert_.get() ? insert_.get() : Prepared(insert_, InsertSql(structure_), status);
}

sqlite3_stmt* OpenFile::UpdateStatement(int16_t* status) {
    return update_.get() ? update_.get() : Prepared(update_, UpdateSql(structure_), status);
}

sqlite3_stmt* OpenFile::DeleteStatement(int16_t* status) {
    return delete_.get() ? delete_.get() : Prepared(delete_, DeleteSql(), status);
}

sqlite3_stmt* OpenFile::RowStatement(int16_t* status) {
    return row_.get() ? row_.get() : Prepared(row_, RowSql(structure_), status);
}

}  // namespace RecordManager
