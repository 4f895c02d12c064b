// The MP3 export: the mix of some clips encoded by libmp3lame into an MP3 file, written under a
// temporary name beside the target and renamed once complete, so the target is never half written.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/soundeditor/ffmpeg_handles.h"
#include "platform/soundeditor/job_context.h"
#include "platform/soundeditor/sound.h"

namespace SoundEditor::Engine {

struct ExportSettings {
    int rate = 44100;
    int channels = 2;
    int bitRate = 128000;
};

inline constexpr const char* kMp3Encoder = "libmp3lame";

// Ok when the encoder takes these settings, InvalidExport when it does not, EncoderFailed when
// it is not there at all.
int32_t CheckExportSettings(const ExportSettings& settings);

// The encoder opened for these settings (the bit rate one it uses as it stands), null when it
// cannot be.
CodecPtr OpenEncoder(const ExportSettings& settings);

// What an export came to: Ok, or a negative result and, where the system said why a file could
// not be made or written, its words ("No space left on device").
struct ExportOutcome {
    ExportOutcome(int32_t code = Result::Ok, QString why = {})
        : result(code), reason(std::move(why)) {}
    int32_t result;
    QString reason;
};

// Encodes the mix of `clips` (offsets from the start of the file) over lengthMs into nativePath.
// libavformat's muxer writes the header that tells players the exact length. The temporary files
// that exports of ended processes left beside the target go first.
ExportOutcome ExportMp3(const std::vector<Clip>& clips, int64_t lengthMs,
                        const ExportSettings& settings, const QString& nativePath, JobContext& job);

}  // namespace SoundEditor::Engine
