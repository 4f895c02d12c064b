// The server engine's connections, files and statements (server_db.h).
#include "platform/recordmanager/server_db.h"

#include <endian.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/search_keys.h"

namespace RecordManager {

namespace {

// How long a statement waits for another client's row lock before the caller is told the record
// is in use, as the embedded engine's busy timeout.
constexpr const char* kSessionSettings =
    "SET lock_timeout = 150; SET client_min_messages = warning; SET standard_conforming_strings = "
    "on";

// Bounds that turn a server gone silent into a network status instead of a hung program: the
// connection's own timeout and the kernel's for unacknowledged data and dead peers. The site's
// connection string may set other values.
constexpr std::array<std::pair<const char*, const char*>, 6> kConnectionDefaults{{
    {"connect_timeout", "5"},
    {"tcp_user_timeout", "10000"},
    {"keepalives", "1"},
    {"keepalives_idle", "5"},
    {"keepalives_interval", "2"},
    {"keepalives_count", "3"},
}};

// How long a statement may go unanswered. Far longer than any lock wait (the lock time-out
// answers first), so only a server that has stopped answering reaches it.
constexpr std::chrono::milliseconds kAnswerBound{15000};

// The AnswerAtOnceScopes alive on this thread.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a scope's depth
thread_local int atOnceDepth = 0;

bool AtOnce() {
    return atOnceDepth > 0;
}

std::chrono::steady_clock::time_point Deadline() {
    return std::chrono::steady_clock::now() +
           (AtOnce() ? std::chrono::milliseconds(kAtOnceMs) : kAnswerBound);
}

// Server error codes (SQLSTATE) and their statuses.
struct ErrorStatus {
    const char* sqlState;
    int16_t status;
};
constexpr ErrorStatus kErrorStatuses[] = {
    {"23505", Status::DuplicateKey},  // unique violation
    {"55P03", Status::RecordInUse},   // lock not available (lock_timeout)
    {"40P01", Status::RecordInUse},   // deadlock detected
    {"40001", Status::Conflict},      // serialization failure
    {"53100", Status::DiskFull},
    {"42P01", Status::FileNotFound},          // the table went
    {"42501", Status::AccessDenied},          // insufficient privilege
    {"25006", Status::AccessDenied},          // read-only transaction
    {"57P01", ServerStatus::ConnectionLost},  // the server shuts down
    {"57P02", ServerStatus::ConnectionLost},
    {"57P03", ServerStatus::Unreachable},  // cannot connect now
};

std::unordered_map<std::string, std::weak_ptr<ServerConnection>>& Connections() {
    static std::unordered_map<std::string, std::weak_ptr<ServerConnection>> connections;
    return connections;
}

std::string Column(int keyNumber) {
    return "k" + std::to_string(keyNumber);
}

// The statement of a seek on k, a key's column or the expression a search key is indexed on.
std::string SeekText(const std::string& table, const std::string& k, bool duplicates, Seek seek) {
    const std::string select = "SELECT id, version, data, " + k + " FROM " + table;
    const std::string up = " ORDER BY " + k + ", id LIMIT 1";
    const std::string down = " ORDER BY " + k + " DESC, id DESC LIMIT 1";
    switch (seek) {
        case Seek::Equal: return select + " WHERE " + k + " = $1" + up;
        case Seek::Greater: return select + " WHERE " + k + " > $1" + up;
        case Seek::GreaterOrEqual: return select + " WHERE " + k + " >= $1" + up;
        case Seek::Less: return select + " WHERE " + k + " < $1" + down;
        case Seek::LessOrEqual: return select + " WHERE " + k + " <= $1" + down;
        case Seek::First: return select + up;
        case Seek::Last: return select + down;
        case Seek::Next:
            if (!duplicates) return select + " WHERE " + k + " > $1" + up;
            return select + " WHERE (" + k + ", id) > ($1, $2)" + up;
        case Seek::Previous:
            if (!duplicates) return select + " WHERE " + k + " < $1" + down;
            return select + " WHERE (" + k + ", id) < ($1, $2)" + down;
        case Seek::Count: break;
    }
    return {};
}

int16_t ReadLayout(ServerConnection& db, const std::string& table, FileStructure& out) {
    const char* values[] = {table.c_str()};
    const std::string sql = std::string("SELECT layout FROM ") + kMetaTable + " WHERE name = $1";
    Result r(db.ExecParams(sql, 1, values, nullptr, nullptr));
    if (Pq().PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        const int16_t status = db.StatusOf(r.get());
        return status == Status::FileNotFound ? Status::FileNotFound : status;
    }
    if (Pq().PQntuples(r.get()) != 1) return Status::FileNotFound;
    const auto* bytes = reinterpret_cast<const uint8_t*>(Pq().PQgetvalue(r.get(), 0, 0));
    const int length = Pq().PQgetlength(r.get(), 0, 0);
    if (ParseCreateLayout(bytes, static_cast<uint32_t>(length), out) != Status::Ok) {
        return Status::NotARecordManagerFile;
    }
    return Status::Ok;
}

}  // namespace

uint64_t ToNetwork64(int64_t v) {
    return htobe64(static_cast<uint64_t>(v));
}

int64_t Int64At(const PGresult* r, int row, int column) {
    uint64_t v = 0;
    if (Pq().PQgetlength(r, row, column) == sizeof v)
        std::memcpy(&v, Pq().PQgetvalue(r, row, column), sizeof v);
    return static_cast<int64_t>(be64toh(v));
}

ServerConnection::~ServerConnection() {
    if (conn_) Pq().PQfinish(conn_);
}

int16_t ServerConnection::Get(const std::string& connection,
                              std::shared_ptr<ServerConnection>& out) {
    auto& connections = Connections();
    const auto it = connections.find(connection);
    if (it != connections.end()) {
        out = it->second.lock();
        if (out && !out->Broken()) return Status::Ok;
        connections.erase(it);
    }
    // The library is loaded here, at the first connection, so that a site without a server
    // share never loads it. Without it no server can be reached, but no network is at fault:
    // the engine itself is not there, and trying again will not bring it.
    if (!Pq().loaded) return Status::RecordManagerInactive;
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : kConnectionDefaults) {
        keys.push_back(key);
        values.push_back(value);
    }
    keys.push_back("dbname");
    values.push_back(connection.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    auto made = std::make_shared<ServerConnection>();
    made->key_ = connection;
    made->conn_ = Pq().PQconnectdbParams(keys.data(), values.data(), 1);
    if (made->Broken()) return ServerStatus::Unreachable;
    // The server's notices (a shutdown's warning among them) are no business of the program's
    // terminal or log: what matters reaches the caller as a status.
    Pq().PQsetNoticeProcessor(
        made->conn_, [](void*, const char*) {}, nullptr);
    if (made->Exec(kSessionSettings) != Status::Ok) return ServerStatus::Unreachable;
    connections[connection] = made;
    out = std::move(made);
    return Status::Ok;
}

int16_t ServerConnection::StatusOf(const PGresult* result) const {
    if (Broken()) return ServerStatus::ConnectionLost;
    if (answerToCome_) return Status::FileInUse;
    const char* state = result ? Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state == nullptr) return Broken() ? ServerStatus::ConnectionLost : Status::IoError;
    for (const ErrorStatus& e : kErrorStatuses) {
        if (std::strcmp(e.sqlState, state) == 0) return e.status;
    }
    // Class 08: connection exceptions.
    if (std::strncmp(state, "08", 2) == 0) return ServerStatus::ConnectionLost;
    return Status::IoError;
}

