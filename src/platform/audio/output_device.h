// The SDL side of the player: the audio subsystem held while the player needs it, the list of
// output devices, and one open output device whose callback (on SDL's own thread) mixes the
// streams placed on it. Status news from the callback goes out through a function given at the
// opening, which must not block.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_player.h"

namespace Audio::Engine {

class Stream;

// The audio subsystem of SDL, initialised on first need and quit on Drop (SDL counts the holds,
// so several players may hold it).
class AudioSystem {
public:
    ~AudioSystem() { Drop(); }
    bool Hold();
    void Drop();

    // The output devices as the player numbers them: 0 the system's default, then SDL's named
    // outputs. Empty when SDL lists no output at all. Read anew by each call.
    QStringList ListDevices();
    // The SDL name to open device `device` of the last list with (empty: the default).
    QString SdlName(int device) const;
    // The name shown for the default device.
    static QString DefaultDeviceName();

private:
    bool held_ = false;
    QStringList sdlNames_;  // index 0: the default, opened without a name
};

class OutputDevice {
public:
    using Notify = std::function<void(int stream, StreamStatus status)>;

    // Opens the device (empty name: the system's default) at 48 kHz stereo float, SDL
    // converting for the hardware, and starts it; null when SDL refuses it.
    static std::unique_ptr<OutputDevice> Open(const QString& sdlName, Notify notify);
    ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    // The callback is not running while the device is locked.
    void Lock();
    void Unlock();

    // With the device locked.
    void Attach(Stream* stream);
    void Detach(Stream* stream);
    bool Serves() const;

private:
    explicit OutputDevice(Notify notify) : notify_(std::move(notify)) {}
    static void Callback(void* self, uint8_t* bytes, int length);
    void Mix(float* out, int frames);

    uint32_t id_ = 0;
    Notify notify_;
    std::array<Stream*, Player::kStreams> streams_{};
    std::vector<float> scratch_;
};

// The device locked for the scope (nothing when there is none).
class DeviceLock {
public:
    explicit DeviceLock(OutputDevice* device) : device_(device) {
        if (device_ != nullptr) device_->Lock();
    }
    ~DeviceLock() {
        if (device_ != nullptr) device_->Unlock();
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    OutputDevice* device_;
};

}  // namespace Audio::Engine
