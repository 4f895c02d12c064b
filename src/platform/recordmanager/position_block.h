// The 128-byte position block: the whole cursor of one open handle, kept by the caller between
// calls. Only the handle id points into this process's memory; where the cursor stands is the
// key number, the current record's row id and sort bytes, and the record version read, so a get
// next or get previous continues from there even when that record has since changed or gone.
#pragma once

#include <cstdint>

namespace RecordManager {

// Layout (integers little-endian as the machine stores them):
//   0  4  magic "KXRM"          4  1  layout version       5  1  state flags
//   6  2  key number            8  4  handle id            12 8  row id of the current record
//   20 8  version read          28 1  sort bytes length    29 99 sort bytes (the first 99)
inline constexpr int kInlineSortBytes = 99;

struct Cursor {
    // The cursor stands on a record position (row id and sort bytes valid): get next and
    // get previous may continue from it.
    static constexpr uint8_t kPositioned = 1;
    // That record is current: update and delete may act on it (cleared by its delete).
    static constexpr uint8_t kCurrent = 2;

    uint32_t handle = 0;
    uint8_t state = 0;
    int16_t keyNumber = 0;
    int64_t rowid = 0;
    int64_t version = 0;
    uint8_t sortLength = 0;  // the key's full length; only the first 99 bytes are kept inline
    uint8_t sortBytes[kInlineSortBytes] = {};

    bool Positioned() const { return (state & kPositioned) != 0; }
    bool Current() const { return (state & kCurrent) != 0; }
    bool SortBytesComplete() const { return sortLength <= kInlineSortBytes; }
    // Stands the cursor on a record read or written through keyNumber.
    void StandOn(int16_t key, int64_t row, int64_t ver, const uint8_t* sort, uint8_t length);
};

// False when the block is not one of ours (a blank block, a closed handle's block).
bool ReadPositionBlock(const char* block, Cursor& out);
void WritePositionBlock(const Cursor& cursor, char* block);
// Marks the block as no longer open.
void ClearPositionBlock(char* block);

}  // namespace RecordManager
