// Playback on an output pipe (being built: nothing plays yet).
#include "sound/playback.h"

#include <cmath>

#include "core/file_properties.h"
#include "core/text_cleaning.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_DirectX {

bool DirectXOutLoadSound(int16_t, int16_t, const QString&, const QString&, int32_t, int32_t, float,
                         const int32_t&) {
    return false;
}
bool DirectXOutPlaySound(int16_t, int16_t) {
    return false;
}
bool DirectXOutPause(int16_t, int16_t, bool) {
    return false;
}
bool DirectXOutStopSound(int16_t pipe, int16_t, int32_t, const QString&) {
    return pipe == 0;
}
bool DirectXOutCloseSound(int16_t, int16_t, const QString&) {
    return true;
}
void TriggerRemove(int16_t, int16_t, int16_t, int16_t, bool, const QString&) {}
void DirectXOutSoundDone(int16_t, int16_t) {}
// Until a player measures sounds, only ".s48" sounds outside the ads series are measured: from
// their size alone (32 bytes a millisecond), without a player.
int32_t VerificationDureeSon(const QString& file, int32_t& frequency) {
    frequency = 0;
    if (!Lib_Systeme::File_Exist(file, QStringLiteral("Lib_DirectX:VerificationDureeSon"), true)) {
        return 0;
    }
    Lib_Public::EclateRepFicExt(file);
    const PathPartsRecord& parts = Program.PathParts;
    if (parts.Ext.toLower() != QStringLiteral(".s48") ||
        parts.Fic.left(3) == QStringLiteral("PUB")) {
        return 0;
    }
    FileShellDetails details;
    Lib_Public::InformationsFichier(file, details, false, true);
    if (details.Size <= 0) return 0;
    frequency = 48000;
    return static_cast<int32_t>(std::nearbyint(details.Size / 32.0));
}

}  // namespace Lib_DirectX
