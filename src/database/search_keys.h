// The search keys of our own that the record manager keeps beside the station database files' keys
// (RecordManager::Op::CreateSupplementalIndex): the files' record layouts and declared keys are
// the suite's, shared with its other programs, and stay as they are; a search that none of those
// keys serves (the articles of a song) reads through one of ours instead of every record. Each is
// asked for at every open of its file, which makes its index for a file that has none yet.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "database/db_call.h"

namespace Lib_Data_BTrieve {

// The articles of a song (file 44): the song id, then key 1 (emission id, article sequence, song
// id), so that they come in key 1's order.
inline constexpr int16_t kArticlesBySongKey = 3;

// Asks recordManager to keep the search keys of file fileNo, opened under fullName in
// positionBlock for base. A key it cannot keep is logged: its searches read the whole file.
// Whether every key is kept.
bool KeepSearchKeys(int16_t base, int16_t fileNo, const QString& fullName,
                    QByteArray& positionBlock, const RecordManagerCall& recordManager);

// Whether the search keys of file fileNo of base and station are kept since its last open.
bool SearchKeysKept(int16_t base, int32_t station, int16_t fileNo);

}  // namespace Lib_Data_BTrieve
