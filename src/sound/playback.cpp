// Playback on an output pipe and the measuring of sound durations. Each operation reports a
// refused player call with its text and answers false; a failure trapped inside an operation
// counts as a refusal too, never as a success.
#include "sound/playback.h"

#include <cmath>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/file_properties.h"
#include "core/log_writer.h"
#include "core/player_errors.h"
#include "core/text_cleaning.h"
#include "platform/audio/audio_player.h"
#include "platform/paths/path_mapper.h"
#include "sound/output_pipes.h"
#include "state/program_state.h"
#include "state/sound_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace {

const QString kLoadLabel = QStringLiteral("Lib_DirectX:DirectXOutLoadSound");
const QString kPlayLabel = QStringLiteral("Lib_DirectX:DirectXOutPlaySound");
const QString kPauseLabel = QStringLiteral("Lib_DirectX:DirectXOutPause");
const QString kStopLabel = QStringLiteral("Lib_DirectX:DirectXOutStopSound");
const QString kCloseLabel = QStringLiteral("Lib_DirectX:DirectXOutCloseSound");
const QString kTriggerLabel = QStringLiteral("Lib_DirectX:TriggerRemove");
const QString kDoneLabel = QStringLiteral("Lib_DirectX:DirectXOutSoundDone");
const QString kDurationLabel = QStringLiteral("Lib_DirectX:VerificationDureeSon");
constexpr int32_t kCacheMs = 1000;
// A ".s48" sound is MPEG audio at 256 kbit/s: 32 bytes a millisecond.
constexpr double kS48BytesPerMs = 32;
constexpr int32_t kS48Frequency = 48000;

QString Ms(int32_t value) {
    return QString::number(value) + QStringLiteral(" ms");
}

void Log(int16_t pipe, int16_t stream, const QString& text) {
    Lib_Public::TraceLog(-1, pipe, stream, text);
}

// Runs an operation's body under its label: a failure trapped inside it makes the answer false.
template <class Body>
bool Operation(const QString& label, Body&& body) {
    Lib_Public::EntryTrace(label);
    bool ok = false;
    if (!Lib_Public::TrapStep(label, [&] { ok = body(); })) return false;
    return ok;
}

// A player call's result: true on 0; otherwise reported (member, the operation's label).
bool Accepted(int32_t result, int16_t pipe, int16_t stream, const QString& member,
              const QString& label) {
    if (result == 0) return true;
    Lib_DirectX::AfficherErreurDJStudio(result, pipe, stream, member, label, true);
    return false;
}

// The duration a ".s48" sound's size tells, 0 when the file is not one (the "PUB" ones are not
// plain 256 kbit/s sounds and are measured like any other); frequency gets 48000 for one.
int32_t DurationFromSize(const QString& file, int32_t& frequency) {
    Lib_Public::EclateRepFicExt(file);
    const PathPartsRecord& parts = Program.PathParts;
    if (parts.Ext.toLower() != QStringLiteral(".s48") ||
        parts.Fic.left(3) == QStringLiteral("PUB")) {
        return 0;
    }
    FileShellDetails details;
    Lib_Public::InformationsFichier(file, details, false, true);
    if (details.Size <= 0) return 0;
    frequency = kS48Frequency;
    return int32_t(std::nearbyint(details.Size / kS48BytesPerMs));
}

bool PipeMeasures() {
    const OutputPipe& pipe = Sound.OutputPipeTable[0];
    if (!pipe.Initialised) return false;
    return pipe.Device < 0 || pipe.Device >= SoundState::kDevices ||
           !Sound.OutputDeviceInvalid[size_t(pipe.Device)];
}

// The duration read from the file's own headers (or decoded), without touching any stream: the
// pre-listening sound on stream 0 keeps playing.
int32_t DurationFromFile(const QString& file) {
    Audio::Player& player = Lib_DirectX::PipePlayer(0);
    const int32_t result = player.GetSoundFileDuration(Paths::ToNative(file));
    if (result >= 0) return result;
    // A failure the player kept no code for is reported by its own result, so none goes unsaid.
    Lib_DirectX::AfficherErreurDJStudio(player.LastError() != 0 ? player.LastError() : result, 0,
                                        -1, QStringLiteral("GetSoundFileDuration"), kDurationLabel,
                                        true);
    return 0;
}

}  // namespace

