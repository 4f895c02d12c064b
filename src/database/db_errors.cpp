// The database error report of db_errors.h: the report's text, the box and its two ways on, and
// the restart through the launcher after a network failure of the record manager (a server
// engine whose library cannot be loaded is none).
#include "database/db_errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include "core/blank_text.h"
#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/labels.h"
#include "core/library_failures.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/status_texts.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace Lib_Data_BTrieve_2 {

namespace {

namespace Status = RecordManager::Status;

const QString kLabel = QStringLiteral("Lib_Data_BTrieve_2:ErreurBTrieve");
const QString kTextLabel = QStringLiteral("Lib_Data_BTrieve_2:ErreurBTrieveLibelle");

// A network failure this soon after a start shows a message instead of restarting again, so a
// server that stays away cannot make the program restart in a loop.
constexpr int64_t kRestartAfterRunMs = 300'000;

// Statuses after which the file itself is suspect.
bool AdvisesRestore(int16_t status, int16_t op) {
    switch (status) {
        case Status::IoError:
        case Status::PreImageOpenError:
        case Status::PreImageIoError:
        case Status::UnrecoverableError:
        case Status::NotARecordManagerFile: return true;
        case Status::KeyNotFound: return op == RecordManager::Op::Delete;
        default: return false;
    }
}

QString ProgramFileName() {
    if (QCoreApplication::instance() == nullptr) return QStringLiteral("KX7_Zunder");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString Now() {
    return Lib_Public::Date2StringEx(QDateTime::currentDateTime(),
                                     Program.DateFormat + u' ' + Program.TimeFormat);
}

QString Heading(int16_t fileNo) {
    if (fileNo < 0) return Now() + u'\n';
    return LibelleLangue(QStringLiteral("Internet"), 8, 0) + QStringLiteral(" :") +
           QStringLiteral("  (") + ProgramFileName() + u')' + QStringLiteral("  (") + Now() + u')' +
           u'\n';
}

// The failing call's history: its line and the calls made before it, newest first. Its line gets
// the status in front when the call did not finish with one (it is reporting now, or failed
// before the call could write it). The failing call is the newest one unless it reports while
// it waits (callLine): calls refused meanwhile have pushed their lines above its own, and they are
// not what failed.
QString HistoryLines(int16_t base, int16_t status, const QString& callLine) {
    if (base < 0 || base >= kDbBases) {
        Lib_Public::ReportError(kLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range"));
        return {};
    }
    auto& history = Db.DbCallHistory[base];
    const QString prefix =
        QStringLiteral("S:") + Lib_Public::N2S(status, 5, 0, QStringLiteral("0")) + u' ';
    int first = 0;
    if (!callLine.isEmpty()) {
        first = -1;
        for (int slot = 0; slot < kDbHistorySlots && first < 0; ++slot) {
            const QString& line = history[slot];
            if (line == callLine ||
                (line.startsWith(QStringLiteral("S:")) && line.mid(prefix.size()) == callLine)) {
                first = slot;
            }
        }
        // So many calls were refused that its own line left the history, and what came before
        // it went first.
        if (first < 0) return QStringLiteral(" 0>") + prefix + callLine + u'\n';
    }
    if (!history[first].startsWith(QStringLiteral("S:"))) history[first] = prefix + history[first];
    QString lines;
    for (int slot = first; slot < kDbHistorySlots; ++slot) {
        if (BlankText::IsBlank(history[slot])) continue;
        lines += u' ' + QString::number(slot - first) + u'>' + history[slot] + u'\n';
    }
    return lines;
}

QString ReportText(int16_t base, int16_t fileNo, const QString& key, int16_t status,
                   const QString& callLine) {
    QString text = Heading(fileNo);
    text += ErreurBTrieveLibelle(status, key) + u'\n';
    if (status != Status::LicenceLimit) text += HistoryLines(base, status, callLine);
    if (AdvisesRestore(status, Db.DbOp)) {
        text += u'\n' + LibelleLangue(QStringLiteral("Divers00"), 34, 0) + u'\n';
    }
    return text;
}

MsgBox::Answer ShowReport(const QString& text) {
    return Lib_Public::ShowMessageBox(text, MsgBox::Buttons::AbortRetryIgnore,
                                      MsgBox::Icon::Critical, Program.Caption);
}

// The user chose to end the program: quit forced, what the user typed saved first, the log kept,
// and the end. The report runs under the failing call and its caller: a close run from here would
// find the base busy with that call, and every save it made refused. Counted as a wait, the report
// has the close carried out once they have returned, and the end after it.
void EndProgram() {
    const Lib_Systeme::WaitDepthScope underTheCall;
    Lib_Public::TrapStep(kLabel, [] { emit ProgramNews::Instance().QuitSavingEditsAsked(); });
    Lib_Public::TrapStep(kLabel, [] { Lib_Public::TraceLogForce(Settings.ListeLog); });
    ProgramNews::Instance().EndProcess(0);
}

QString LauncherPath() {
    const QString folder =
        Program.DevEnvironmentRun ? QStringLiteral("C:\\Brevanta\\Ondivox\\") : Program.RootFolder;
    return Lib_Public::CheckRep(folder) + QStringLiteral("KX7_Zunder_Launcher");
}

void FramedIncident(int16_t base, const QString& text) {
    Lib_Public::TraceLogEncadre(base, -1, -1, text, QStringLiteral("="), true);
}

// The report of both entry points; callLine as HistoryLines takes it.
void Report(int16_t base, int16_t fileNo, const QString& key, const QString& callLine);

}  // namespace

bool IsNetworkFailure(int16_t status) {
    return status >= Status::NetworkErrorFirst && status <= Status::NetworkErrorLast;
}

QString ErreurBTrieveLibelle(int16_t status) {
    return ErreurBTrieveLibelle(status, QString());
}

QString ErreurBTrieveLibelle(int16_t status, const QString& key) {
    Lib_Public::EntryTrace(kTextLabel);
    QString text = QStringLiteral("Err: ") + QString::number(status) + u'\n';
    Lib_Public::TrapStep(kTextLabel, [&] { text = StatusTexts::TextOf(status, key); });
    return text;
}

bool ChangeWentThrough(int16_t status, int16_t base, int16_t fileNo, const QString& key,
                       const QString& callerLabel) {
    if (status == Status::DuplicateKey) ErreurBTrieve(base, fileNo, key, callerLabel);
    return status == Status::Ok;
}

void ReportUnexpectedRead(int16_t status, int16_t base, int16_t fileNo, const QString& key,
                          const QString& callerLabel) {
    if (status == Status::KeyNotFound || status == Status::EndOfFile ||
        status == Status::DuplicateKey) {
        ErreurBTrieve(base, fileNo, key, callerLabel);
    }
}

void ErreurBTrieve(int16_t base, int16_t fileNo, const QString& key, const QString& /*callerLabel*/,
                   int16_t /*flag1*/, int16_t /*flag2*/) {
    Lib_Public::EntryTraceScreen(kLabel);
    Report(base, fileNo, key, QString());
}

void ReportOwnCall(int16_t base, int16_t fileNo, const QString& key, const QString& callLine) {
    Lib_Public::EntryTraceScreen(kLabel);
    Report(base, fileNo, key, callLine);
}

namespace {

void Report(int16_t base, int16_t fileNo, const QString& key, const QString& callLine) {
    const int16_t status = Db.DbStatus;
    if (status == Status::Ok) return;

    QString text;
    // A conflict reaches the report only once the call's retries are spent: the caller's change
    // was not written, which the user must learn like any other failed write.
    Lib_Public::TrapStep(kLabel, [&] { text = ReportText(base, fileNo, key, status, callLine); });

    // A file on a server whose engine's library cannot be loaded: no network is at fault, and
    // neither a restart nor a box at each file would bring the library. The user is told once
    // which package to install; the log keeps the loader's reason.
    if (status == Status::RecordManagerInactive && RecordManager::ServerEngineMissing()) {
        Lib_Public::ReportLibraryFailures();
        return;
    }

    // A program on its way out asks nothing more and restarts nothing: a box would hold the close
    // (a service stop, a restart) until somebody answered it. The report goes to the log.
    if (Program.ProgramClosing) {
        Lib_Public::TraceLog(base, -1, -1,
                             QStringLiteral("Err: Not shown, the program is closing: ") +
                                 Lib_Public::BoxLogLine(text).mid(5));
        return;
    }

    if (IsNetworkFailure(status)) {
        const QString number = QString::number(status);
        if (GetTickCountMs() - Program.ProgramStartTick > kRestartAfterRunMs) {
            FramedIncident(
                base, QStringLiteral("Reboot the Computer because of Pervasive Err: ") + number);
            if (Lib_Systeme::File_Exist(LauncherPath(), kLabel, true)) {
                emit ProgramNews::Instance().RestartAsked(0, kLabel);
                return;
            }
            // Without a launcher nobody would start the program again: it runs on, after the
            // user has seen what happened.
            ShowReport(text);
            return;
        }
        FramedIncident(base, QStringLiteral("Err: Network Pervasive errors: ") + number);
        text = QStringLiteral("Le programme a rencontré un problème de connexion au serveur.") +
               QStringLiteral("\n\n") +
               QStringLiteral("Veuillez vérifier la connectique de votre réseau.");
    }

    // Abort is the answer that keeps the program running.
    if (ShowReport(text) != MsgBox::Answer::Abort) EndProgram();
}

}  // namespace

}  // namespace Lib_Data_BTrieve_2
