// The search keys of search_keys.h, one row each, and their request at an open.
#include "database/search_keys.h"

#include <array>

#include "core/log_writer.h"
#include "database/file_numbers.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"

namespace Lib_Data_BTrieve {

namespace {

// Turns a table of extra index definitions into create-index requests to the record manager. When
// a file is opened, KeepSearchKeys picks the rows of that file, has SegmentBlocks pack each one
// into bytes and sends it on the caller's position block. SearchKeysKept only reads the flag held
// in Db and asks the record manager nothing.
struct SearchSegment {
    uint16_t position;  // 1-based
    uint16_t length;
};

struct SearchKeyRow {
    int16_t file;
    int16_t keyNumber;
    std::array<SearchSegment, 2> segments;
    const char* what;  // for the log
};

// Positions count from 1: the first segment covers bytes 22 to 29, the second bytes 9 to 29, so
// the song id leads the key and also ends it.
constexpr SearchKeyRow kSearchKeys[] = {
    {DbFile::PodcastArticles, kArticlesBySongKey, {{{22, 8}, {9, 21}}}, "the articles of a song"},
};

// The key's segments as the record manager takes them: a 16-byte block each.
QByteArray SegmentBlocks(const SearchKeyRow& row) {
    QByteArray blocks(qsizetype(16 * row.segments.size()), '\0');
    for (size_t i = 0; i < row.segments.size(); ++i) {
        const auto at = qsizetype(16 * i);
        const bool last = i + 1 == row.segments.size();
        // The flag says another segment follows, so the last one must go without it.
        const uint16_t values[] = {row.segments[i].position, row.segments[i].length,
                                   uint16_t(last ? 0 : RecordManager::KeyFlag::Segmented)};
        for (int v = 0; v < 3; ++v) {
            // Low byte first: position 22 becomes 16 00 in hex. Bytes 6 to 15 of each block stay
            // zero.
            blocks[at + 2 * v] = char(values[v] & 0xFF);
            blocks[at + 2 * v + 1] = char(values[v] >> 8);
        }
    }
    return blocks;
}

}  // namespace

bool KeepSearchKeys(int16_t base, int16_t fileNo, const QString& fullName,
                    QByteArray& positionBlock, const RecordManagerCall& recordManager) {
    // A file without a row returns true with no call made.
    bool kept = true;
    for (const SearchKeyRow& row : kSearchKeys) {
        if (row.file != fileNo) continue;
        QByteArray blocks = SegmentBlocks(row);
        auto length = uint32_t(blocks.size());
        QByteArray key(RecordManager::kMaxKeyLength, '\0');
        // Pads or cuts the caller's block to exactly the size passed to the record manager.
        positionBlock = positionBlock.leftJustified(RecordManager::kPositionBlockSize, '\0', true);
        const int16_t status = recordManager(
            RecordManager::Op::CreateSupplementalIndex, positionBlock.data(), blocks.data(),
            &length, key.data(), RecordManager::kMaxKeyLength, row.keyNumber);
        if (status == RecordManager::Status::Ok) continue;
        // One refusal settles the result, but the remaining rows are still tried.
        kept = false;
        Lib_Public::TraceLog(base, -1, -1,
                             QStringLiteral("Database: ") + fullName +
                                 QStringLiteral(": the search key of %1 (key %2) is not kept, "
                                                "status %3: the search reads the whole file")
                                     .arg(QString::fromLatin1(row.what))
                                     .arg(row.keyNumber)
                                     .arg(status));
    }
    return kept;
}

bool SearchKeysKept(int16_t base, int32_t station, int16_t fileNo) {
    // Stations run from 1 to kDbStations inclusive; base and fileNo start at 0 and stay below
    // their counts.
    if (base < 0 || base >= kDbBases || station < 1 || station > kDbStations || fileNo < 0 ||
        fileNo >= kDbFiles) {
        return false;
    }
    return Db.DbSearchKeysKept[base][station][fileNo];
}

}  // namespace Lib_Data_BTrieve
