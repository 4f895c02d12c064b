// The sound output of the main program: one player object per output pipe, driving four players
// (streams 0 to 3) on SDL2 output devices, sounds decoded with FFmpeg. Its members mirror what the
// sound layer asks of an audio player: results 0 (or positive) on success, negative codes
// numbered as the player error table. SDL and FFmpeg stay behind this interface; decoding and
// output run on their own threads and every event reaches the GUI thread as a queued signal.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace Audio {

namespace Result {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t InvalidPlayer = -1;   // the player was not initialised, or no such one
inline constexpr int32_t OutOfRange = -3;      // a parameter out of its range
inline constexpr int32_t InvalidFile = -6;     // not a sound file the player reads
inline constexpr int32_t AlreadyInit = -14;    // initialised twice without a release
inline constexpr int32_t NoSound = -20;        // the operation needs a loaded sound
inline constexpr int32_t NoValidDriver = -22;  // the output device cannot be opened
inline constexpr int32_t Unavailable = -48;    // the information is not available
inline constexpr int32_t Unknown = -100;       // an unknown error
inline constexpr int32_t Busy = -114;          // the player is busy
}  // namespace Result

// What a stream is doing; the numbers are those of the stream status events.
enum class StreamStatus : int16_t {
    Empty = 0,     // nothing loaded (or closed)
    Loaded = 12,   // loaded, not started
    Playing = 13,  // playing, fading in or fading out towards a stop
    Paused = 15,
    Done = 16,     // played to its end
    Stopped = 17,  // stopped by a call (after its fade-out, if any)
};

class Player : public QObject {
    Q_OBJECT

public:
    static constexpr int kStreams = 4;

    explicit Player(QObject* parent = nullptr);
    ~Player() override;

    // The player's version: the product version text "07.05.000" (its number reads 7.05, so every
    // member of the newest set is available), and the text of the engines under it.
    static QString ControlVersion();
    static QString EngineVersion();

    // Output devices. Device 0 is the system's default output, named "Périphérique par défaut";
    // devices 1.. are the outputs SDL lists by name (none under a driver that only has a default
    // output). No device at all when SDL lists no output. The list is read anew by DeviceCount.
    int32_t DeviceCount();
    QString DeviceName(int32_t device) const;

    // Opens the output: `players` streams (1 to 4) on the devices given per stream. Above 0 on
    // success; 0 or below on failure, with LastError telling why (NoValidDriver when a device
    // cannot be opened, AlreadyInit when the output is open).
    int32_t InitDJSystem(int16_t players, const std::array<int16_t, kStreams>& devices);
    // Stops every stream, closes every sound and the output devices (the release before a fresh
    // initialisation and at exit). Harmless when nothing is open.
    void Release();

    // Moves a stream to another device (opened when needed). NoValidDriver when it cannot open.
    int32_t SetPlayerOutputDevice(int16_t stream, int32_t device);
    // The level of a stream in dB (0: the sound as it is, -100 and below: silent; above 0 is out
    // of range); scale must be 1 (dB).
    int32_t SetPlayerVolumeEx(int16_t stream, float level, int32_t scale);
    // The code of the last failed member call (0 when none failed).
    int32_t LastError() const { return lastError_; }
    // The buffer length in ms (100 to 5000 are used as such; others are clamped): how far each
    // stream decodes ahead of its output, from the next load or seek on.
    void SetBufferLength(double milliseconds);

    // The stream's peak meter: Create attaches it (window is not used here), Show turns it on.
    // PeakLevel gives the last peak of the stream's output, 0 to 1.
    int32_t VuMeterCreate(int16_t stream, quintptr window);
    int32_t VuMeterShow(int16_t stream, int32_t mode);
    float PeakLevel(int16_t stream) const;

    // Sounds on a stream; nativePath is a file of this system. Load replaces what the stream
    // held; it opens the file at once and decodes ahead on a worker thread.
    int32_t LoadSoundFast(int16_t stream, const QString& nativePath);
    int32_t SeekSound(int16_t stream, int32_t positionMs);
    // The fade-in applied when the stream starts playing, and the fade-out applied when it is
    // stopped; 0: none. A load resets both to 0.
    int32_t SetSmoothingTimeLength(int16_t stream, int32_t fadeInMs, int32_t fadeOutMs);
    // Play starts a sound that ended, was stopped or is fading out to a stop again from its start,
    // and resumes a paused one.
    int32_t PlaySound(int16_t stream);
    int32_t PauseSound(int16_t stream);
    int32_t ResumeSound(int16_t stream);
    // Stops at once, or over the fade-out when one is set (the stream reports Stopped once the
    // fade-out has ended). A stream with nothing loaded is already stopped: 0.
    int32_t StopSound(int16_t stream);
    // Forgets the stream's sound.
    int32_t CloseSound(int16_t stream);

    // The duration of a sound file in ms read with libavformat (decoded to its end when the
    // container states none); a negative code when the file cannot be read. No stream is used.
    int32_t GetSoundFileDuration(const QString& nativePath);
    // The loaded sound's duration and the playing position, in ms (0 when nothing is loaded).
    int32_t LoadedDuration(int16_t stream) const;
    int32_t Position(int16_t stream) const;
    StreamStatus Status(int16_t stream) const;

signals:
    // A stream's status changed (StreamStatus as a number).
    void StatusChanged(int stream, int status);
    // A stream played its sound to the end.
    void SoundDone(int stream);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    int32_t lastError_ = 0;
};

}  // namespace Audio
