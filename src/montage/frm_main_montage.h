// The montage program's only window, Frm_Main_Montage: its UDP channel to the driver, the command
// interpreter, the four track editors and the mix editor with their placement rule, and the
// status display. Started by the driver it stays hidden; started by hand it shows.
#pragma once

#include <QHostAddress>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "montage/dialogue_fields.h"
#include "montage/placement.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QNetworkDatagram;
class QPainter;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;
class QUdpSocket;

namespace SoundEditor {
class Editor;
}

class Frm_Main_Montage : public QWidget {
    Q_OBJECT

public:
    explicit Frm_Main_Montage(QWidget* parent = nullptr);
    ~Frm_Main_Montage() override;

    // Start-up: editors, listen address, bind, then the command line's reply address and the
    // announce. commandLine: what follows the program's path.
    void Form_Load(const QString& commandLine);
    // The end: no more commands, timers stopped, socket closed; the program then quits.
    void Form_Unload();
    bool Unloaded() const { return unloaded_; }
    // A stop asked by the system (the driver's SIGTERM): logged with the command it cuts short,
    // then the window closes as by its "Fermer".
    void StopFromSystem();

    // Queues a command and starts the interpreter's timer.
    void UDPArrival(const QString& text);

    // The mix engine, as the interpreter and the "Mixer" button call it.
    bool ChargerSonSurPiste(int32_t track, const QString& soundFile, int32_t intro,
                            int32_t fadeInPos, int32_t fadeInLen, int32_t fadeOutPos,
                            int32_t fadeOutLen, int32_t nextSong, float level);
    bool Mixage_01_Generer();
    bool Mixage_02_Exporter(const QString& soundFile, int32_t frequency, int32_t bitRate,
                            int32_t channels, const QString& soundType);

signals:
    // The window has unloaded: the program ends once the handler that asked has returned.
    void UnloadDone();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Window and controls (frm_main_montage.cpp).
    void BuildControls();
    void ConnectEditors();

