// The hub's log lines about what arrives on a receive row, held to a rate that no station's own
// traffic reaches. Within each second of a row, once kLinesPerSecond lines have been written, the
// datagrams that follow are only counted, by what became of them; each kind's count goes into one
// line when that second is over. The programs of a station send a few datagrams a second, and
// every one of them is logged whole; a flood costs the log a bounded number of lines a second.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class DatagramLog {
public:
    static constexpr int kLinesPerSecond = 50;
    static constexpr int64_t kSecondMs = 1000;

    // What became of a datagram that was only counted.
    enum class Kind { Check, Command, QueueFull, Dropped, Montage };
    static constexpr int kKinds = 5;

    explicit DatagramLog(int rows) : rows_(size_t(rows)) {}

    // One datagram's handling on a row: whether its lines are written or it is only counted.
    struct Datagram {
        int row = 0;
        bool writes = true;
    };

    // A datagram arrives on row at now (a tick count): a second that is over writes its counts
    // first.
    Datagram Begin(int row, int64_t now);
    // A line about the datagram, counted against its row: written when its datagram writes, and
    // an incident whatever the rate.
    void Line(const Datagram& datagram, const QString& line, bool incident = false);
    // What became of a datagram that does not write: counted under kind, the first of its kind in
    // the second named by what() (asked of that first one only).
    template <class What>
    void Counted(const Datagram& datagram, Kind kind, What&& what) {
        if (datagram.writes) return;
        Count& count = RowOf(datagram.row).counts[size_t(kind)];
        if (count.datagrams++ == 0) count.first = what();
    }

    // The seconds over at now write their counts. Returns the milliseconds until the next second
    // that holds counts is over, or -1 when none holds any.
    int64_t WriteOver(int64_t now);
    // Every count not yet written (the rows close).
    void WriteAll();

private:
    struct Count {
        int64_t datagrams = 0;
        QString first;
    };
    struct Row {
        int64_t since = 0;  // the start of the row's current second
        bool started = false;
        int lines = 0;  // lines written in it
        std::array<Count, kKinds> counts;
        bool HasCounts() const;
    };
    Row& RowOf(int row);
    void WriteCounts(int row, Row& r);

    std::vector<Row> rows_;
};
