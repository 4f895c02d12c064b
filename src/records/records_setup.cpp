// The start-up entries of records_setup.h that belong to no sheet.
#include "records/records_setup.h"

namespace Lib_Records {

// Nothing to build until the artist trees exist.
void InitGeneralMSTV() {}

}  // namespace Lib_Records
