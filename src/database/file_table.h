// The definitions of the station database files: which files exist, how each is named, whether
// every station has its own copy, and the record and key structure the suite's programs share.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Data_BTrieve_2 {

// Fills FileTable with the 48 defined files (0 to 49 but 8 and 18); slots 8, 18 and 50 stay
// empty. Running it again writes the same values.
void InitGeneralData();

// A file's name without folder, from its base name (blanks at the end are dropped): "FQDB037.bt6",
// or for a file per station the station's letter in fifth place, "FQDBA20.bt6" for index 0.
QString FileNameOf(const QString& baseName, bool perStation, int16_t stationIndex);
// The name FileTable gives file fileNo once filled, from the definitions themselves; empty for a
// number that names no file.
QString DefinedFileName(int16_t fileNo, int16_t stationIndex);

}  // namespace Lib_Data_BTrieve_2
