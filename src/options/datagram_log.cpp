// The rate bound of the hub's datagram lines (datagram_log.h).
#include "options/datagram_log.h"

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
    "datagrams dropped",
    "montage announces and replies",
};

// The second's end belongs to the next one: for a start of 5000, 5999 is still within it and 6000
// is over.
bool SecondOver(int64_t since, int64_t now) {
    // A clock that went back counts as a second passed.
    return now < since || now - since >= DatagramLog::kSecondMs;
}

}  // namespace

// Looks only at datagrams that were counted; lines already written leave nothing to report.
bool DatagramLog::Row::HasCounts() const {
    return std::any_of(counts.begin(), counts.end(),
                       [](const Count& c) { return c.datagrams > 0; });
}

// A row number out of range is brought to the nearest row: with four rows, -1 gives row 0 and 7
// gives row 3. This needs at least one row.
DatagramLog::Row& DatagramLog::RowOf(int row) {
    return rows_[size_t(std::clamp(row, 0, int(rows_.size()) - 1))];
}

// Must come first for each datagram: the Datagram it returns is what Line and Counted go by. A
// row's second starts with the datagram that opens it, not on a fixed beat of the clock.
DatagramLog::Datagram DatagramLog::Begin(int row, int64_t now) {
    Row& r = RowOf(row);
    // Until the first datagram since holds no real time, so started opens the first second
    // whatever the tick count.
    if (!r.started || SecondOver(r.since, now)) {
        // The old second's counts go out before the new one begins; otherwise they would be mixed
        // with those of the new second.
        WriteCounts(row, r);
        r.started = true;
        r.since = now;
        r.lines = 0;
    }
    // Decided once for the whole datagram, so its lines are not cut off halfway. With 49 lines
    // written, a datagram of three lines is still written whole and brings the row to 52; the next
    // one is only counted.
    return Datagram{row, r.lines < kLinesPerSecond};
}

// The counterpart of Counted: for a given datagram an ordinary line is written here or the
// datagram is counted there, not both.
void DatagramLog::Line(const Datagram& datagram, const QString& line, bool incident) {
    if (!datagram.writes && !incident) return;
    // Incidents add to the count too, so they use up part of the row's rate for the ordinary
    // lines.
    ++RowOf(datagram.row).lines;
    Lib_Public::TraceLog(-1, -1, -1, line, incident);
}

// Writes one line for each kind that has a count and leaves the row's counts at zero, so a second
// call straight after writes nothing. The start of the second and its number of lines are not
// touched.
void DatagramLog::WriteCounts(int row, Row& r) {
    // Taken first: a count line's own writing may bring a datagram of this row back here.
    std::array<Count, kKinds> counts = std::exchange(r.counts, {});
    // A fixed locale, so that the log groups digits alike on every machine: 12345 is written
    // "12,345".
    const QLocale english(QLocale::English);
    for (int kind = 0; kind < kKinds; ++kind) {
        const Count& count = counts[size_t(kind)];
        if (count.datagrams == 0) continue;
        // The text of the first datagram is filled in last: a "%1" or the like inside it would
        // otherwise be taken as a place for a later argument.
        Lib_Public::TraceLog(QStringLiteral("UDP: %1 more %2 of this kind in the last second: row "
                                            "%3, %4, the first: %5")
                                 .arg(english.toString(qlonglong(count.datagrams)))
                                 .arg(count.datagrams == 1 ? QStringLiteral("datagram")
                                                           : QStringLiteral("datagrams"))
                                 .arg(row)
                                 .arg(QLatin1String(kKindTexts[size_t(kind)]))
                                 .arg(count.first));
    }
}

// Lets a timer write the counts of a row on which nothing more arrives, as Begin writes them only
// at the next datagram. The result is the wait before the next call, the shortest over the rows
// that still hold counts.
int64_t DatagramLog::WriteOver(int64_t now) {
    int64_t next = -1;
    for (int row = 0; row < int(rows_.size()); ++row) {
        Row& r = rows_[size_t(row)];
        // A row without counts has nothing to write, and must not cause a needless wake-up.
        if (!r.HasCounts()) continue;
        if (SecondOver(r.since, now)) {
            // The row's second is not restarted here; the next Begin finds it over and opens a new
            // one, with no counts left to write.
            WriteCounts(row, r);
            continue;
        }
        // Between 1 and 1000, as SecondOver has just ruled out the rest: a start of 5000 seen at
        // 5300 leaves 700.
        const int64_t left = r.since + kSecondMs - now;
        // The first wait found replaces the -1, which would otherwise win each comparison as the
        // smallest.
        next = next < 0 ? left : std::min(next, left);
    }
    return next;
}

// Does not wait for the seconds to be over. Rows without counts write nothing, and a row's rate
// stays as it was: its lines of the current second still count if datagrams go on arriving.
void DatagramLog::WriteAll() {
    for (int row = 0; row < int(rows_.size()); ++row) WriteCounts(row, rows_[size_t(row)]);
}
