// The key-range walk of key_walk.h.
#include "database/key_walk.h"

#include <QByteArray>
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

}  // namespace

bool KeyBeyond(int16_t fileNo, int16_t keyNo, const QString& key, const QString& high) {
    const std::vector<bool> folded = FoldedPositions(fileNo, keyNo);
    const QByteArray found = SortBytes(key, folded, false);
    const QByteArray bound = SortBytes(high, folded, true);
    return std::lexicographical_compare(bound.begin(), bound.end(), found.begin(), found.end(),
                                        [](char a, char b) { return uint8_t(a) < uint8_t(b); });
}

int WalkKeyRange(const KeyRange& range, const std::function<bool(const QString& key)>& visit) {
    QString key = range.low;
    int visited = 0;
    for (int16_t op = Op::GetGreaterOrEqual;; op = Op::GetNext) {
        const int16_t status = BTRieveStatus(range.base, op, key, range.keyNo, range.fileNo,
                                             range.station, range.label);
        if (status == Status::EndOfFile) break;
        // A read that keeps failing would never reach the end of the file.
        if (status != Status::Ok) {
            ReportFailedRead(range, status, key);
            break;
        }
        if (KeyBeyond(range.fileNo, range.keyNo, key, range.high)) break;
        ++visited;
        if (!visit(key)) break;
    }
    return visited;
}

}  // namespace Lib_Data_BTrieve
