// Sort bytes: the form in which a key is stored and compared. A key's segments are taken from the
// record in key order and concatenated; case-insensitive segments are folded to capitals, so
// that plain unsigned byte order (SQLite's BLOB order) is the key's order.
#pragma once

#include <array>
#include <cstdint>

#include "platform/recordmanager/create_layout.h"

namespace RecordManager {

// Windows-1252 capitals: a-z, à-þ (but ÷) and š œ ž ÿ fold to their capitals; every other byte
// stays itself.
extern const std::array<uint8_t, 256> kFoldTable;

// The sort bytes of a key for a record image (at least the record length). out: key.length bytes.
void SortBytesOfRecord(const Key& key, const uint8_t* record, uint8_t* out);

// The sort bytes of a key value as a caller gives it in the key buffer (key.length bytes, the
// segments one after another).
void SortBytesOfValue(const Key& key, const uint8_t* value, uint8_t* out);

// The key value of a record: its segments' bytes as stored, not folded. out: key.length bytes.
void KeyValueOfRecord(const Key& key, const uint8_t* record, uint8_t* out);

}  // namespace RecordManager
