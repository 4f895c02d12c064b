// Error reports caused by outside input (a datagram anyone may send, as fast as the network
// carries it), which must not grow the log without bound: the first of a run of identical reports
// is written whole, the ones that follow within a few seconds are only counted, and the count is
// written in one line.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Public {

// How long after a report written whole an identical one is only counted.
inline constexpr int64_t kRepeatWindowMs = 5000;

// While one lives, the reports made come from outside input. A report whose line is the one last
// written whole under such a scope, less than kRepeatWindowMs after it, is counted and not written;
// the count goes into one line when that window has passed, when a different report of outside
// input is written whole (before it), or at EndRepeatedReports. Reports made while none lives are
// all written, the same one repeated included.
class OutsideInputScope {
public:
    OutsideInputScope();
    ~OutsideInputScope();
    OutsideInputScope(const OutsideInputScope&) = delete;
    OutsideInputScope& operator=(const OutsideInputScope&) = delete;
};

// For the error reporter, with the line it is about to write: true when the line is a repeat to
// count (it must not be written), false when it is to be written whole.
bool CountedAsRepeat(const QString& line);

// The outside input ends (its sockets close): the count of the repeats not yet written is written.
void EndRepeatedReports();

}  // namespace Lib_Public
