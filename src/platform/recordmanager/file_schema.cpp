// The tables and statement texts of file_schema.h. Parameters are numbered so that every
// statement binds the same way: ?1 the data or sort bytes, ?2.. as each text says.
#include "platform/recordmanager/file_schema.h"

#include <vector>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/search_keys.h"

namespace RecordManager {

namespace {

// Builds the SQL for a file's tables and record statements, and reads the stored structure back.
// WriteSchema makes one column per key, named k0, k1 and so on by the key's place in the
// structure; the seek, insert, update and row texts derive the same names, so key order must be
// the same at create and at every open. ReadSchema takes a file only when its format text and
// layout number equal the constants here and MakeStructure accepts the stored numbers.
constexpr const char* kFormat = "KX7 record manager";
constexpr int kFormatLayout = 1;

std::string Column(int keyNumber) {
    return "k" + std::to_string(keyNumber);
}

int ExecText(Connection& db, const std::string& sql) {
    return db.Exec(sql.c_str());
}

}  // namespace

// Gathers all tables, indexes and meta rows into one text of many statements. A failure partway
// leaves the earlier ones done until the caller rolls its transaction back.
int WriteSchema(Connection& db, const FileStructure& s) {
    std::string sql =
        "CREATE TABLE file_info(format TEXT NOT NULL, layout INTEGER NOT NULL, "
        "record_length INTEGER NOT NULL, page_size INTEGER NOT NULL, "
        "file_flags INTEGER NOT NULL, key_count INTEGER NOT NULL);"
        "CREATE TABLE key_segments(segment INTEGER PRIMARY KEY, position INTEGER NOT NULL, "
        "length INTEGER NOT NULL, flags INTEGER NOT NULL);"
        "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "version INTEGER NOT NULL, data BLOB NOT NULL";
    for (size_t k = 0; k < s.keys.size(); ++k) sql += ", " + Column(k) + " BLOB NOT NULL";
    sql += ");";
    for (size_t k = 0; k < s.keys.size(); ++k) {
        // With two keys of which only the second allows duplicates, this adds a unique index
        // records_k0 on k0 and a plain index records_k1 on k1.
        sql += std::string(s.keys[k].duplicates ? "CREATE INDEX " : "CREATE UNIQUE INDEX ") +
               "records_" + Column(k) + " ON records(" + Column(k) + ");";
    }
    sql += "INSERT INTO file_info VALUES('" + std::string(kFormat) + "', " +
           std::to_string(kFormatLayout) + ", " + std::to_string(s.recordLength) + ", " +
           std::to_string(s.pageSize) + ", " + std::to_string(s.fileFlags) + ", " +
           std::to_string(s.keys.size()) + ");";
    // The segment's place in the list becomes its primary key, and ReadSchema sorts by it, so the
    // segments come back in the order they were given.
    for (size_t i = 0; i < s.segments.size(); ++i) {
        const Segment& seg = s.segments[i];
        sql += "INSERT INTO key_segments VALUES(" + std::to_string(i) + ", " +
               std::to_string(seg.position) + ", " + std::to_string(seg.length) + ", " +
               std::to_string(seg.flags) + ");";
    }
    return ExecText(db, sql);
}

// Dropping records takes its indexes along, and IF EXISTS lets this run where some of the tables
// are absent.
int DropSchema(Connection& db) {
    return db.Exec(
        "DROP TABLE IF EXISTS records; DROP TABLE IF EXISTS key_segments; "
        "DROP TABLE IF EXISTS file_info;");
}

int16_t ReadSchema(Connection& db, FileStructure& out) {
    const auto failed = [&db](int rc) {
        // A file that is no database, or a database without our tables, is not one of ours.
        const int primary = rc & 0xFF;
        // The low byte of an extended SQLite code is its primary code: 267 & 0xFF is 11,
        // SQLITE_CORRUPT. A query on a table that does not exist fails with SQLITE_ERROR, which is
        // how a foreign database shows itself.
        if (primary == SQLITE_NOTADB || primary == SQLITE_ERROR || primary == SQLITE_CORRUPT) {
            return Status::NotARecordManagerFile;
        }
        return db.StatusOf(rc, BusyMeans::FileInUse);
    };
    Statement info;
    int rc = db.Prepare(
        "SELECT format, layout, record_length, page_size, file_flags, key_count FROM file_info",
        info);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(info.get());
    // An empty file_info ends at once with SQLITE_DONE, which is no error code, so it is answered
    // here and not by failed.
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? Status::NotARecordManagerFile : failed(rc);
    const unsigned char* format = sqlite3_column_text(info.get(), 0);
    if (format == nullptr || std::string(reinterpret_cast<const char*>(format)) != kFormat ||
        sqlite3_column_int(info.get(), 1) != kFormatLayout) {
        return Status::NotARecordManagerFile;
    }
    // A number outside 0 to 65535 becomes 0 instead of wrapping: 70000 would otherwise pass as
    // 4464. MakeStructure then judges the 0.
    const auto u16 = [](sqlite3_stmt* st, int col) {
        const sqlite3_int64 v = sqlite3_column_int64(st, col);
        return v < 0 || v > 0xFFFF ? uint16_t{0} : static_cast<uint16_t>(v);
    };
    const uint16_t recordLength = u16(info.get(), 2);
    const uint16_t pageSize = u16(info.get(), 3);
    const uint16_t fileFlags = u16(info.get(), 4);
    const uint16_t keyCount = u16(info.get(), 5);
    // The numbers are copied out by now, so the first query is given up before the next one is
    // prepared; format must not be used after this.
    info = Statement();

    Statement segs;
    rc = db.Prepare("SELECT position, length, flags FROM key_segments ORDER BY segment", segs);
    if (rc != SQLITE_OK) return failed(rc);
    std::vector<Segment> segments;
    while ((rc = sqlite3_step(segs.get())) == SQLITE_ROW) {
        segments.push_back({u16(segs.get(), 0), u16(segs.get(), 1), u16(segs.get(), 2)});
    }
    // The loop stops on any code but SQLITE_ROW. Only SQLITE_DONE means the list is whole; a lock
    // or read error midway would leave it short.
    if (rc != SQLITE_DONE) return failed(rc);
    // Meta tables that no create call could have written mean a damaged or foreign file.
    if (MakeStructure(recordLength, pageSize, fileFlags, keyCount, segments, out) != Status::Ok) {
        return Status::NotARecordManagerFile;
    }
    return Status::Ok;
}

namespace {

// The statement of a seek on k, a key's column or the expression a search key is indexed on.
std::string SeekSqlOn(const std::string& k, bool duplicates, Seek seek) {
    const std::string select = "SELECT id, version, data, " + k + " FROM records";
    // The id settles the order among equal values, so an upward seek meets the oldest duplicate
    // first and a downward one the newest.
    const std::string up = " ORDER BY " + k + ", id LIMIT 1";
    const std::string down = " ORDER BY " + k + " DESC, id DESC LIMIT 1";
    switch (seek) {
        case Seek::Equal: return select + " WHERE " + k + " = ?1" + up;
        case Seek::Greater: return select + " WHERE " + k + " > ?1" + up;
        case Seek::GreaterOrEqual: return select + " WHERE " + k + " >= ?1" + up;
        case Seek::Less: return select + " WHERE " + k + " < ?1" + down;
        case Seek::LessOrEqual: return select + " WHERE " + k + " <= ?1" + down;
        case Seek::First: return select + up;
        case Seek::Last: return select + down;
        // With rows (A, id 1), (A, id 4) and (B, id 2), Next from A, 1 finds id 4 in the first
        // half. From A, 4 that half is empty and the second half gives B, 2.
        case Seek::Next:
            // On a unique key no other row has the value, so the text needs no row id and has no
            // ?2.
            if (!duplicates) return select + " WHERE " + k + " > ?1" + up;
            // The later duplicates of the same value first, then the next value: two index
            // seeks, where one row-value comparison would scan the duplicates.
            return "SELECT * FROM (" + select + " WHERE " + k + " = ?1 AND id > ?2 ORDER BY id" +
                   " LIMIT 1) UNION ALL SELECT * FROM (" + select + " WHERE " + k + " > ?1" + up +
                   ") LIMIT 1";
        // The mirror of Next: from B, 2 in the same rows the first half is empty, and the second
        // gives A, 4, the newest duplicate of A.
        case Seek::Previous:
            if (!duplicates) return select + " WHERE " + k + " < ?1" + down;
            return "SELECT * FROM (" + select + " WHERE " + k + " = ?1 AND id < ?2 ORDER BY id" +
                   " DESC LIMIT 1) UNION ALL SELECT * FROM (" + select + " WHERE " + k + " < ?1" +
                   down + ") LIMIT 1";
        case Seek::Count: break;
    }
    return {};
}

}  // namespace

std::string SeekSql(int keyNumber, const Key& key, Seek seek) {
    return SeekSqlOn(Column(keyNumber), key.duplicates, seek);
}

std::string SearchSeekSql(const Key& key, Seek seek) {
    // Always takes the duplicates form, so Next and Previous need the row id as ?2 whatever
    // key.duplicates says.
    return SeekSqlOn(EmbeddedSearchExpression(key), true, seek);
}

// Leaves id out, so SQLite assigns it, and starts version at 1. Key k binds at k + 2: two keys
// give VALUES(1, ?1, ?2, ?3).
std::string InsertSql(const FileStructure& s) {
    std::string columns = "version, data";
    std::string values = "1, ?1";
    for (size_t k = 0; k < s.keys.size(); ++k) {
        columns += ", " + Column(k);
        values += ", ?" + std::to_string(k + 2);
    }
    return "INSERT INTO records(" + columns + ") VALUES(" + values + ")";
}

std::string UpdateSql(const FileStructure& s) {
    // ?1 data, ?2.. the keys' sort bytes, then the id and the version read.
    const size_t n = s.keys.size();
    std::string sql = "UPDATE records SET version = version + 1, data = ?1";
    for (size_t k = 0; k < n; ++k) sql += ", " + Column(k) + " = ?" + std::to_string(k + 2);
    // With two keys the sort bytes are ?2 and ?3, the id ?4 and the version ?5. If the version has
    // moved on since the read, no row matches and SQLite reports no error, so the count of changed
    // rows must be checked.
    sql += " WHERE id = ?" + std::to_string(n + 2) + " AND version = ?" + std::to_string(n + 3);
    for (size_t k = 0; k < n; ++k) {
        // Reuses the parameter bound for the new sort bytes, so a changed fixed key also ends in
        // no row updated. The version and keys that RowSql reads can tell the cases apart.
        if (!s.keys[k].modifiable) sql += " AND " + Column(k) + " = ?" + std::to_string(k + 2);
    }
    return sql;
}

std::string DeleteSql() {
    return "DELETE FROM records WHERE id = ?1 AND version = ?2";
}

// The version is column 0 and key k is column k + 1.
std::string RowSql(const FileStructure& s) {
    std::string sql = "SELECT version";
    for (size_t k = 0; k < s.keys.size(); ++k) sql += ", " + Column(k);
    return sql + " FROM records WHERE id = ?1";
}

}  // namespace RecordManager
