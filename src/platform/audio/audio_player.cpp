// The player's members on the GUI thread: checks and result codes, each stream's loaded sound and
// settings, the devices the streams play on. Every change a device's callback must see is made
// with that device locked; news of a status, from here or from the callback, goes out as a
// queued call, so it reaches the GUI thread in the order it happened.
#include "platform/audio/audio_player.h"

#include <QMetaObject>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/audio/file_duration.h"
#include "platform/audio/output_device.h"
#include "platform/audio/sdl_calls.h"
#include "platform/audio/sound_feed.h"
#include "platform/audio/stream.h"
#include "platform/eventloop/handed_over.h"
#include "platform/soundeditor/ffmpeg_calls.h"
#include "platform/soundeditor/sample_reader.h"

namespace Audio {

using Engine::DeviceLock;
using Engine::Feed;
using Engine::OutputDevice;
using SoundEditor::Engine::MsToFrames;

namespace {

constexpr double kMinBufferMs = 100;
constexpr double kMaxBufferMs = 5000;
constexpr double kDefaultBufferMs = 500;
// At this level and below a stream is silent.
constexpr float kSilentDb = -100;

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

struct Player::Engine {
    // What the player keeps of a stream beside what its device renders.
    struct Slot {
        explicit Slot(int index) : stream(index) {}
        Audio::Engine::Stream stream;
        int device = -1;  // -1: on no device
        QString path;
        int64_t statedMs = 0;  // the length the file states, 0: none
        int32_t fadeInMs = 0;
        int32_t fadeOutMs = 0;
    };

    explicit Engine(Player* player) : q(player) {
        for (int i = 0; i < kStreams; ++i) streams[i] = std::make_unique<Slot>(i);
    }

    Player* const q;
    Audio::Engine::AudioSystem sdl;
    QStringList devices;
    std::map<int, std::unique_ptr<OutputDevice>> outputs;  // by device number
    std::array<std::unique_ptr<Slot>, kStreams> streams;
    bool initialised = false;
    int players = 0;
    double bufferMs = kDefaultBufferMs;

    int32_t Fail(int32_t code) {
        q->lastError_ = code;
        return code;
    }

    Slot* Valid(int16_t stream) const {
        if (!initialised || stream < 0 || stream >= players) return nullptr;
        return streams[stream].get();
    }

    OutputDevice* DeviceOf(const Slot& slot) const {
        const auto found = outputs.find(slot.device);
        return found == outputs.end() ? nullptr : found->second.get();
    }

    // Called from the GUI thread and from devices' callbacks alike.
    void Announce(int stream, StreamStatus status) {
        Player* player = q;
        EventLoop::PostTo(player, [player, stream, status] {
            emit player->StatusChanged(stream, static_cast<int>(status));
            if (status == StreamStatus::Done) emit player->SoundDone(stream);
        });
    }

    // The output of that device number, opened when no stream uses it yet; null when it cannot be.
    OutputDevice* Output(int device) {
        if (device < 0 || device >= devices.size()) return nullptr;
        if (const auto found = outputs.find(device); found != outputs.end()) {
            return found->second.get();
        }
        auto opened = OutputDevice::Open(
            sdl.SdlName(device),
            [this](int stream, StreamStatus status) { Announce(stream, status); });
        OutputDevice* output = opened.get();
        if (output != nullptr) outputs.emplace(device, std::move(opened));
        return output;
    }

    // Moves the stream to that device number (-1: to none), opening it when needed; false when
    // it cannot be opened.
    bool Place(Slot& slot, int device) {
        OutputDevice* now = device >= 0 ? Output(device) : nullptr;
        if (device >= 0 && now == nullptr) return false;
        if (OutputDevice* old = DeviceOf(slot)) {
            DeviceLock lock(old);
            old->Detach(&slot.stream);
        }
        slot.device = device;
        if (now != nullptr) {
            DeviceLock lock(now);
            now->Attach(&slot.stream);
        }
        return true;
    }

    // A device that no stream plays on any more is closed, leaving the card to others.
    void CloseUnused() {
        std::erase_if(outputs, [](const auto& entry) { return !entry.second->Serves(); });
    }

