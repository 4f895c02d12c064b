// Building sort bytes and key values (sort_keys.h). These run for every key of every write and
// for the key of every read, so they copy segment by segment without allocating.
#include "platform/recordmanager/sort_keys.h"

#include <cstring>

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

namespace {

constexpr std::array<uint8_t, 256> MakeFoldTable() {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<uint8_t>(b);
    for (int b = 'a'; b <= 'z'; ++b) table[b] = static_cast<uint8_t>(b - 0x20);
    for (int b = 0xE0; b <= 0xFE; ++b) {
        if (b != 0xF7) table[b] = static_cast<uint8_t>(b - 0x20);  // ÷ has no capital
    }
    table[0x9A] = 0x8A;  // š -> Š
    table[0x9C] = 0x8C;  // œ -> Œ
    table[0x9E] = 0x8E;  // ž -> Ž
    table[0xFF] = 0x9F;  // ÿ -> Ÿ
    return table;
}

void CopySegment(const Segment& seg, const uint8_t* from, uint8_t* to) {
    if (seg.flags & KeyFlag::CaseInsensitive) {
        for (uint16_t i = 0; i < seg.length; ++i) to[i] = kFoldTable[from[i]];
    } else {
        std::memcpy(to, from, seg.length);
    }
}

}  // namespace

const std::array<uint8_t, 256> kFoldTable = MakeFoldTable();

void SortBytesOfRecord(const Key& key, const uint8_t* record, uint8_t* out) {
    for (const Segment& seg : key.segments) {
        CopySegment(seg, record + seg.position - 1, out);
        out += seg.length;
    }
}

void SortBytesOfValue(const Key& key, const uint8_t* value, uint8_t* out) {
    for (const Segment& seg : key.segments) {
        CopySegment(seg, value, out);
        value += seg.length;
        out += seg.length;
    }
}

void KeyValueOfRecord(const Key& key, const uint8_t* record, uint8_t* out) {
    for (const Segment& seg : key.segments) {
        std::memcpy(out, record + seg.position - 1, seg.length);
        out += seg.length;
    }
}

}  // namespace RecordManager
