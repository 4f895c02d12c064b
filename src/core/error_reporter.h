// The error model of the program: a procedure traps its own failures, fills LastError and calls
// Lib_Public::GestionDesErreurs with its label ("Module:Procedure"), then goes on with its next
// step or returns its default. No exception leaves a procedure; ReportError and TrapStep are the
// one way to end a trapped failure.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <source_location>

// Error numbers the program raises itself, with the meaning the suite gives them.
namespace ErrNo {
inline constexpr int32_t InvalidCall = 5;  // invalid procedure call or argument
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t OutOfRange = 9;  // subscript out of range
inline constexpr int32_t BadFileName = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t PathAccess = 75;  // path or file access error
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t InvalidPicture = 481;
inline constexpr int32_t AutomationError = static_cast<int32_t>(0x80010108u);
}  // namespace ErrNo

namespace Lib_Public {

// Reports the failure held in LastError under the caller's label, as one framed log line that is
// also an incident. The automation error restarts the program through the launcher. Made under an
// OutsideInputScope, a repeat of a kind of report written whole a moment ago is counted instead
// (repeated_reports.h).
void GestionDesErreurs(const QString& label);

// Fills LastError (source: the program's name) and reports it under label.
void ReportError(const QString& label, int32_t number, const QString& description,
                 std::source_location where = std::source_location::current());

// The error number a trapped exception stands for (null: an unknown one), and its description.
int32_t ErrorNumberOf(const std::exception* e);
QString ErrorDescriptionOf(const std::exception* e);

// Reports an exception caught by a trap.
void ReportException(const QString& label, const std::exception* e,
                     std::source_location where = std::source_location::current());

// Runs one step of a procedure: an exception escaping it is reported under label and the step is
// skipped. Returns whether the step ran to its end.
template <class Step>
bool TrapStep(const QString& label, Step&& step,
              std::source_location where = std::source_location::current()) noexcept {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        ReportException(label, &e, where);
    } catch (...) {
        ReportException(label, nullptr, where);
    }
    return false;
}

// A step that answers whether it succeeded: false also when it failed with an exception, which
// is reported under label.
template <class Step>
bool TrapStepAnswer(const QString& label, Step&& step,
                    std::source_location where = std::source_location::current()) noexcept {
    bool done = false;
    TrapStep(
        label, [&] { done = step(); }, where);
    return done;
}

// Entry traces: the log trace while "Mode Debug" is on, the screen trace while "Mode Debug Ecran"
// is on. EntryTraceScreen writes only the screen trace.
void EntryTrace(const QString& label);
void EntryTraceScreen(const QString& label);

}  // namespace Lib_Public
