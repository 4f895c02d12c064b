// The duration measure and the whole decode on the sound editor's decoder, which opens files
// through the local file protocol only. A compressed file states its length from its headers (for
// MP3 the frames it holds, encoder delay and padding included); only a container that states none
// is decoded for the measure. The whole decode counts the samples the decoder gives, the
// encoder's delay and padding already dropped.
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

WholeDecode::WholeDecode(const QString& nativePath)
    : thread_([this, nativePath] {
          Measure(nativePath);
          done_.store(true, std::memory_order_release);
      }) {}

WholeDecode::~WholeDecode() {
    cancelled_ = true;
    thread_.join();
}

void WholeDecode::Measure(const QString& nativePath) {
    SoundEditor::Engine::Decoder decoder;
    if (!decoder.Open(nativePath)) {
        why_ = QStringLiteral("not a sound file");
        return;
    }
    int64_t frames = 0;
    int64_t position = 0;
    while (const AVFrame* frame = decoder.Next(position)) {
        if (cancelled_.load(std::memory_order_relaxed)) return;
        frames = position + frame->nb_samples;
    }
    if (frames == 0) {
        why_ = QStringLiteral("no sample decoded");
        return;
    }
    lengthMs_ = FramesToMs(frames, decoder.Rate());
}

}  // namespace Audio::Engine
