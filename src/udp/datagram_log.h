// The hub's log lines about what arrives on the receive rows, held to a rate that no station's own
// traffic reaches, under one budget for all the rows together: within each second, once the rows'
// datagrams have written kLinesPerSecond lines or kCharsPerSecond characters between them, the
// datagrams that follow are only counted, by what became of them and by row; each kind's count
// goes into one line, naming the rows, when that second is over. The lines of a queued command that
// was refused at once when it ran come under the same budget, counted under the row it came to. A
// flood on any rows thereby costs the log a bounded number of bytes a second, however many rows it
// comes to and whatever it carries. Lines that must be written past that budget (the naming of a
// command that could have worked, lost all the same) have a budget of their own (SecondBudget).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class DatagramLog {
public:
    // The programs of a station send a few datagrams a second: with their replies, every row's
    // share of that is logged whole, the nine rows together staying well within the budget.
    static constexpr int kLinesPerSecond = 100;
    // A line costs its text and its stamp and line end in the day's file. The budget, with the
    // one datagram or refused command that may still write past it and the count lines, keeps a
    // flood under 1.5 MB a minute, arrival lines of a thousand characters included.
    static constexpr qsizetype kCharsPerSecond = 16000;
    static constexpr qsizetype kLineOverheadChars = 27;
    static constexpr qsizetype kLineEndChars = 2;
    static constexpr int64_t kSecondMs = 1000;

    // What became of a datagram that was only counted. A command refused at once when it ran is
    // counted here too, for the lines its run would have written.
    enum class Kind { Check, Command, QueueFull, Copy, Dropped, Montage, Refused };
    static constexpr int kKinds = 7;

    explicit DatagramLog(int rows) : rows_(size_t(rows)) {}

    // One datagram's handling on a row: whether its lines are written or it is only counted.
    struct Datagram {
        int row = 0;
        bool writes = true;
    };

    // A datagram arrives on row at now (a tick count): a second that is over writes its counts
    // first.
    Datagram Begin(int row, int64_t now);
    // What a line does when its datagram does not write: it is left out, or written all the same,
    // or written as an incident (which it is whatever the rate).
    enum class Past { LeftOut, Written, Incident };
    // A line about the datagram, counted against the budget: written when its datagram writes,
    // or past the budget as past says.
    void Line(const Datagram& datagram, const QString& line, Past past = Past::LeftOut);
    // Lines stamped already (a refused command's run), counted against the budget, each with its
    // line end: written when their datagram writes.
    void Stamped(const Datagram& datagram, const QStringList& lines);
    // What became of a datagram that does not write: counted under kind and its row, the first of
    // its kind in the second named by what() (asked of that first one only); couldWork: a command
    // that passed every check made before a run, which the count line counts apart.
    template <class What>
    void Counted(const Datagram& datagram, Kind kind, What&& what, bool couldWork = false) {
        if (datagram.writes) return;
        Count& count = counts_[size_t(kind)];
        const size_t row = RowOf(datagram.row);
        if (count.rows.empty()) count.rows.resize(rows_);
        ++count.rows[row];
        if (couldWork) ++count.couldWork;
        if (count.datagrams++ == 0) {
            count.first = what();
            count.firstRow = int(row);
        }
    }

    // The second over at now writes its counts. Returns the milliseconds until the second that
    // holds counts is over, or -1 when none holds any.
    int64_t WriteOver(int64_t now);
    // Every count not yet written (the rows close).
    void WriteAll();

private:
    struct Count {
        int64_t datagrams = 0;
        int64_t couldWork = 0;
        std::vector<int64_t> rows;  // by row; empty until the first
        QString first;
        int firstRow = 0;
    };
    size_t RowOf(int row) const;
    bool HasCounts() const;
    void WriteCounts();

    size_t rows_;
    int64_t since_ = 0;  // the start of the current second
    bool started_ = false;
    int lines_ = 0;  // lines written in it, all rows together
    qsizetype chars_ = 0;
    std::array<Count, kKinds> counts_;
};

// A budget of characters a second for lines of one kind, its own: what a flood has them cost the
// log is bounded whatever else it costs. A line costs its text and its stamp and line end.
class SecondBudget {
public:
    explicit SecondBudget(qsizetype charsPerSecond) : charsPerSecond_(charsPerSecond) {}

    // Whether a line of text's length fits in the second at now (a tick count); spent when it does.
    bool Spend(int64_t now, qsizetype textChars);

private:
    qsizetype charsPerSecond_;
    int64_t since_ = 0;  // the start of the current second
    bool started_ = false;
    qsizetype spent_ = 0;
};
