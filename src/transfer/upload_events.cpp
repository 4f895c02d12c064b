// The upload panel's handlers of its FTP component's events: replies, errors, cancel, time-out,
// a server's refusal to rename and the repairs of its files go to the log; the size reply (to
// SIZE, a look at what the server holds) or the start of an upload starts the speed measure;
// progress shows size, speed and bar. Nothing here is waited on: the operations learn their
// outcome from their own results. Here: UploadPanel's FileTransferUL_On... handlers; its other
// procedures are in upload_panel.cpp (upload_slot.h tells where each of the slots' is).
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "system/ticks.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"

namespace {

constexpr int32_t kErrInvalidPropertyValue = 380;
// The component's condition that needs no line.
constexpr double kSilentError = 12269;
constexpr double kReplyEndOfTransfer = 226;
constexpr double kReplySize = 213;

QString Text(const QVariant& value) {
    return value.toString();
}

double NumberOf(const QVariant& value) {
    return Lib_Public::Val(value.toString());
}

// Halves go to the even neighbour (the default rounding mode).
double RoundEven(double value) {
    return std::nearbyint(value);
}

QString SlotLine(int16_t noUL) {
    return QStringLiteral("UL: NoUL: ") + QString::number(noUL);
}

}  // namespace

void UploadPanel::FileTransferUL_OnCancel(int16_t noUL) {
    const QString label = QStringLiteral("Frm_Main:FileTransferUL_OnCancel");
    Lib_Public::EntryTrace(label);
    Lib_Public::TraceLog(QStringLiteral("UL: OnCancel |NoUL: ") + QString::number(noUL));
}

void UploadPanel::FileTransferUL_OnTimeout(int16_t noUL) {
    const QString label = QStringLiteral("Frm_Main:FileTransferUL_OnTimeout");
    Lib_Public::EntryTrace(label);
    Lib_Public::TraceLog(QStringLiteral("UL: TimeOut |NoUL: ") + QString::number(noUL));
}

void UploadPanel::FileTransferUL_OnCommand(int16_t noUL, const QVariant& code, const QVariant& text,
                                           const QVariant& command) {
    const QString label = QStringLiteral("Frm_Main:FileTransferUL_OnCommand");
    Lib_Public::EntryTrace(label);
    const double n = NumberOf(code);
    if (n == kReplyEndOfTransfer) {
        Lib_Public::TrapStep(label, [&] {
            UploadPanel& panel = Lib_UL::Panel(noUL);
            panel.LabelULStatus->clear();
            panel.ProgressBarUL->setValue(panel.ProgressBarUL->minimum());
        });
    }
    if (n == kReplySize) {
        // The component asks SIZE only to look at what the server holds of a file it sent: no
        // download follows.
        const bool look = Text(command).compare(QLatin1String("SIZE"), Qt::CaseInsensitive) == 0;
        Lib_Public::TraceLog(SlotLine(noUL) +
                             (look ? QStringLiteral(" |Size on the server: ")
                                   : QStringLiteral(" |Size to download: ")) +
                             Text(text) + QStringLiteral(" bytes"));
        Lib_Public::TrapStep(label, [&] {
            const double size = RoundEven(NumberOf(text));
            if (size > std::numeric_limits<int32_t>::max() ||
                size < std::numeric_limits<int32_t>::min()) {
                Lib_Public::ReportError(label, ErrNo::Overflow, QStringLiteral("Overflow"));
                return;
            }
            Lib_UL::Slot(noUL).SizeToTransfer = int32_t(size);
        });
        Lib_Public::TrapStep(label, [&] { Lib_UL::Slot(noUL).StartTick = GetTickCountMs(); });
        return;
    }
    // The command after the reply, so that a run of refusals tells what each refused.
    const QString verb = Text(command);
    Lib_Public::TraceLog(SlotLine(noUL) + QStringLiteral(" |OnCommand: ") + Text(code) +
                         QStringLiteral(": ") + Text(text) +
                         (verb.isEmpty() ? QString() : QStringLiteral(" |Command: ") + verb));
}

