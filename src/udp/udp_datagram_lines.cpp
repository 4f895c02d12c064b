// The lines the receive rows write about a datagram that nobody gets, and the counts of those
// past the rows' one budget (datagram_log.h), written once their second is over: by the next
// datagram on any row, or by the count timer when none comes.
#include <QTimer>
#include <algorithm>

#include "core/error_reporter.h"
#include "system/ticks.h"
#include "udp/udp_hub.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:SocketUDP_DataArrival");

}  // namespace

// A datagram that nobody gets: logged with the reason, and never queued. Its arrival line just
// showed it whole; a flood of junk must not have the log take each one twice.
void UdpHub::DropDatagram(const QString& text, const QString& refusal,
                          const DatagramLog::Datagram& log, DatagramLog::Kind kind) {
    Lib_Public::TrapStep(kLabel, [&] {
        if (log.writes) {
            datagramLog_.Line(log, QStringLiteral("UDP: Dropped: ") + Named(text) +
                                       QStringLiteral(" |") + refusal);
        }
        CountDatagram(log, kind, text, refusal);
    });
}

void UdpHub::CountDatagram(const DatagramLog::Datagram& log, DatagramLog::Kind kind,
                           const QString& text, const QString& refusal, bool couldWork) {
    if (log.writes) return;
    datagramLog_.Counted(
        log, kind,
        [&] {
            return refusal.isEmpty() ? Named(text) : Named(text) + QStringLiteral(" |") + refusal;
        },
        couldWork);
    if (!countTimer_->isActive()) countTimer_->start(int(DatagramLog::kSecondMs));
}

// The counts of the seconds over are written; the timer looks again when the next one ends.
void UdpHub::WriteDatagramCounts() {
    if (retired_) return;
    const Running running(*this);
    int64_t next = -1;
    Lib_Public::TrapStep(kLabel, [&] { next = datagramLog_.WriteOver(GetTickCountMs()); });
    if (next >= 0) countTimer_->start(int(std::max<int64_t>(next, 1)));
}
