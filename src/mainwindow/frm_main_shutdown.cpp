// How the program ends: the quit (asked unless forced or "/Auto:Bya"), the close request with its
// reason, and the one shutdown sequence every way out passes through: closing flag, timers,
// connections, a pause for their events, export folders and placement saved, sound released,
// database files closed, the other windows unloaded, and last the options dialog, whose unload
// writes the last log lines and ends the process. A close asked from inside a wait is carried out
// once the wait has returned: the sequence frees the options dialog and its UDP hub, which the
// handler under the wait may still be using. A stop from the system or a restart asked while a
// picture download runs is carried out once the download has ended. A stop from the system waits
// on no box: nobody is there to answer one; it saves the user's unsaved edits instead, where
// their save needs no question, whereas the user's own quit asks for each. The end the user chose
// in the database report saves them as a stop does, and tells the user what it could not save.
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>
#include <utility>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/settings_files.h"
#include "core/single_instance.h"
#include "core/site_model.h"
#include "dialogs/frm_note.h"
#include "mainwindow/command_line.h"
#include "mainwindow/frm_main.h"
#include "options/frm_setup.h"
#include "pages/bya_page.h"
#include "pages/musicstory_page.h"
#include "platform/msgbox/msgbox.h"
#include "platform/net/downloader.h"
#include "platform/net/http_client.h"
#include "shell/frm_mainbis.h"
#include "shell/frm_menu.h"
#include "shell/frm_msg.h"
#include "shell/systray.h"
#include "shell/window_positions.h"
#include "sound/output_pipes.h"
#include "state/log_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/ini.h"
#include "system/ini_writes.h"
#include "system/ticks.h"
#include "transfer/podcast_gie_page.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"

namespace {

const QString kQuitLabel = QStringLiteral("Frm_Main:Quitter");
const QString kQueryLabel = QStringLiteral("Frm_Main:Form_QueryUnload");
const QString kUnloadLabel = QStringLiteral("Frm_Main:Form_Unload");

const QString kNotSavedBeforeEnd = QStringLiteral(
    "Ces modifications n'ont pas pu être enregistrées avant la fermeture du programme :\r\n\r\n");

constexpr int64_t kClosingPauseMs = 500;
// How often a close that waits for the stack to clear looks again; the waits return at their
// next poll once the close is marked, so it seldom looks twice.
constexpr int kDeferredCloseRetryMs = 10;
// The first close reason that comes from the system rather than from the program or its user.
constexpr int16_t kFirstSystemReason = 2;

// What the log says of a close, by its reason (the close box goes through the quit instead).
constexpr std::array<const char*, 6> kCloseReasons{
    nullptr,
    "Form closed by code action",
    "Form closed because Windows is shutting down",
    "Form closed by the Taskmanager",
    "Form closed because MDI Form closed",
    "Form closed by the owner",
};

// A window open in a modal loop of its own that the stop closes: neither the main window nor the
// options dialog, which go with the shutdown sequence (the dialog's unload ends the process).
bool HoldsAModalLoop(const QWidget* window, const QWidget* mainWindow) {
    return window != nullptr && window->isWindow() && window->isVisible() && window->isModal() &&
           window != mainWindow && window != FrmSetup::Instance();
}

void CloseModalWindow(const QPointer<QWidget>& window) {
    if (window == nullptr || !window->isVisible()) return;
    Lib_Public::TrapStep(kUnloadLabel, [&] {
        const QString name = window->objectName();
        Lib_Public::TraceLog(QStringLiteral("Window closed by the stop, answer Cancel: ") +
                             (name.isEmpty() ? window->windowTitle() : name));
        // The program is closing: each window's close takes that as its cancel.
        window->close();
        // A window that refuses its close still leaves its modal loop once hidden.
        if (window != nullptr && window->isVisible()) window->hide();
    });
}

// Once the system stops the program, a modal window that shows (a timer's, a handler's that the
// close waits for) is closed from inside its own loop: closed as it shows, its loop would start
// after and never end.
class ModalWindowCloser : public QObject {
public:
    explicit ModalWindowCloser(QWidget* mainWindow) : QObject(mainWindow), mainWindow_(mainWindow) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (HoldsAModalLoop(window, mainWindow_)) {
                QTimer::singleShot(
                    0, window, [window = QPointer<QWidget>(window)] { CloseModalWindow(window); });
            }
        }
        return false;
    }

private:
    QWidget* mainWindow_;
};

QString CloseReasonText(int16_t unloadMode) {
    if (unloadMode >= 1 && unloadMode < int16_t(kCloseReasons.size())) {
        return QString::fromLatin1(kCloseReasons[size_t(unloadMode)]);
    }
    return QStringLiteral("Form closed: Unknow mode: ") + QString::number(unloadMode);
}

}  // namespace

