// The server engine's connections and files, on PostgreSQL through libpq. One connection per
// server in a process, shared by its files like the embedded engine shares one connection per
// file; each file is one table (id, version, data, k0, k1, ... as bytea sort bytes) and one row of
// the meta table that keeps its create layout. Only this layer's own files include it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/recordmanager/create_layout.h"
#include "platform/recordmanager/file_schema.h"
#include "platform/recordmanager/pq_calls.h"

namespace RecordManager {

// The statuses a server gives when it cannot be reached: the layer above treats them as
// network failures and runs its restart rule.
namespace ServerStatus {
inline constexpr int16_t Unreachable = 3106;     // refused, unknown or silent at connection
inline constexpr int16_t ConnectionLost = 3105;  // gone or silent in the middle of work
}  // namespace ServerStatus

// A result that frees itself.
class Result {
public:
    explicit Result(PGresult* r = nullptr) : r_(r) {}
    ~Result() {
        if (r_ != nullptr) Pq().PQclear(r_);
    }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return r_; }

private:
    PGresult* r_;
};

class ServerConnection {
public:
    ~ServerConnection();
    // The process's connection to the server of a connection string, made on first use (or
    // again after it broke). Returns 0 or a network status.
    static int16_t Get(const std::string& connection, std::shared_ptr<ServerConnection>& out);

    PGconn* get() const { return conn_; }
    bool Broken() const { return conn_ == nullptr || Pq().PQstatus(conn_) != CONNECTION_OK; }
    // The status of a failed result (or of a missing one): network statuses when the connection
    // broke, FileInUse when the answer did not come at once (AnswerAtOnceScope), otherwise by the
    // server's error code.
    int16_t StatusOf(const PGresult* result) const;
    // Runs one command (or several) without parameters. Returns 0 or the status.
    int16_t Exec(const char* sql);
    // The answer to a query that send sends with one of libpq's PQsend functions (returning what
    // it returns), waited for within a bound: a server that stops answering has the connection
    // dropped, so that the call gives a network status instead of hanging the program; under an
    // AnswerAtOnceScope, an answer that does not come at once is left to come, the connection
    // kept. A query is sent only once the answer of the one before, left to come, has been taken.
    // nullptr when nothing came.
    template <class Send>
    PGresult* Answer(Send&& send) {
        if (conn_ == nullptr || !TookLateAnswer()) return nullptr;
        return Await(send());
    }
    PGresult* ExecParams(const std::string& sql, int count, const char* const* values,
                         const int* lengths, const int* formats) {
        return Answer([&] {
            return Pq().PQsendQueryParams(conn_, sql.c_str(), count, nullptr, values, lengths,
                                          formats, 1);
        });
    }
    PGresult* ExecPrepared(const std::string& name, int count, const char* const* values,
                           const int* lengths, const int* formats) {
        return Answer([&] {
            return Pq().PQsendQueryPrepared(conn_, name.c_str(), count, values, lengths, formats,
                                            1);
        });
    }
    // A name for a new prepared statement on this connection.
    std::string NewStatementName() { return "s" + std::to_string(++statements_); }

    // The connection has joined the process's open transaction.
    bool inTransaction = false;

private:
    // How the results of a query came: every one, not all within the bound, or none as the
    // connection failed.
    enum class Taken { All, Late, Failed };
    // Takes the results of the query under way until its last, within deadline; kept gets the one
    // that tells how it went.
    Taken TakeResults(std::chrono::steady_clock::time_point deadline, PGresult*& kept);
    // The answer to the query sent (sent: the PQsend function's return).
    PGresult* Await(int sent);
    // The answer left to come of an earlier query is taken and dropped (within the bound of the
    // call now): false when it is still to come, or the connection was given up.
    bool TookLateAnswer();
    // Forgets a connection that broke or went silent; every later call gives a network status.
    void Drop();

    std::string key_;
    PGconn* conn_ = nullptr;
    uint64_t statements_ = 0;
    // A query's answer that a call under an AnswerAtOnceScope did not wait for is still to come.
    bool answerToCome_ = false;
};

// The SQL identifier of a file's table and the meta table's name.
std::string QuotedTable(const std::string& table);
inline constexpr const char* kMetaTable = "kx7_station_files";

class ServerFile {
public:
    // Opens a file on its server. Returns 0, 12 (no such file), 30 (a damaged meta row) or a
    // network status.
    static int16_t Open(const std::string& connection, const std::string& table,
                        std::shared_ptr<ServerFile>& out);
    // 0 when the server keeps the file, 12 when it does not, or a network status.
    static int16_t Exists(const std::string& connection, const std::string& table);
    // Creates (or replaces, unless keepExisting) the file from the create call's layout; a file
    // that this process holds open is never replaced (85).
    static int16_t Create(const std::string& connection, const std::string& table,
                          const uint8_t* layout, uint32_t layoutLength, bool keepExisting,
                          bool heldOpenHere);

    const std::string& Table() const { return table_; }
    const FileStructure& Structure() const { return structure_; }
    ServerConnection& Db() { return *db_; }
    const std::shared_ptr<ServerConnection>& Connection() const { return db_; }

    // The key a read names: one of the file's own, or one of the search keys kept for it
    // (search_keys.h); nullptr for neither.
    const Key* ReadKey(int16_t number) const;
    bool IsSearchKey(int16_t number) const {
        return number >= 0 && static_cast<size_t>(number) >= structure_.keys.size();
    }
    // Keeps a search key under number, its index made on the server when the table has none and
    // mayWrite. 0, 6 for a number of the file's own keys or kept with other segments, 46, or the
    // server's status.
    int16_t KeepSearchKey(int16_t number, const Key& key, bool mayWrite);

    // Prepared statements by kind; empty with *status set when preparing failed.
    const std::string& Seek(int keyNumber, RecordManager::Seek seek, int16_t* status);
    const std::string& Insert(int16_t* status);
    const std::string& Update(int16_t* status);
    const std::string& Delete(int16_t* status);
    const std::string& Row(int16_t* status);

    uint8_t* SortScratch(int keyNumber) { return scratch_.data() + keyNumber * kMaxKeyBytes; }

private:
    const std::string& Prepared(std::string& slot, const std::string& sql, int params,
                                int16_t* status);

    std::shared_ptr<ServerConnection> db_;
    std::string table_;
    FileStructure structure_;
    std::vector<std::array<std::string, static_cast<size_t>(Seek::Count)>> seeks_;
    std::string insert_, update_, delete_, row_;
    struct ServerSearchKey {
        int16_t number = 0;
        Key key;
        std::array<std::string, static_cast<size_t>(RecordManager::Seek::Count)> seeks;
    };
    std::vector<ServerSearchKey> searchKeys_;
    std::vector<uint8_t> scratch_;
};

// Binary parameters and results: 64-bit integers travel big-endian.
uint64_t ToNetwork64(int64_t v);
int64_t Int64At(const PGresult* r, int row, int column);

}  // namespace RecordManager
