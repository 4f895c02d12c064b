// Reading and checking the file structure of create_layout.h. What a create call could ask for
// but this engine does not implement (descending, null or extended-type segments, alternate
// collating sequences) is refused at once rather than silently ordered another way.
#include "platform/recordmanager/create_layout.h"

#include "platform/recordmanager/btrcall.h"

namespace RecordManager {

namespace {

constexpr uint16_t kKnownFlags =
    KeyFlag::Duplicates | KeyFlag::Modifiable | KeyFlag::Segmented | KeyFlag::CaseInsensitive;

uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

int16_t MakeStructure(uint16_t recordLength, uint16_t pageSize, uint16_t fileFlags,
                      uint16_t keyCount, const std::vector<Segment>& segments, FileStructure& out) {
    if (recordLength == 0) return StructureStatus::InvalidRecordLength;
    if (keyCount == 0 || segments.empty() || segments.size() > kMaxSegments) {
        return StructureStatus::InvalidNumberOfKeys;
    }
    FileStructure s;
    s.recordLength = recordLength;
    s.pageSize = pageSize;
    s.fileFlags = fileFlags;
    s.segments = segments;
    Key key;
    for (const Segment& seg : segments) {
        if ((seg.flags & ~kKnownFlags) != 0) return StructureStatus::InvalidKeyFlags;
        if (seg.length == 0) return StructureStatus::InvalidKeyLength;
        if (seg.position == 0 || seg.position + seg.length - 1 > recordLength) {
            return StructureStatus::InvalidKeyPosition;
        }
        const bool duplicates = (seg.flags & KeyFlag::Duplicates) != 0;
        const bool modifiable = (seg.flags & KeyFlag::Modifiable) != 0;
        if (key.segments.empty()) {
            key.duplicates = duplicates;
            key.modifiable = modifiable;
        } else if (key.duplicates != duplicates || key.modifiable != modifiable) {
            // One key is either unique or not, modifiable or not, whatever segment says it.
            return StructureStatus::InvalidKeyFlags;
        }
        key.segments.push_back(seg);
        if (key.length + seg.length > kMaxKeyBytes) return StructureStatus::InvalidKeyLength;
        key.length = static_cast<uint16_t>(key.length + seg.length);
        if ((seg.flags & KeyFlag::Segmented) == 0) {
            s.keys.push_back(std::move(key));
            key = Key();
        }
    }
    // A last segment announcing a continuation, or a key count that the segments do not make.
    if (!key.segments.empty() || s.keys.size() != keyCount) {
        return StructureStatus::InvalidNumberOfKeys;
    }
    out = std::move(s);
    return Status::Ok;
}

int16_t ParseCreateLayout(const uint8_t* bytes, uint32_t length, FileStructure& out) {
    if (bytes == nullptr || length < kFileBlockSize) return Status::DataBufferTooShort;
    const uint16_t recordLength = ReadU16(bytes);
    const uint16_t pageSize = ReadU16(bytes + 2);
    const uint16_t keyCount = ReadU16(bytes + 4);
    const uint16_t fileFlags = ReadU16(bytes + 10);
    if (keyCount == 0 || keyCount > kMaxSegments) return StructureStatus::InvalidNumberOfKeys;

    std::vector<Segment> segments;
    uint16_t keysSeen = 0;
    while (keysSeen < keyCount) {
        if (segments.size() == kMaxSegments) return StructureStatus::InvalidNumberOfKeys;
        const uint32_t at = kFileBlockSize + kSegmentBlockSize * segments.size();
        if (at + kSegmentBlockSize > length) return Status::DataBufferTooShort;
        Segment seg;
        seg.position = ReadU16(bytes + at);
        seg.length = ReadU16(bytes + at + 2);
        seg.flags = ReadU16(bytes + at + 4);
        segments.push_back(seg);
        if ((seg.flags & KeyFlag::Segmented) == 0) ++keysSeen;
    }
    return MakeStructure(recordLength, pageSize, fileFlags, keyCount, segments, out);
}

}  // namespace RecordManager
