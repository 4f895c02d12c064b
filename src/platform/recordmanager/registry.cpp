// The process's handles, files and transaction (registry.h).
#include "platform/recordmanager/registry.h"

#include <algorithm>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/server_db.h"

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
    // A file no longer at its name is not the one that name asks for now.
    if (!file || !file->InPlace(true)) {
        files_.erase(it);
        return nullptr;
    }
    return file;
}

void Registry::RememberFile(const std::shared_ptr<OpenFile>& file) {
    files_[file->Path()] = file;
}

int16_t Registry::Join(const std::shared_ptr<OpenFile>& file) {
    // The write lock is taken when the file is first used, so the transaction sees one state
    // of the file throughout and its writes cannot meet a conflicting snapshot later.
    const int rc = file->Db().Exec(file->Writable() ? "BEGIN IMMEDIATE" : "BEGIN");
    if (rc != SQLITE_OK) return file->Db().StatusOf(rc, BusyMeans::RecordInUse);
    file->inTransaction = true;
    joined_.push_back(file);
    return Status::Ok;
}

std::shared_ptr<ServerFile> Registry::ServerFileAt(const std::string& connection,
                                                   const std::string& table) {
    const auto it = serverFiles_.find(connection + '\n' + table);
    if (it == serverFiles_.end()) return nullptr;
    std::shared_ptr<ServerFile> file = it->second.lock();
    if (!file || file->Db().Broken()) {
        serverFiles_.erase(it);
        return nullptr;
    }
    return file;
}

void Registry::RememberServerFile(const std::string& connection,
                                  const std::shared_ptr<ServerFile>& file) {
    serverFiles_[connection + '\n' + file->Table()] = file;
}

int16_t Registry::Join(const std::shared_ptr<ServerConnection>& server) {
    const int16_t status = server->Exec("BEGIN");
    if (status != Status::Ok) return status;
    server->inTransaction = true;
    joinedServers_.push_back(server);
    return Status::Ok;
}

int16_t Registry::EndTransaction(bool commit) {
    int16_t result = Status::Ok;
    // A file that went from its name since it joined takes the whole transaction with it, so
    // that nothing of it is committed anywhere.
    if (commit && !std::all_of(joined_.begin(), joined_.end(),
                               [](const auto& file) { return file->InPlace(true); })) {
        commit = false;
        result = Status::IoError;
    }
    // A server commits (or refuses and rolls back) at once: nothing there is left to retry.
    while (!joinedServers_.empty()) {
        const std::shared_ptr<ServerConnection> server = joinedServers_.back();
        const int16_t status = server->Exec(commit ? "COMMIT" : "ROLLBACK");
        if (status != Status::Ok && commit && result == Status::Ok) result = status;
        server->inTransaction = false;
        joinedServers_.pop_back();
    }
    while (!joined_.empty()) {
        const std::shared_ptr<OpenFile> file = joined_.back();
        const int rc = file->Db().Exec(commit ? "COMMIT" : "ROLLBACK");
        if (commit && ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)) {
            // The commit can be asked again: the transaction stays open with what is left.
            return file->Db().StatusOf(rc, BusyMeans::RecordInUse);
        }
        if (rc != SQLITE_OK && commit) {
            if (result == Status::Ok) result = file->Db().StatusOf(rc, BusyMeans::RecordInUse);
            file->Db().Exec("ROLLBACK");
        }
        file->inTransaction = false;
        if (file->Lost()) file->Release();
        joined_.pop_back();
    }
    inTransaction_ = false;
    return result;
}

void Registry::CloseAll() {
    if (inTransaction_) EndTransaction(false);
    handles_.clear();
    files_.clear();
    serverFiles_.clear();
}

}  // namespace RecordManager
