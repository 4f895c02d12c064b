// One stream as its output device plays it: the loaded sound's feed, the status, the level and
// the fade envelope, the frames played and the last peak. The player changes it with the stream's
// device locked, so that the device's callback, which renders it, sees each change whole; status,
// position and peak are atomics the player reads at any time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/audio/audio_player.h"
#include "platform/audio/sound_feed.h"

namespace Audio::Engine {

// A gain that moves linearly from one value to another over a number of frames.
struct Ramp {
    double from = 1;
    double to = 1;
    int64_t length = 0;
    int64_t done = 0;

    double At() const { return done >= length ? to : from + (to - from) * done / length; }
    bool Running() const { return done < length; }
    void Step() {
        if (done < length) ++done;
    }
};

class Stream {
public:
    explicit Stream(int index) : index_(index) {}

    int Index() const { return index_; }

    // With the device locked (or on no device):
    // A new feed from position startMs on (a fade under way goes on); the previous one is
    // handed back to be let go once the device is unlocked, since its thread is joined.
    std::unique_ptr<Feed> SwapFeed(std::unique_ptr<Feed> feed, int64_t startMs);
    void SetStatus(StreamStatus status) { status_ = status; }
    // Starts playing, rising from silence over fadeInFrames (0: at once at full level).
    void Play(int64_t fadeInFrames);
    // Starts the fall to silence over fadeOutFrames; the stream becomes Stopped at its end.
    void FadeOut(int64_t fadeOutFrames);
    bool FadingOut() const { return stopping_; }
    // A level set while the stream plays glides there over one callback; otherwise it holds
    // from the first frame on.
    void SetGain(float gain) {
        gain_ = gain;
        if (status_.load() != StreamStatus::Playing) applied_ = gain;
    }
    const Feed* CurrentFeed() const { return feed_.get(); }

    // The device's callback: adds `frames` frames of this stream into mix (interleaved stereo),
    // through scratch (room for as many). Returns the status the stream has just reached (Done
    // at the sound's end, Stopped at a fade-out's end), Empty when none.
    StreamStatus Render(float* mix, float* scratch, int frames);

    // Any thread.
    StreamStatus Status() const { return status_.load(); }
    int64_t PositionMs() const;
    float Peak() const { return peak_.load(); }

private:
    const int index_;
    std::unique_ptr<Feed> feed_;
    std::atomic<StreamStatus> status_{StreamStatus::Empty};
    std::atomic<int64_t> startMs_{0};
    std::atomic<int64_t> played_{0};  // frames since startMs_
    std::atomic<float> peak_{0};
    float gain_ = 1;     // as asked
    float applied_ = 1;  // as the last frame had it: a change glides over one callback
    Ramp fade_;
    bool stopping_ = false;
};

}  // namespace Audio::Engine
