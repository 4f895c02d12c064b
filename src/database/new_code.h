// Allocation of new record codes: the next free code of a kind (artists, tracks, code tables and
// the others), searched from the highest code in use within the kind's numbering range and checked
// free by a direct read. The ranges come from the base's configuration or local INI file.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "state/db_state.h"

namespace Lib_Data_BTrieve_2 {

// The next free code of file fileNo behind prefix (without the prefix), or an empty text when the
// range has no free code left. Base 0..19, station 1..10. lowBound and highBound are used when
// the kind has no configured range.
QString New_Code(int16_t base, int32_t station, const QString& prefix, const QString& lowBound,
                 const QString& highBound, int16_t fileNo);

// The 10-character range (low bound then high bound) of key in section of the base's "QZ_PRG.ini",
// or of its "QZ_LOC.ini" when the key's switch in [Mus_Numerotation_Local] is "ON".
QString DetermineNouveauCodePlage(int16_t base, const QString& section, const QString& key,
                                  const QString& defaultValue);

// lead followed by the alphanumeric successor of code (0-9, then A-Z; blanks count as "0"). The
// top of the alphabet has no successor: the result is then empty.
QString DetermineNouveauCodePlusA(const QString& code, const QString& lead);

// The numeric successor of the code of the record in the file's record buffer, in the width of
// the kind; empty for a file whose codes are not counted.
QString DetermineNouveauCodePlusUn(const QString& prefix, const QString& lowBound,
                                   const QString& highBound, int16_t fileNo);

}  // namespace Lib_Data_BTrieve_2
