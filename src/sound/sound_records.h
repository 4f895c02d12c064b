// The sound records of a track: its sound file and duration from the recorder's track table
// (file 26), created from the track (file 22) and its artists (file 20) when missing, and the
// sound information record (file 37) kept in step with the file on disk.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace Lib_Charger {

// The sound file (Windows form) and duration (ms) of a track reference. True when the path is
// known; on false the duration comes back 0. "EXT" and "PRE" references leave the duration as
// passed. other is passed to DefaultExtension and has no effect.
bool ChargerDonneesSonMorceau(int16_t base, int16_t station, const QString& reference,
                              const QString& other, QString& soundFile, int32_t& duration,
                              const QString& callerLabel);

// The same, then the file-37 record of the reference created or brought in step with the file
// (refresh: compare with the disk every time; otherwise only when the record has no dates).
// The dates, size and duration come back from the record.
void InfoFichierSon(int16_t base, int16_t station, const QString& reference,
                    int32_t defaultDuration, QString& soundFile, QDateTime& dateCreated,
                    QDateTime& dateModified, int32_t& size, int32_t& duration, bool refresh);

}  // namespace Lib_Charger
