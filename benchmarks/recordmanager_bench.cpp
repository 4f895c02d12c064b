// The record manager's speed against raw SQLite on the same schema: the tracks file's records
// (900 bytes, 6 keys) inserted, read by key, walked and updated, once through BTRCALL and once
// through SQLite prepared statements that do the same work by hand (sort bytes included).
// Both files are made by our create call, so their tables and indexes are the same. Given a
// PostgreSQL connection string, the same work runs again on that server: BTRCALL on a file of a
// declared server share against libpq prepared statements on a table made the same way.
// Usage: recordmanager_bench [records [connection]]   (default 100000; run by hand, never by the
// tests; scripts/bench_recordmanager_server starts a throw-away local server for the second part)
#include <endian.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/recordmanager/btrcall.h"

namespace {

namespace Op = RecordManager::Op;

// This length is declared to the create call, sizes both sides' record buffers and is the byte
// count bound as data on the raw side. The key segments and the byte changed by the updates must
// all lie below it.
constexpr uint16_t kRecordLength = 900;
// Positions count from 1, so code that reaches into a record subtracts one. The flags go to the
// create call unchanged; on the raw side only bit 1024 is looked at, as in 1027 = 1024 + 3, and it
// means the segment's bytes pass through Fold first.
struct Seg {
    uint16_t position, length, flags;
};
// The tracks file (22): k0 1/8; k1 9/5; k2 19/5; k3 64/5; k4 69/5 duplicates; k5 24/20
// duplicates, case-insensitive.
constexpr std::array<Seg, 6> kKeys = {
    {{1, 8, 2}, {9, 5, 3}, {19, 5, 3}, {64, 5, 3}, {69, 5, 3}, {24, 20, 1027}}};

using Clock = std::chrono::steady_clock;

// A steady clock is used because a change of the system time during a long run must not lengthen
// or shorten a measurement.
double Seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Work is timed in ten slices that the two sides take in turn, so that the ups and downs of the
// disk, the checkpoints and the machine's load fall on both alike.
std::pair<double, double> InTurns(const std::vector<int>& items,
                                  const std::function<void(int)>& ours,
                                  const std::function<void(int)>& raw) {
    // The callbacks of one side see their items in list order, but the other side's slices run in
    // between. Whatever a callback needs from its previous step, such as a walk's position, must
    // therefore live outside it and be separate for each side.
    double oursTotal = 0, rawTotal = 0;
    // Rounding up leaves no remainder for an eleventh slice: 1000 items give slices of 100, and
    // the 1001 steps of a walk give nine of 101 and a last one of 92. An empty list gives a slice
    // of 0, but then the loop below never starts.
    const size_t slice = (items.size() + 9) / 10;
    for (size_t from = 0; from < items.size(); from += slice) {
        const size_t to = std::min(items.size(), from + slice);
        oursTotal += Seconds([&] {
            for (size_t i = from; i < to; ++i) ours(items[i]);
        });
        rawTotal += Seconds([&] {
            for (size_t i = from; i < to; ++i) raw(items[i]);
        });
    }
    return {oursTotal, rawTotal};
}

// Reads change nothing, so they are timed three times, each time in turns, and each side's best
// run kept. (Three whole runs of one side, then three of the other, put the sides in different
// minutes of a shared machine: on two files alike byte for byte, a million records each, the
// walk's ratio came out anywhere from 1.02 to 1.30.)
std::pair<double, double> BestOfThreeInTurns(const std::vector<int>& items,
                                             const std::function<void(int)>& ours,
                                             const std::function<void(int)>& raw) {
    // The work is really done three times, so a callback given to this function must be
    // repeatable, and counters it raises end at three times the count of one run.
    double bestOurs = 0, bestRaw = 0;
    for (int run = 0; run < 3; ++run) {
        const auto [oursRun, rawRun] = InTurns(items, ours, raw);
        // The first run is taken as it is, since the starting 0 would win every comparison. Each
        // side keeps its own minimum, so the two results may come from different runs.
        bestOurs = run == 0 ? oursRun : std::min(bestOurs, oursRun);
        bestRaw = run == 0 ? rawRun : std::min(bestRaw, rawRun);
    }
    return {bestOurs, bestRaw};
}

// The steps of a walk over count records: get first, get next up to the last record, and the
// get next that finds the end of the file.
std::vector<int> WalkSteps(int count) {
    // One step more than there are records: for 1000 records, step 0 is get first, steps 1 to 999
    // are get next, and step 1000 is the get next that must report the end.
    std::vector<int> steps(count + 1);
    for (int i = 0; i <= count; ++i) steps[i] = i;
    return steps;
}

// Ending the process here lets the timed callbacks stop a run from deep inside the slices without
// passing an error back, so a failed operation never ends up in a printed ratio.
[[noreturn]] void Fail(const char* what, int code) {
    std::fprintf(stderr, "%s failed: %d\n", what, code);
    std::exit(1);
}

// Zero is the one status accepted here. The walks don't use this check, because their last step
// must return 9.
void Check(int16_t status, const char* what) {
    if (status != 0) Fail(what, status);
}

// --- the records ---------------------------------------------------------------------------

std::vector<std::string> MakeRecords(int count, std::mt19937& random) {
    // The names are padded to exactly five bytes, so that the replace at offset 8 swaps five bytes
    // for five and the record keeps its length. With only seven values, key 1 has many duplicates.
    const char* genres[] = {"ROCK ", "JAZZ ", "POP  ", "FOLK ", "BLUES", "SOUL ", "FUNK "};
    std::uniform_int_distribution<int> letter(0, 51), small(0, 6), number(0, 99999);
    std::vector<std::string> records(count, std::string(kRecordLength, ' '));
    for (int i = 0; i < count; ++i) {
        std::string& r = records[i];
        char field[32];
        // Zero padding makes the byte order of key 0 the same as the number order: 42 becomes
        // "00000042" and sorts before "00000100". The index also makes key 0 unique, which the raw
        // walk relies on.
        std::snprintf(field, sizeof field, "%08d", i);
        r.replace(0, 8, field);
        r.replace(8, 5, genres[small(random)]);
        std::snprintf(field, sizeof field, "%05d", number(random));
        r.replace(18, 5, field);
        for (int c = 0; c < 20; ++c) {
            // Mixed case gives the case-insensitive key 5 something to fold: 0 to 25 become a to
            // z, and 26 to 51 become A to Z.
            const int l = letter(random);
            r[23 + c] = static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26);
        }
        // Ten digits fill keys 3 and 4 side by side: 17 and 204 give "0001700204", with key 3 at
        // offset 63 and key 4 at 68. The remainders leave 50 and 300 possible values, so both keys
        // have long runs of duplicates.
        std::snprintf(field, sizeof field, "%05d%05d", number(random) % 50, number(random) % 300);
        r.replace(63, 10, field);
        // The filler runs through 43 printable characters from '0' to 'Z' and starts one further
        // for each record. It begins beyond the last key byte, at offset 72, so changing a byte in
        // it leaves the keys as they were.
        for (int c = 100; c < kRecordLength; ++c) r[c] = static_cast<char>('0' + (c + i) % 43);
    }
    return records;
}

