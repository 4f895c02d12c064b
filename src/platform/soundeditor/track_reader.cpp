// The clip decoder's thread and the mixer's side of its queue. Blocks go round between two
// queues (free and filled) so that a long clip allocates nothing after its start.
#include "platform/soundeditor/track_reader.h"

#include <algorithm>

#include "platform/soundeditor/sample_reader.h"

namespace SoundEditor::Engine {

// Decodes one clip ahead of the mixer and adds its samples into the mixer's planes. Run takes a
// free block, fills it and queues it; AddInto uses it up, over several calls if need be, and gives
// it back. Closing filled_ tells the mixer that no more blocks come, and Cancel closes free_ too,
// so that the decoder stops asking for blocks.
TrackReader::TrackReader(const QString& nativePath, int64_t startMs, int64_t lengthMs, int rate,
                         int channels, int64_t skip)
    : channels_(channels) {
    for (size_t i = 0; i < kDepth; ++i) {
        Block block;
        block.samples.resize(static_cast<size_t>(channels) * kBlockFrames);
        free_.Push(std::move(block));
    }
    // Started last, once the free blocks are in place; the path is captured by value, as the
    // thread may outlast the caller's string.
    thread_ = std::thread([=, this] { Run(nativePath, startMs, lengthMs, rate, skip); });
}

TrackReader::~TrackReader() {
    Cancel();
    thread_.join();
}

void TrackReader::Cancel() {
    filled_.Close();
    free_.Close();
}

void TrackReader::Run(const QString& nativePath, int64_t startMs, int64_t lengthMs, int rate,
                      int64_t skip) {
    SampleReader reader;
    if (!reader.Open(nativePath, startMs, lengthMs, rate, channels_, skip)) {
        // Set before the queue closes, so that AddInto, finding the queue ended, already sees the
        // failure.
        failed_ = true;
        filled_.Close();
        return;
    }
    std::vector<float*> planes(channels_);
    Block block;
    while (free_.Pop(block)) {
        for (int c = 0; c < channels_; ++c) planes[c] = block.samples.data() + c * kBlockFrames;
        block.frames = reader.Read(planes.data(), kBlockFrames);
        if (block.frames == 0 || !filled_.Push(std::move(block))) break;
    }
    filled_.Close();
}

bool TrackReader::AddInto(float* const* planes, int frames, float gain) {
    int done = 0;
    while (done < frames) {
        if (used_ == current_.frames) {
            // Before the first block current_ has no buffer, and the decoder must never be handed
            // one to write into.
            if (!current_.samples.empty()) free_.Push(std::move(current_));
            current_ = Block();
            used_ = 0;
            if (ended_ || !filled_.Pop(current_)) {
                ended_ = true;
                return !failed_;
            }
        }
        // With 3900 of 4096 frames used and 1000 wanted, this pass adds 196 and the next block
        // gives 804.
        const int n = std::min(frames - done, current_.frames - used_);
        for (int c = 0; c < channels_; ++c) {
            const float* from = current_.samples.data() + c * kBlockFrames + used_;
            float* to = planes[c] + done;
            for (int i = 0; i < n; ++i) to[i] += gain * from[i];
        }
        used_ += n;
        done += n;
    }
    return true;
}

}  // namespace SoundEditor::Engine
