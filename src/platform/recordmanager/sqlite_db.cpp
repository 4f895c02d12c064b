// The SQLite owners and the status translation of sqlite_db.h.
#include "platform/recordmanager/sqlite_db.h"

#include <cerrno>

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

// Two settings that can only be said before SQLite starts, so the first open of the process
// says them (if SQLite was already started by someone else, the defaults stay):
// - SQLite's page cache starts each connection with room for twenty pages, set up in one block
//   whose every page it touches at the connection's first read: with one connection per file and
//   the whole base opened at start, that is hundreds of fresh memory pages faulted in for files
//   that mostly need three pages to tell their structure. Taking pages one by one as they are
//   needed gives the same cache.
// - SQLite counts every allocation it makes, under a lock of the whole process, for memory
//   figures and a heap limit that nothing here asks for; reading a file's schema alone makes
//   hundreds of allocations.
void ConfigureSqlite() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)once;
}

int Connection::Open(const std::string& path, int flags) {
    Close();
    ConfigureSqlite();
    openErrno_ = 0;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (db_ != nullptr) openErrno_ = sqlite3_system_errno(db_);
        Close();
        return rc;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return SQLITE_OK;
}

void Connection::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

int Connection::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int Connection::Prepare(const std::string& sql, Statement& out) {
    Statement fresh;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()) + 1,
                                      SQLITE_PREPARE_PERSISTENT, fresh.receive(), nullptr);
    if (rc == SQLITE_OK) out = std::move(fresh);
    return rc;
}

std::string Connection::QueryText(const char* sql, int* rc) {
    Statement stmt;
    *rc = Prepare(sql, stmt);
    if (*rc != SQLITE_OK) return {};
    std::string text;
    *rc = sqlite3_step(stmt.get());
    if (*rc == SQLITE_ROW) {
        if (const unsigned char* value = sqlite3_column_text(stmt.get(), 0)) {
            text = reinterpret_cast<const char*>(value);
        }
        *rc = SQLITE_OK;
    } else if (*rc == SQLITE_DONE) {
        *rc = SQLITE_OK;
    }
    return text;
}

int16_t Connection::StatusOf(int sqliteCode, BusyMeans busy) const {
    return RecordManager::StatusOf(sqliteCode, busy,
                                   db_ != nullptr ? sqlite3_system_errno(db_) : openErrno_);
}

int16_t StatusOf(int sqliteCode, BusyMeans busy, int systemErrno) {
    const int primary = sqliteCode & 0xFF;
    if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
        (systemErrno == ENOSPC || systemErrno == EDQUOT)) {
        return Status::DiskFull;
    }
    switch (primary) {
        case SQLITE_OK: return Status::Ok;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return busy == BusyMeans::RecordInUse ? Status::RecordInUse : Status::FileInUse;
        case SQLITE_FULL: return Status::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: return Status::AccessDenied;
        case SQLITE_CONSTRAINT:
            return sqliteCode == SQLITE_CONSTRAINT_UNIQUE ? Status::DuplicateKey : Status::IoError;
        case SQLITE_NOTADB: return Status::NotARecordManagerFile;
        default: return Status::IoError;
    }
}

}  // namespace RecordManager