// --- our record manager -----------------------------------------------------------------------

struct Ours {
    // The block carries the open file and its position from one call to the next, so one object
    // must be used from open to stop. The key buffer has two uses: it holds the file name for an
    // open and the key value for a get.
    char block[RecordManager::kPositionBlockSize];
    char key[RecordManager::kMaxKeyLength];
    char buffer[kRecordLength];
    uint32_t length = kRecordLength;

    int16_t Call(int16_t op, void* data, int16_t keyNumber) {
        // The length is passed by address and a call may change it, so it is set back to the full
        // record before each one.
        length = kRecordLength;
        return RecordManager::BTRCALL(op, block, data, &length, key, RecordManager::kMaxKeyLength,
                                      keyNumber);
    }
};

int16_t CreateFile(const char* name) {
    // The layout is 16 bytes for the file followed by 16 for each key; six keys use 112 bytes and
    // the rest stays zero.
    std::array<uint8_t, 160> layout{};
    const auto put = [&layout](int at, uint16_t v) {
        // The low byte goes first whatever the machine's own order: 900 is 0x0384 and is stored as
        // 84 03.
        layout[at] = static_cast<uint8_t>(v & 0xFF);
        layout[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put(0, kRecordLength);
    put(2, 2048);
    put(4, static_cast<uint16_t>(kKeys.size()));
    put(10, 8);
    for (size_t k = 0; k < kKeys.size(); ++k) {
        // Key k starts at 16 + 16 * k, so key 5 has its position at 96, its length at 98 and its
        // flags at 100.
        put(16 + 16 * k, kKeys[k].position);
        put(18 + 16 * k, kKeys[k].length);
        put(20 + 16 * k, kKeys[k].flags);
    }
    char block[RecordManager::kPositionBlockSize] = {};
    char key[RecordManager::kMaxKeyLength] = {};
    // Copying at most one byte less than the zeroed buffer holds keeps a terminator after the
    // name. The key length passed below counts the name without it and must fit in one byte.
    std::strncpy(key, name, sizeof key - 1);
    uint32_t length = layout.size();
    return RecordManager::BTRCALL(Op::Create, block, layout.data(), &length, key,
                                  static_cast<uint8_t>(std::strlen(name)), 0);
}

// --- raw SQLite on the same tables -----------------------------------------------------------

uint8_t Fold(uint8_t b) {
    // This is upper-casing in Windows-1252. Most lower-case letters lie 0x20 above their capitals,
    // so 0x61 becomes 0x41; 0xF7 is left out because it is the division sign, which would turn
    // into the multiplication sign.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return b - 0x20;
    // The three letters here lie only 0x10 above their capitals, as 0x9A does above 0x8A, and 0xFF
    // has its capital far away at 0x9F. Any other byte is returned unchanged.
    if (b == 0x9A || b == 0x9C || b == 0x9E) return b - 0x10;
    return b == 0xFF ? 0x9F : b;
}

// The connection and its statements live from Open to Close, and Open may be called again after
// Close. A timed step binds, steps and resets one of these statements, so parsing the SQL stays
// out of the figures.
struct Raw {
    sqlite3* db = nullptr;
    sqlite3_stmt *insert = nullptr, *equal = nullptr, *first = nullptr, *next = nullptr,
                 *update = nullptr;
    // The bindings point into this array instead of copying it, so it has to outlive the step that
    // uses them. Twenty bytes is the length of the longest key.
    uint8_t sort[kKeys.size()][20];
    char buffer[kRecordLength];

    void Prepare(const char* sql, sqlite3_stmt** out) {
        // The flag tells SQLite that the statement will be kept and used many times. The length of
        // -1 makes it read the SQL up to its terminator.
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK) Fail(sql, rc);
    }
    void Open(const std::string& path) {
        // Without the create flag a missing file is an error, so the create call must have made
        // the file and its table beforehand.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            Fail("raw open", 0);
        }
        sqlite3_busy_timeout(db, 150);
        // This setting belongs to the connection and isn't stored in the file, so it has to be
        // given again at each open.
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        Prepare(
            "INSERT INTO records(version, data, k0, k1, k2, k3, k4, k5) "
            "VALUES(1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            &insert);
        Prepare("SELECT id, version, data, k0 FROM records WHERE k0 = ?1 ORDER BY k0, id LIMIT 1",
                &equal);
        Prepare("SELECT id, version, data, k0 FROM records ORDER BY k0, id LIMIT 1", &first);
        // Looking for a greater k0 is enough to reach the next record only because k0 is unique
        // here; among equal keys it would skip all but the first.
        Prepare("SELECT id, version, data, k0 FROM records WHERE k0 > ?1 ORDER BY k0, id LIMIT 1",
                &next);
        // The version in the condition makes the update miss if the row has changed since it was
        // read. A miss is no SQL error, so the caller has to look at the number of changed rows.
        Prepare(
            "UPDATE records SET version = version + 1, data = ?1, k0 = ?2, k1 = ?3, k2 = ?4, "
            "k3 = ?5, k4 = ?6, k5 = ?7 WHERE id = ?8 AND version = ?9",
            &update);
    }
    void Close() {
        // The statements go first, because sqlite3_close refuses to close a connection that still
        // has some.
        for (sqlite3_stmt* s : {insert, equal, first, next, update}) sqlite3_finalize(s);
        sqlite3_close(db);
    }
    // Binds a record and its keys' sort bytes from ?1 on, as an insert or update needs them.
    void BindRecord(sqlite3_stmt* s, const char* record) {
        // SQLite keeps only the pointer, so the record must stay in place and unchanged until the
        // statement has been stepped.
        sqlite3_bind_blob(s, 1, record, kRecordLength, SQLITE_STATIC);
        for (size_t k = 0; k < kKeys.size(); ++k) {
            const Seg& seg = kKeys[k];
            // The position becomes an offset: key 5 at position 24 starts at byte 23, where the
            // letters were written.
            const auto* from = reinterpret_cast<const uint8_t*>(record) + seg.position - 1;
            for (int i = 0; i < seg.length; ++i) {
                sort[k][i] = (seg.flags & 1024) ? Fold(from[i]) : from[i];
            }
            // Parameter 1 is the record, so key k is bound at k + 2, and keys 0 to 5 fill ?2 to
            // ?7. An update still needs ?8 and ?9 from its caller.
            sqlite3_bind_blob(s, static_cast<int>(k) + 2, sort[k], seg.length, SQLITE_STATIC);
        }
    }
    // Steps a read and copies the record out; false at the end.
    bool Read(sqlite3_stmt* s, int64_t* id, int64_t* version) {
        // The statement isn't reset here. The caller must do that before binding it again, and
        // until then its implicit read transaction may stay open.
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) Fail("raw read", rc);
        *id = sqlite3_column_int64(s, 0);
        *version = sqlite3_column_int64(s, 1);
        // The column's memory belongs to the statement and is lost at the next step or reset, so
        // the record is copied out now.
        std::memcpy(buffer, sqlite3_column_blob(s, 2), kRecordLength);
        return true;
    }
};

