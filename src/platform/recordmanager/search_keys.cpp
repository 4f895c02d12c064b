// The search keys of search_keys.h: their layout, the index each engine keeps for them and the
// operation that asks for one. An index is looked for before it is made, so that a file this
// handle may not write still serves a search key whose index another program made.
#include "platform/recordmanager/search_keys.h"

#include <cstdio>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/open_file.h"
#include "platform/recordmanager/position_block.h"
#include "platform/recordmanager/registry.h"
#include "platform/recordmanager/server_db.h"

namespace RecordManager {

namespace {

// The flags a search key's segment may carry: it allows duplicates and changes with its record
// whatever they say, and it continues up to the buffer's last segment.
constexpr uint16_t kSearchFlags = KeyFlag::Duplicates | KeyFlag::Modifiable | KeyFlag::Segmented;

// The most keys a file may have, its own and ours together.
constexpr int16_t kMaxKeys = kMaxSegments;

bool SameSegments(const Key& a, const Key& b) {
    if (a.segments.size() != b.segments.size()) return false;
    for (size_t i = 0; i < a.segments.size(); ++i) {
        if (a.segments[i].position != b.segments[i].position ||
            a.segments[i].length != b.segments[i].length) {
            return false;
        }
    }
    return true;
}

// Whether number may name a new search key of a file with keys of its own, or names kept (with
// other segments: a caller's fault).
int16_t NumberStatus(int16_t number, size_t ownKeys) {
    return number < static_cast<int16_t>(ownKeys) || number >= kMaxKeys ? Status::InvalidKeyNumber
                                                                        : Status::Ok;
}

// FNV-1a: a name of fixed length for a table's index, whatever the table's name.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

}  // namespace

int16_t ParseSearchKey(const uint8_t* bytes, uint32_t length, uint16_t recordLength, Key& out) {
    if (bytes == nullptr || length < kSegmentBlockSize) return Status::DataBufferTooShort;
    const auto u16 = [bytes](uint32_t at) {
        return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    };
    Key key;
    key.duplicates = true;
    key.modifiable = true;
    for (uint32_t at = 0; at + kSegmentBlockSize <= length; at += kSegmentBlockSize) {
        const Segment seg{u16(at), u16(at + 2), u16(at + 4)};
        if (key.segments.size() == static_cast<size_t>(kMaxSegments)) {
            return StructureStatus::InvalidNumberOfKeys;
        }
        // A folded segment would need the fold in the index's expression.
        if ((seg.flags & ~kSearchFlags) != 0) return StructureStatus::InvalidKeyFlags;
        if (seg.length == 0) return StructureStatus::InvalidKeyLength;
        if (seg.position == 0 || seg.position + seg.length - 1 > recordLength) {
            return StructureStatus::InvalidKeyPosition;
        }
        if (key.length + seg.length > kInlineSortBytes) return StructureStatus::InvalidKeyLength;
        key.length = static_cast<uint16_t>(key.length + seg.length);
        key.segments.push_back(seg);
    }
    out = std::move(key);
    return Status::Ok;
}

std::string SearchIndexName(const Key& key) {
    std::string name = "records_search";
    for (const Segment& seg : key.segments) {
        name += "_" + std::to_string(seg.position) + "_" + std::to_string(seg.length);
    }
    return name;
}

namespace {

// The segments' pieces joined as one value, in the key's order.
template <class Piece>
std::string Joined(const Key& key, Piece piece) {
    std::string expression;
    for (const Segment& seg : key.segments) {
        if (!expression.empty()) expression += " || ";
        expression += piece(std::to_string(seg.position), std::to_string(seg.length));
    }
    return expression;
}

}  // namespace

std::string EmbeddedSearchExpression(const Key& key) {
    return Joined(key, [](const std::string& position, const std::string& length) {
        return "hex(substr(data, " + position + ", " + length + "))";
    });
}

std::string ServerSearchExpression(const Key& key) {
    return "(" +
           Joined(key,
                  [](const std::string& position, const std::string& length) {
                      return "substring(data from " + position + " for " + length + ")";
                  }) +
           ")";
}

std::string HexText(const uint8_t* bytes, int length) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(length) * 2, '0');
    for (int i = 0; i < length; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    return text;
}

// --- the embedded engine ----------------------------------------------------------------------

const Key* OpenFile::ReadKey(int16_t number) const {
    if (number >= 0 && static_cast<size_t>(number) < structure_.keys.size()) {
        return &structure_.keys[number];
    }
    const SearchKey* search = SearchKeyOf(number);
    return search != nullptr ? &search->key : nullptr;
}

OpenFile::SearchKey* OpenFile::SearchKeyOf(int16_t number) {
    for (SearchKey& search : searchKeys_) {
        if (search.number == number) return &search;
    }
    return nullptr;
}

const OpenFile::SearchKey* OpenFile::SearchKeyOf(int16_t number) const {
    return const_cast<OpenFile*>(this)->SearchKeyOf(number);
}

