// What the embedded and the server engine's record operations share: the seek a read operation
// asks for and the checks made on a call's key number and buffers.
#pragma once

#include <cstdint>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/file_schema.h"

namespace RecordManager {

inline Seek SeekOf(int16_t operation) {
    switch (operation) {
        case Op::GetEqual: return Seek::Equal;
        case Op::GetNext: return Seek::Next;
        case Op::GetPrevious: return Seek::Previous;
        case Op::GetGreater: return Seek::Greater;
        case Op::GetGreaterOrEqual: return Seek::GreaterOrEqual;
        case Op::GetLess: return Seek::Less;
        case Op::GetLessOrEqual: return Seek::LessOrEqual;
        case Op::GetFirst: return Seek::First;
        default: return Seek::Last;
    }
}

inline bool ValidKeyNumber(const FileStructure& s, int16_t keyNumber) {
    return keyNumber >= 0 && static_cast<size_t>(keyNumber) < s.keys.size();
}

// The checks every operation that carries a record makes on its buffers.
inline int16_t CheckBuffers(const CallArgs& call, const FileStructure& s, const Key& key) {
    if (call.data == nullptr || call.dataLength == nullptr || *call.dataLength < s.recordLength) {
        return Status::DataBufferTooShort;
    }
    if (call.key == nullptr || call.keyLength < key.length) return RecordStatus::KeyBufferTooShort;
    return Status::Ok;
}

}  // namespace RecordManager
