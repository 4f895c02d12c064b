// Opening a file (open_file.h): the connection settings every handle relies on, the structure
// read back from the meta tables, the statement cache, and the look at the file's names that
// tells a file removed or replaced under its handles.
#include "platform/recordmanager/open_file.h"

#include <time.h>

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

namespace {

// A clock read without a system call, a few milliseconds coarse: all a read's look needs.
int64_t CoarseNowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

int16_t OpenFile::Open(const std::string& nativePath, bool writable,
                       std::shared_ptr<OpenFile>& out) {
    auto file = std::make_shared<OpenFile>();
    file->path_ = nativePath;
    file->writable_ = writable;
    const int flags =
        (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    int rc = file->db_.Open(nativePath, flags);
    if (rc != SQLITE_OK) {
        const int16_t status = file->db_.StatusOf(rc, BusyMeans::FileInUse);
        return (rc & 0xFF) == SQLITE_CANTOPEN && status != Status::DiskFull ? Status::AccessDenied
                                                                            : status;
    }
    const int16_t status = ReadSchema(file->db_, file->structure_);
    if (status != Status::Ok) return status;
    if (writable) {
        // Each write is its own implicit transaction, written to the WAL without a sync: a
        // killed process loses nothing it reported written, a power cut leaves a sound file.
        // Our create leaves the file in WAL mode; a file left otherwise is put back.
        std::string mode = file->db_.QueryText("PRAGMA journal_mode", &rc);
        if (rc == SQLITE_OK && mode != "wal") {
            mode = file->db_.QueryText("PRAGMA journal_mode=WAL", &rc);
        }
        if (rc != SQLITE_OK) return file->db_.StatusOf(rc, BusyMeans::FileInUse);
        if (mode != "wal") return Status::FileInUse;
    }
    rc = file->db_.Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return file->db_.StatusOf(rc, BusyMeans::FileInUse);
    const int16_t placeStatus = file->RememberPlace();
    if (placeStatus != Status::Ok) return placeStatus;

    const size_t keys = file->structure_.keys.size();
    file->seeks_.resize(keys);
    file->scratch_.assign(keys * kMaxKeyBytes, 0);
    out = std::move(file);
    return Status::Ok;
}

int16_t OpenFile::RememberPlace() {
    const bool named = place_.Remember(path_);
    // SQLite compares the file it holds with the one the name gives now, so a file swapped while
    // it was being opened is not taken for the one at the name. (A file layer of SQLite's that
    // does not know the question leaves it unanswered: the look at the names is then all.)
    int moved = 0;
    sqlite3_file_control(db_.get(), "main", SQLITE_FCNTL_HAS_MOVED, static_cast<void*>(&moved));
    if (moved != 0 || !named) return Status::IoError;
    confirmedAtMs_ = CoarseNowMs();
    return Status::Ok;
}

bool OpenFile::InPlace(bool write) {
    if (lost_) return false;
    const int64_t now = CoarseNowMs();
    if (!write && now - confirmedAtMs_ < kReadRecheckMs) return true;
    if (!place_.Kept()) {
        lost_ = true;
        if (!inTransaction) Release();
        return false;
    }
    confirmedAtMs_ = now;
    return true;
}

void OpenFile::Release() {
    if (db_.get() == nullptr) return;
    // The journal's pages go into the file they belong to, wherever it lies now, and the journal
    // is left empty, since at its name it would be taken in by the next file opened there as that
    // file's own pages. This takes the shared index to be still the one at its name: a process
    // that opened the file after the index went works from a new index that this connection knows
    // nothing of, and emptying the journal, or the checkpoint SQLite makes when it closes the last
    // connection, would lose that process's pages. So the close makes none, and leaves the
    // journal and index where they are for whoever opens the file next. A reader elsewhere may
    // keep the journal from being emptied now; each process that finds the file lost tries again.
    if (place_.IndexKept()) db_.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    seeks_.clear();
    for (SearchKey& search : searchKeys_) search.seeks = {};
    insert_ = Statement();
    update_ = Statement();
    delete_ = Statement();
    row_ = Statement();
    db_.Close();
}

sqlite3_stmt* OpenFile::Prepared(Statement& slot, const std::string& sql, int16_t* status) {
    if (slot.get() == nullptr) {
        const int rc = db_.Prepare(sql, slot);
        if (rc != SQLITE_OK) {
            *status = db_.StatusOf(rc, BusyMeans::RecordInUse);
            return nullptr;
        }
    }
    return slot.get();
}

sqlite3_stmt* OpenFile::SeekStatement(int keyNumber, Seek seek, int16_t* status) {
    if (IsSearchKey(static_cast<int16_t>(keyNumber))) {
        return SearchSeekStatement(static_cast<int16_t>(keyNumber), seek, status);
    }
    Statement& slot = seeks_[keyNumber][static_cast<size_t>(seek)];
    if (slot.get() != nullptr) return slot.get();
    return Prepared(slot, SeekSql(keyNumber, structure_.keys[keyNumber], seek), status);
}

sqlite3_stmt* OpenFile::InsertStatement(int16_t* status) {
    return insert_.get() ? insert_.get() : Prepared(insert_, InsertSql(structure_), status);
}

sqlite3_stmt* OpenFile::UpdateStatement(int16_t* status) {
    return update_.get() ? update_.get() : Prepared(update_, UpdateSql(structure_), status);
}

sqlite3_stmt* OpenFile::DeleteStatement(int16_t* status) {
    return delete_.get() ? delete_.get() : Prepared(delete_, DeleteSql(), status);
}

sqlite3_stmt* OpenFile::RowStatement(int16_t* status) {
    return row_.get() ? row_.get() : Prepared(row_, RowSql(structure_), status);
}

}  // namespace RecordManager
