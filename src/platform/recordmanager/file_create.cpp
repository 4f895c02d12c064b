// Create: a new empty file of the structure the caller describes. A new file is built under a
// temporary name and put in place only where the name is free, so no other process ever opens a
// half-made file, a crash leaves either nothing or a whole file, and a file that another process
// made meanwhile (and may be writing already) is never replaced. One of our files that exists
// already is rebuilt in place under an exclusive lock, and only when no connection anywhere holds
// it open; an empty or foreign file is replaced whole, and only while it is still the file that
// was found there.
#include <fcntl.h>
#include <sys/file.h>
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
#include "platform/recordmanager/server_engine.h"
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
        case EEXIST: return Status::FileAlreadyExists;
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

// The file found at a name, as a create judged it.
struct FileId {
    dev_t device;
    ino_t inode;
    off_t size;
};

bool IsSameFile(const struct stat& st, const FileId& id) {
    return st.st_dev == id.device && st.st_ino == id.inode && st.st_size == id.size;
}

// The creators of this computer take turns on a folder (a lock on the folder itself): looking at
// a name, clearing journal companions that belong to no file and putting the new file there is
// one step for each of them. Opening needs no turn, as it only ever finds whole files.
class FolderTurn {
public:
    explicit FolderTurn(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return;
        }
        taken_ = true;
    }
    ~FolderTurn() {
        if (fd_ >= 0) ::close(fd_);  // which ends the turn
    }
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;

    bool Taken() const { return taken_; }
    int Error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
    bool taken_ = false;
};

// Puts temp at the free name path. renameat2 does it in one step; on a file system without it, a
// hard link fails the same way on a taken name.
int16_t MoveToFreeName(const std::string& temp, const std::string& path) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return Status::Ok;
    }
    if (errno != EINVAL && errno != ENOSYS) return StatusOfErrno(errno);
    if (::link(temp.c_str(), path.c_str()) != 0) return StatusOfErrno(errno);
    ::unlink(temp.c_str());
    return Status::Ok;
}

// Puts the finished temp file at path: where the name is free, or in the place of the file
// replacing names, if it is still there. Anything else at the name was made by someone else
// since it was looked at, and stays.
int16_t PutInPlace(const std::string& temp, const std::string& path, const FileId* replacing) {
    const FolderTurn turn(FolderOf(path));
    if (!turn.Taken()) return StatusOfErrno(turn.Error());
    struct stat st;
    const bool taken = ::lstat(path.c_str(), &st) == 0;
    if (taken && (replacing == nullptr || !IsSameFile(st, *replacing))) {
        return Status::FileAlreadyExists;
    }
    // Companions of a name without a live file were left by a crash or by the file replaced: the
    // new file would replay them as its own pages.
    RemoveCompanions(path);
    if (!taken) return MoveToFreeName(temp, path);
    return ::rename(temp.c_str(), path.c_str()) == 0 ? Status::Ok : StatusOfErrno(errno);
}

// Builds the file under a temporary name beside path, then puts it in place.
int16_t CreateBeside(const std::string& path, const FileStructure& structure,
                     const FileId* replacing) {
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
    int16_t status = db.StatusOf(rc, BusyMeans::FileInUse);
    db.Close();
    if (status == Status::Ok) status = PutInPlace(temp, path, replacing);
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
    if (rc != SQLITE_OK) return db.StatusOf(rc, BusyMeans::FileInUse);

    rc = db.Exec("BEGIN EXCLUSIVE");
    if (rc == SQLITE_OK) {
        rc = DropSchema(db);
        if (rc == SQLITE_OK) rc = WriteSchema(db, structure);
        rc = rc == SQLITE_OK ? db.Exec("COMMIT") : (db.Exec("ROLLBACK"), rc);
    }
    int walRc = SQLITE_OK;
    db.QueryText("PRAGMA journal_mode=WAL", &walRc);
    if (rc == SQLITE_OK) rc = walRc;
    return db.StatusOf(rc, BusyMeans::FileInUse);
}

}  // namespace

int16_t CreateOperation(CallArgs& call) {
    ServerTarget target;
    if (ServerTargetOf(call.key, call.keyLength, target)) return ServerCreate(target, call);
    std::string native;
    const int16_t nameStatus = NativeFileName(call.key, call.keyLength, native);
    if (nameStatus != Status::Ok) return nameStatus;
    if (call.dataLength == nullptr) return Status::DataBufferTooShort;
    FileStructure structure;
    const int16_t layoutStatus = ParseCreateLayout(call.data, *call.dataLength, structure);
    if (layoutStatus != Status::Ok) return layoutStatus;

    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return CreateBeside(native, structure, nullptr);
    if (call.keyNumber == kCreateKeepExisting) return Status::FileAlreadyExists;
    if (!S_ISREG(st.st_mode)) return Status::AccessDenied;
    const FileId found{st.st_dev, st.st_ino, st.st_size};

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
    return CreateBeside(path, structure, &found);
}

}  // namespace RecordManager
