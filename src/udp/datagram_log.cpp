// The rate bound of the hub's datagram lines (datagram_log.h).
#include "udp/datagram_log.h"

#include <QLocale>
#include <algorithm>
#include <utility>

#include "core/log_writer.h"

namespace {

// What the count line says became of the datagrams of each kind.
constexpr std::array<const char*, DatagramLog::kKinds> kKindTexts{
    "checks",
    "commands queued",
    "commands dropped, the queue being full",
    "copies of a command waiting in the queue",
    "datagrams dropped",
    "montage announces and replies",
    "commands refused",
};

// The end is inclusive: for a second begun at 5000, tick 5999 is still inside it and tick 6000 is
// past it.
bool SecondOver(int64_t since, int64_t now) {
    // A clock that went back counts as a second passed.
    return now < since || now - since >= DatagramLog::kSecondMs;
}

}  // namespace

// A row outside the range is counted under the nearest one: with nine rows, -1 gives 0 and 12
// gives 8. There must be at least one row, since clamp needs its upper bound not below its lower
// one.
size_t DatagramLog::RowOf(int row) const {
    return size_t(std::clamp(row, 0, int(rows_) - 1));
}

bool DatagramLog::HasCounts() const {
    return std::any_of(counts_.begin(), counts_.end(),
                       [](const Count& c) { return c.datagrams > 0; });
}

DatagramLog::Datagram DatagramLog::Begin(int row, int64_t now) {
    if (!started_ || SecondOver(since_, now)) {
        // Written before since_ moves on, so the old second's counts are out before a new datagram
        // can add to them.
        WriteCounts();
        started_ = true;
        since_ = now;
        lines_ = 0;
        chars_ = 0;
    }
    // Decided once for the whole datagram, so its lines are never cut midway: one begun at 99
    // lines that writes three brings the total to 102, and the next is only counted.
    return Datagram{int(RowOf(row)), lines_ < kLinesPerSecond && chars_ < kCharsPerSecond};
}

void DatagramLog::Line(const Datagram& datagram, const QString& line, Past past) {
    if (!datagram.writes && past == Past::LeftOut) return;
    // Lines written past the budget are charged too, leaving less for the datagrams that follow.
    ++lines_;
    chars_ += line.size() + kLineOverheadChars;
    Lib_Public::TraceLogOutside(line, past == Past::Incident);
}

void DatagramLog::Stamped(const Datagram& datagram, const QStringList& lines) {
    if (!datagram.writes) return;
    for (const QString& line : lines) {
        ++lines_;
        chars_ += line.size() + kLineEndChars;
    }
    Lib_Public::TraceLogOutsideStamped(lines);
}

void DatagramLog::WriteCounts() {
    // Taken first: a count line's own writing may bring a datagram back here.
    std::array<Count, kKinds> counts = std::exchange(counts_, {});
    const QLocale english(QLocale::English);
    for (int kind = 0; kind < kKinds; ++kind) {
        const Count& count = counts[size_t(kind)];
        if (count.datagrams == 0) continue;
        QString rows;
        for (size_t row = 0; row < count.rows.size(); ++row) {
            if (count.rows[row] == 0) continue;
            rows += QStringLiteral("; row %1: %2")
                        .arg(row)
                        .arg(english.toString(qlonglong(count.rows[row])));
        }
        // The commands lost that could have worked are told apart: what they asked for is gone.
        QString what = QLatin1String(kKindTexts[size_t(kind)]);
        if (count.couldWork > 0) {
            what += QStringLiteral(", %1 of which could have worked")
                        .arg(english.toString(qlonglong(count.couldWork)));
        }
        // The datagram's own text goes in last: a "%1" inside it would otherwise be taken as a
        // marker by a later arg. These lines are not charged to lines_ or chars_.
        Lib_Public::TraceLogOutside(
            QStringLiteral("UDP: %1 more %2 of this kind in the last second: %3%4; the first, on "
                           "row %5: %6")
                .arg(english.toString(qlonglong(count.datagrams)))
                .arg(count.datagrams == 1 ? QStringLiteral("datagram")
                                          : QStringLiteral("datagrams"))
                .arg(what)
                .arg(rows)
                .arg(count.firstRow)
                .arg(count.first));
    }
}

int64_t DatagramLog::WriteOver(int64_t now) {
    if (!HasCounts()) return -1;
    if (SecondOver(since_, now)) {
        WriteCounts();
        return -1;
    }
    // For a second begun at 5000, a call at 5300 returns 700.
    return since_ + kSecondMs - now;
}

void DatagramLog::WriteAll() {
    WriteCounts();
}

bool SecondBudget::Spend(int64_t now, qsizetype textChars) {
    if (!started_ || SecondOver(since_, now)) {
        started_ = true;
        since_ = now;
        spent_ = 0;
    }
    const qsizetype chars = textChars + DatagramLog::kLineOverheadChars;
    // A refused line spends nothing, so a shorter one may still fit: with 900 of 1000 spent, 80
    // characters cost 107 and are refused, while 73 cost 100 and pass.
    if (spent_ + chars > charsPerSecond_) return false;
    spent_ += chars;
    return true;
}
