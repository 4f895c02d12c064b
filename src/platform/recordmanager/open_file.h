// One record-manager file open in this process: its SQLite connection, the structure read back
// from it, the statements prepared on it (prepared on first use, then kept) and which files its
// name and its journal's names stood for when it was opened. Every handle of the process on that
// file shares it; it closes with the last of them, or at the end of the transaction that still
// holds it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/recordmanager/create_layout.h"
#include "platform/recordmanager/file_place.h"
#include "platform/recordmanager/file_schema.h"
#include "platform/recordmanager/sqlite_db.h"

namespace RecordManager {

class OpenFile {
public:
    // Opens an existing file. writable false opens the connection read-only (the file itself
    // cannot be written). Returns 0, 30 (not one of our files), 85 (locked), 46 or 2.
    static int16_t Open(const std::string& nativePath, bool writable,
                        std::shared_ptr<OpenFile>& out);

    const std::string& Path() const { return path_; }
    const FileStructure& Structure() const { return structure_; }
    bool Writable() const { return writable_; }
    Connection& Db() { return db_; }

    // The key a read names: one of the file's own, or one of the search keys kept for it
    // (search_keys.h); nullptr for neither.
    const Key* ReadKey(int16_t number) const;
    bool IsSearchKey(int16_t number) const {
        return number >= 0 && static_cast<size_t>(number) >= structure_.keys.size();
    }
    // Keeps a search key under number, its index made when the file has none and mayWrite. 0, 6
    // for a number of the file's own keys or kept with other segments, 46, or SQLite's status.
    int16_t KeepSearchKey(int16_t number, const Key& key, bool mayWrite);
    // The search keys another connection to the file kept, kept on this one too.
    void AdoptSearchKeys(const OpenFile& from, bool mayWrite);

    // Prepared statements; nullptr with *status set when preparing failed.
    sqlite3_stmt* SeekStatement(int keyNumber, Seek seek, int16_t* status);
    sqlite3_stmt* SearchSeekStatement(int16_t number, Seek seek, int16_t* status);
    sqlite3_stmt* InsertStatement(int16_t* status);
    sqlite3_stmt* UpdateStatement(int16_t* status);
    sqlite3_stmt* DeleteStatement(int16_t* status);
    sqlite3_stmt* RowStatement(int16_t* status);

    // Room for the sort bytes of every key of one record (key k at k * kMaxKeyBytes).
    uint8_t* SortScratch(int keyNumber) { return scratch_.data() + keyNumber * kMaxKeyBytes; }

    // Whether the file's name, and the names of its journal and shared index, still stand for
    // the files this connection works on (see kReadRecheckMs): a write always looks, a read
    // trusts a look taken a moment ago. Once they do not, this connection is lost for good and
    // given up (at once, or when the transaction that holds it ends); its handles take up the
    // file at the name again (ReopenedFile).
    bool InPlace(bool write);
    bool Lost() const { return lost_; }
    // Whether this connection and other work on the same file, whatever became of the journal
    // and shared index beside it.
    bool SameFileAs(const OpenFile& other) const { return place_.SameFileAs(other.place_); }
    // Gives up a lost file's connection, its journal emptied into the file it belongs to while
    // the shared index beside it is still its own.
    void Release();

    // This file's connection has joined the process's open transaction.
    bool inTransaction = false;

private:
    // Notes which files the names stand for now, once SQLite holds them open. 0 or 2.
    int16_t RememberPlace();

    sqlite3_stmt* Prepared(Statement& slot, const std::string& sql, int16_t* status);

    struct SearchKey {
        int16_t number = 0;
        Key key;
        std::array<Statement, static_cast<size_t>(Seek::Count)> seeks;
    };
    SearchKey* SearchKeyOf(int16_t number);
    const SearchKey* SearchKeyOf(int16_t number) const;

    std::string path_;
    bool writable_ = true;
    FilePlace place_;
    int64_t confirmedAtMs_ = 0;
    bool lost_ = false;
    Connection db_;
    FileStructure structure_;
    std::vector<std::array<Statement, static_cast<size_t>(Seek::Count)>> seeks_;
    Statement insert_, update_, delete_, row_;
    std::vector<SearchKey> searchKeys_;
    std::vector<uint8_t> scratch_;
};

}  // namespace RecordManager
