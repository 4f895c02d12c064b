// Record-manager failures scripted by a test: the calls it picks get its status, every other call
// reaches the real record manager, for as long as the guard Install returns lives.
#pragma once

#include <QByteArray>
#include <cstring>
#include <functional>

#include "database/db_call.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "support/hook_scope.h"

namespace FailingCalls {

// A call of the record manager as a test picks it.
struct Call {
    int16_t op;
    const char* positionBlock;
    uint32_t dataLength;
};

// pick answers the status a call gets instead of the record manager's, or 0 to let it through.
[[nodiscard]] inline RecordManagerCallScope Install(std::function<int16_t(const Call&)> pick) {
    return RecordManagerCallScope(
        [pick = std::move(pick)](int16_t op, char* block, void* data, uint32_t* length, char* key,
                                 uint8_t keyLength, int16_t keyNo) -> int16_t {
            const int16_t status = pick({op, block, length != nullptr ? *length : 0});
            if (status != 0) return status;
            return RecordManager::BTRCALL(op, block, data, length, key, keyLength, keyNo);
        });
}

// The handle id of a station's open file (bytes 8 to 11 of its position block), which tells the
// file a call is made on.
inline QByteArray HandleOf(int16_t station, int16_t fileNo, int16_t base = 0) {
    return Db.DbPositionBlock[base][station][fileNo].mid(8, 4);
}

inline bool On(const Call& call, const QByteArray& handle) {
    return handle.size() == 4 && std::memcmp(call.positionBlock + 8, handle.constData(), 4) == 0;
}

}  // namespace FailingCalls
