// The definitions of the station database files: which files exist, how each is named, whether
// every station has its own copy, and the record and key structure the suite's programs share.
#pragma once

namespace Lib_Data_BTrieve_2 {

// Fills FileTable with the 48 defined files (0 to 49 but 8 and 18); slots 8, 18 and 50 stay
// empty. Running it again writes the same values.
void InitGeneralData();

}  // namespace Lib_Data_BTrieve_2
