// The texts shown beside a track code and an exclusion code on the music sheets, read from the
// station database, and the station on which the station music records are read.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Records {

// The station of the station music records of base: the base's current station, so that the
// sheets read the same station as the artist tree (station 1 when none is set).
int16_t MusicRecordStation(int16_t base);

}  // namespace Lib_Records

namespace Lib_MusicStory {

// The title of a track ("Morceau: " and the code for a stored track without a title; empty for
// a blank or unknown code). A found track stays the current record of the track buffer.
QString LibMorceau(int16_t base, int16_t station, const QString& trackCode);

}  // namespace Lib_MusicStory

namespace Lib_Web {

// The label of an exclusion code ("Exclusion: " and the code when the table has none). The last
// answer is kept for the same base, station and code.
QString LibExclusion(int16_t base, int16_t station, const QString& code);
// Forgets the kept answer (a new run, a test).
void ForgetExclusionCache();

}  // namespace Lib_Web
