// Error reports caused by outside input (a datagram anyone may send, as fast as the network
// carries it), which must not grow the log without bound. Reports are told apart by kind: the
// procedure label and the error number, whatever values their text carries (a datagram's port,
// its address). The first report of a kind is written whole; the ones of that kind that follow
// within a few seconds are only counted, whatever other kinds come between them, and the count is
// written in one line when that window has passed.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Public {

// How long after a report written whole the reports of its kind are only counted.
inline constexpr int64_t kRepeatWindowMs = 5000;

// The most kinds counted at a time: the program's own labels and error numbers make far fewer.
// A report of one more kind, while the others' windows are all open, is written whole.
inline constexpr int kRepeatKindsBound = 64;

// While one lives, the reports made come from outside input. A report of a kind written whole
// under such a scope less than kRepeatWindowMs before is counted and not written; each kind's
// count goes into one line when its window has passed (a timer looks once a second, and the next
// report of outside input looks too), or at EndRepeatedReports. Reports made while none lives are
// all written, the same one repeated included.
class OutsideInputScope {
public:
    OutsideInputScope();
    ~OutsideInputScope();
    OutsideInputScope(const OutsideInputScope&) = delete;
    OutsideInputScope& operator=(const OutsideInputScope&) = delete;
};

// A report is being made under an OutsideInputScope.
bool InOutsideInput();

// For the error reporter, with the report's label, number and the line it is about to write: true
// when the report is a repeat of its kind to count (it must not be written), false when it is to
// be written whole.
bool CountedAsRepeat(const QString& label, int32_t number, const QString& line);

// The outside input ends (its sockets close): the counts not yet written are written.
void EndRepeatedReports();

}  // namespace Lib_Public
