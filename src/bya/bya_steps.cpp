// The hand-over points of bya_steps.h; the player and the export fill them.
#include "bya/bya_steps.h"

#include "core/error_reporter.h"

namespace Lib_Bya {

void ExportStep() {
    Lib_Public::EntryTrace(QStringLiteral("Lib_Bya:ExportStep"));
}

}  // namespace Lib_Bya