void Frm_Main::MnuQuitter_Click() {
    Quitter(false);
}

void Frm_Main::Quitter(bool forcer) {
    Lib_Public::EntryTrace(kQuitLabel);
    if (EndedAfterShutdown() || unloaded_ || closeDeferred_) return;
    Program.QuitConfirmed = false;
    Lib_Public::TrapStep(kQuitLabel, [&] {
        if (Lib_CommandLine::Has(Program.CommandLine, QStringLiteral("/Auto:Bya"))) forcer = true;
    });
    QString logged = QStringLiteral("Application closed by application (Forced=True)");
    if (!forcer) {
        MsgBox::Answer answer = MsgBox::Answer::No;
        Lib_Public::TrapStep(kQuitLabel, [&] {
            answer = Lib_Public::ShowMessageBox(
                QStringLiteral("Voulez-vous quitter le programme ?"), MsgBox::Buttons::YesNo,
                MsgBox::Icon::Question, Program.Caption);
        });
        if (answer != MsgBox::Answer::Yes) return;
        // A stop from the system came while the question was open and closed it: the close is
        // under way, and nobody answered.
        if (unloaded_ || closeDeferred_) return;
        bool leave = false;
        Lib_Public::TrapStep(kQuitLabel, [&] { leave = LeaveUnsavedEdits(); });
        // The same, or the user kept an edit: the program goes on.
        if (!leave || unloaded_ || closeDeferred_) return;
        logged = QStringLiteral("Application closed by human action (Menu action)");
    }
    Lib_Public::TrapStep(
        kQuitLabel, [&] { Lib_Public::TraceLogEncadre(-1, -1, -1, logged, QStringLiteral("*")); });
    Program.QuitConfirmed = true;
    Lib_Public::TrapStep(kQuitLabel, [this] { UnloadByCode(); });
}

void Frm_Main::QuitSavingEdits() {
    // Before the quit: the sequence it starts, now or once the handlers under it have returned,
    // reads it.
    saveEditsAtEnd_ = true;
    Quitter(true);
}

void Frm_Main::Form_QueryUnload(bool& cancel, int16_t unloadMode) {
    Lib_Public::EntryTrace(kQueryLabel);
    // The system (a session ending, a stop signal) cannot be told to wait: its close waits for
    // the download instead, which the downloader's own limits end.
    if (unloadMode >= 2 && HeldByDownload(unloadMode)) {
        cancel = true;
        return;
    }
    bool busy = false;
    Lib_Public::TrapStep(kQueryLabel,
                         [&] { busy = musicStory_ != nullptr && musicStory_->DownloaderBusy(); });
    if (busy) {
        cancel = true;
        Lib_Public::TrapStep(kQueryLabel, [] {
            Lib_Public::ShowMessageBox(QStringLiteral("Download en cours, veuillez patienter"),
                                       MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                       Program.Caption);
        });
        return;
    }
    if (unloadMode == 0) {
        Lib_Public::TrapStep(kQueryLabel, [this] { Quitter(false); });
        if (!Program.QuitConfirmed) cancel = true;
        return;
    }
    Lib_Public::TrapStep(kQueryLabel, [&] {
        Lib_Public::TraceLogEncadre(-1, -1, -1, CloseReasonText(unloadMode), QStringLiteral("="));
    });
    Lib_Public::TrapStep(kQueryLabel, [] { Lib_Public::TraceLogForce(Settings.ListeLog); });
}

bool Frm_Main::CloseForReason(int16_t unloadMode) {
    const bool bySystem = unloadMode >= kFirstSystemReason;
    if (EndedAfterShutdown()) return true;
    if (unloaded_ || closeDeferred_) {
        // A close already under way may itself be waiting on a box (a question of the shutdown
        // sequence, a box of the handler it waits for): the system's stop frees it.
        if (bySystem) StopModalWaits();
        return true;
    }
    bool cancel = false;
    Form_QueryUnload(cancel, unloadMode);
    // A close held back by a download is not refused: it comes when the download ends.
    if (cancel) return afterDownload_.has_value();
    if (bySystem) stoppedBySystem_ = true;
    // The boxes open are closed now; their loops return, and the close goes on, once the
    // handlers above them have returned.
    if (bySystem) StopModalWaits();
    FinishClose();
    return true;
}

bool Frm_Main::EndedAfterShutdown() {
    if (!shutDown_) return false;
    // The sequence has run and the process should have ended with it: whatever kept it going, a
    // close asked now must not be lost on a window that is gone.
    ProgramNews::Instance().EndProcess(0);
    return true;
}

