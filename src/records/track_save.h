// The save of the edited track on the stations of a base: the track record and its companion
// records (subject and category stacks, recorder table, criteria, information, usage counters) of
// each station, the code of a track never saved, its picture and the snapshot of what was saved.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_MusicStory {

enum class TrackSaveResult {
    Ok,
    // Nothing was written (no free code) or a station's write failed: the user has been told once
    // by the failing call, and the edit record keeps its snapshot so that a new save redoes it.
    Failed,
};

// Writes TrackEditBuffer on stations firstStation to lastStation of base (-1: from station 1, up
// to the base's station count; a track never saved goes to every station whatever is asked); the
// range used is written back. station and version are not used (the range and the edit record
// say them); kind is 1 for a track; trackCode gets the code written; title is the please-wait
// window's text. The please-wait window is shown and left open for the caller to hide.
TrackSaveResult CommandButton_01_Sauvegarder_01_Action_01_Morceau(
    int16_t base, int16_t station, int16_t kind, QString& trackCode, const QString& title,
    const QString& version, int16_t& firstStation, int16_t& lastStation);

}  // namespace Lib_MusicStory
