// The command interpreter: the queued commands run one at a time, in arrival order, each
// answered once to the reply address; the program ends after the unload. A command's engine call
// keeps events running, so the timer ticks again meanwhile: such a tick leaves the queue to the
// running one.
#include <QListWidget>
#include <QTimer>

#include "montage/dialogue_fields.h"
#include "montage/frm_main_montage.h"
#include "montage/montage_errors.h"
#include "montage/montage_log.h"
#include "platform/soundeditor/sound_editor.h"
#include "system/inside_folder.h"
#include "system/ticks.h"

namespace {

const QString kLabel = QStringLiteral("Frm_Main_Montage:TimerUDP_Timer");

// The commands, compared without case.
const QString kLoad = QStringLiteral("Load");
const QString kMixe = QStringLiteral("Mixe");
const QString kSaveAs = QStringLiteral("SaveAs");
const QString kUnload = QStringLiteral("Unload");

// An editor still busy at its close is tried again after this pause, and given up once its
// counter, raised twice per busy answer, passes kBusyGiveUp.
constexpr int32_t kBusyPauseMs = 10000;
constexpr int kBusyGiveUp = 10;
// The pause between the closes and the unload's reply.
constexpr int32_t kUnloadPauseMs = 2000;

bool Is(const QString& command, const QString& name) {
    return command.compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

void Frm_Main_Montage::TimerUDP_Timer() {
    if (commandRunning_) return;
    commandRunning_ = true;
    bool unloadRequested = false;
    while (listeUDPIn_->count() > 0 && !montageClosing_) {
        QString item;
        Lib_Zunder_Montage::Trap(kLabel, [&] {
            item = listeUDPIn_->item(0)->text();
            TraceLogMontage(QStringLiteral("UDP: Receipt: ") + Lib_Zunder_Montage::Logged(item));
            delete listeUDPIn_->takeItem(0);
        });
        DialogueFields fields;
        Lib_Zunder_Montage::Trap(kLabel, [&] { fields = Lib_Zunder_Montage::ReadFields(item); });
        RunCommand(fields, unloadRequested);
        Lib_Zunder_Montage::Trap(kLabel, [] { Lib_Systeme::PumpPending(); });
    }
    if (listeUDPIn_->count() == 0) timerUDP_->stop();
    commandRunning_ = false;
    runningCommand_.clear();
    if (unloadRequested) Form_Unload();
    // Closed while a command ran: its reply has gone, the socket can close now.
    if (unloaded_) Lib_Zunder_Montage::Trap(kLabel, [&] { SetCheckUDPInActif(false); });
}

void Frm_Main_Montage::RunCommand(const DialogueFields& fields, bool& unloadRequested) {
    using Lib_Zunder_Montage::ReplyBoolean;
    const QString& command = fields.Command;
    runningCommand_ = command;
    if (Is(command, kLoad)) {
        bool result = false;
        Lib_Zunder_Montage::Trap(kLabel, [&] {
            result = ChargerSonSurPiste(fields.Track, fields.SoundFile, fields.Intro,
                                        fields.FadeInPos, fields.FadeInLen, fields.FadeOutPos,
                                        fields.FadeOutLen, fields.NextSong, fields.Level);
        });
        Reply(QStringLiteral("<Load:") + ReplyBoolean(result) + QStringLiteral("><Track:") +
              QString::number(fields.Track) + u'>');
    } else if (Is(command, kMixe)) {
        mixFailed_ = false;
        bool result = false;
        Lib_Zunder_Montage::Trap(kLabel, [&] { result = Mixage_01_Generer(); });
        Reply(QStringLiteral("<Mixe:") + ReplyBoolean(result) + u'>');
    } else if (Is(command, kSaveAs)) {
        exportFailed_ = false;
        exportReason_.clear();
        bool result = false;
        Lib_Zunder_Montage::Trap(kLabel, [&] {
            if (!Lib_Systeme::InsideWorkFolder(fields.SoundFile, workFolder_)) {
                TraceLogMontage(QStringLiteral("Err: SaveAs: refused outside the work folder '") +
                                workFolder_ + QStringLiteral("': ") +
                                Lib_Zunder_Montage::Logged(fields.SoundFile));
                return;
            }
            result = Mixage_02_Exporter(fields.SoundFile, fields.Frequency, fields.BitRate,
                                        fields.Channels, fields.SoundType);
        });
        Reply(QStringLiteral("<SaveAs:") + ReplyBoolean(result) + u'>' +
              (result ? QString() : Lib_Zunder_Montage::ReasonTag(exportReason_)));
    } else if (Is(command, kUnload)) {
        Lib_Zunder_Montage::Trap(kLabel, [&] { UnloadEditors(); });
        Lib_Zunder_Montage::Trap(kLabel, [] { Lib_Systeme::WaitOnDuration(kUnloadPauseMs); });
        Reply(QStringLiteral("<UnLoad:") + ReplyBoolean(true) + u'>');
        unloadRequested = true;
    }
}

// Sends a command's reply to the driver and logs it.
void Frm_Main_Montage::Reply(const QString& reply) {
    Lib_Zunder_Montage::Trap(kLabel, [&] { SendUDP(replyHost_, replyPort_, reply); });
    TraceLogMontage(QStringLiteral("UDP: Data sent: ") + reply);
    TraceLogMontage(QString(56, u'-'));
}

// The unload's closes: tracks 0 to 3, then the mix.
void Frm_Main_Montage::UnloadEditors() {
    for (size_t track = 0; track < activeSoundEditorPistes_.size(); ++track) {
        CloseEditorSound(*activeSoundEditorPistes_[track],
                         kLabel + QStringLiteral(":Track:") + QString::number(track));
    }
    CloseEditorSound(*activeSoundEditorMix_, kLabel + QStringLiteral(":Track:Mixe"));
}

// A busy editor is waited for, 10 s at a time; its counter goes up twice per busy answer, so it
// gets six waits before it is given up.
void Frm_Main_Montage::CloseEditorSound(SoundEditor::Editor& editor, const QString& caller) {
    int32_t result = editor.CloseSound();
    if (result == SoundEditor::Result::Busy) {
        int counter = 0;
        for (;;) {
            ++counter;
            TraceLogMontage(
                QStringLiteral("Wait for CloseSound: The Sound Editor is busy |NbLoop: ") +
                QString::number(counter));
            Lib_Systeme::WaitOnDuration(kBusyPauseMs);
            result = editor.CloseSound();
            if (result != SoundEditor::Result::Busy) break;
            ++counter;
            if (counter > kBusyGiveUp) return;
        }
    }
    if (result != 0) {
        Lib_Zunder_Montage::ReportEditorResult(result, -1, QStringLiteral("CloseSound"), caller);
    }
}