ServerConnection::Taken ServerConnection::TakeResults(
    std::chrono::steady_clock::time_point deadline, PGresult*& kept) {
    for (;;) {
        while (Pq().PQisBusy(conn_)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd socket{Pq().PQsocket(conn_), POLLIN, 0};
            const int ready =
                left.count() > 0 ? ::poll(&socket, 1, static_cast<int>(left.count())) : 0;
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return Taken::Late;
            if (ready < 0 || !Pq().PQconsumeInput(conn_)) return Taken::Failed;
        }
        PGresult* r = Pq().PQgetResult(conn_);
        if (r == nullptr) return Taken::All;
        // Of several answers the first failure tells what went wrong, else the last one counts.
        const ExecStatusType st = Pq().PQresultStatus(r);
        const bool failed = st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE;
        if (kept &&
            (Pq().PQresultStatus(kept) == PGRES_FATAL_ERROR ||
             Pq().PQresultStatus(kept) == PGRES_BAD_RESPONSE) &&
            !failed) {
            Pq().PQclear(r);
        } else {
            Pq().PQclear(kept);
            kept = r;
        }
    }
}

bool ServerConnection::TookLateAnswer() {
    if (!answerToCome_) return true;
    PGresult* late = nullptr;
    const Taken taken = TakeResults(Deadline(), late);
    Pq().PQclear(late);
    if (taken == Taken::All) {
        answerToCome_ = false;
        return true;
    }
    // Still silent: a call that takes answers at once leaves it to come, any other gives up.
    if (taken == Taken::Failed || !AtOnce()) Drop();
    return false;
}

