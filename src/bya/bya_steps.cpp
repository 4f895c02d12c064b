// The hand-over points of bya_steps.h; the player and the export fill them.
#include "bya/bya_steps.h"

#include "core/error_reporter.h"

namespace Lib_Bya {

void PreListenStep() {
    Lib_Public::EntryTrace(QStringLiteral("Lib_Bya:PreListenStep"));
}

void SoundDownload() {
    Lib_Public::EntryTrace(QStringLiteral("Lib_Bya:SoundDownload"));
}

void PreEcouteSon(int16_t /*action*/) {
    Lib_Public::EntryTrace(QStringLiteral("Lib_Bya:PreEcouteSon"));
}

}  // namespace Lib_Bya