namespace Lib_DirectX {

bool DirectXOutLoadSound(int16_t pipe, int16_t stream, const QString& /*caller*/,
                         const QString& file, int32_t fadeInPosition, int32_t fadeInDuration,
                         float levelOffset, const int32_t& fadeOutDuration) {
    return Operation(kLoadLabel, [&] {
        // Only spaces are blanks: a path of other characters goes to the player, which says why
        // it cannot load it.
        if (BlankText::IsBlank(file)) return false;
        Audio::Player& player = PipePlayer(pipe);
        TriggerRemove(pipe, stream, 0, 6, true, kLoadLabel);
        const int32_t loaded = player.LoadSoundFast(stream, Paths::ToNative(file));
        if (loaded != 0) {
            AfficherErreurDJStudio(loaded, pipe, stream, QStringLiteral("LoadSoundFast: ") + file,
                                   kLoadLabel, true);
            Log(pipe, stream,
                QStringLiteral("Err: File: ") + file + QStringLiteral(" |LoadSoundFast |Sub: ") +
                    kLoadLabel);
            return false;
        }
        if (fadeInPosition > 0) {
            if (!Accepted(player.SeekSound(stream, fadeInPosition), pipe, stream,
                          QStringLiteral("SeekSound"), kLoadLabel)) {
                return false;
            }
            Log(pipe, stream, QStringLiteral("SeekSound: FadeInPosition: ") + Ms(fadeInPosition));
        }
        bool ok = true;
        const float level = levelOffset + float(Controls().AnalogLevel());
        ok &= Accepted(player.SetPlayerVolumeEx(stream, level, 1), pipe, stream,
                       QStringLiteral("SetPlayerVolumeEx"), kLoadLabel);
        if (fadeOutDuration > 0 || fadeInDuration > 0) {
            if (Accepted(player.SetSmoothingTimeLength(stream, fadeInDuration, fadeOutDuration),
                         pipe, stream, QStringLiteral("SetSmoothingTimeLength"), kLoadLabel)) {
                Log(pipe, stream,
                    QStringLiteral("SetSmoothingTimeLength: FadeInDuration: ") +
                        Ms(fadeInDuration) + QStringLiteral(" |FadeOutDuration: ") +
                        Ms(fadeOutDuration));
            } else {
                ok = false;
            }
        }
        return ok;
    });
}

bool DirectXOutPlaySound(int16_t pipe, int16_t stream) {
    return Operation(kPlayLabel, [&] {
        return Accepted(PipePlayer(pipe).PlaySound(stream), pipe, stream,
                        QStringLiteral("PlaySound"), kPlayLabel);
    });
}

bool DirectXOutPause(int16_t pipe, int16_t stream, bool pause) {
    return Operation(kPauseLabel, [&] {
        Audio::Player& player = PipePlayer(pipe);
        const int32_t result = pause ? player.PauseSound(stream) : player.ResumeSound(stream);
        if (result == Audio::Result::NoSound) return false;
        return Accepted(result, pipe, stream,
                        pause ? QStringLiteral("PauseSound") : QStringLiteral("ResumeSound"),
                        kPauseLabel);
    });
}

bool DirectXOutStopSound(int16_t pipe, int16_t stream, int32_t fadeOutMs, const QString& caller) {
    return Operation(kStopLabel, [&] {
        Audio::Player& player = PipePlayer(pipe);
        if (fadeOutMs > 0) {
            if (!Accepted(player.SetSmoothingTimeLength(stream, 0, fadeOutMs), pipe, stream,
                          QStringLiteral("SetSmoothingTimeLength"), kStopLabel)) {
                return false;
            }
            Log(pipe, stream, QStringLiteral("FadeOutDuration: ") + Ms(fadeOutMs));
        }
        const int32_t result = player.StopSound(stream);
        if (result != Audio::Result::Unknown &&
            !Accepted(result, pipe, stream, QStringLiteral("StopSound"), kStopLabel)) {
            return false;
        }
        if (!Program.ProgramClosing) {
            Log(pipe, stream,
                QStringLiteral("Sound stopped |FadeOutDuration: ") + Ms(fadeOutMs) +
                    QStringLiteral(" |Sub: ") + caller);
        }
        // A fading stream ends by itself once its fade-out is over.
        if (fadeOutMs <= 0) DirectXOutCloseSound(pipe, stream, kStopLabel);
        return true;
    });
}

// A stopped sound stays loaded on its stream until the next load replaces it or the pipe is
// released, so that the pre-listening can start it again at once.
bool DirectXOutCloseSound(int16_t /*pipe*/, int16_t /*stream*/, const QString& /*caller*/) {
    Lib_Public::EntryTrace(kCloseLabel);
    return true;
}

void TriggerRemove(int16_t /*pipe*/, int16_t /*stream*/, int16_t /*first*/, int16_t /*last*/,
                   bool /*flag*/, const QString& /*caller*/) {
    Lib_Public::EntryTrace(kTriggerLabel);
}

void DirectXOutSoundDone(int16_t pipe, int16_t stream) {
    Lib_Public::EntryTrace(kDoneLabel);
    CheckStreamStatus(pipe, stream, 16, kDoneLabel);
}

int32_t VerificationDureeSon(const QString& file, int32_t& frequency) {
    Lib_Public::EntryTrace(kDurationLabel);
    SoundDurationRecord& cache = Sound.SoundDurationCache;
    if (file == cache.FileName && std::abs(GetTickCountMs() - cache.MeasuredTick) < kCacheMs) {
        frequency = cache.Frequency;
        return cache.Duration;
    }
    int32_t result = 0;
    frequency = 0;
    if (!Lib_Systeme::File_Exist(file, kDurationLabel, true)) return 0;
    Lib_Public::TrapStep(kDurationLabel, [&] { result = DurationFromSize(file, frequency); });
    if (result <= 0 && PipeMeasures()) {
        Lib_Public::TrapStep(kDurationLabel, [&] { result = DurationFromFile(file); });
    }
    if (result < 0) result = 0;
    cache = {file, result, frequency, GetTickCountMs()};
    return result;
}

}  // namespace Lib_DirectX
