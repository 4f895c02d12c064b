// The process's handles, files and transaction (registry.h).
#include "platform/recordmanager/registry.h"

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

uint32_t Registry::Add(Handle handle) {
    const uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    handles_.emplace(id, std::move(handle));
    return id;
}

std::shared_ptr<OpenFile> Registry::FileAt(const std::string& canonicalPath) {
    const auto it = files_.find(canonicalPath);
    if (it == files_.end()) return nullptr;
    std::shared_ptr<OpenFile> file = it->second.lock();
    if (!file) files_.erase(it);
    return file;
}

void Registry::RememberFile(const std::shared_ptr<OpenFile>& file) {
    files_[file->Path()] = file;
}

int16_t Registry::Join(const std::shared_ptr<OpenFile>& file) {
    // The write lock is taken when the file is first used, so the transaction sees one state
    // of the file throughout and its writes cannot meet a conflicting snapshot later.
    const int rc = file->Db().Exec(file->Writable() ? "BEGIN IMMEDIATE" : "BEGIN");
    if (rc != SQLITE_OK) return StatusOf(rc, BusyMeans::RecordInUse);
    file->inTransaction = true;
    joined_.push_back(file);
    return Status::Ok;
}

int16_t Registry::EndTransaction(bool commit) {
    int16_t result = Status::Ok;
    while (!joined_.empty()) {
        const std::shared_ptr<OpenFile> file = joined_.back();
        const int rc = file->Db().Exec(commit ? "COMMIT" : "ROLLBACK");
        if (commit && ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)) {
            // The commit can be asked again: the transaction stays open with what is left.
            return StatusOf(rc, BusyMeans::RecordInUse);
        }
        if (rc != SQLITE_OK && commit) {
            if (result == Status::Ok) result = StatusOf(rc, BusyMeans::RecordInUse);
            file->Db().Exec("ROLLBACK");
        }
        file->inTransaction = false;
        joined_.pop_back();
    }
    inTransaction_ = false;
    return result;
}

void Registry::CloseAll() {
    if (inTransaction_) EndTransaction(false);
    handles_.clear();
    files_.clear();
}

}  // namespace RecordManager
