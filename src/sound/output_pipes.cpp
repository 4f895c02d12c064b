// The output pipes of output_pipes.h, before the sound layer opens any.
#include "sound/output_pipes.h"

std::array<OutputPipe, 4> OutputPipeTable;

namespace Lib_DirectX {

bool DirectXOutStopSound(int16_t pipe, int16_t /*stream*/, int32_t /*fadeOutMs*/,
                         const QString& /*caller*/) {
    // Nothing plays on a pipe that was never opened.
    return pipe >= 0 && size_t(pipe) < OutputPipeTable.size();
}

void ResetSoundSystem(int16_t /*pipe*/, int16_t /*players*/) {}

}  // namespace Lib_DirectX
