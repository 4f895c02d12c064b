// The start-up entries of records_setup.h; the Music Story tab has no sheets or trees yet.
#include "records/records_setup.h"

namespace Lib_PropertyGrid {

// Nothing to clear until the artist edit record exists.
void InitStructureData(int16_t /*unused*/, int16_t /*index*/) {}
// Nothing to style until the property grids exist.
void InitPropertyGrid(int16_t /*unused*/, int16_t /*index*/) {}
// Nothing to fill until the artist sheet exists.
void InitGeneralPropertyGridMuSique_02_Artiste() {}

}  // namespace Lib_PropertyGrid

namespace Lib_Records {

// Nothing to build until the artist trees exist.
void InitGeneralMSTV() {}

}  // namespace Lib_Records
