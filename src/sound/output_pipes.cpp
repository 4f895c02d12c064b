// The output pipes of output_pipes.h, before the sound layer opens any.
#include "sound/output_pipes.h"

#include "sound/playback.h"

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "state/sound_state.h"

namespace {

const QString kSoundLabel = QStringLiteral("Lib_Public:CloseSoundRessource");
constexpr int16_t kSoundPipe = 0;
constexpr int16_t kStreamCount = 4;
// Players reset at exit, as before a retry of the initialisation.
constexpr int16_t kPlayersAtExit = 4;

}  // namespace

namespace Lib_DirectX {

void ResetSoundSystem(int16_t /*pipe*/, int16_t /*players*/) {}

}  // namespace Lib_DirectX

namespace Lib_Public {

void CloseSoundRessource() {
    EntryTrace(kSoundLabel);
    TrapStep(kSoundLabel, [] {
        if (!Sound.OutputPipeTable[kSoundPipe].Initialised) return;
        // One stream that fails to stop must not keep the others or the reset from running.
        for (int16_t stream = 0; stream < kStreamCount; ++stream) {
            TrapStep(kSoundLabel, [&] {
                Lib_DirectX::DirectXOutStopSound(kSoundPipe, stream, 0,
                                                 kSoundLabel + QStringLiteral(":B"));
            });
        }
        Lib_DirectX::ResetSoundSystem(kSoundPipe, kPlayersAtExit);
    });
}

}  // namespace Lib_Public
