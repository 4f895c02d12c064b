// The steps of the Bya client that the timer and the grids hand over to: the pre-listening (its
// own header) and the export to the production program (bya_export.cpp).
#pragma once

#include "bya/bya_prelisten.h"

namespace Lib_Bya {

// Every tick of an open session, last: the detail, cover and news of the title being exported.
void ExportStep();

}  // namespace Lib_Bya
