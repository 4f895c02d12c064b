// The mix as the encoder takes it: on a thread of its own, frames of the encoder's size summed
// from the clips' decoders at their gains and offsets and held to -1..1, in memory that does not
// grow with the mix's length.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/soundeditor/block_queue.h"
#include "platform/soundeditor/ffmpeg_handles.h"
#include "platform/soundeditor/sound.h"

namespace SoundEditor::Engine {

class TrackReader;

class Mixer {
public:
    // Mixes `clips` (offsets from the start of the output) over lengthMs at rate and channels, in
    // frames of frameSize samples (the last one shorter), from sample `first` of the output on:
    // a mix started midway gives the same samples as one started at the beginning.
    Mixer(std::vector<Clip> clips, int64_t lengthMs, int rate, int channels, int frameSize,
          int64_t first = 0);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The next mixed frame (planar float, pts in samples), null after the last one or when a
    // clip's file could not be read (Failed).
    FramePtr Next();
    bool Failed() const { return failed_; }

private:
    struct Placed {
        Clip clip;
        int64_t first = 0;  // the output frames it covers
        int64_t end = 0;
        std::unique_ptr<TrackReader> reader;
    };

    void Run();
    bool MixInto(AVFrame& frame, int64_t position);
    void Stop();

    const int rate_;
    const int channels_;
    const int frameSize_;
    const int64_t total_;
    const int64_t start_;
    // In the order they start. Each clip's decoder starts shortly before the clip is heard and
    // ends with it, so only the clips that overlap are decoded at once.
    std::vector<Placed> placed_;
    size_t nextToStart_ = 0;
    std::mutex readersMutex_;  // readers are made and ended by the mix thread, cancelled by Stop
    std::atomic<bool> stopped_{false};
    std::atomic<bool> failed_{false};
    BlockQueue<FramePtr> frames_;
    std::thread thread_;
};

}  // namespace SoundEditor::Engine
