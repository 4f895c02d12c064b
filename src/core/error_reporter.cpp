// The error reporter: the one place where a trapped failure becomes visible, as one framed
// English log line that is also an incident. A report made while another is in progress is
// dropped, so a failing log can never make the reporter call itself without end.
#include "core/error_reporter.h"

#include <QCoreApplication>
#include <new>
#include <stdexcept>

#include "core/blank_text.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/repeated_reports.h"
#include "platform/msgbox/msgbox.h"
#include "state/log_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/processes.h"
#include "system/ticks.h"

namespace Lib_Public {
namespace {

const QString kLabel = QStringLiteral("Lib_Public:GestionDesErreurs");
// The shutdown mode that restarts the computer.
constexpr int32_t kRestartComputer = 2;

// Object-defined errors 0x80040001 to 0x8004FFFE are reported by their own number.
int32_t RemappedNumber(int32_t number, bool& remapped) {
    const int64_t difference = int64_t(number) - int64_t(int32_t(0x80040000u));
    remapped = difference >= 1 && difference <= 0xFFFE;
    return remapped ? int32_t(difference) : number;
}

QString ReportLine(int32_t number, const QString& label, bool remapped) {
    QString description = Program.LastError.ErrDescription;
    if (description.size() > 100) description.replace(QStringLiteral(". "), QStringLiteral("\n "));
    QString line = QStringLiteral("Err: %1 (%2)").arg(number).arg(description);
    if (!BlankText::IsBlank(label)) {
        line += QStringLiteral("\n\nSource:%1:%2").arg(label).arg(Program.LastError.ErrLine);
    }
    if (remapped && !BlankText::IsBlank(Program.LastError.ErrSource)) {
        line += QStringLiteral("\n(Source: %1)").arg(Program.LastError.ErrSource);
    }
    line.replace(u'\n', u' ');
    return line;
}

void ReportAutomationError() {
    if (Program.DevEnvironmentRun) {
        ShowMessageBox(QStringLiteral("Automation Error !!!"), MsgBox::Buttons::Ok,
                       MsgBox::Icon::Critical, Program.Caption);
        return;
    }
    TraceLogEncadre(-1, -1, -1, QStringLiteral("Reboot the Computer because of Automation Error"),
                    QStringLiteral(" = "), true);
    // The machine is never restarted: the restart asked for is one of the program through the
    // launcher, which waits as long as the restarted computer would have. So no start-up entry is
    // written either: its only use was the start after that restart, and it would start the
    // program at every session from then on, whatever the user chose in the options.
    Lib_Systeme::ShutdownWindows(kRestartComputer);
}

}  // namespace

void GestionDesErreurs(const QString& label) {
    if (Program.ProgramClosing) return;
    if (Settings.DebugScreenActive) TraceDebugEcran(kLabel);
    if (LogState.ReportBusy) return;
    LogState.ReportBusy = true;
    // A repeat of outside input that is only counted costs nothing more: a flood of them must not
    // cost a write of the day's file each.
    bool counted = false;
    try {
        bool remapped = false;
        const int32_t number = RemappedNumber(Program.LastError.ErrNumber, remapped);
        if (number != 0) {
            const QString line = ReportLine(number, label, remapped);
            counted = CountedAsRepeat(label, number, line);
            if (!counted) {
                TraceLogEncadre(-1, -1, -1, line, QStringLiteral("="), true);
                if (number == ErrNo::AutomationError) ReportAutomationError();
            }
        }
    } catch (...) {
        // A report that cannot be made is lost; the caller goes on all the same.
    }
    Program.LastError = ErrObject();
    // Outside input is read in slices that give the event loop its turn between them: a turn here
    // as well would cost one for each fault a datagram causes, and would have the reports of the
    // datagrams read during it dropped, this one still being made.
    try {
        if (!counted && !InOutsideInput() && QCoreApplication::instance() != nullptr) {
            Lib_Systeme::PumpPending();
        }
    } catch (...) {
    }
    LogState.ReportBusy = false;
}

void ReportError(const QString& label, int32_t number, const QString& description,
                 std::source_location where) {
    Program.LastError.ErrNumber = number;
    Program.LastError.ErrDescription = description;
    Program.LastError.ErrSource = QCoreApplication::applicationName();
    Program.LastError.ErrLine = int32_t(where.line());
    GestionDesErreurs(label);
}

int32_t ErrorNumberOf(const std::exception* e) {
    if (dynamic_cast<const std::bad_alloc*>(e) != nullptr) return ErrNo::OutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(e) != nullptr) return ErrNo::OutOfRange;
    if (dynamic_cast<const std::overflow_error*>(e) != nullptr) return ErrNo::Overflow;
    return ErrNo::InvalidCall;
}

QString ErrorDescriptionOf(const std::exception* e) {
    return e != nullptr ? QString::fromLocal8Bit(e->what()) : QStringLiteral("Unknown error");
}

void ReportException(const QString& label, const std::exception* e, std::source_location where) {
    ReportError(label, ErrorNumberOf(e), ErrorDescriptionOf(e), where);
}

void EntryTrace(const QString& label) {
    if (Settings.TraceLogActive) TraceDebugLog(label);
    if (Settings.DebugScreenActive) TraceDebugEcran(label);
}

void EntryTraceScreen(const QString& label) {
    if (Settings.DebugScreenActive) TraceDebugEcran(label);
}

}  // namespace Lib_Public
