// The read-ahead of one stream: a ring of stereo frames written by its decoder thread and read by
// the output's callback, without a lock, so the callback never waits on a decoder. Counters only
// grow; their difference is what the ring holds.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Audio::Engine {

class SampleRing {
public:
    explicit SampleRing(size_t frames) : capacity_(std::max<size_t>(frames, 1)) {
        samples_.resize(capacity_ * 2);
    }

    size_t Capacity() const { return capacity_; }
    size_t Filled() const { return written_.load() - read_.load(); }
    size_t Room() const { return capacity_ - Filled(); }

    // Writer's side: the frames of two planes, as many as there is room for.
    size_t Write(const float* left, const float* right, size_t frames) {
        const uint64_t written = written_.load(std::memory_order_relaxed);
        const size_t count =
            std::min(frames, capacity_ - static_cast<size_t>(written - read_.load()));
        for (size_t i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>((written + i) % capacity_) * 2;
            samples_[at] = left[i];
            samples_[at + 1] = right[i];
        }
        written_.store(written + count);
        return count;
    }

    // Reader's side: up to `frames` interleaved frames.
    size_t Read(float* interleaved, size_t frames) {
        const uint64_t read = read_.load(std::memory_order_relaxed);
        const size_t count = std::min(frames, static_cast<size_t>(written_.load() - read));
        for (size_t i = 0; i < count; ++i) {
            const size_t at = static_cast<size_t>((read + i) % capacity_) * 2;
            interleaved[2 * i] = samples_[at];
            interleaved[2 * i + 1] = samples_[at + 1];
        }
        read_.store(read + count);
        return count;
    }

private:
    const size_t capacity_;
    std::vector<float> samples_;
    // Sequentially consistent on purpose: the decoder's "I wait for room" flag and these counters
    // are read crosswise by the two threads, and a wake-up must not slip between them.
    std::atomic<uint64_t> written_{0};
    std::atomic<uint64_t> read_{0};
};

}  // namespace Audio::Engine