void Frm_Main::StopModalWaits() {
    MsgBox::BeginStop();
    if (modalWaitsStopped_) return;
    modalWaitsStopped_ = true;
    new ModalWindowCloser(this);
    // From the loop, once the close has marked the program as closing: each window's close then
    // takes it as its cancel.
    QTimer::singleShot(0, this, [this] { CloseModalWindows(); });
}

bool Frm_Main::HeldByDownload(int16_t what) {
    bool busy = false;
    Lib_Public::TrapStep(kQueryLabel,
                         [&] { busy = musicStory_ != nullptr && musicStory_->DownloaderBusy(); });
    if (!busy) return false;
    // The first one asked is the one carried out.
    if (afterDownload_) return true;
    afterDownload_ = what;
    Lib_Public::TrapStep(kQueryLabel, [what] {
        Lib_Public::TraceLog(
            what == kRestartAfterDownload
                ? QStringLiteral("Restart postponed until the picture download ends")
                : QStringLiteral("Close postponed until the picture download ends: Mode: ") +
                      QString::number(what));
    });
    return true;
}

void Frm_Main::ConnectDownloadEnd() {
    // From the main loop, not from inside the downloader's event: the close may unload the page
    // that owns it.
    connect(musicStory_->PictureDownloader(), &Net::Downloader::OnStatusChanged, this, [this] {
        if (afterDownload_) QTimer::singleShot(0, this, [this] { RunPostponedClose(); });
    });
}

void Frm_Main::RunPostponedClose() {
    if (!afterDownload_ || (musicStory_ != nullptr && musicStory_->DownloaderBusy())) return;
    const int16_t what = *std::exchange(afterDownload_, std::nullopt);
    if (unloaded_ || closeDeferred_) return;
    if (what == kRestartAfterDownload) {
        RelancerApplication(0, kQueryLabel);
    } else {
        CloseForReason(what);
    }
}

void Frm_Main::FinishClose() {
    if (Lib_Systeme::StackClear()) {
        Form_Unload();
        if (!inCloseEvent_) close();
        return;
    }
    if (closeDeferred_) return;
    closeDeferred_ = true;
    // Marked now, so that what runs under us winds down: the waits return, the command queue
    // stops after its current command and logs the others, reports stop.
    Program.ProgramClosing = true;
    SingleInstance::MarkClosing();
    // A transfer waits on its server, not on the close: it is stopped, and so are a GIE post and
    // a Music Story request.
    Lib_UL::CancelTransfers();
    if (PodcastGIE != nullptr) PodcastGIE->clHttpPodcastGIE.Cancel();
    if (musicStory_ != nullptr) musicStory_->CloseRelay();
    // Whoever asked for the end of the process after the close gets control back; the end comes
    // after the sequence.
    ProgramNews::Instance().HoldEnd();
    PostDeferredClose(0);
}

void Frm_Main::PostDeferredClose(int delayMs) {
    QTimer::singleShot(delayMs, this, [this] {
        if (!Lib_Systeme::StackClear()) {
            PostDeferredClose(kDeferredCloseRetryMs);
            return;
        }
        const std::optional<int> end = ProgramNews::Instance().ReleaseEnd();
        closeDeferred_ = false;
        Form_Unload();
        close();
        if (end) ProgramNews::Instance().EndProcess(*end);
    });
}

void Frm_Main::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    Lib_Public::EntryTrace(kUnloadLabel);
    auto step = [](auto&& work) { Lib_Public::TrapStep(kUnloadLabel, work); };

    Program.ProgramClosing = true;
    // A copy that replaces this one (a restart) may end it if the close hangs.
    SingleInstance::MarkClosing();
    step([this] {
        TimerFlash.stop();
        TimerVeille.stop();
        for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
    });
    // Before the windows go and the database closes; the program is marked closing already, so
    // that nothing else starts meanwhile.
    if (stoppedBySystem_) {
        step([this] { SaveEditsForStop(); });
    } else if (saveEditsAtEnd_) {
        step([this] { SaveEditsBeforeEnd(); });
    }
    step([this] { CloseConnections(); });
    step([] { Lib_Public::TraceLog(QStringLiteral("---------- Frm_Main: Form_Unload: Start")); });
    step([] { Lib_Systeme::PumpUntil([] { return false; }, kClosingPauseMs); });
    // A start cut short by the close filled neither the export folders nor the placement: saved,
    // its blanks would replace what the last run left.
    if (Program.FrmMainLoaded) {
        step([this] { byaPage_->SaveExportFolders(); });
        step([this] { SavePlacement(); });
    }
    step([] { Lib_Public::CloseSoundRessource(); });
    step([this] {
        // Base 0 is the one opened at start, whatever the number of zones says.
        const int16_t zones = qMax<int16_t>(Settings.ZoneCount, 1);
        for (int16_t zone = 0; zone < zones; ++zone) {
            PervasiveFermetureFichiers(zone, 1, Site.Bases[size_t(zone)].StationCount, -1);
        }
    });
    // The other windows go before the options dialog, whose unload ends the process: the clock
    // window notes that it was open, the tray gives its windows back.
    step([this] { UnloadOtherWindows(); });
    step([] { Frm_MainBis::Unload(); });
    step([] { FrmSysTray::Unload(); });
    step([] { FrmSetup::Unload(); });

    // Only a development run, or a start cut short before the options dialog loaded, goes on from
    // here; the latter's log is still held in memory.
    step([] {
        if (!LogState.ListeLogTemp.isEmpty()) Lib_Public::TraceLogForce(LogState.ListeLogTemp);
    });
    Program.FrmMainLoaded = false;
    shutDown_ = true;
    QCoreApplication::quit();
}