// 100000 -> "100,000".
std::string Grouped(int n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits still to come are a multiple of three: in 1000000 that is
        // before the digits at index 1 and 4. The test for i > 0 keeps a six-digit number from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// A ratio above 1 means ours took longer: 1.5 s against 1.2 s prints 1.25.
void Row(const char* what, double ours, double raw) {
    std::printf("%-58s %9.3f s %9.3f s %7.2f\n", what, ours, raw, ours / raw);
}

// --- raw libpq on the same table ---------------------------------------------------------------

struct RawPg {
    // The counterpart of Raw for a server. Read leaves the row's id and version in the members,
    // and an update takes them from there, so no other read may come between the two.
    PGconn* conn = nullptr;
    uint8_t sort[kKeys.size()][20];
    char buffer[kRecordLength];
    int64_t id = 0, version = 0;

    void Prepare(const char* name, const char* sql, int params) {
        // The statement is kept on the server under its name for as long as the connection lasts.
        // No parameter types are given, so the server infers them from the columns.
        PGresult* r = PQprepare(conn, name, sql, params, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) Fail(sql, PQresultStatus(r));
        PQclear(r);
    }
    void Open(const std::string& connection) {
        conn = PQconnectdb(connection.c_str());
        if (PQstatus(conn) != CONNECTION_OK) Fail("raw server connection", 0);
        // The quotes are needed because the table's name contains a dot; without them it would
        // mean a table bt6 in a schema raw. RETURNING makes a successful insert answer with
        // PGRES_TUPLES_OK, which its caller must expect.
        Prepare("insert",
                "INSERT INTO \"raw.bt6\" (version, data, k0, k1, k2, k3, k4, k5) "
                "VALUES (1, $1, $2, $3, $4, $5, $6, $7) RETURNING id",
                7);
        Prepare("equal",
                "SELECT id, version, data, k0 FROM \"raw.bt6\" WHERE k0 = $1 ORDER BY k0, id "
                "LIMIT 1",
                1);
        Prepare("first", "SELECT id, version, data, k0 FROM \"raw.bt6\" ORDER BY k0, id LIMIT 1",
                0);
        Prepare("next",
                "SELECT id, version, data, k0 FROM \"raw.bt6\" WHERE k0 > $1 ORDER BY k0, id "
                "LIMIT 1",
                1);
        Prepare("update",
                "UPDATE \"raw.bt6\" SET version = version + 1, data = $1, k0 = $2, k1 = $3, "
                "k2 = $4, k3 = $5, k4 = $6, k5 = $7 WHERE id = $8 AND version = $9",
                9);
    }
    void Close() { PQfinish(conn); }
    // Runs a prepared statement with binary parameters and results.
    PGresult* Run(const char* name, int count, const char* const* values, const int* lengths) {
        // Nine entries cover the longest statement, the update; shorter ones read just the first
        // count of them. The 1 means binary, here for the parameters and at the end of the call
        // for the results.
        static const int formats[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
        return PQexecPrepared(conn, name, count, values, lengths, formats, 1);
    }
    // A record and its keys' sort bytes as the first seven parameters.
    void RecordParams(const char* record, const char** values, int* lengths) {
        values[0] = record;
        lengths[0] = kRecordLength;
        for (size_t k = 0; k < kKeys.size(); ++k) {
            const Seg& seg = kKeys[k];
            const auto* from = reinterpret_cast<const uint8_t*>(record) + seg.position - 1;
            for (int i = 0; i < seg.length; ++i) {
                sort[k][i] = (seg.flags & 1024) ? Fold(from[i]) : from[i];
            }
            // The values are pointers into sort and to the record itself, so they hold only until
            // the next call of this method. The arrays need room for at least seven entries.
            values[k + 1] = reinterpret_cast<const char*>(sort[k]);
            lengths[k + 1] = seg.length;
        }
    }
    void Write(const char* name, int count, const char** values, const int* lengths,
               ExecStatusType want) {
        PGresult* r = Run(name, count, values, lengths);
        if (PQresultStatus(r) != want) Fail(name, PQresultStatus(r));
        // An update whose version no longer matches still succeeds as a command but reports "0"
        // rows, so the count is compared as well.
        if (want == PGRES_COMMAND_OK && std::strcmp(PQcmdTuples(r), "1") != 0) Fail(name, 0);
        PQclear(r);
    }
    // Runs a read and copies the record out; false at the end.
    bool Read(const char* name, int count, const char* const* values, const int* lengths) {
        PGresult* r = Run(name, count, values, lengths);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) Fail(name, PQresultStatus(r));
        const bool found = PQntuples(r) == 1;
        if (found) {
            uint64_t v;
            // Binary integers arrive with the high byte first and at no promised alignment, hence
            // the copy into v before be64toh turns them to the machine's order.
            std::memcpy(&v, PQgetvalue(r, 0, 0), 8);
            id = static_cast<int64_t>(be64toh(v));
            std::memcpy(&v, PQgetvalue(r, 0, 1), 8);
            version = static_cast<int64_t>(be64toh(v));
            std::memcpy(buffer, PQgetvalue(r, 0, 2), kRecordLength);
        }
        // The values belong to the result, so the copies above must come before it is freed. When
        // no row was found, id, version and buffer keep what they held.
        PQclear(r);
        return found;
    }
};

// The lists are held by reference and must outlive the run. They are the ones the SQLite part
// used, so both parts insert, probe and update the same records in the same order.
struct Work {
    int count;
    const std::vector<std::string>& records;
    const std::vector<int>& order;
    const std::vector<int>& probes;
    const std::vector<int>& updated;
};

void OpenOurs(Ours& ours, const char* name) {
    // The key buffer may still hold a longer value from an earlier call, so it is cleared before
    // the name goes in.
    std::memset(ours.key, 0, sizeof ours.key);
    std::strcpy(ours.key, name);
    Check(ours.Call(Op::Open, ours.buffer, 0), "open ours on the server");
}

// The same four work items on the server: BTRCALL on a file of a declared server share against
// raw libpq on a table that our create call made alike.
void RunOnServer(const Work& w, const std::string& root, const std::string& connection) {
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the create calls that name the declared share.
    std::ofstream(root + "/database_servers.conf") << "\\\\SERVER\\Data = " << connection << "\n";
    Check(CreateFile("\\\\SERVER\\Data\\ours.bt6"), "create ours on the server");
    Check(CreateFile("\\\\SERVER\\Data\\raw.bt6"), "create raw on the server");
    Ours ours;
    OpenOurs(ours, "\\\\SERVER\\Data\\ours.bt6");
    RawPg raw;
    raw.Open(connection);

    std::printf(
        "\nThe same work on the PostgreSQL server, every operation its own statement on "
        "both sides:\n");
    std::printf("%-58s %11s %11s %7s\n", "work item", "ours", "raw libpq", "ratio");
    char label[128];
    std::snprintf(label, sizeof label, "%s inserts", Grouped(w.count).c_str());
    const auto [insertOurs, insertRaw] = InTurns(
        w.order,
        [&](int i) {
            // The call takes a writable buffer, so the record is copied first and the source list
            // stays intact. The raw side makes the same copy, to keep the two costs alike.
            std::memcpy(ours.buffer, w.records[i].data(), kRecordLength);
            Check(ours.Call(Op::Insert, ours.buffer, 0), "insert on the server");
        },
        [&](int i) {
            const char* values[7];
            int lengths[7];
            std::memcpy(raw.buffer, w.records[i].data(), kRecordLength);
            raw.RecordParams(raw.buffer, values, lengths);
            raw.Write("insert", 7, values, lengths, PGRES_TUPLES_OK);
        });
    Row(label, insertOurs, insertRaw);

    std::snprintf(label, sizeof label, "%s get equal on key 0 (random keys)",
                  Grouped(w.count).c_str());
    const auto [equalOurs, equalRaw] = BestOfThreeInTurns(
        w.probes,
        [&](int i) {
            std::memcpy(ours.key, w.records[i].data(), 8);
            Check(ours.Call(Op::GetEqual, ours.buffer, 0), "get equal on the server");
        },
        [&](int i) {
            // Key 0 is the record's first eight bytes and isn't folded, so the record itself can
            // serve as the parameter.
            const char* values[1] = {w.records[i].data()};
            const int lengths[1] = {8};
            if (!raw.Read("equal", 1, values, lengths)) Fail("raw get equal on the server", 0);
        });
    Row(label, equalOurs, equalRaw);

    int walkedOurs = 0, walkedRaw = 0;
    std::snprintf(label, sizeof label, "get first + get next walk on key 0 (%s records)",
                  Grouped(w.count).c_str());
    uint8_t last[8];
    const auto [walkOurs, walkRaw] = BestOfThreeInTurns(
        WalkSteps(w.count),
        [&](int step) {
            const int16_t status =
                ours.Call(step == 0 ? Op::GetFirst : Op::GetNext, ours.buffer, 0);
            // Status 9 is the end of the file. It is required at the last step and refused at any
            // earlier one, so a walk that is too short or too long fails at once.
            if (status != (step < w.count ? 0 : 9)) Fail("walk on the server", status);
            if (status == 0) ++walkedOurs;
        },
        [&](int step) {
            const int lengths[1] = {8};
            const char* values[1] = {reinterpret_cast<const char*>(last)};
            const bool found = step == 0 ? raw.Read("first", 0, nullptr, nullptr)
                                         : raw.Read("next", 1, values, lengths);
            if (found != (step < w.count)) Fail("raw walk on the server", step);
            if (!found) return;
            ++walkedRaw;
            // The key is kept outside the callback because the next step may come only after a
            // slice of the other side. Step 0 doesn't send it, so it needs no first value.
            std::memcpy(last, raw.buffer, 8);
        });
    Row(label, walkOurs, walkRaw);
    if (walkedOurs != 3 * w.count || walkedRaw != 3 * w.count) Fail("walk count", walkedOurs);

    std::snprintf(label, sizeof label, "%s updates (get equal on key 0, then update)",
                  Grouped(static_cast<int>(w.updated.size())).c_str());
    const auto [updateOurs, updateRaw] = InTurns(
        w.updated,
        [&](int i) {
            std::memcpy(ours.key, w.records[i].data(), 8);
            Check(ours.Call(Op::GetEqual, ours.buffer, 0), "get equal for update on the server");
            // Offset 200 lies in the filler, so no key changes and the update's cost is that of
            // the record with unchanged keys. Record 30 gets 'e', as 30 % 26 is 4.
            ours.buffer[200] = static_cast<char>('a' + i % 26);
            Check(ours.Call(Op::Update, ours.buffer, 0), "update on the server");
        },
        [&](int i) {
            const char* key[1] = {w.records[i].data()};
            const int keyLength[1] = {8};
            if (!raw.Read("equal", 1, key, keyLength)) Fail("raw get equal for update", 0);
            raw.buffer[200] = static_cast<char>('a' + i % 26);
            const char* values[9];
            int lengths[9];
            raw.RecordParams(raw.buffer, values, lengths);
            // The two numbers go out high byte first, as binary parameters must. The variables
            // have to live until Write returns, since the values array only points to them.
            const uint64_t id = htobe64(static_cast<uint64_t>(raw.id));
            const uint64_t version = htobe64(static_cast<uint64_t>(raw.version));
            values[7] = reinterpret_cast<const char*>(&id);
            values[8] = reinterpret_cast<const char*>(&version);
            lengths[7] = lengths[8] = 8;
            raw.Write("update", 9, values, lengths, PGRES_COMMAND_OK);
        });
    Row(label, updateOurs, updateRaw);

    raw.Close();
    Check(ours.Call(Op::Stop, ours.buffer, 0), "stop on the server");
}

}  // namespace

