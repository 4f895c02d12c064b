// Owners of SQLite connections and prepared statements, and the translation of SQLite's result
// codes into record-manager statuses. Only this layer's own files include it: SQLite stays
// behind the BTRCALL interface.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <utility>

namespace RecordManager {

// How long a statement waits for another connection's lock before the caller is told the
// record or file is in use; the layer above does its own, longer waiting between attempts.
inline constexpr int kBusyTimeoutMs = 150;

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        return *this;
    }

    sqlite3_stmt* get() const { return stmt_; }
    sqlite3_stmt** receive() { return &stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the operation that stepped it is over, so that no read snapshot or
// lock outlives the call.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() { sqlite3_reset(stmt_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Whether a busy or locked database stands for a record in use (a write that another writer
// blocks) or the whole file in use (an open or create blocked).
enum class BusyMeans { RecordInUse, FileInUse };

// Says the process-wide settings that SQLite takes only before it starts (sqlite_db.cpp); every
// open says them first. A thread that opens beside the program's own says them before it starts.
void ConfigureSqlite();

class Connection {
public:
    Connection() = default;
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with the busy timeout set; flags as sqlite3_open_v2 takes them. Returns SQLite's code.
    int Open(const std::string& path, int flags);
    void Close();
    int Exec(const char* sql);
    int Prepare(const std::string& sql, Statement& out);
    // Runs a statement that yields one text value (a pragma's answer); empty on failure.
    std::string QueryText(const char* sql, int* rc);
    sqlite3* get() const { return db_; }
    // The status for a call on this connection (or its open) that failed with sqliteCode.
    int16_t StatusOf(int sqliteCode, BusyMeans busy) const;

private:
    sqlite3* db_ = nullptr;
    int openErrno_ = 0;  // the system error of a failed open, whose connection is gone
};

// The status for a failed SQLite call, given the system error SQLite met last (0 for none): busy
// -> 84 or 85, full disk -> 18, read-only -> 46, a unique constraint -> 5, not a database -> 30,
// anything else -> 2 (I/O error). A full disk comes back from SQLite in many forms besides its
// own code (in WAL mode most often as a shared index or journal that cannot grow): an I/O error
// whose system error is a full disk or an exhausted quota is a full disk too.
int16_t StatusOf(int sqliteCode, BusyMeans busy, int systemErrno);

}  // namespace RecordManager
