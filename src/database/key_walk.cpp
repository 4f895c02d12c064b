// The key-range walks of key_walk.h: one loop of reads, stepped up or down.
#include "database/key_walk.h"

#include <QByteArray>
#include <algorithm>
#include <vector>

#include "database/db_call.h"
#include "database/db_errors.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/sort_keys.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"

namespace Lib_Data_BTrieve {

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

constexpr int32_t kContinues = 16;
constexpr int32_t kCaseInsensitive = 1024;
constexpr uint8_t kFiller = 0xFF;

// Per character of the key's value: whether it lies in a case-insensitive segment.
std::vector<bool> FoldedPositions(int16_t fileNo, int16_t keyNo) {
    std::vector<bool> folded;
    if (fileNo < 0 || fileNo >= kDbFiles) return folded;
    int key = 0;
    for (const KeySegment& segment : Db.FileTable[size_t(fileNo)].Segments) {
        if (segment.Length <= 0) break;
        if (key == keyNo) {
            folded.insert(folded.end(), size_t(segment.Length),
                          (segment.KeyFlags & kCaseInsensitive) != 0);
        }
        if ((segment.KeyFlags & kContinues) == 0 && ++key > keyNo) break;
    }
    return folded;
}

QByteArray SortBytes(const QString& key, const std::vector<bool>& folded, bool bound) {
    QByteArray bytes = Cp1252::Encode(key);
    for (qsizetype i = 0; i < bytes.size() && size_t(i) < folded.size(); ++i) {
        const auto byte = uint8_t(bytes[i]);
        if (!folded[size_t(i)] || (bound && byte == kFiller)) continue;
        bytes[i] = char(RecordManager::kFoldTable[byte]);
    }
    return bytes;
}

// The database call reports every status a read does not expect; "not found" and "duplicate" it
// leaves to the caller, and a walk ends on them.
void ReportFailedRead(const KeyRange& range, int16_t status, const QString& key) {
    if (status == Status::KeyNotFound || status == Status::DuplicateKey) {
        Lib_Data_BTrieve_2::ErreurBTrieve(range.base, range.fileNo, key, range.label);
    }
}

bool SortsBefore(const QByteArray& a, const QByteArray& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

// Where a walk starts, how it steps, and where it leaves the range.
struct Direction {
    QString start;
    int16_t firstOp;
    int16_t nextOp;
    std::function<bool(const QString& key)> outside;
};

int Walk(const KeyRange& range, const Direction& direction,
         const std::function<bool(const QString& key)>& visit) {
    QString key = direction.start;
    int visited = 0;
    for (int16_t op = direction.firstOp;; op = direction.nextOp) {
        const int16_t status = BTRieveStatus(range.base, op, key, range.keyNo, range.fileNo,
                                             range.station, range.label);
        if (status == Status::EndOfFile) break;
        // A read that keeps failing would never reach the end of the file.
        if (status != Status::Ok) {
            ReportFailedRead(range, status, key);
            break;
        }
        if (direction.outside(key)) break;
        ++visited;
        if (!visit(key)) break;
    }
    return visited;
}

}  // namespace

bool KeyBeyond(int16_t fileNo, int16_t keyNo, const QString& key, const QString& high) {
    const std::vector<bool> folded = FoldedPositions(fileNo, keyNo);
    return SortsBefore(SortBytes(high, folded, true), SortBytes(key, folded, false));
}

bool KeyBefore(int16_t fileNo, int16_t keyNo, const QString& key, const QString& low) {
    const std::vector<bool> folded = FoldedPositions(fileNo, keyNo);
    return SortsBefore(SortBytes(key, folded, false), SortBytes(low, folded, true));
}

int WalkKeyRange(const KeyRange& range, const std::function<bool(const QString& key)>& visit) {
    return Walk(
        range,
        {range.low, Op::GetGreaterOrEqual, Op::GetNext,
         [&](const QString& key) { return KeyBeyond(range.fileNo, range.keyNo, key, range.high); }},
        visit);
}

int WalkKeyRangeDown(const KeyRange& range, const std::function<bool(const QString& key)>& visit) {
    return Walk(
        range,
        {range.high, Op::GetLessOrEqual, Op::GetPrevious,
         [&](const QString& key) { return KeyBefore(range.fileNo, range.keyNo, key, range.low); }},
        visit);
}

}  // namespace Lib_Data_BTrieve
