// A stream's rendering: the feed's frames times the level and the fade envelope. A fade-out reads
// no frame beyond its end, so the position stays where the sound fell silent.
#include "platform/audio/stream.h"

#include <algorithm>
#include <cmath>

#include "platform/soundeditor/sample_reader.h"

namespace Audio::Engine {

std::unique_ptr<Feed> Stream::SwapFeed(std::unique_ptr<Feed> feed, int64_t startMs) {
    std::swap(feed_, feed);
    startMs_ = startMs;
    played_ = 0;
    peak_ = 0;
    return feed;
}

void Stream::Play(int64_t fadeInFrames) {
    fade_ = fadeInFrames > 0 ? Ramp{0, 1, fadeInFrames, 0} : Ramp();
    applied_ = gain_;
    stopping_ = false;
    status_ = StreamStatus::Playing;
}

void Stream::FadeOut(int64_t fadeOutFrames) {
    fade_ = Ramp{fade_.At(), 0, fadeOutFrames, 0};
    stopping_ = true;
}

int64_t Stream::PositionMs() const {
    return startMs_.load() + SoundEditor::Engine::FramesToMs(played_.load(), kOutputRate);
}

StreamStatus Stream::Render(float* mix, float* scratch, int frames) {
    if (status_.load() != StreamStatus::Playing || !feed_) {
        peak_ = 0;
        applied_ = gain_;
        return StreamStatus::Empty;
    }
    const size_t wanted =
        stopping_ ? static_cast<size_t>(std::min<int64_t>(frames, fade_.length - fade_.done))
                  : static_cast<size_t>(frames);
    const size_t got = feed_->Read(scratch, wanted);
    const float from = applied_;
    const float step = (gain_ - applied_) / static_cast<float>(frames);
    float peak = 0;
    for (size_t i = 0; i < got; ++i) {
        const auto gain = static_cast<float>((from + step * static_cast<float>(i)) * fade_.At());
        fade_.Step();
        const float left = scratch[2 * i] * gain;
        const float right = scratch[2 * i + 1] * gain;
        mix[2 * i] += left;
        mix[2 * i + 1] += right;
        peak = std::max({peak, std::fabs(left), std::fabs(right)});
    }
    applied_ = gain_;
    played_ += static_cast<int64_t>(got);
    peak_ = peak;
    if (stopping_ && !fade_.Running()) {
        stopping_ = false;
        status_ = StreamStatus::Stopped;
        return StreamStatus::Stopped;
    }
    // A feed that is only late (the decoder behind) leaves a gap of silence, not an end.
    if (got < wanted && feed_->Drained()) {
        status_ = StreamStatus::Done;
        return StreamStatus::Done;
    }
    return StreamStatus::Empty;
}

}  // namespace Audio::Engine
