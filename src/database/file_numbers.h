// The station database files that the code picks out by number, named after what they hold. The
// numbers are the suite's: every program of the suite opens the same file under the same number,
// so they are those of the file table and of the record layouts.
#pragma once

#include <cstdint>

namespace DbFile {
inline constexpr int16_t SalesReps = 1;
inline constexpr int16_t BusinessSectors = 2;
inline constexpr int16_t Clients = 3;
inline constexpr int16_t Products = 4;
inline constexpr int16_t TvThirdParty = 19;
inline constexpr int16_t Artists = 20;
inline constexpr int16_t Codes = 21;  // the code tables: voices, groups, categories and the others
inline constexpr int16_t Tracks = 22;
inline constexpr int16_t RecorderTracks = 26;
inline constexpr int16_t TrackKeys = 29;  // one record per criterion value of a track
inline constexpr int16_t CuePoints = 31;
inline constexpr int16_t TrackHistory = 34;
inline constexpr int16_t EventHistory = 35;
inline constexpr int16_t SoundInfo = 37;
inline constexpr int16_t UnplayedTracks = 40;  // the first of the files 40 to 49
inline constexpr int16_t PodcastEmissions = 43;
inline constexpr int16_t PodcastArticles = 44;
inline constexpr int16_t PodcastImages = 45;
inline constexpr int16_t BroadcastGaps = 49;  // the last of the files 40 to 49
}  // namespace DbFile
