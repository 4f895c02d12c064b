// SDL's audio subsystem and devices. The device buffer is short so that a pause or a stop is heard
// at once; the read-ahead that rides out a slow disk lies in each stream's feed instead.
#include "platform/audio/output_device.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/sdl_calls.h"
#include "platform/audio/sound_feed.h"
#include "platform/audio/stream.h"

namespace Audio::Engine {
namespace {

// About 21 ms at 48 kHz.
constexpr Uint16 kDeviceFrames = 1024;

// The one entry SDL lists for a driver that only has a default output (the dummy and disk
// drivers): it is our device 0 already. Opened by this name, the disk driver would even write
// to a file of that name.
constexpr char kDefaultOnlyEntry[] = "System audio output device";

}  // namespace

bool AudioSystem::Hold() {
    if (held_) return true;
    if (!Sdl().loaded) return false;
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the program would no longer
    // end on them.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    held_ = Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return held_;
}

void AudioSystem::Drop() {
    if (!held_) return;
    Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    held_ = false;
}

QString AudioSystem::DefaultDeviceName() {
    return QStringLiteral("Périphérique par défaut");
}

QStringList AudioSystem::ListDevices() {
    sdlNames_.clear();
    if (!Hold()) return {};
    // -1: SDL cannot list this driver's outputs, but its default output may still open.
    const int count = Sdl().SDL_GetNumAudioDevices(0);
    if (count == 0) return {};
    QStringList names{DefaultDeviceName()};
    sdlNames_ << QString();
    for (int i = 0; i < count; ++i) {
        const char* raw = Sdl().SDL_GetAudioDeviceName(i, 0);
        if (raw == nullptr) continue;
        const QString name = QString::fromUtf8(raw);
        if (name == QLatin1String(kDefaultOnlyEntry)) continue;
        names << name;
        sdlNames_ << name;
    }
    return names;
}

QString AudioSystem::SdlName(int device) const {
    return device >= 0 && device < sdlNames_.size() ? sdlNames_[device] : QString();
}

std::unique_ptr<OutputDevice> OutputDevice::Open(const QString& sdlName, Notify notify) {
    if (!Sdl().loaded) return nullptr;
    std::unique_ptr<OutputDevice> device(new OutputDevice(std::move(notify)));
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = &OutputDevice::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    const QByteArray name = sdlName.toUtf8();
    // No change allowed: SDL converts to whatever the hardware takes.
    device->id_ = Sdl().SDL_OpenAudioDevice(sdlName.isEmpty() ? nullptr : name.constData(), 0,
                                            &wanted, &obtained, 0);
    if (device->id_ == 0) return nullptr;
    // SDL opens a device paused: the buffer is ready before the first callback.
    device->scratch_.resize(static_cast<size_t>(std::max<Uint16>(obtained.samples, 1)) *
                            kOutputChannels);
    Sdl().SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

OutputDevice::~OutputDevice() {
    // Returns once the callback has run for the last time.
    if (id_ != 0) Sdl().SDL_CloseAudioDevice(id_);
}

void OutputDevice::Lock() {
    Sdl().SDL_LockAudioDevice(id_);
}

void OutputDevice::Unlock() {
    Sdl().SDL_UnlockAudioDevice(id_);
}

void OutputDevice::Attach(Stream* stream) {
    streams_[stream->Index()] = stream;
}

void OutputDevice::Detach(Stream* stream) {
    if (streams_[stream->Index()] == stream) streams_[stream->Index()] = nullptr;
}

bool OutputDevice::Serves() const {
    return std::any_of(streams_.begin(), streams_.end(), [](Stream* s) { return s != nullptr; });
}

void OutputDevice::Callback(void* self, uint8_t* bytes, int length) {
    auto* out = reinterpret_cast<float*>(bytes);
    const int frames = length / static_cast<int>(sizeof(float) * kOutputChannels);
    std::memset(bytes, 0, static_cast<size_t>(length));
    static_cast<OutputDevice*>(self)->Mix(out, frames);
}

void OutputDevice::Mix(float* out, int frames) {
    const int chunk = static_cast<int>(scratch_.size() / kOutputChannels);
    for (int at = 0; at < frames; at += chunk) {
        const int count = std::min(chunk, frames - at);
        for (Stream* stream : streams_) {
            if (stream == nullptr) continue;
            const StreamStatus reached =
                stream->Render(out + at * kOutputChannels, scratch_.data(), count);
            if (reached != StreamStatus::Empty) notify_(stream->Index(), reached);
        }
    }
}

}  // namespace Audio::Engine
