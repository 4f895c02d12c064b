// The sound output pipes: opening pipe 0 on the configured output device (device list, one retry,
// the devices refused for want of a driver, level, buffer and peak meters), applying its level,
// and releasing it at exit. The pipe's player is the audio layer's; its state is
// Sound.OutputPipeTable and the other fields of SoundState.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "state/sound_state.h"

namespace Audio {
class Player;
}

namespace Lib_DirectX {

// The options dialog's controls that the opening fills and reads. The dialog registers its own;
// until it does (and in tests) the layer keeps plain values: an empty list, the buffer length
// "500" and both levels at 0.
class OutputControls {
public:
    virtual ~OutputControls() = default;
    // The device list of the pipe: lines with the device index as item data.
    virtual void ClearDevices() = 0;
    virtual void AddDevice(const QString& name, int device) = 0;
    virtual int DeviceLineCount() const = 0;
    virtual QString DeviceLineText(int line) const = 0;
    // Selects a line, as a click on it would (the dialog's own selection handler runs).
    virtual void SelectDevice(int line) = 0;
    virtual QString SelectedDeviceText() const = 0;
    // "Taille du buffer": the text as typed.
    virtual QString BufferLengthText() const = 0;
    // The analog level slider's value (dB), and the reset of both level sliders to 0.
    virtual int AnalogLevel() const = 0;
    virtual void ResetLevels() = 0;
};
// nullptr gives the plain values back.
void SetOutputControls(OutputControls* controls);
OutputControls& Controls();

// The stream events of the pipes' players, with the pipe they come from, for the handlers of the
// window that owns the sound output. The relay outlives the players, so a handler connected once
// hears every player a pipe gets during the run.
class PipeEvents : public QObject {
    Q_OBJECT

public:
    static PipeEvents& Instance();

signals:
    // A stream's status changed (Audio::StreamStatus as a number).
    void StatusChanged(int pipe, int stream, int status);
    // A stream played its sound to the end.
    void SoundDone(int pipe, int stream);
};

// The player of an output pipe (only pipe 0 exists), made at the first call.
Audio::Player& PipePlayer(int16_t pipe);
// Releases and forgets the players (the pipes are no longer initialised), so that the next call
// makes new ones.
void DiscardPipePlayers();

// Opens the output of pipe (0; a negative pipe only reads the player's version) on the device
// that the settings file names under prefix + "00" ("DirectX_Player_00").
void InitDirectXOut(int16_t pipe, const QString& prefix);
// Applies the pipe's level (0 dB) to its four streams.
void DirectXPipeSetLevelOut(int16_t pipe);

// The release pair: stops every stream and frees the output devices, so that the sound card is
// left free (players: 1 before a fresh initialisation, 4 before a retry or at exit).
void ResetSoundSystem(int16_t pipe, int16_t players);

// One log line for a stream's status: 12 loaded, 13 playing, 15 paused, 16 done, 17 stopped,
// followed by the caller text; any other status writes nothing.
void CheckStreamStatus(int16_t pipe, int16_t stream, int16_t status, const QString& caller);

}  // namespace Lib_DirectX

namespace Lib_Public {

// Stops the streams of output pipe 0 and resets its sound system, when the pipe was opened, so
// that the sound card is left free for the suite's other programs at shutdown.
void CloseSoundRessource();

}  // namespace Lib_Public