    // Puts feed in the stream (null: forgets the sound) and lets the old one go outside the lock.
    void Swap(Slot& slot, std::unique_ptr<Feed> feed, int64_t startMs, StreamStatus status) {
        std::unique_ptr<Feed> old;
        {
            DeviceLock lock(DeviceOf(slot));
            old = slot.stream.SwapFeed(std::move(feed), startMs);
            slot.stream.SetStatus(status);
        }
    }

    size_t RingFrames() const {
        return static_cast<size_t>(MsToFrames(std::llround(bufferMs), Audio::Engine::kOutputRate));
    }

    std::unique_ptr<Feed> FeedFrom(const Slot& slot, int64_t fromMs) const {
        return Feed::Start(slot.path, fromMs, RingFrames());
    }

    // Stops and forgets the stream's sound; `tell`: announce that the stream is empty.
    void Forget(Slot& slot, bool tell) {
        const bool held = slot.stream.Status() != StreamStatus::Empty;
        Swap(slot, nullptr, 0, StreamStatus::Empty);
        slot.path.clear();
        slot.statedMs = 0;
        slot.fadeInMs = 0;
        slot.fadeOutMs = 0;
        if (held && tell) Announce(slot.stream.Index(), StreamStatus::Empty);
    }

    // Moves the stream from `from` to `to` if it still is in `from` (the callback may have moved
    // it on meanwhile) and tells so.
    bool Change(Slot& slot, std::initializer_list<StreamStatus> from, StreamStatus to) {
        {
            DeviceLock lock(DeviceOf(slot));
            const StreamStatus now = slot.stream.Status();
            if (std::find(from.begin(), from.end(), now) == from.end()) return false;
            slot.stream.SetStatus(to);
        }
        Announce(slot.stream.Index(), to);
        return true;
    }

    void Release() {
        for (int i = 0; i < kStreams; ++i) {
            Swap(*streams[i], nullptr, 0, StreamStatus::Empty);
            Place(*streams[i], -1);
            // Level and settings start afresh at the next initialisation.
            streams[i] = std::make_unique<Slot>(i);
        }
        outputs.clear();
        initialised = false;
        players = 0;
        sdl.Drop();
    }
};

Player::Player(QObject* parent) : QObject(parent), engine_(std::make_unique<Engine>(this)) {}

Player::~Player() {
    engine_->Release();
}

QString Player::ControlVersion() {
    return QStringLiteral("07.05.000");
}

QString Player::EngineVersion() {
    // 0.0.0 for a library that could not be loaded.
    const Audio::Engine::SdlCalls& calls = Audio::Engine::Sdl();
    SDL_version sdl{};
    if (calls.loaded) calls.SDL_GetVersion(&sdl);
    const SoundEditor::Engine::FfmpegCalls& av = SoundEditor::Engine::Av();
    const unsigned codec = av.loaded ? av.avcodec_version() : 0;
    return QStringLiteral("SDL %1.%2.%3 | libavcodec %4.%5.%6")
        .arg(sdl.major)
        .arg(sdl.minor)
        .arg(sdl.patch)
        .arg(AV_VERSION_MAJOR(codec))
        .arg(AV_VERSION_MINOR(codec))
        .arg(AV_VERSION_MICRO(codec));
}

int32_t Player::DeviceCount() {
    engine_->devices = engine_->sdl.ListDevices();
    return static_cast<int32_t>(engine_->devices.size());
}

QString Player::DeviceName(int32_t device) const {
    return device >= 0 && device < engine_->devices.size() ? engine_->devices[device] : QString();
}

int32_t Player::InitDJSystem(int16_t players, const std::array<int16_t, kStreams>& devices) {
    Engine& e = *engine_;
    if (e.initialised) {
        lastError_ = Result::AlreadyInit;
        return 0;
    }
    if (players < 1 || players > kStreams) {
        lastError_ = Result::OutOfRange;
        return 0;
    }
    if (e.sdl.Hold() && e.devices.isEmpty()) e.devices = e.sdl.ListDevices();
    for (int i = 0; i < players; ++i) {
        if (!e.Place(*e.streams[i], devices[i])) {
            e.Release();
            lastError_ = Result::NoValidDriver;
            return 0;
        }
    }
    e.initialised = true;
    e.players = players;
    return players;
}

void Player::Release() {
    engine_->Release();
}

int32_t Player::SetPlayerOutputDevice(int16_t stream, int32_t device) {
    Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr) return engine_->Fail(Result::InvalidPlayer);
    if (!engine_->Place(*slot, device)) return engine_->Fail(Result::NoValidDriver);
    engine_->CloseUnused();
    return Result::Ok;
}

int32_t Player::SetPlayerVolumeEx(int16_t stream, float level, int32_t scale) {
    Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr) return engine_->Fail(Result::InvalidPlayer);
    if (scale != 1 || !std::isfinite(level) || level > 0) return engine_->Fail(Result::OutOfRange);
    const float gain = level <= kSilentDb ? 0.0f : std::pow(10.0f, level / 20);
    DeviceLock lock(engine_->DeviceOf(*slot));
    slot->stream.SetGain(gain);
    return Result::Ok;
}

