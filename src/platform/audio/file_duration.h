// The length of a sound file without playing it: what its container states, or, when it states
// nothing, the count of its decoded samples; and the length a whole file really decodes to.
#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

namespace Audio::Engine {

// Milliseconds, or -1 when the file is not sound.
int64_t SoundFileDurationMs(const QString& nativePath);

// The length a whole file decodes to, every frame of it, measured on a worker thread from the
// construction on so that a long sound does not hold the caller's event loop. What a container
// states is not enough to trust a file just written: an encoder given nothing to encode still
// writes a valid file, and a file cut short on its way to the disk may keep a header that
// announces its whole length. Destroying the check stops the decoding.
class WholeDecode {
public:
    explicit WholeDecode(const QString& nativePath);
    ~WholeDecode();
    WholeDecode(const WholeDecode&) = delete;
    WholeDecode& operator=(const WholeDecode&) = delete;

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Once done: the decoded length in ms, or -1 when the file decodes to no sound, with the
    // reason in Why ("not a sound file", "no sample decoded").
    int64_t LengthMs() const { return lengthMs_; }
    const QString& Why() const { return why_; }

private:
    void Measure(const QString& nativePath);

    int64_t lengthMs_ = -1;
    QString why_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace Audio::Engine
