// The upload panel's start-up entry of upload_setup.h; the panel has no slots of its own yet.
#include "transfer/upload_setup.h"

namespace Lib_Production {

// Nothing to prepare until the upload slots exist.
void InitGeneralUL() {}

}  // namespace Lib_Production