void Player::SetBufferLength(double milliseconds) {
    if (std::isfinite(milliseconds)) {
        engine_->bufferMs = std::clamp(milliseconds, kMinBufferMs, kMaxBufferMs);
    }
}

int32_t Player::VuMeterCreate(int16_t stream, quintptr) {
    return engine_->Valid(stream) != nullptr ? Result::Ok : engine_->Fail(Result::InvalidPlayer);
}

int32_t Player::VuMeterShow(int16_t stream, int32_t) {
    return engine_->Valid(stream) != nullptr ? Result::Ok : engine_->Fail(Result::InvalidPlayer);
}

float Player::PeakLevel(int16_t stream) const {
    const Engine::Slot* slot = engine_->Valid(stream);
    return slot != nullptr ? slot->stream.Peak() : 0.0f;
}

int32_t Player::LoadSoundFast(int16_t stream, const QString& nativePath) {
    Engine& e = *engine_;
    Engine::Slot* slot = e.Valid(stream);
    if (slot == nullptr) return e.Fail(Result::InvalidPlayer);
    e.Forget(*slot, false);
    int64_t statedMs = 0;
    auto feed = Feed::Start(nativePath, 0, e.RingFrames(), &statedMs);
    if (!feed) return e.Fail(Result::InvalidFile);
    slot->path = nativePath;
    slot->statedMs = statedMs;
    e.Swap(*slot, std::move(feed), 0, StreamStatus::Loaded);
    e.Announce(stream, StreamStatus::Loaded);
    return Result::Ok;
}

int32_t Player::SeekSound(int16_t stream, int32_t positionMs) {
    Engine& e = *engine_;
    Engine::Slot* slot = e.Valid(stream);
    if (slot == nullptr) return e.Fail(Result::InvalidPlayer);
    const StreamStatus status = slot->stream.Status();
    if (status == StreamStatus::Empty) return e.Fail(Result::NoSound);
    const int32_t duration = LoadedDuration(stream);
    if (positionMs < 0 || (duration > 0 && positionMs > duration)) {
        return e.Fail(Result::OutOfRange);
    }
    auto feed = e.FeedFrom(*slot, positionMs);
    if (!feed) return e.Fail(Result::InvalidFile);
    // A stream at its end or stopped plays from the new position at the next play.
    const bool ended = status == StreamStatus::Done || status == StreamStatus::Stopped;
    e.Swap(*slot, std::move(feed), positionMs, ended ? StreamStatus::Loaded : status);
    if (ended) e.Announce(stream, StreamStatus::Loaded);
    return Result::Ok;
}

int32_t Player::SetSmoothingTimeLength(int16_t stream, int32_t fadeInMs, int32_t fadeOutMs) {
    Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr) return engine_->Fail(Result::InvalidPlayer);
    if (slot->stream.Status() == StreamStatus::Empty) return engine_->Fail(Result::NoSound);
    if (fadeInMs < 0 || fadeOutMs < 0) return engine_->Fail(Result::OutOfRange);
    slot->fadeInMs = fadeInMs;
    slot->fadeOutMs = fadeOutMs;
    return Result::Ok;
}

