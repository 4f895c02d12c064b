// Reading the pointer records of a sound (file 31): the two values of the first pointer of a type,
// and the sound's volume. The montage driver sends them to the montage program with each track.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Public {

// The first and second value of the lowest-numbered pointer of pointerType (0..9) of soundCode,
// rounded to whole numbers; both 0 when the sound has no such pointer.
void ChargerPointeur(int16_t base, int16_t station, const QString& soundCode, int16_t pointerType,
                     int32_t& firstValue, int32_t& secondValue);

// The volume of soundCode (its type 8 pointer, in hundredths), 0 when it has none.
void ChargerPointeurVolume(int16_t base, int16_t station, const QString& soundCode, float& volume);

}  // namespace Lib_Public
