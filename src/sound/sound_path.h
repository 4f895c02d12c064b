// Where a station sound lies: the sound folder that its series and folder index give, its file
// name and the zone's sound extension. Shared by the sound records and the MP3 conversion.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Charger {

// The sound file (Windows form) of reference, named fileName, in the folder that CheckDrive makes
// of index for the series (the reference's three-letter prefix). other goes to DefaultExtension.
QString SoundPath(int16_t base, const QString& series, const QString& index,
                  const QString& reference, const QString& fileName, const QString& other);

}  // namespace Lib_Charger