int32_t Player::PlaySound(int16_t stream) {
    Engine& e = *engine_;
    Engine::Slot* slot = e.Valid(stream);
    if (slot == nullptr) return e.Fail(Result::InvalidPlayer);
    const StreamStatus status = slot->stream.Status();
    switch (status) {
        case StreamStatus::Empty: return e.Fail(Result::NoSound);
        case StreamStatus::Paused: return ResumeSound(stream);
        case StreamStatus::Playing:
            if (!slot->stream.FadingOut()) return Result::Ok;
            break;
        default: break;
    }
    // A sound that ended, was stopped or is fading out to a stop starts again from its start.
    if (status != StreamStatus::Loaded) {
        auto feed = e.FeedFrom(*slot, 0);
        if (!feed) return e.Fail(Result::InvalidFile);
        e.Swap(*slot, std::move(feed), 0, StreamStatus::Loaded);
    }
    {
        DeviceLock lock(e.DeviceOf(*slot));
        slot->stream.Play(MsToFrames(slot->fadeInMs, Audio::Engine::kOutputRate));
    }
    if (status != StreamStatus::Playing) e.Announce(stream, StreamStatus::Playing);
    return Result::Ok;
}

int32_t Player::PauseSound(int16_t stream) {
    Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr) return engine_->Fail(Result::InvalidPlayer);
    if (slot->stream.Status() == StreamStatus::Empty) return engine_->Fail(Result::NoSound);
    engine_->Change(*slot, {StreamStatus::Playing}, StreamStatus::Paused);
    return Result::Ok;
}

int32_t Player::ResumeSound(int16_t stream) {
    Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr) return engine_->Fail(Result::InvalidPlayer);
    if (slot->stream.Status() == StreamStatus::Empty) return engine_->Fail(Result::NoSound);
    engine_->Change(*slot, {StreamStatus::Paused}, StreamStatus::Playing);
    return Result::Ok;
}

int32_t Player::StopSound(int16_t stream) {
    Engine& e = *engine_;
    Engine::Slot* slot = e.Valid(stream);
    if (slot == nullptr) return e.Fail(Result::InvalidPlayer);
    // Nothing loaded is nothing to stop: the release at exit stops every stream.
    if (slot->stream.Status() == StreamStatus::Empty) return Result::Ok;
    if (slot->fadeOutMs > 0) {
        DeviceLock lock(e.DeviceOf(*slot));
        if (slot->stream.Status() == StreamStatus::Playing) {
            // The callback tells Stopped when the fall ends.
            if (!slot->stream.FadingOut()) {
                slot->stream.FadeOut(MsToFrames(slot->fadeOutMs, Audio::Engine::kOutputRate));
            }
            return Result::Ok;
        }
    }
    e.Change(*slot, {StreamStatus::Loaded, StreamStatus::Playing, StreamStatus::Paused},
             StreamStatus::Stopped);
    return Result::Ok;
}

int32_t Player::CloseSound(int16_t stream) {
    Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr) return engine_->Fail(Result::InvalidPlayer);
    engine_->Forget(*slot, true);
    return Result::Ok;
}

int32_t Player::GetSoundFileDuration(const QString& nativePath) {
    const int64_t duration = Audio::Engine::SoundFileDurationMs(nativePath);
    if (duration < 0) return engine_->Fail(Result::InvalidFile);
    return ClampToInt32(duration);
}

int32_t Player::LoadedDuration(int16_t stream) const {
    const Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr || slot->stream.Status() == StreamStatus::Empty) return 0;
    // A file without a stated length is known once its feed has decoded it to the end.
    const Audio::Engine::Feed* feed = slot->stream.CurrentFeed();
    const int64_t decoded = feed != nullptr ? feed->DecodedMs() : -1;
    return ClampToInt32(decoded >= 0 ? decoded : slot->statedMs);
}

int32_t Player::Position(int16_t stream) const {
    const Engine::Slot* slot = engine_->Valid(stream);
    if (slot == nullptr || slot->stream.Status() == StreamStatus::Empty) return 0;
    return ClampToInt32(slot->stream.PositionMs());
}

StreamStatus Player::Status(int16_t stream) const {
    const Engine::Slot* slot = engine_->Valid(stream);
    return slot != nullptr ? slot->stream.Status() : StreamStatus::Empty;
}

}  // namespace Audio
