// Create: a new empty file of the structure the caller describes. A new file is built under a
// temporary name and renamed into place, so no other process ever opens a half-made file and a
// crash leaves either nothing or a whole file. One of our files that exists already is rebuilt
// in place under an exclusive lock, and only when no connection anywhere holds it open.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/create_layout.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/file_names.h"
#include "platform/recordmanager/file_schema.h"
#include "platform/recordmanager/registry.h"
#include "platform/recordmanager/sqlite_db.h"

namespace RecordManager {

namespace {

int16_t StatusOfErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS: return Status::AccessDenied;
        case ENOSPC:
        case EDQUOT: return Status::DiskFull;
        case ENOENT:
        case ENOTDIR: return Status::FileNotFound;
        default: return Status::IoError;
    }
}

bool IsBusy(int rc) {
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// Removes a database file's journal companions (they belong to that file only).
void RemoveCompanions(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Builds the file under a temporary name beside it, then renames it over whatever is there.
int16_t CreateByRename(const std::string& path, const FileStructure& structure) {
    const std::string folder = FolderOf(path);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Status::FileNotFound;
    if (::access(folder.c_str(), W_OK) != 0) return StatusOfErrno(errno);

    const std::string temp = path + ".creating-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    RemoveCompanions(temp);
    Connection db;
    int rc = db.Open(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    if (rc == SQLITE_OK) rc = db.Exec("BEGIN");
    if (rc == SQLITE_OK) rc = WriteSchema(db, structure);
    if (rc == SQLITE_OK) rc = db.Exec("COMMIT");
    if (rc == SQLITE_OK) {
        const std::string mode = db.QueryText("PRAGMA journal_mode=WAL", &rc);
        if (rc == SQLITE_OK && mode != "wal") rc = SQLITE_IOERR;
    }
    db.Close();
    int16_t status = StatusOf(rc, BusyMeans::FileInUse);
    if (status == Status::Ok) {
        // Journal companions left beside the old name would be replayed into the new file.
        RemoveCompanions(path);
        if (::rename(temp.c_str(), path.c_str()) != 0) status = StatusOfErrno(errno);
    }
    if (status != Status::Ok) ::unlink(temp.c_str());
    RemoveCompanions(temp);
    return status;
}

// Rebuilds one of our files in place. Leaving WAL mode needs every other connection closed,
// which is how a file still open in another process is found (85).
int16_t ReplaceInPlace(Connection& db, const FileStructure& structure) {
    int rc = SQLITE_OK;
    const std::string mode = db.QueryText("PRAGMA journal_mode=DELETE", &rc);
    if (IsBusy(rc) || (rc == SQLITE_OK && mode != "delete")) return Status::FileInUse;
    if (rc != SQLITE_OK) return StatusOf(rc, BusyMeans::FileInUse);

    rc = db.Exec("BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) {
        rc = DropSchema(db);
        if (rc == SQLITE_OK) rc = WriteSchema(db, structure);
        rc = rc == SQLITE_OK ? db.Exec("COMMIT") : (db.Exec("ROLLBACK"), rc);
    }
    int walRc = SQLITE_OK;
    db.QueryText("PRAGMA journal_mode=WAL", &walRc);
    if (rc == SQLITE_OK) rc = walRc;
    return StatusOf(rc, BusyMeans::FileInUse);
}

}  // namespace

int16_t CreateOperation(CallArgs& call) {
    std::string native;
    const int16_t nameStatus = NativeFileName(call.key, call.keyLength, native);
    if (nameStatus != Status::Ok) return nameStatus;
    if (call.dataLength == nullptr) return Status::DataBufferTooShort;
    FileStructure structure;
    const int16_t layoutStatus = ParseCreateLayout(call.data, *call.dataLength, structure);
    if (layoutStatus != Status::Ok) return layoutStatus;

    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return CreateByRename(native, structure);
    if (call.keyNumber == kCreateKeepExisting) return RecordStatus::FileAlreadyExists;
    if (!S_ISREG(st.st_mode)) return Status::AccessDenied;

    const std::string path = CanonicalPath(native);
    if (Registry::Instance().FileAt(path)) return Status::FileInUse;
    Connection db;
    const int rc = db.Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) return Status::AccessDenied;
    FileStructure existing;
    const int16_t kind = ReadSchema(db, existing);
    if (kind == Status::Ok) return ReplaceInPlace(db, structure);
    if (kind == Status::FileInUse) return kind;
    // Not one of our files (an empty or foreign file): replaced whole.
    db.Close();
    return CreateByRename(path, structure);
}

}  // namespace RecordManager
