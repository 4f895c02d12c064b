// Opening and releasing the output pipe: the player's device list goes into the options
// dialog, the configured device is opened with one retry, and a device the player refuses for
// want of a driver is remembered for the run, with advice to switch to the card's own tools.
#include "sound/output_pipes.h"

#include <QCoreApplication>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/player_errors.h"
#include "core/settings_files.h"
#include "platform/audio/audio_player.h"
#include "platform/paths/path_mapper.h"
#include "sound/playback.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "state/sound_state.h"
#include "system/ini.h"
#include "system/ini_writes.h"
#include "system/ticks.h"

namespace {

const QString kInitLabel = QStringLiteral("Lib_DirectX:InitDirectXOut");
const QString kLevelLabel = QStringLiteral("Lib_DirectX:DirectXPipeSetLevelOut");
// The main window's procedure by its name, though the output layer holds it for its own end event.
const QString kStatusLabel = QStringLiteral("Frm_Main:CheckStreamStatus");
const QString kSoundLabel = QStringLiteral("Lib_Public:CloseSoundRessource");
const QString kOutSection = QStringLiteral("General_Out");
constexpr int16_t kSoundPipe = 0;
constexpr int16_t kStreamCount = Audio::Player::kStreams;
// Players reset at exit, as before a retry of the initialisation.
constexpr int16_t kPlayersAtExit = 4;
constexpr int32_t kRetryWaitMs = 6000;
// The nature "PCXTools" of the options dialog's list.
const QString kNaturePcxTools = QStringLiteral("2");

// The controls' plain values, while the options dialog has not registered its own.
class PlainControls final : public Lib_DirectX::OutputControls {
public:
    void ClearDevices() override {
        lines_.clear();
        selected_ = -1;
    }
    void AddDevice(const QString& name, int /*device*/) override { lines_.push_back(name); }
    int DeviceLineCount() const override { return int(lines_.size()); }
    QString DeviceLineText(int line) const override { return lines_.at(size_t(line)); }
    void SelectDevice(int line) override { selected_ = line; }
    QString SelectedDeviceText() const override {
        return selected_ >= 0 ? lines_.at(size_t(selected_)) : QString();
    }
    QString BufferLengthText() const override { return QStringLiteral("500"); }
    int AnalogLevel() const override { return 0; }
    void ResetLevels() override {}

private:
    std::vector<QString> lines_;
    int selected_ = -1;
};

PlainControls& Plain() {
    static PlainControls controls;
    return controls;
}

// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
Lib_DirectX::OutputControls* registered = nullptr;

std::unique_ptr<Audio::Player>& PlayerSlot() {
    static std::unique_ptr<Audio::Player> player;
    return player;
}

// The opening waits before its retry with the events running: a second opening asked meanwhile
// (the nature chosen again) would open the player under the first one's feet.
// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool opening = false;

// A fresh run has no player and no registered controls; the plain ones start unselected.
const FreshRun::Registration kFreshRun([] {
    Plain() = PlainControls();
    registered = nullptr;
    PlayerSlot().reset();
    opening = false;
});

QString Number(double value) {
    return QString::number(value);
}

// A device's refusal mark; the table has no room beyond device 31, and such a device is never
// opened.
bool& InvalidMark(int16_t device) {
    if (device < 0 || device >= SoundState::kDevices) {
        throw std::out_of_range("Subscript out of range");
    }
    return Sound.OutputDeviceInvalid[size_t(device)];
}

std::array<int16_t, Audio::Player::kStreams> SameDevice(int16_t device) {
    return {device, device, device, device};
}

void Log(int16_t pipe, const QString& text, int16_t stream = -1) {
    Lib_Public::TraceLog(-1, pipe, stream, text);
}

// The player is built into this program: its version is the library's, its file the program's.
void ReadControlVersion() {
    Sound.AudioEngineVersion = 0;
    const QString file = Paths::ToWindows(QCoreApplication::applicationFilePath());
    Sound.AudioEngineVersion = float(Lib_Public::Val(Audio::Player::ControlVersion()));
    Lib_Public::TraceLog(-1, -1, -1,
                         QStringLiteral("File: ") + file + QStringLiteral(" |ControlVersion: ") +
                             Number(Sound.AudioEngineVersion));
}

// Fills the device list; false when the player lists none.
bool ListDevices(int16_t pipe, Audio::Player& player) {
    Lib_DirectX::OutputControls& controls = Lib_DirectX::Controls();
    controls.ClearDevices();
    OutputPipe& record = Sound.OutputPipeTable.at(size_t(pipe));
    record.DeviceCount = int16_t(player.DeviceCount());
    for (int i = 0; i < record.DeviceCount; ++i) controls.AddDevice(player.DeviceName(i), i);
    return controls.DeviceLineCount() > 0;
}

// The device of the settings, kept within the list.
void SelectConfiguredDevice(int16_t pipe, const QString& prefix) {
    Lib_DirectX::OutputControls& controls = Lib_DirectX::Controls();
    const QString text = Lib_Systeme::LectureIni(
        Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini")), prefix + QStringLiteral("00"),
        QStringLiteral("Device"), QStringLiteral("0"));
    const double wanted = std::nearbyint(Lib_Public::Val(text));
    const int last = controls.DeviceLineCount() - 1;
    const int device = wanted < 0 ? 0 : wanted > last ? last : int(wanted);
    Sound.OutputPipeTable.at(size_t(pipe)).Device = int16_t(device);
    controls.SelectDevice(device);
}

void LogVersionsAndDevices(int16_t pipe, const OutputPipe& record) {
    Lib_DirectX::OutputControls& controls = Lib_DirectX::Controls();
    Lib_Public::TraceLogEncadre(-1, pipe, -1, QStringLiteral("Init DirectX: Out"));
    Log(pipe, QStringLiteral("ControlVersion: ") + Audio::Player::ControlVersion());
    Log(pipe, QStringLiteral("EngineVersion: ") + Audio::Player::EngineVersion());
    Log(pipe, QStringLiteral("Nb Devices: ") + Number(record.DeviceCount) +
                  QStringLiteral(" Selected Device: ") + Number(record.Device));
    for (int i = 0; i < controls.DeviceLineCount(); ++i) {
        Log(pipe, QStringLiteral("Device #") + Lib_Public::N2S(i, 2, 0, QStringLiteral("0")) +
                      QStringLiteral(": ") + controls.DeviceLineText(i));
    }
}

// InitDJSystem with one retry after a release and a pause.
int32_t InitialiseWithRetry(int16_t pipe, Audio::Player& player, int16_t device) {
    int tries = 0;
    for (;;) {
        Log(pipe, QStringLiteral("Call InitDJSystem: Device: ") + Number(device));
        const int32_t result = player.InitDJSystem(kPlayersAtExit, SameDevice(device));
        if (result > 0 || pipe != 0 || ++tries != 1) return result;
        Lib_DirectX::ResetSoundSystem(pipe, kPlayersAtExit);
        Log(pipe,
            QStringLiteral("Err: Init Sound Card |New try in few seconds: Selected Device: ") +
                Number(device) + QStringLiteral(" |") + player.DeviceName(device));
        Lib_Systeme::WaitOnDuration(kRetryWaitMs);
        Log(pipe, QStringLiteral("Err: Init Sound Card |New try Now"));
    }
}

// A device without a valid driver: the advice, and on Yes the pipe's nature rewritten for the
// next start.
void DriverAdvice(int16_t pipe) {
    const QString message = QStringLiteral("Le périphérique choisi (") +
                            Lib_DirectX::Controls().SelectedDeviceText() +
                            QStringLiteral(") ne possède pas de driver valide");
    Lib_Public::TraceLog(-1, -1, -1, QStringLiteral("Err: ") + message);
    Lib_Public::ShowMessageBox(
        message + QStringLiteral("\r\n\r\nVeuillez utiliser les drivers NP de Digigram"),
        MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption,
        Lib_Public::BoxLog::NotLogged);
    const MsgBox::Answer answer = Lib_Public::ShowMessageBox(
        QStringLiteral(
            "Voulez-vous changer le paramétrage pour utiliser les drivers NP de Digigram ?"),
        MsgBox::Buttons::YesNo, MsgBox::Icon::Question, Program.Caption);
    if (answer != MsgBox::Answer::Yes) return;
    Lib_Systeme::IniWrites writes;
    writes.Write(Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini")), kOutSection,
                 QStringLiteral("Pipe_") + Lib_Public::N2S(pipe, 2, 0, QStringLiteral("0")) +
                     QStringLiteral("_Nature"),
                 kNaturePcxTools);
    if (writes.Failed()) {
        writes.Log();
        Lib_Public::ShowMessageBox(
            QStringLiteral("Le paramétrage n'a pas pu être changé :\r\n\r\n") + writes.UserText(),
            MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
        return;
    }
    Lib_Public::ShowMessageBox(
        QStringLiteral("Le paramétrage a été changé\r\n\r\nVeuillez relancer le programme"),
        MsgBox::Buttons::Ok, MsgBox::Icon::Information, Program.Caption);
}

void AssignDevices(int16_t pipe, Audio::Player& player, int16_t device) {
    for (int16_t stream = 0; stream < kStreamCount; ++stream) {
        const int32_t result = player.SetPlayerOutputDevice(stream, device);
        if (result == Audio::Result::NoValidDriver) {
            InvalidMark(device) = true;
            DriverAdvice(pipe);
            return;
        }
        if (result < 0) {
            Lib_DirectX::AfficherErreurDJStudio(
                result, pipe, stream, QStringLiteral("SetPlayerOutputDevice"), kInitLabel, true);
        } else {
            Log(pipe, QStringLiteral("SetPlayerOutputDevice: ") + Number(device), stream);
        }
    }
}

void CreateMeters(int16_t pipe, Audio::Player& player) {
    for (int16_t stream = 0; stream < kStreamCount; ++stream) {
        int32_t result = player.VuMeterCreate(stream, 0);
        if (result < 0) {
            Lib_DirectX::AfficherErreurDJStudio(result, pipe, stream,
                                                QStringLiteral("VuMeter.Create"), kInitLabel, true);
            continue;
        }
        Log(pipe, QStringLiteral("VuMeter.Create: Ok"), stream);
        result = player.VuMeterShow(stream, 0);
        if (result < 0) {
            Lib_DirectX::AfficherErreurDJStudio(result, pipe, stream,
                                                QStringLiteral("VuMeter.Show"), kInitLabel, true);
        }
    }
}

const QString kRuler = QString(31, u'=');

void Opened(int16_t pipe, Audio::Player& player, int32_t result) {
    OutputPipe& record = Sound.OutputPipeTable.at(size_t(pipe));
    const int16_t device = record.Device;
    auto step = [](auto&& body) { Lib_Public::TrapStep(kInitLabel, body); };
    step([&] {
        Log(pipe, QStringLiteral("InitDJSystem: ") + Number(result) +
                      QStringLiteral(" Selected Device: ") + Number(device));
        Log(pipe, QStringLiteral("Device: ") + player.DeviceName(device));
        record.Initialised = true;
    });
    step([&] { AssignDevices(pipe, player, device); });
    step([&] {
        Lib_DirectX::Controls().ResetLevels();
        Lib_DirectX::DirectXPipeSetLevelOut(pipe);
    });
    step([&] {
        const QString text = Lib_DirectX::Controls().BufferLengthText();
        player.SetBufferLength(Lib_Public::Val(text));
        Log(pipe, QStringLiteral("Buffer Length set to ") + text + QStringLiteral(" ms"));
    });
    // The suite's player control was also given one more value (0) here, through a member of its
    // own that nothing reads back and whose effect nobody knows: our player has no such member.
    step([&] { CreateMeters(pipe, player); });
    Log(pipe, kRuler);
}

void Failed(int16_t pipe, Audio::Player& player, int32_t result) {
    OutputPipe& record = Sound.OutputPipeTable.at(size_t(pipe));
    record.Initialised = false;
    const int32_t lastError = player.LastError();
    if (pipe == 0) {
        Log(pipe, QStringLiteral("Err: Init Sound Card: Selected Device: ") +
                      Number(record.Device) + QStringLiteral(" |") +
                      player.DeviceName(record.Device));
    }
    if (lastError != 0) {
        Lib_DirectX::AfficherErreurDJStudio(lastError, pipe, int16_t(result),
                                            QStringLiteral("InitDJSystem"), kInitLabel, false);
    }
    if (lastError == Audio::Result::NoValidDriver) InvalidMark(record.Device) = true;
    Log(pipe, kRuler);
}

}  // namespace

namespace Lib_DirectX {

void SetOutputControls(OutputControls* controls) {
    registered = controls;
}

OutputControls& Controls() {
    return registered != nullptr ? *registered : static_cast<OutputControls&>(Plain());
}

PipeEvents& PipeEvents::Instance() {
    static PipeEvents events;
    return events;
}

Audio::Player& PipePlayer(int16_t pipe) {
    if (pipe < 0 || size_t(pipe) >= Sound.OutputPipeTable.size()) {
        throw std::out_of_range("Subscript out of range");
    }
    std::unique_ptr<Audio::Player>& player = PlayerSlot();
    if (!player) {
        player = std::make_unique<Audio::Player>();
        PipeEvents* events = &PipeEvents::Instance();
        QObject::connect(player.get(), &Audio::Player::StatusChanged, events,
                         [events, pipe](int stream, int status) {
                             emit events->StatusChanged(pipe, stream, status);
                         });
        QObject::connect(player.get(), &Audio::Player::SoundDone, events,
                         [events, pipe](int stream) { emit events->SoundDone(pipe, stream); });
    }
    return *player;
}

void DiscardPipePlayers() {
    PlayerSlot().reset();
    for (OutputPipe& pipe : Sound.OutputPipeTable) pipe.Initialised = false;
}

void InitDirectXOut(int16_t pipe, const QString& prefix) {
    if (opening) {
        Lib_Public::TraceLogEncadre(-1, pipe, -1,
                                    QStringLiteral("Init DirectX: Out already under way"));
        return;
    }
    opening = true;
    struct Done {
        ~Done() { opening = false; }
    } done;
    auto step = [](auto&& body) { return Lib_Public::TrapStep(kInitLabel, body); };

    step([] { ReadControlVersion(); });
    if (pipe < 0) return;
    Audio::Player* player = nullptr;
    if (!step([&] { player = &PipePlayer(pipe); })) return;

    bool listed = false;
    step([&] { listed = ListDevices(pipe, *player); });
    if (!listed) {
        Lib_Public::ShowMessageBox(QStringLiteral("Aucune carte son trouvée |DirectX OUT"),
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Critical, Program.Caption);
        return;
    }
    Sound.OutputPipeReady.at(size_t(pipe)) = 1;
    OutputPipe& record = Sound.OutputPipeTable.at(size_t(pipe));
    step([&] { SelectConfiguredDevice(pipe, prefix); });

    bool refused = true;
    step([&] { refused = InvalidMark(record.Device); });
    if (refused) {
        Lib_Public::TraceLogEncadre(
            -1, pipe, -1,
            QStringLiteral("Device ") + Number(record.Device) + QStringLiteral(" unavailable"));
        return;
    }

    if (record.Initialised) {
        step([&] { DirectXOutStopSound(pipe, 0, 0, kInitLabel); });
        step([&] { ResetSoundSystem(pipe, 1); });
        record.Initialised = false;
    }
    step([&] { LogVersionsAndDevices(pipe, record); });

    int32_t result = 0;
    step([&] { result = InitialiseWithRetry(pipe, *player, record.Device); });
    if (result > 0) {
        Opened(pipe, *player, result);
    } else {
        step([&] { Failed(pipe, *player, result); });
    }
}

void DirectXPipeSetLevelOut(int16_t pipe) {
    Lib_Public::EntryTrace(kLevelLabel);
    Lib_Public::TrapStep(kLevelLabel, [pipe] {
        Audio::Player& player = PipePlayer(pipe);
        // The pipe always plays at the sound's own level; the analog slider reaches a sound
        // when it is loaded.
        constexpr float kLevel = 0;
        for (int16_t stream = 0; stream < kStreamCount; ++stream) {
            const int32_t result = player.SetPlayerVolumeEx(stream, kLevel, 1);
            if (result == Audio::Result::Busy) continue;
            if (result != 0) {
                AfficherErreurDJStudio(result, pipe, stream, QStringLiteral("SetPlayerVolumeEx"),
                                       kLevelLabel, true);
            } else if (stream == 0) {
                Log(pipe, QStringLiteral("Analog  Level set to ") + Number(kLevel));
            }
        }
    });
}

void ResetSoundSystem(int16_t pipe, int16_t /*players*/) {
    PipePlayer(pipe).Release();
}

void CheckStreamStatus(int16_t pipe, int16_t stream, int16_t status, const QString& caller) {
    Lib_Public::EntryTrace(kStatusLabel);
    Lib_Public::TrapStep(caller + u':' + kStatusLabel, [&] {
        const char* text = nullptr;
        switch (status) {
            case 12: text = "Sound loaded |Sub: "; break;
            case 13: text = "Sound playing |Sub: "; break;
            case 15: text = "Sound paused |Sub: "; break;
            case 16: text = "Sound done |Sub: "; break;
            case 17: text = "Stream stopped |Sub: "; break;
            default: return;
        }
        Lib_Public::TraceLog(-1, pipe, stream, QString::fromLatin1(text) + caller);
    });
}

}  // namespace Lib_DirectX

namespace Lib_Public {

void CloseSoundRessource() {
    EntryTrace(kSoundLabel);
    TrapStep(kSoundLabel, [] {
        if (!Sound.OutputPipeTable[kSoundPipe].Initialised) return;
        // One stream that fails to stop must not keep the others or the reset from running.
        for (int16_t stream = 0; stream < kStreamCount; ++stream) {
            TrapStep(kSoundLabel, [&] {
                Lib_DirectX::DirectXOutStopSound(kSoundPipe, stream, 0,
                                                 kSoundLabel + QStringLiteral(":B"));
            });
        }
        Lib_DirectX::ResetSoundSystem(kSoundPipe, kPlayersAtExit);
    });
    // The player's threads end here, while the program still runs its event loop.
    TrapStep(kSoundLabel, [] { Lib_DirectX::DiscardPipePlayers(); });
}

}  // namespace Lib_Public