int main(int argc, char** argv) {
    // Fewer than 1000 is raised to 1000, and so is text that isn't a number, which atoi reads as
    // 0. This also keeps the lists from being empty.
    const int count = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    const int updates = count / 10;
    // This must be a writable array and not a pointer to a literal, because mkdtemp replaces the
    // X's in place with the name it made.
    char root[] = "/tmp/kx7-bench-XXXXXX";
    if (::mkdtemp(root) == nullptr) Fail("mkdtemp", 0);
    ::setenv("KX7_ROOT", root, 1);
    // Drive C: of the record manager is the folder c under the root, which is how the raw side can
    // open by its path the file created as C:\raw.bt6.
    const std::string folder = std::string(root) + "/c";
    std::filesystem::create_directories(folder);
    Check(CreateFile("C:\\ours.bt6"), "create ours");
    Check(CreateFile("C:\\raw.bt6"), "create raw");

    // The fixed seed makes the records, the insert order and the probes the same on each run of
    // one build, so that figures can be compared between runs.
    std::mt19937 random(20240611);
    std::vector<std::string> records = MakeRecords(count, random);
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[i] = i;
    // The inserts come in random order, so new keys land all over key 0's index instead of being
    // appended at its end.
    std::shuffle(order.begin(), order.end(), random);
    std::vector<int> probes(count), updated(updates);
    std::uniform_int_distribution<int> any(0, count - 1);
    // The draws may repeat, so some records are read or updated twice and others not at all. A
    // repeated update works because the version is read anew just before it.
    for (int& p : probes) p = any(random);
    for (int& u : updated) u = any(random);

    Ours ours;
    std::memset(ours.key, 0, sizeof ours.key);
    std::strcpy(ours.key, "C:\\ours.bt6");
    Check(ours.Call(Op::Open, ours.buffer, 0), "open ours");
    Raw raw;
    raw.Open(folder + "/raw.bt6");

    std::printf("%s track records of %d bytes, 6 keys; WAL, synchronous=NORMAL on both sides.\n",
                Grouped(count).c_str(), kRecordLength);
    std::printf(
        "Every operation is its own statement (its own implicit transaction) on both sides;\n"
        "the raw walk seeks past the last key read at each step, as a cursor kept between calls "
        "must;\nevery work item alternates between the sides in ten slices; reads are the best "
        "of three runs.\n\n");
    std::printf("%-58s %11s %11s %7s\n", "work item", "ours", "raw SQLite", "ratio");

    char label[128];
    std::snprintf(label, sizeof label, "%s inserts", Grouped(count).c_str());
    const auto [insertOurs, insertRaw] = InTurns(
        order,
        [&](int i) {
            std::memcpy(ours.buffer, records[i].data(), kRecordLength);
            Check(ours.Call(Op::Insert, ours.buffer, 0), "insert");
        },
        [&](int i) {
            std::memcpy(raw.buffer, records[i].data(), kRecordLength);
            raw.BindRecord(raw.insert, raw.buffer);
            const int rc = sqlite3_step(raw.insert);
            // The result is kept before the reset, which is needed because a statement that hasn't
            // been reset can't be bound again.
            sqlite3_reset(raw.insert);
            if (rc != SQLITE_DONE) Fail("raw insert", rc);
        });
    Row(label, insertOurs, insertRaw);

    // Both files start the reads from the same state: closing the last connection of a file
    // checkpoints its journal, so neither side reads through a journal of a different length.
    Check(ours.Call(Op::Stop, ours.buffer, 0), "stop after the inserts");
    // The inserts used the same object, so the name is put into the key buffer afresh before the
    // open.
    std::memset(ours.key, 0, sizeof ours.key);
    std::strcpy(ours.key, "C:\\ours.bt6");
    Check(ours.Call(Op::Open, ours.buffer, 0), "reopen ours");
    raw.Close();
    raw.Open(folder + "/raw.bt6");

    std::snprintf(label, sizeof label, "%s get equal on key 0 (random keys)",
                  Grouped(count).c_str());
    const auto [equalOurs, equalRaw] = BestOfThreeInTurns(
        probes,
        [&](int i) {
            std::memcpy(ours.key, records[i].data(), 8);
            Check(ours.Call(Op::GetEqual, ours.buffer, 0), "get equal");
        },
        [&](int i) {
            int64_t id, version;
            sqlite3_bind_blob(raw.equal, 1, records[i].data(), 8, SQLITE_STATIC);
            if (!raw.Read(raw.equal, &id, &version)) Fail("raw get equal", 0);
            sqlite3_reset(raw.equal);
        });
    Row(label, equalOurs, equalRaw);

    int walkedOurs = 0, walkedRaw = 0;
    std::snprintf(label, sizeof label, "get first + get next walk on key 0 (%s records)",
                  Grouped(count).c_str());
    // Each raw step is a new seek past the last key read, as a cursor kept between calls needs.
    uint8_t last[8];
    const auto [walkOurs, walkRaw] = BestOfThreeInTurns(
        WalkSteps(count),
        [&](int step) {
            const int16_t status =
                ours.Call(step == 0 ? Op::GetFirst : Op::GetNext, ours.buffer, 0);
            if (status != (step < count ? 0 : 9)) Fail("walk", status);
            if (status == 0) ++walkedOurs;
        },
        [&](int step) {
            int64_t id, version;
            sqlite3_stmt* read = step == 0 ? raw.first : raw.next;
            // The statement for the first record has no parameter, so only the later steps bind
            // the last key.
            if (step > 0) sqlite3_bind_blob(read, 1, last, 8, SQLITE_STATIC);
            const bool found = raw.Read(read, &id, &version);
            sqlite3_reset(read);
            if (found != (step < count)) Fail("raw walk", step);
            if (!found) return;
            ++walkedRaw;
            std::memcpy(last, raw.buffer, 8);
        });
    Row(label, walkOurs, walkRaw);
    // Three runs over count records must give exactly this number on each side; the end steps
    // aren't counted.
    if (walkedOurs != 3 * count || walkedRaw != 3 * count) Fail("walk count", walkedOurs);

    std::snprintf(label, sizeof label, "%s updates (get equal on key 0, then update)",
                  Grouped(updates).c_str());
    const auto [updateOurs, updateRaw] = InTurns(
        updated,
        [&](int i) {
            std::memcpy(ours.key, records[i].data(), 8);
            Check(ours.Call(Op::GetEqual, ours.buffer, 0), "get equal for update");
            ours.buffer[200] = static_cast<char>('a' + i % 26);
            Check(ours.Call(Op::Update, ours.buffer, 0), "update");
        },
        [&](int i) {
            int64_t id, version;
            sqlite3_bind_blob(raw.equal, 1, records[i].data(), 8, SQLITE_STATIC);
            if (!raw.Read(raw.equal, &id, &version)) Fail("raw get equal for update", 0);
            // The read ends here, before the update, so the update runs in an implicit transaction
            // of its own, as the heading printed above says.
            sqlite3_reset(raw.equal);
            raw.buffer[200] = static_cast<char>('a' + i % 26);
            raw.BindRecord(raw.update, raw.buffer);
            sqlite3_bind_int64(raw.update, 8, id);
            sqlite3_bind_int64(raw.update, 9, version);
            const int rc = sqlite3_step(raw.update);
            sqlite3_reset(raw.update);
            // A condition that matches no row also ends with SQLITE_DONE, so the changed rows are
            // counted to prove that the update took place.
            if (rc != SQLITE_DONE || sqlite3_changes(raw.db) != 1) Fail("raw update", rc);
        });
    Row(label, updateOurs, updateRaw);

    raw.Close();
    Check(ours.Call(Op::Stop, ours.buffer, 0), "stop");
    // The server part starts after both SQLite files are closed and before the root is removed,
    // because it writes its configuration there.
    if (argc > 2) RunOnServer(Work{count, records, order, probes, updated}, root, argv[2]);
    std::filesystem::remove_all(root);
    return 0;
}
