// One clip of a mix decoded on a thread of its own into a short queue of sample blocks, so the
// clips' files are decoded side by side while the encoder works; the mixer takes the samples
// from the queue. Memory is the queue's few blocks whatever the clip's length.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/soundeditor/block_queue.h"

namespace SoundEditor::Engine {

class TrackReader {
public:
    // Starts decoding startMs..startMs+lengthMs of the file at rate and channels, leaving out the
    // first `skip` frames.
    TrackReader(const QString& nativePath, int64_t startMs, int64_t lengthMs, int rate,
                int channels, int64_t skip = 0);
    ~TrackReader();
    TrackReader(const TrackReader&) = delete;
    TrackReader& operator=(const TrackReader&) = delete;

    // Adds the next `frames` frames of the clip, times gain, into the planes. False when the
    // file could not be read; a clip whose file ends early goes on as silence.
    bool AddInto(float* const* planes, int frames, float gain);
    // Stops the decoding thread early (the job was cancelled); AddInto then adds nothing.
    void Cancel();

private:
    static constexpr int kBlockFrames = 4096;
    static constexpr size_t kDepth = 8;

    struct Block {
        std::vector<float> samples;  // planar: channel c from c * kBlockFrames
        int frames = 0;
    };

    void Run(const QString& nativePath, int64_t startMs, int64_t lengthMs, int rate, int64_t skip);

    const int channels_;
    BlockQueue<Block> filled_{kDepth};
    BlockQueue<Block> free_{kDepth};
    Block current_;
    int used_ = 0;
    bool ended_ = false;
    std::atomic<bool> failed_{false};
    std::thread thread_;
};

}  // namespace SoundEditor::Engine