PGresult* ServerConnection::Await(int sent) {
    if (!sent) {
        if (Pq().PQstatus(conn_) != CONNECTION_OK) Drop();
        return nullptr;
    }
    PGresult* kept = nullptr;
    const Taken taken = TakeResults(Deadline(), kept);
    if (taken == Taken::All) {
        if (kept == nullptr && Pq().PQstatus(conn_) != CONNECTION_OK) Drop();
        return kept;
    }
    Pq().PQclear(kept);
    if (taken == Taken::Late && AtOnce()) {
        answerToCome_ = true;
    } else {
        Drop();
    }
    return nullptr;
}

void ServerConnection::Drop() {
    if (conn_ != nullptr) Pq().PQfinish(conn_);
    conn_ = nullptr;
    answerToCome_ = false;
}

int16_t ServerConnection::Exec(const char* sql) {
    Result r(Answer([&] { return Pq().PQsendQuery(conn_, sql); }));
    const ExecStatusType s = Pq().PQresultStatus(r.get());
    if (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK) return Status::Ok;
    return StatusOf(r.get());
}

std::string QuotedTable(const std::string& table) {
    std::string quoted = "\"";
    for (char c : table) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

int16_t ServerFile::Open(const std::string& connection, const std::string& table,
                         std::shared_ptr<ServerFile>& out) {
    std::shared_ptr<ServerConnection> db;
    int16_t status = ServerConnection::Get(connection, db);
    if (status != Status::Ok) return status;
    auto file = std::make_shared<ServerFile>();
    status = ReadLayout(*db, table, file->structure_);
    if (status != Status::Ok) return status;
    file->db_ = std::move(db);
    file->table_ = table;
    file->seeks_.resize(file->structure_.keys.size());
    file->scratch_.resize(file->structure_.keys.size() * kMaxKeyBytes);
    out = std::move(file);
    return Status::Ok;
}

int16_t ServerFile::Exists(const std::string& connection, const std::string& table) {
    std::shared_ptr<ServerConnection> db;
    const int16_t status = ServerConnection::Get(connection, db);
    if (status != Status::Ok) return status;
    FileStructure structure;
    const int16_t found = ReadLayout(*db, table, structure);
    // A damaged meta row still names a file: the open tells what is wrong with it.
    return found == Status::NotARecordManagerFile ? Status::Ok : found;
}

// The table, its indexes and its meta row change in one transaction, so no client ever opens a
// half-made file. A file that another client holds in a transaction makes the replace wait for
// the lock time-out (85).
int16_t ServerFile::Create(const std::string& connection, const std::string& table,
                           const uint8_t* layout, uint32_t layoutLength, bool keepExisting,
                           bool heldOpenHere) {
    FileStructure s;
    const int16_t layoutStatus = ParseCreateLayout(layout, layoutLength, s);
    if (layoutStatus != Status::Ok) return layoutStatus;
    std::shared_ptr<ServerConnection> db;
    int16_t status = ServerConnection::Get(connection, db);
    if (status != Status::Ok) return status;
    if (db->inTransaction) return Status::TransactionError;

    const std::string quoted = QuotedTable(table);
    std::string sql = std::string("BEGIN; CREATE TABLE IF NOT EXISTS ") + kMetaTable +
                      " (name text PRIMARY KEY, layout bytea NOT NULL); LOCK TABLE " + kMetaTable +
                      " IN SHARE ROW EXCLUSIVE MODE";
    status = db->Exec(sql.c_str());
    if (status == Status::Ok) {
        FileStructure existing;
        const int16_t found = ReadLayout(*db, table, existing);
        if (found == Status::Ok && keepExisting) {
            status = Status::FileAlreadyExists;
        } else if (heldOpenHere) {
            status = Status::FileInUse;
        } else if (found != Status::Ok && found != Status::FileNotFound &&
                   found != Status::NotARecordManagerFile) {
            status = found;
        }
    }
    if (status == Status::Ok) {
        sql = "DROP TABLE IF EXISTS " + quoted + "; CREATE TABLE " + quoted +
              " (id bigserial PRIMARY KEY, version bigint NOT NULL, data bytea NOT NULL";
        for (size_t k = 0; k < s.keys.size(); ++k) sql += ", " + Column(k) + " bytea NOT NULL";
        sql += ")";
        for (size_t k = 0; k < s.keys.size(); ++k) {
            sql += std::string("; CREATE ") + (s.keys[k].duplicates ? "" : "UNIQUE ") +
                   "INDEX ON " + quoted + " (" + Column(k) + (s.keys[k].duplicates ? ", id)" : ")");
        }
        status = db->Exec(sql.c_str());
    }
    if (status == Status::Ok) {
        const char* values[] = {table.c_str(), reinterpret_cast<const char*>(layout)};
        const int lengths[] = {0, static_cast<int>(layoutLength)};
        const int formats[] = {0, 1};
        sql = std::string("INSERT INTO ") + kMetaTable +
              " VALUES ($1, $2) ON CONFLICT (name) DO UPDATE SET layout = EXCLUDED.layout";
        Result r(db->ExecParams(sql, 2, values, lengths, formats));
        if (Pq().PQresultStatus(r.get()) != PGRES_COMMAND_OK) status = db->StatusOf(r.get());
    }
    if (status == Status::Ok) status = db->Exec("COMMIT");
    if (status != Status::Ok && !db->Broken()) db->Exec("ROLLBACK");
    // A create blocked by another client's lock is the whole file in use.
    return status == Status::RecordInUse ? Status::FileInUse : status;
}

const std::string& ServerFile::Prepared(std::string& slot, const std::string& sql, int params,
                                        int16_t* status) {
    if (!slot.empty()) return slot;
    const std::string name = db_->NewStatementName();
    Result r(db_->Answer([&] {
        return Pq().PQsendPrepare(db_->get(), name.c_str(), sql.c_str(), params, nullptr);
    }));
    if (Pq().PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        *status = db_->StatusOf(r.get());
        static const std::string none;
        return none;
    }
    slot = name;
    return slot;
}

const std::string& ServerFile::Seek(int keyNumber, RecordManager::Seek seek, int16_t* status) {
    // Prepared once; a walk's every step must not build the statement's text again.
    const auto number = static_cast<int16_t>(keyNumber);
    const bool search = IsSearchKey(number);
    std::string* slot = nullptr;
    if (!search) {
        slot = &seeks_[keyNumber][static_cast<size_t>(seek)];
    } else {
        for (ServerSearchKey& kept : searchKeys_) {
            if (kept.number == number) slot = &kept.seeks[static_cast<size_t>(seek)];
        }
    }
    const Key* key = ReadKey(number);
    if (slot == nullptr || key == nullptr) {
        *status = Status::InvalidKeyNumber;
        static const std::string none;
        return none;
    }
    if (!slot->empty()) return *slot;
    const std::string k = search ? ServerSearchExpression(*key) : Column(keyNumber);
    const int params = seek == Seek::First || seek == Seek::Last                           ? 0
                       : (seek == Seek::Next || seek == Seek::Previous) && key->duplicates ? 2
                                                                                           : 1;
    return Prepared(*slot, SeekText(QuotedTable(table_), k, key->duplicates, seek), params, status);
}

const std::string& ServerFile::Insert(int16_t* status) {
    if (!insert_.empty()) return insert_;
    std::string columns = "version, data", values = "1, $1";
    for (size_t k = 0; k < structure_.keys.size(); ++k) {
        columns += ", " + Column(k);
        values += ", $" + std::to_string(k + 2);
    }
    return Prepared(insert_,
                    "INSERT INTO " + QuotedTable(table_) + " (" + columns + ") VALUES (" + values +
                        ") RETURNING id",
                    static_cast<int>(structure_.keys.size()) + 1, status);
}

const std::string& ServerFile::Update(int16_t* status) {
    if (!update_.empty()) return update_;
    const size_t n = structure_.keys.size();
    std::string sql = "UPDATE " + QuotedTable(table_) + " SET version = version + 1, data = $1";
    for (size_t k = 0; k < n; ++k) sql += ", " + Column(k) + " = $" + std::to_string(k + 2);
    sql += " WHERE id = $" + std::to_string(n + 2) + " AND version = $" + std::to_string(n + 3);
    for (size_t k = 0; k < n; ++k) {
        if (!structure_.keys[k].modifiable) {
            sql += " AND " + Column(k) + " = $" + std::to_string(k + 2);
        }
    }
    return Prepared(update_, sql, static_cast<int>(n) + 3, status);
}

const std::string& ServerFile::Delete(int16_t* status) {
    if (!delete_.empty()) return delete_;
    return Prepared(delete_,
                    "DELETE FROM " + QuotedTable(table_) + " WHERE id = $1 AND version = $2", 2,
                    status);
}

const std::string& ServerFile::Row(int16_t* status) {
    if (!row_.empty()) return row_;
    std::string sql = "SELECT version";
    for (size_t k = 0; k < structure_.keys.size(); ++k) sql += ", " + Column(k);
    return Prepared(row_, sql + " FROM " + QuotedTable(table_) + " WHERE id = $1", 1, status);
}

AnswerAtOnceScope::AnswerAtOnceScope() {
    ++atOnceDepth;
}

AnswerAtOnceScope::~AnswerAtOnceScope() {
    --atOnceDepth;
}

}  // namespace RecordManager