int16_t OpenFile::KeepSearchKey(int16_t number, const Key& key, bool mayWrite) {
    int16_t status = NumberStatus(number, structure_.keys.size());
    if (status != Status::Ok) return status;
    if (const SearchKey* kept = SearchKeyOf(number)) {
        return SameSegments(kept->key, key) ? Status::Ok : Status::InvalidKeyNumber;
    }
    const std::string name = SearchIndexName(key);
    bool there = false;
    {
        Statement look;
        int rc =
            db_.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1", look);
        if (rc != SQLITE_OK) return db_.StatusOf(rc, BusyMeans::FileInUse);
        sqlite3_bind_text(look.get(), 1, name.c_str(), static_cast<int>(name.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(look.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_.StatusOf(rc, BusyMeans::FileInUse);
        there = rc == SQLITE_ROW;
    }
    if (!there) {
        if (!mayWrite || !writable_) return Status::AccessDenied;
        const std::string sql = "CREATE INDEX IF NOT EXISTS " + name + " ON records(" +
                                EmbeddedSearchExpression(key) + ")";
        const int rc = db_.Exec(sql.c_str());
        if (rc != SQLITE_OK) return db_.StatusOf(rc, BusyMeans::FileInUse);
    }
    searchKeys_.push_back(SearchKey{number, key, {}});
    return Status::Ok;
}

void OpenFile::AdoptSearchKeys(const OpenFile& from, bool mayWrite) {
    for (const SearchKey& search : from.searchKeys_)
        KeepSearchKey(search.number, search.key, mayWrite);
}

sqlite3_stmt* OpenFile::SearchSeekStatement(int16_t number, Seek seek, int16_t* status) {
    SearchKey* search = SearchKeyOf(number);
    if (search == nullptr) {
        *status = Status::InvalidKeyNumber;
        return nullptr;
    }
    Statement& slot = search->seeks[static_cast<size_t>(seek)];
    if (slot.get() != nullptr) return slot.get();
    return Prepared(slot, SearchSeekSql(search->key, seek), status);
}

// --- the server engine ------------------------------------------------------------------------

const Key* ServerFile::ReadKey(int16_t number) const {
    if (number >= 0 && static_cast<size_t>(number) < structure_.keys.size()) {
        return &structure_.keys[number];
    }
    for (const ServerSearchKey& search : searchKeys_) {
        if (search.number == number) return &search.key;
    }
    return nullptr;
}

int16_t ServerFile::KeepSearchKey(int16_t number, const Key& key, bool mayWrite) {
    const int16_t status = NumberStatus(number, structure_.keys.size());
    if (status != Status::Ok) return status;
    for (const ServerSearchKey& kept : searchKeys_) {
        if (kept.number == number) {
            return SameSegments(kept.key, key) ? Status::Ok : Status::InvalidKeyNumber;
        }
    }
    // An index is named in its schema, beside every table's: the table's name is part of it.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(table_ + '\0' + SearchIndexName(key))));
    const std::string name = std::string("kx7_search_") + hash;
    const char* values[] = {name.c_str()};
    Result look(db_->ExecParams(
        "SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND indexname = $1", 1,
        values, nullptr, nullptr));
    if (Pq().PQresultStatus(look.get()) != PGRES_TUPLES_OK) return db_->StatusOf(look.get());
    if (Pq().PQntuples(look.get()) == 0) {
        if (!mayWrite) return Status::AccessDenied;
        const std::string sql = "CREATE INDEX IF NOT EXISTS " + QuotedTable(name) + " ON " +
                                QuotedTable(table_) + " (" + ServerSearchExpression(key) + ", id)";
        const int16_t made = db_->Exec(sql.c_str());
        if (made != Status::Ok) return made;
    }
    searchKeys_.push_back(ServerSearchKey{number, key, {}});
    return Status::Ok;
}

// --- the operation ------------------------------------------------------------------------------

int16_t SearchKeyOperation(CallArgs& call) {
    Cursor cursor;
    if (!ReadPositionBlock(call.positionBlock, cursor)) return Status::FileNotOpen;
    Registry& registry = Registry::Instance();
    Handle* handle = registry.Find(cursor.handle);
    if (handle == nullptr) return Status::FileNotOpen;
    if (call.dataLength == nullptr) return Status::DataBufferTooShort;
    // An index made inside a transaction would go with its rollback.
    if (registry.InTransaction()) return Status::TransactionError;
    const FileStructure& structure =
        handle->server ? handle->server->Structure() : handle->file->Structure();
    Key key;
    const int16_t status = ParseSearchKey(call.data, *call.dataLength, structure.recordLength, key);
    if (status != Status::Ok) return status;
    if (handle->server) {
        if (handle->server->Db().Broken()) return ServerStatus::ConnectionLost;
        return handle->server->KeepSearchKey(call.keyNumber, key, !handle->readOnly);
    }
    // A file removed or replaced under the handle is taken up again by its next record operation.
    if (!handle->file->InPlace(true)) return Status::IoError;
    return handle->file->KeepSearchKey(call.keyNumber, key, !handle->readOnly);
}

}  // namespace RecordManager
