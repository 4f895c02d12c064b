// The SQLite form of a record-manager file. Two meta tables hold the structure the create call
// gave (read back at every open); the records table holds one row per record: an id that keeps
// insertion order and is never reused, a version counter for conflict detection, the record
// bytes, and one sort-bytes column per key, each indexed (unique where the key allows no
// duplicates; otherwise the index's hidden row id keeps duplicates in insertion order).
#pragma once

#include <cstdint>
#include <string>

#include "platform/recordmanager/create_layout.h"
#include "platform/recordmanager/sqlite_db.h"

namespace RecordManager {

// The ways a read finds its record on a key.
enum class Seek : uint8_t {
    Equal,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    First,
    Last,
    Next,      // after (sort bytes, row id)
    Previous,  // before (sort bytes, row id)
    Count
};

// Creates the meta and records tables for a structure and fills the meta tables. Runs inside
// the caller's transaction. Returns SQLite's code.
int WriteSchema(Connection& db, const FileStructure& structure);
// Drops what WriteSchema made (to replace a file in place).
int DropSchema(Connection& db);

// Reads the structure back. Returns 0, 30 when the database is not one of our files, 85 when
// it is locked, 2 on another failure.
int16_t ReadSchema(Connection& db, FileStructure& out);

// Statement texts. Every read selects: id, version, data, k<key>.
std::string SeekSql(int keyNumber, const Key& key, Seek seek);
// A read on a search key (search_keys.h) selects id, version, data and the key's indexed value;
// its value is bound as that value's text.
std::string SearchSeekSql(const Key& key, Seek seek);
std::string InsertSql(const FileStructure& structure);
// UPDATE by id and version; a non-modifiable key must keep its sort bytes.
std::string UpdateSql(const FileStructure& structure);
std::string DeleteSql();
// SELECT version, k0, k1, ... of one row by id.
std::string RowSql(const FileStructure& structure);

}  // namespace RecordManager
