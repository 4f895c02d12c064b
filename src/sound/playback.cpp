// Playback on an output pipe (being built: nothing plays yet).
#include "sound/playback.h"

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
int32_t VerificationDureeSon(const QString&, int32_t& frequency) {
    frequency = 0;
    return 0;
}

}  // namespace Lib_DirectX
