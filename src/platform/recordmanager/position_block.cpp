// Reading and writing the position block layout of position_block.h.
#include "platform/recordmanager/position_block.h"

#include <algorithm>
#include <cstring>

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

namespace {

// Carries a Cursor to and from the caller's block through one set of fixed offsets, so the reader
// and the writer must change together. The four magic bytes and the layout byte are checked before
// any other field is read.
constexpr char kMagic[4] = {'K', 'X', 'R', 'M'};
constexpr uint8_t kLayout = 1;

constexpr int kLayoutAt = 4;
constexpr int kStateAt = 5;
constexpr int kKeyNumberAt = 6;
constexpr int kHandleAt = 8;
constexpr int kRowidAt = 12;
constexpr int kVersionAt = 20;
constexpr int kSortLengthAt = 28;
constexpr int kSortBytesAt = 29;
// 29 + 99 = 128: the sort bytes run exactly to the block's end, so a wider field before them must
// shorten them.
static_assert(kSortBytesAt + kInlineSortBytes == kPositionBlockSize);

// Copied bytewise because a field may be unaligned: the row id sits at offset 12, no multiple of
// 8.
template <typename T>
T Get(const char* block, int at) {
    T value;
    std::memcpy(&value, block + at, sizeof value);
    return value;
}

template <typename T>
void Put(char* block, int at, T value) {
    std::memcpy(block + at, &value, sizeof value);
}

}  // namespace

// Leaves handle as it was and changes only the cursor; the block follows with WritePositionBlock.
// A 120-byte key stores length 120 but 99 bytes, which is how SortBytesComplete tells that the
// rest is lacking.
void Cursor::StandOn(int16_t key, int64_t row, int64_t ver, const uint8_t* sort, uint8_t length) {
    state = kPositioned | kCurrent;
    keyNumber = key;
    rowid = row;
    version = ver;
    sortLength = length;
    std::memcpy(sortBytes, sort, std::min<int>(length, kInlineSortBytes));
}

// On false, out is untouched.
bool ReadPositionBlock(const char* block, Cursor& out) {
    if (block == nullptr || std::memcmp(block, kMagic, sizeof kMagic) != 0 ||
        static_cast<uint8_t>(block[kLayoutAt]) != kLayout) {
        return false;
    }
    out.state = static_cast<uint8_t>(block[kStateAt]);
    out.keyNumber = Get<int16_t>(block, kKeyNumberAt);
    out.handle = Get<uint32_t>(block, kHandleAt);
    out.rowid = Get<int64_t>(block, kRowidAt);
    out.version = Get<int64_t>(block, kVersionAt);
    out.sortLength = static_cast<uint8_t>(block[kSortLengthAt]);
    // The length byte can hold up to 255, so the copy is capped at the array's 99.
    std::memcpy(out.sortBytes, block + kSortBytesAt,
                std::min<int>(out.sortLength, kInlineSortBytes));
    return true;
}

void WritePositionBlock(const Cursor& cursor, char* block) {
    std::memcpy(block, kMagic, sizeof kMagic);
    block[kLayoutAt] = static_cast<char>(kLayout);
    block[kStateAt] = static_cast<char>(cursor.state);
    Put(block, kKeyNumberAt, cursor.keyNumber);
    Put(block, kHandleAt, cursor.handle);
    Put(block, kRowidAt, cursor.rowid);
    Put(block, kVersionAt, cursor.version);
    block[kSortLengthAt] = static_cast<char>(cursor.sortLength);
    const int kept = std::min<int>(cursor.sortLength, kInlineSortBytes);
    std::memcpy(block + kSortBytesAt, cursor.sortBytes, kept);
    // Clears what a longer key left behind: a 10-byte key zeroes the last 89 bytes.
    std::memset(block + kSortBytesAt + kept, 0, kInlineSortBytes - kept);
}

// Zeroing removes the magic, so ReadPositionBlock then returns false.
void ClearPositionBlock(char* block) {
    if (block != nullptr) std::memset(block, 0, kPositionBlockSize);
}

}  // namespace RecordManager