    // UDP channel (udp_channel.cpp).
    void InitUDP(bool loopbackDriver);
    void SetCheckUDPInActif(bool checked);
    void CheckUDPInActif_Click(int16_t index);
    bool BindSocket(const QString& address, const QString& port);
    void ListenOnFreePort(int16_t index, const QString& address);
    void SendUDP(const QString& address, int32_t port, const QString& text);
    void SendUDP(const QHostAddress& host, int32_t port, const QString& text);
    // The address a reply address names: itself, or the first IPv4 address of a host name, looked
    // up once; null (and a log line) when there is none.
    QHostAddress ReplyHostOf(const QString& address);
    void ReadPendingDatagrams();
    void SocketUDP_DataArrival(int16_t index, const QNetworkDatagram& datagram);
    void AnswerCheck(const QString& text, const QHostAddress& sender);
    QString CommandRefusal(const QNetworkDatagram& datagram) const;
    void SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                         const QString& source);

    // Command interpreter (command_interpreter.cpp).
    void TimerUDP_Timer();
    void RunCommand(const DialogueFields& fields, bool& unloadRequested);
    void Reply(const QString& reply);
    void UnloadEditors();
    void CloseEditorSound(SoundEditor::Editor& editor, const QString& caller);

    // Mix engine (mix_engine.cpp).
    void InitGeneral();
    void InitSettingEditeurMix();
    void InitSettingEditeurPistes(int16_t track);
    void GetSelectedRange(int16_t track, int32_t& start, int32_t& end);
    bool AddMixItem(int16_t track, int32_t start, int32_t end, float volume, int32_t offset,
                    int64_t& mixLength);
    bool WaitForEditor(const bool& started, const bool& done, int64_t boundMs);

    // Buttons and slider (mix_controls.cpp).
    void CommandStart_Click();
    void CommandFermer_Click();
    void SliderBedLevel_Scroll();

    // Editor events and status display (editor_events.cpp).
    void ActiveSoundEditorPistes_SoundLoadingStarted(int16_t index);
    void ActiveSoundEditorPistes_SoundLoadingPerc(int16_t index, int16_t percent);
    void ActiveSoundEditorPistes_SoundLoadingDone(int16_t index, bool success);
    void ActiveSoundEditorPistes_WaveAnalysisStart(int16_t index);
    void ActiveSoundEditorPistes_WaveAnalysisPerc(int16_t index, int16_t percent);
    void ActiveSoundEditorPistes_WaveAnalysisDone(int16_t index);
    void ActiveSoundEditorPistes_RafraichirDuree(int16_t index);
    void ActiveSoundEditorMix_SoundLoadingDone(bool success);
    void ActiveSoundEditorMix_WaveAnalysisStart();
    void ActiveSoundEditorMix_WaveAnalysisPerc(int16_t percent);
    void ActiveSoundEditorMix_WaveAnalysisDone();
    void ActiveSoundEditorMix_MixAutomationStarted();
    void ActiveSoundEditorMix_MixAutomationPerc(int16_t percent);
    void ActiveSoundEditorMix_MixAutomationDone(int32_t result);
    void ActiveSoundEditorMix_SoundExportStarted();
    void ActiveSoundEditorMix_SoundExportPerc(int32_t percent);
    void ActiveSoundEditorMix_SoundExportDone(int32_t result);
    void ActiveSoundEditorMix_RafraichirDuree();
    void TimerDoAction_Timer();
    void Timer1_Timer();
    void PaintTextDuration(int16_t index);
    void ShowStatus(const char16_t* what, int percent);
    void SetProgress(int percent);
    void Analyze(SoundEditor::Editor& editor, int16_t track, const QString& suffix);
    void DisplayWaveform(SoundEditor::Editor& editor, int waveform, const QString& suffix);

    // Waveforms (waveform_painting.cpp).
    void PaintWaveform(QPainter& painter, int waveform);

    // Controls of the UDP channel.
    QUdpSocket* socketUDP_ = nullptr;
    QCheckBox* checkUDPInActif_ = nullptr;
    QLineEdit* texteUDPIPSource_ = nullptr;
    QLineEdit* texteUDPPortSource_ = nullptr;
    std::array<QLineEdit*, 2> texteComputerNameAdresse_{};
    QLineEdit* texteUDPDonneeRecues_ = nullptr;
    QListWidget* listeUDPIn_ = nullptr;
    QTimer* timerUDP_ = nullptr;

    // The editors and their display.
    std::array<SoundEditor::Editor*, 4> activeSoundEditorPistes_{};
    SoundEditor::Editor* activeSoundEditorMix_ = nullptr;
    std::array<QRect, 4> picturePistes_{};
    QRect pictureMix_;
    std::array<bool, 5> waveformShown_{};  // tracks 0 to 3, then the mix
    QSlider* sliderBedLevel_ = nullptr;
    QPushButton* commandStart_ = nullptr;
    QPushButton* commandFermer_ = nullptr;
    QPushButton* commandPlay_ = nullptr;
    QPushButton* commandPause_ = nullptr;
    QPushButton* commandStop_ = nullptr;
    QLabel* labelStatus_ = nullptr;
    QProgressBar* progressBarPerc_ = nullptr;
    std::array<QLabel*, 4> labelDuration_{};
    QLabel* labelDurationMix_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timerDoAction_ = nullptr;

    // Where the announce and every reply go, and who may command: with a driver, only its port.
    QString replyAddress_;
    QHostAddress replyHost_;  // replyAddress_ looked up
    int32_t replyPort_ = 0;
    bool startedByDriver_ = false;
    QString workFolder_;
    bool montageClosing_ = false;
    bool unloaded_ = false;

    // The channel's own guards: a send or bind of ours, whose failure its caller handles, and a
    // read in progress.
    bool ownSocketCall_ = false;
    bool reading_ = false;
    // A command is being executed: a tick that comes meanwhile leaves the queue to it.
    bool commandRunning_ = false;
    QString runningCommand_;
    // An engine procedure runs (a command's or the "Mixer" button's).
    bool engineBusy_ = false;

    // The engine's records and flags.
    PistesMontage pistes_{};
    float bedLevel_ = 0;
    bool trackLoading_ = false;
    bool loadFailed_ = false;
    bool mixStarted_ = false;
    bool mixDone_ = false;
    bool exportStarted_ = false;
    bool exportDone_ = false;
    bool mixFailed_ = false;
    bool exportFailed_ = false;
    // The file of the export under way (Windows form), named when it fails, and the system's
    // reason for a failed export, which its reply passes on to the driver.
    QString exportFile_;
    QString exportReason_;
    QString pendingAction_;
};
