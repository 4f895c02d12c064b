// The duration measure and the decode check on the sound editor's decoder, which opens files
// through the local file protocol only. A compressed file states its length from its headers (for
// MP3 the frames it holds, encoder delay and padding included); only a container that states none
// is decoded.
#include "platform/audio/file_duration.h"

#include "platform/soundeditor/decoder.h"
#include "platform/soundeditor/sample_reader.h"

namespace Audio::Engine {

using SoundEditor::Engine::FramesToMs;

int64_t SoundFileDurationMs(const QString& nativePath) {
    SoundEditor::Engine::Decoder decoder;
    if (!decoder.Open(nativePath)) return -1;
    const int64_t stated = decoder.EstimatedFrames();
    if (stated > 0) return FramesToMs(stated, decoder.Rate());
    int64_t frames = 0;
    int64_t position = 0;
    while (const AVFrame* frame = decoder.Next(position)) frames = position + frame->nb_samples;
    return FramesToMs(frames, decoder.Rate());
}

bool DecodesToSound(const QString& nativePath, QString& why) {
    SoundEditor::Engine::Decoder decoder;
    if (!decoder.Open(nativePath)) {
        why = QStringLiteral("not a sound file");
        return false;
    }
    int64_t position = 0;
    while (const AVFrame* frame = decoder.Next(position)) {
        if (frame->nb_samples > 0) return true;
    }
    why = QStringLiteral("no sample decoded");
    return false;
}

}  // namespace Audio::Engine
