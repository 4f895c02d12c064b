// The structure of one record-manager file: record length, page size, file flags and keys made
// of segments. The create call hands it over as a byte layout; the file keeps it in its meta
// tables and gives it back at every open, where the same checks run again.
#pragma once

#include <cstdint>
#include <vector>

namespace RecordManager {

// Statuses that only the structure checks give, by their published numbers.
namespace StructureStatus {
inline constexpr int16_t InvalidNumberOfKeys = 26;
inline constexpr int16_t InvalidKeyPosition = 27;
inline constexpr int16_t InvalidRecordLength = 28;
inline constexpr int16_t InvalidKeyLength = 29;
inline constexpr int16_t InvalidKeyFlags = 45;
}  // namespace StructureStatus

struct Segment {
    uint16_t position = 0;  // 1-based byte position in the record
    uint16_t length = 0;
    uint16_t flags = 0;
};

struct Key {
    std::vector<Segment> segments;  // in the order the key compares them
    uint16_t length = 0;            // sum of the segments' lengths
    bool duplicates = false;
    bool modifiable = false;
};

struct FileStructure {
    uint16_t recordLength = 0;
    uint16_t pageSize = 0;
    uint16_t fileFlags = 0;
    std::vector<Segment> segments;  // all keys' segments, key 0's first, as the create call gives
    std::vector<Key> keys;
};

// A key travels whole in the 255-byte key buffer, so it is at most 255 bytes long; 119 segments
// is the record manager's published maximum.
inline constexpr int kMaxKeyBytes = 255;
inline constexpr int kMaxSegments = 119;

inline constexpr uint32_t kFileBlockSize = 16;
inline constexpr uint32_t kSegmentBlockSize = 16;

// Builds a structure from its parts: groups the segments into keys (a key runs up to its first
// segment without the segmented flag) and checks everything. Returns 0, or the status that
// names the first thing wrong.
int16_t MakeStructure(uint16_t recordLength, uint16_t pageSize, uint16_t fileFlags,
                      uint16_t keyCount, const std::vector<Segment>& segments, FileStructure& out);

// Reads the create call's layout: a 16-byte file block (record length, page size, number of
// keys, file flags; 16-bit little-endian) followed by one 16-byte block per segment (position,
// length, flags). Segment blocks are read until the announced number of keys is complete.
// Returns 0, 22 when the buffer ends before that, or a structure status.
int16_t ParseCreateLayout(const uint8_t* bytes, uint32_t length, FileStructure& out);

}  // namespace RecordManager