bool Frm_Main::LeaveUnsavedEdits() {
    if (!FrmNote::QueryCloseForQuit()) return false;
    return musicStory_ == nullptr || musicStory_->LeaveEditedRecords();
}

QStringList Frm_Main::SaveEditsForStop() {
    QStringList left = FrmNote::SaveEditsForStop();
    if (musicStory_ != nullptr) left += musicStory_->SaveEditedRecordsForStop();
    return left;
}

void Frm_Main::SaveEditsBeforeEnd() {
    const QStringList left = SaveEditsForStop();
    if (left.isEmpty()) return;
    Lib_Public::ShowMessageBox(kNotSavedBeforeEnd + left.join(QStringLiteral("\r\n")),
                               MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
}

void Frm_Main::CloseModalWindows() {
    QList<QPointer<QWidget>> modal;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (HoldsAModalLoop(window, this)) modal.append(window);
    }
    for (const QPointer<QWidget>& window : modal) CloseModalWindow(window);
}

// The Bya and Music Story requests under way are abandoned; a GIE post keeps no connection after
// its call (one under way was abandoned as the close began). An upload slot still connected is
// disconnected without message boxes: nobody is left to answer them.
void Frm_Main::CloseConnections() {
    byaPage_->CloseConnection();
    if (musicStory_ != nullptr) musicStory_->CloseRelay();
    for (int16_t noUL = 0; noUL < Lib_UL::kSlotCount; ++noUL) {
        if (!Lib_UL::HasPanel(noUL)) continue;
        if (Lib_UL::Panel(noUL).CommandULFTPConnect->text() != Lib_UL::kCaptionDisconnect) continue;
        Lib_UL::ConnexionUL(noUL, false, QString(), 0, 0, QString(), QString(), QStringLiteral("N"),
                            QString());
    }
}

void Frm_Main::SavePlacement() {
    const QString file =
        Lib_Public::NomFichierSettings(QStringLiteral("_Positions"), QStringLiteral(".Ini"));
    const QString section = QStringLiteral("FrmPos");
    const int state = isMinimized() ? 1 : (isMaximized() || isFullScreen()) ? 2 : 0;
    Lib_Systeme::IniWrites writes;
    if (state == 0) {
        QString noSuffix;
        Lib_Public::PositionFeuilleSauvegarde(this, noSuffix);
        writes.Write(file, section, QStringLiteral("Frm_Main_Width"),
                     QString::number(width() * TwipsPerPixel));
        writes.Write(file, section, QStringLiteral("Frm_Main_Height"),
                     QString::number(height() * TwipsPerPixel));
    }
    writes.Write(file, section, QStringLiteral("Frm_Main_WindowState"), QString::number(state));
    writes.Log();
}

// Every window still loaded but this one and the options dialog (those the stand-by hid too), the
// event loop running once after each so that its own unload runs.
void Frm_Main::UnloadOtherWindows() {
    FrmMsg::Unload();
    FrmMenu::Unload();
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) windows.append(window);
    }
    if (FrmSysTray::IsLoaded()) {
        for (const QPointer<QWidget>& hidden : FrmSysTray::Instance().ListeFrm) {
            if (!windows.contains(hidden)) windows.append(hidden);
        }
        // Closed here, they must not come back when the tray unloads.
        FrmSysTray::Instance().ListeFrm.clear();
    }
    QWidget* setup = FrmSetup::Instance();
    for (const QPointer<QWidget>& window : windows) {
        if (window == nullptr || window == this || window == setup) continue;
        Lib_Public::TrapStep(kUnloadLabel, [&window] { window->close(); });
        Lib_Systeme::PumpPending();
    }
}
