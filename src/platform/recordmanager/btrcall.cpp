// BTRCALL: the one entry of the record manager. It serialises calls (the program calls from
// one thread, but nothing else may ever race the shared registry) and hands each operation to
// its part of the engine.
#include "platform/recordmanager/btrcall.h"

#include <algorithm>
#include <mutex>

#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/file_names.h"
#include "platform/recordmanager/prefetch.h"
#include "platform/recordmanager/search_keys.h"
#include "platform/recordmanager/server_db.h"
#include "platform/recordmanager/server_shares.h"

namespace RecordManager {

namespace {
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a mutex, no state
std::mutex callMutex;
}  // namespace

int16_t BTRCALL(int16_t operation, char* positionBlock, void* dataBuffer, uint32_t* dataLength,
                char* keyBuffer, uint8_t keyLength, int16_t keyNumber) {
    std::lock_guard<std::mutex> lock(callMutex);
    CallArgs call{positionBlock, static_cast<uint8_t*>(dataBuffer),
                  dataLength,    reinterpret_cast<uint8_t*>(keyBuffer),
                  keyLength,     keyNumber};
    // Files opened ahead are held out of sight of every other operation: a create could replace
    // one of them, a stop would leave them open.
    if (operation != Op::Open) EndPrefetchNow();
    switch (operation) {
        case Op::Open: return OpenOperation(call);
        case Op::Close: return CloseOperation(call);
        case Op::Create: return CreateOperation(call);
        case Op::Stop: return StopOperation();
        case Op::CreateSupplementalIndex: return SearchKeyOperation(call);
        case Op::BeginTransaction:
        case Op::BeginConcurrentTransaction:
        case Op::EndTransaction:
        case Op::AbortTransaction: return TransactionOperation(operation);
        default:
            if (operation >= Op::Insert && operation <= Op::GetLast) {
                return RecordOperation(operation, call);
            }
            return Status::InvalidOperation;
    }
}

void PrefetchOpen(const std::vector<std::string>& fileNames) {
    std::lock_guard<std::mutex> lock(callMutex);
    std::vector<std::string> natives;
    for (const std::string& name : fileNames) {
        const auto* key = reinterpret_cast<const uint8_t*>(name.c_str());
        const auto length = static_cast<uint8_t>(std::min<size_t>(name.size(), kMaxKeyLength));
        ServerTarget target;
        std::string native;
        if (ServerTargetOf(key, length, target)) continue;
        if (NativeFileName(key, length, native) == Status::Ok) natives.push_back(std::move(native));
    }
    StartPrefetch(std::move(natives));
}

void EndPrefetch() {
    std::lock_guard<std::mutex> lock(callMutex);
    EndPrefetchNow();
}

int16_t ServerFileStatus(const char* keyBuffer, uint8_t keyLength) {
    std::lock_guard<std::mutex> lock(callMutex);
    ServerTarget target;
    if (!ServerTargetOf(reinterpret_cast<const uint8_t*>(keyBuffer), keyLength, target)) {
        return Status::FileNotFound;
    }
    // A name the server cannot keep is there to be opened, so that its open says why not.
    if (target.table.empty()) return Status::Ok;
    return ServerFile::Exists(target.connection, target.table);
}

}  // namespace RecordManager
