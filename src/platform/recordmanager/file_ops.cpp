// Open, close and stop. An open finds the file's shared connection (or opens it) and gives the
// caller a new handle in its position block; a close drops the handle; stop drops them all.
#include <unistd.h>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/file_names.h"
#include "platform/recordmanager/position_block.h"
#include "platform/recordmanager/prefetch.h"
#include "platform/recordmanager/registry.h"
#include "platform/recordmanager/server_engine.h"

namespace RecordManager {

// Carries out the open, close and stop calls against the process's Registry of connections and
// handles. An open maps the name to a canonical path, gets its connection from ConnectionTo (one
// already registered, else a prefetched one, else a new one) and writes the new handle into the
// position block. A close reads that handle back from the block, so the block must be kept between
// the two calls.
int16_t ConnectionTo(const std::string& native, const std::string& path,
                     std::shared_ptr<OpenFile>& file) {
    Registry& registry = Registry::Instance();
    file = registry.FileAt(path);
    if (file) return Status::Ok;
    const bool writable = ::access(path.c_str(), W_OK) == 0;
    file = TakePrefetched(native, path, writable);
    if (!file) {
        const int16_t status = OpenFile::Open(path, writable, file);
        if (status != Status::Ok) return status;
    }
    registry.RememberFile(file);
    return Status::Ok;
}

int16_t OpenOperation(CallArgs& call) {
    if (call.positionBlock == nullptr) return Status::FileNotOpen;
    ServerTarget target;
    // A server name is recognised from the raw key buffer, before the name is mapped to a local
    // path.
    if (ServerTargetOf(call.key, call.keyLength, target)) return ServerOpen(target, call);
    std::string native;
    const int16_t nameStatus = NativeFileName(call.key, call.keyLength, native);
    if (nameStatus != Status::Ok) return nameStatus;
    const std::string path = OpenedFilePath(native);
    if (path.empty()) return Status::FileNotFound;

    std::shared_ptr<OpenFile> file;
    const int16_t status = ConnectionTo(native, path, file);
    if (status != Status::Ok) return status;
    const bool readOnly = call.keyNumber == kOpenReadOnly;
    // Writability belongs to the shared connection, read-only to the handle: a file without write
    // access opens only with kOpenReadOnly.
    if (!readOnly && !file->Writable()) return Status::AccessDenied;

    Cursor cursor;
    cursor.handle = Registry::Instance().Add(Handle{file, nullptr, readOnly});
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

int16_t CloseOperation(CallArgs& call) {
    Cursor cursor;
    Registry& registry = Registry::Instance();
    // The handle is looked up only once the block has been read; a handle the registry does not
    // know gives FileNotOpen and leaves the block as it was.
    if (!ReadPositionBlock(call.positionBlock, cursor) || !registry.Find(cursor.handle)) {
        return Status::FileNotOpen;
    }
    registry.Remove(cursor.handle);
    ClearPositionBlock(call.positionBlock);
    return Status::Ok;
}

int16_t StopOperation() {
    Registry::Instance().CloseAll();
    return Status::Ok;
}

}  // namespace RecordManager