void UploadPanel::FileTransferUL_OnError(int16_t noUL, const QVariant& code,
                                         const QVariant& description) {
    const QString label = QStringLiteral("Frm_Main:FileTransferUL_OnError");
    Lib_Public::EntryTrace(label);
    if (NumberOf(code) == kSilentError) return;
    Lib_Public::TraceLog(SlotLine(noUL) + QStringLiteral(" |Err: ") + Text(code) +
                         QStringLiteral(": ") + Text(description));
}

void UploadPanel::FileTransferUL_OnTransferStart(int16_t noUL, qint64 size) {
    // No reply 213 comes for an upload (the size is the client's to tell), so the component's
    // start of the transfer gives the size and the moment the speed is measured from.
    Lib_Public::TrapStep(QStringLiteral("Frm_Main:FileTransferUL_OnTransferStart"), [&] {
        Lib_UL::UploadSlotValues& values = Lib_UL::Slot(noUL);
        values.SizeToTransfer =
            int32_t(std::min<qint64>(size, std::numeric_limits<int32_t>::max()));
        values.StartTick = GetTickCountMs();
    });
}

void UploadPanel::FileTransferUL_OnRenameRefused(int16_t noUL, const QString& reply) {
    Lib_Public::TraceLog(
        SlotLine(noUL) +
        QStringLiteral(" |Rename refused, files are sent under their final names: ") + reply);
}

void UploadPanel::FileTransferUL_OnRecovery(int16_t noUL, const QString& text) {
    Lib_Public::TraceLog(SlotLine(noUL) + QStringLiteral(" |") + text);
}

void UploadPanel::FileTransferUL_OnIncident(int16_t noUL, const QString& text) {
    // What the journal would have kept may be forgotten by the next run, or was: someone has to
    // know.
    Lib_Public::TraceLog(
        -1, -1, -1, QStringLiteral("Err: ") + SlotLine(noUL) + QStringLiteral(" |") + text, true);
}

void UploadPanel::FileTransferUL_OnProgress(int16_t noUL, const QVariant& name,
                                            const QVariant& total, const QVariant& transferred,
                                            const QVariant& position) {
    const QString label = QStringLiteral("Frm_Main:FileTransferUL_OnProgress");
    Lib_Public::EntryTrace(label);
    QString status =
        Text(name) + QStringLiteral(": ") + Text(transferred) + QStringLiteral(" octets");
    Lib_Public::TrapStep(label, [&] {
        Lib_UL::UploadSlotValues& values = Lib_UL::Slot(noUL);
        if (values.SizeToTransfer <= 0) return;
        const double seconds = RoundEven(double(GetTickCountMs() - values.StartTick) / 1000.0);
        if (seconds < 1) return;
        const double kilobytes = RoundEven(NumberOf(transferred) / 1024.0);
        values.UploadProgress = float(kilobytes / seconds);
        // Written the way the program's French readers write numbers ("1 866,67").
        status += QStringLiteral("      Vitesse: ") +
                  QLocale(QLocale::French).toString(double(values.UploadProgress), 'f', 2) +
                  QStringLiteral(" Ko/s");
    });
    Lib_Public::TrapStep(label, [&] { Lib_UL::Panel(noUL).LabelULStatus->setText(status); });
    Lib_Public::TrapStep(label, [&] {
        if (NumberOf(total) <= 0) return;
        QProgressBar* bar = Lib_UL::Panel(noUL).ProgressBarUL;
        const double value = position.toDouble();
        if (!(value >= bar->minimum() && value <= bar->maximum())) {
            Lib_Public::ReportError(label, kErrInvalidPropertyValue,
                                    QStringLiteral("Invalid property value"));
            return;
        }
        bar->setValue(int(RoundEven(value)));
    });
    // Lets the window repaint and the stop command be clicked during a transfer.
    Lib_Public::TrapStep(label, [] { Lib_Systeme::PumpPending(); });
}
