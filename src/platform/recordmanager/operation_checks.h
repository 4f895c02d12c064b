// What the embedded and the server engine's record operations share: the seek a read operation
// asks for, the checks made on a call's key number and buffers, where a read seeks from, and the
// handing of a found record to the caller, and what a done update or delete leaves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/create_layout.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/file_schema.h"
#include "platform/recordmanager/position_block.h"
#include "platform/recordmanager/sort_keys.h"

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

// The checks of an insert or an update before anything is written, in the record manager's
// order: the open mode, the key number, for an update its cursor (on a record, read through the
// same key), then the buffers.
inline int16_t CheckWrite(const CallArgs& call, const FileStructure& s, bool readOnly,
                          const Cursor* updated = nullptr) {
    if (readOnly) return Status::AccessDenied;
    if (!ValidKeyNumber(s, call.keyNumber)) return Status::InvalidKeyNumber;
    if (updated != nullptr) {
        if (!updated->Current()) return Status::InvalidPositioning;
        if (updated->keyNumber != call.keyNumber) return Status::DifferentKeyNumber;
    }
    return CheckBuffers(call, s, s.keys[call.keyNumber]);
}

// The sort bytes where the cursor stands. A key longer than the block keeps whole is read
// again from its record while that record is as it was read (readStored(out, status): true when
// it copied them; a failed read leaves its status); once it has changed or gone, the kept
// beginning stands for it, padded so that a walk may meet a record twice but never passes one
// over.
template <class ReadStored>
int16_t CursorSortBytes(const Cursor& cursor, const Key& key, Seek seek, uint8_t* out,
                        ReadStored&& readStored) {
    if (cursor.sortLength != key.length) return Status::InvalidPositioning;
    if (cursor.SortBytesComplete()) {
        std::memcpy(out, cursor.sortBytes, key.length);
        return Status::Ok;
    }
    int16_t status = Status::Ok;
    if (readStored(out, status)) return Status::Ok;
    if (status != Status::Ok) return status;
    std::memcpy(out, cursor.sortBytes, kInlineSortBytes);
    std::memset(out + kInlineSortBytes, seek == Seek::Next ? 0x00 : 0xFF,
                key.length - kInlineSortBytes);
    return Status::Ok;
}

// What a read asks for: its key, its seek and the sort bytes it seeks from.
struct ReadRequest {
    const Key* key = nullptr;
    Seek seek = Seek::First;
    bool fromCursor = false;  // next or previous, from where the cursor stands
    uint8_t value[kMaxKeyBytes] = {};
    bool HasValue() const { return seek != Seek::First && seek != Seek::Last; }
};

// Checks a read call on key (the one the call's key number names, a search key included; nullptr
// when it names none) and fills request; readStored as for CursorSortBytes.
template <class ReadStored>
int16_t PrepareRead(int16_t operation, const CallArgs& call, const Cursor& cursor,
                    const FileStructure& s, const Key* named, ReadRequest& request,
                    ReadStored&& readStored) {
    const int16_t keyNumber = call.keyNumber;
    if (named == nullptr) return Status::InvalidKeyNumber;
    const Key& key = *named;
    const int16_t status = CheckBuffers(call, s, key);
    if (status != Status::Ok) return status;
    request.key = &key;
    request.seek = SeekOf(operation);
    request.fromCursor = request.seek == Seek::Next || request.seek == Seek::Previous;
    if (request.fromCursor) {
        if (!cursor.Positioned()) return Status::InvalidPositioning;
        if (cursor.keyNumber != keyNumber) return Status::DifferentKeyNumber;
        return CursorSortBytes(cursor, key, request.seek, request.value, readStored);
    }
    if (request.HasValue()) SortBytesOfValue(key, call.key, request.value);
    return Status::Ok;
}

// Hands a found record (its id, version, stored bytes and sort bytes of the call's key) to the
// caller and stands the cursor on it. A search key's sort bytes are its record's bytes (sort
// nullptr): they are taken from the record handed over.
inline int16_t Deliver(const FileStructure& s, const Key& key, CallArgs& call, Cursor& cursor,
                       int64_t rowid, int64_t version, const void* data, int dataLength,
                       const uint8_t* sort, int sortLength) {
    const int copied = std::min<int>(dataLength, s.recordLength);
    if (copied > 0) std::memcpy(call.data, data, copied);
    std::memset(call.data + copied, 0, s.recordLength - copied);
    *call.dataLength = s.recordLength;
    KeyValueOfRecord(key, call.data, call.key);
    uint8_t own[kInlineSortBytes];
    if (sort == nullptr && key.length <= kInlineSortBytes) {
        SortBytesOfRecord(key, call.data, own);
        sort = own;
        sortLength = key.length;
    }
    if (sortLength != key.length || sort == nullptr) return Status::IoError;
    cursor.StandOn(call.keyNumber, rowid, version, sort, static_cast<uint8_t>(sortLength));
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

// What a done update leaves. The cursor keeps standing where the record was read, on its new
// version: a walk goes on from there even when the update moved the record elsewhere in the
// key's order.
inline int16_t Updated(CallArgs& call, Cursor& cursor, const FileStructure& s) {
    ++cursor.version;
    *call.dataLength = s.recordLength;
    KeyValueOfRecord(s.keys[call.keyNumber], call.data, call.key);
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

// What a done delete leaves: the cursor still positioned where the record stood, so get next and
// previous continue from there, but on no record.
inline int16_t Deleted(CallArgs& call, Cursor& cursor) {
    cursor.state &= static_cast<uint8_t>(~Cursor::kCurrent);
    WritePositionBlock(cursor, call.positionBlock);
    return Status::Ok;
}

}  // namespace RecordManager
