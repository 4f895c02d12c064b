// One loaded sound decoded ahead on a thread of its own, at the output's rate and in stereo, into
// a ring of bounded length: memory stays the same whatever the file's length. A seek or a rewind
// makes a new feed; a going feed wakes its thread and joins it, which never waits long because the
// thread looks at its cancel flag between blocks and sleeps only on the ring.
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/sample_ring.h"

namespace SoundEditor::Engine {
class SampleReader;
}

namespace Audio::Engine {

// The rate and channel count of every output device and every feed.
inline constexpr int kOutputRate = 48000;
inline constexpr int kOutputChannels = 2;

class Feed {
public:
    // Opens the file and starts decoding from fromMs; null when the file is not sound or the
    // thread cannot start. statedMs receives the length the file states (0: none).
    static std::unique_ptr<Feed> Start(const QString& nativePath, int64_t fromMs, size_t ringFrames,
                                       int64_t* statedMs = nullptr) noexcept;
    ~Feed();
    Feed(const Feed&) = delete;
    Feed& operator=(const Feed&) = delete;

    // The output's side: up to `frames` interleaved stereo frames.
    size_t Read(float* interleaved, size_t frames);
    // The file has been decoded to its end and every frame read.
    bool Drained() const { return finished_.load() && ring_.Filled() == 0; }
    // The file's length in ms once decoded to its end, else -1.
    int64_t DecodedMs() const { return decodedMs_.load(); }

private:
    Feed(std::unique_ptr<SoundEditor::Engine::SampleReader> reader, size_t ringFrames,
         bool countsLength);
    void Run(int64_t skip);
    bool Put(const float* left, const float* right, size_t frames);

    std::unique_ptr<SoundEditor::Engine::SampleReader> reader_;
    SampleRing ring_;
    const size_t wakeRoom_;    // the room that wakes a decoder waiting on a full ring
    const bool countsLength_;  // decoded from the start: its end tells the file's length
    std::mutex mutex_;
    std::condition_variable roomMade_;
    std::atomic<bool> waiting_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int64_t> decodedMs_{-1};
    std::thread thread_;
};

}  // namespace Audio::Engine
