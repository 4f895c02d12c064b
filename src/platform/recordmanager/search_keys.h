// Search keys of our own: an index over segments of a file's records that the record manager keeps
// beside the file's own keys, asked for by the caller at each open (operation 31, as the record
// manager's supplemental index), so that a search the file's keys do not serve reads the records
// it wants instead of every record. The file's record layout, its declared keys and the tables of
// its records stay as the create made them: each engine keeps the index itself, on an expression
// of the record bytes, for every write of every program that writes the file, ours of any version
// included, and a file that has records already gets it built at once. A search key is read like
// any key, in the order of its bytes (unfolded, unsigned), duplicates in insertion order; no
// write goes through it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/recordmanager/create_layout.h"
#include "platform/recordmanager/engine.h"

namespace RecordManager {

// The segments of a search key from operation 31's data buffer: one 16-byte block each
// (position, length and flags, as the create layout gives them), every block of the buffer. A key
// whose position block keeps the whole of it (its length within the inline sort bytes), of
// case-sensitive segments inside the record. 0 or the structure status that names what is wrong.
int16_t ParseSearchKey(const uint8_t* bytes, uint32_t length, uint16_t recordLength, Key& out);

// The index's name: the same segments give the same name, in any process.
std::string SearchIndexName(const Key& key);
// The key's value as SQLite's index holds it: the hexadecimal text of its bytes, whose text order
// is their byte order (SQLite joins no bytes into a blob).
std::string EmbeddedSearchExpression(const Key& key);
// The same as the server holds it: the bytes themselves.
std::string ServerSearchExpression(const Key& key);
// A key value in the form EmbeddedSearchExpression compares with.
std::string HexText(const uint8_t* bytes, int length);

// Operation 31 on the file of the call's handle: keeps the search key that the data buffer
// describes under the key number the call gives.
int16_t SearchKeyOperation(CallArgs& call);

}  // namespace RecordManager
