// What this process holds open: the handles named by position blocks, the files they share
// (one connection per file, found by its canonical path) and the transaction state. This is the
// only cursor-free state of the engine; BTRCALL serialises every access to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/recordmanager/open_file.h"

namespace RecordManager {

class ServerFile;
class ServerConnection;

// A handle names a file of the embedded engine or one kept on a database server.
struct Handle {
    std::shared_ptr<OpenFile> file;
    std::shared_ptr<ServerFile> server;
    bool readOnly = false;
};

class Registry {
public:
    static Registry& Instance();

    // The handle a position block names; nullptr for a closed or unknown one.
    Handle* Find(uint32_t id) {
        const auto it = handles_.find(id);
        return it == handles_.end() ? nullptr : &it->second;
    }
    // A new handle id: ids are never reused in a run, so a closed handle's block stays invalid.
    uint32_t Add(Handle handle);
    void Remove(uint32_t id) { handles_.erase(id); }

    // The file open at a canonical path, if any handle (or transaction) still holds it.
    std::shared_ptr<OpenFile> FileAt(const std::string& canonicalPath);
    void RememberFile(const std::shared_ptr<OpenFile>& file);

    // The server file of a table that a handle still holds, unless its connection broke.
    std::shared_ptr<ServerFile> ServerFileAt(const std::string& connection,
                                             const std::string& table);
    void RememberServerFile(const std::string& connection, const std::shared_ptr<ServerFile>& file);

    // The process's transaction: begun by BTRCALL, joined by each file on its first use.
    bool InTransaction() const { return inTransaction_; }
    void BeginTransaction() { inTransaction_ = true; }
    // Starts the transaction on a file's connection. 0 or the status (84 when locked).
    int16_t Join(const std::shared_ptr<OpenFile>& file);
    int16_t Join(const std::shared_ptr<ServerConnection>& server);
    // Commits (or rolls back) every joined file and ends the transaction. Returns 0, or the
    // first failure's status; a commit that meets a lock returns 84 and leaves the transaction
    // open, so that it can be ended again. A commit with a joined file lost from its name rolls
    // everything back and returns 2.
    int16_t EndTransaction(bool commit);

    // Stop: rolls back an open transaction and closes every handle and file.
    void CloseAll();

private:
    std::unordered_map<uint32_t, Handle> handles_;
    std::unordered_map<std::string, std::weak_ptr<OpenFile>> files_;
    uint32_t nextId_ = 1;
    bool inTransaction_ = false;
    std::vector<std::shared_ptr<OpenFile>> joined_;
    std::unordered_map<std::string, std::weak_ptr<ServerFile>> serverFiles_;
    std::vector<std::shared_ptr<ServerConnection>> joinedServers_;
};

}  // namespace RecordManager
