// The delete of a track on every station of a base: its records in the station files that refer to
// it, its share in the counters of its category, subjects and artists, and then its picture, note
// and sound files, which go only once every station has let the track go.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "database/key_walk.h"

namespace Lib_MusicStory {

enum class TrackDeleteResult {
    Ok,
    // A station's record could not be read or deleted, or the sound file stays: the user has been
    // told once. The stations after the failing one and the files are left as they were, so that
    // deleting again finishes the work.
    Failed,
};

// Deletes the track trackCode (8 characters, as the edit record holds it) on every station of
// NoBase, with the please-wait window already shown; its text is left at the last step. Result is
// set to whether the whole delete went through, as the result returned.
TrackDeleteResult SupprimeMorceau(int16_t NoBase, const QString& trackCode, bool& Result);

}  // namespace Lib_MusicStory

namespace Lib_Records {

// Deletes the records of range, one walk a record (a delete loses the walk's place), but those for
// which keep, looking at the record in the file's record buffer, says true. False when a read or
// a delete failed (the database call has reported it) or the deletes did not come to an end.
bool DeleteRecordsInRange(Lib_Data_BTrieve::KeyRange range, const std::function<bool()>& keep);

}  // namespace Lib_Records
