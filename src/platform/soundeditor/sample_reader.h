// A range of one sound file as planar float samples at the rate and channel count the caller
// works at, read block by block: exactly as many samples as the range lasts at that rate, with
// silence where the file ends early. The mix's decoders and the waveform scan both read this way.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/soundeditor/decoder.h"

namespace SoundEditor::Engine {

// Frames at `rate` in `ms` milliseconds, to the nearest frame.
inline int64_t MsToFrames(int64_t ms, int rate) {
    return (ms * rate + 500) / 1000;
}
// Milliseconds of `frames` frames at `rate`, to the nearest millisecond.
inline int64_t FramesToMs(int64_t frames, int rate) {
    return rate > 0 ? (frames * 1000 + rate / 2) / rate : 0;
}

class SampleReader {
public:
    static constexpr int64_t kToTheEnd = -1;

    // Opens the file for its range startMs..startMs+lengthMs (kToTheEnd: up to the file's end,
    // without padding), converted to outChannels (1 or 2) at outRate; 0 for either keeps the
    // file's own rate, or its channel count up to 2. The first `skip` frames of the converted
    // range are left out: at the file's own rate the rest is the same, sample for sample, as
    // when read from the range's start. False when the file is not sound.
    bool Open(const QString& nativePath, int64_t startMs, int64_t lengthMs, int outRate,
              int outChannels, int64_t skip = 0);

    int Rate() const { return outRate_; }
    int Channels() const { return outChannels_; }
    // The decoder, for the file's own facts.
    const Decoder& File() const { return decoder_; }

    // Reads up to `capacity` frames into Channels() planes; 0 once the range is read.
    int Read(float* const* planes, int capacity);
    // How much of the file has been read, 0 to 1.
    double ReadFraction() const { return decoder_.ReadFraction(); }
    // The file's frames decoded so far, counted at the file's own rate.
    int64_t SourceFramesSeen() const { return sourceSeen_; }

private:
    bool Prepare(const AVFrame& frame);
    void ConvertMore();
    int Convert(const uint8_t** in, int count);
    void Reserve(int frames);

    Decoder decoder_;
    ResamplerPtr resampler_;
    AVSampleFormat format_ = AV_SAMPLE_FMT_NONE;  // the decoded frames' format it was made for
    int outRate_ = 0;
    int outChannels_ = 0;
    int64_t first_ = 0;        // the range in the file's frames
    int64_t end_ = INT64_MAX;  // (exclusive)
    int64_t total_ = -1;       // frames to deliver, -1: as many as come
    int64_t delivered_ = 0;
    int64_t sourceSeen_ = 0;
    bool sourceEnded_ = false;
    std::vector<std::vector<float>> pending_;  // converted, not yet delivered
    int pendingFrom_ = 0;
    int pendingTo_ = 0;
    std::vector<const uint8_t*> inPointers_;
    std::vector<uint8_t*> outPointers_;
};

}  // namespace SoundEditor::Engine
