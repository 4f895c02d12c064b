// The montage program's failure policy: a procedure traps its own failures into LastError and
// hands them to GestionDesErreursMontage, which reports nothing, then goes on with its next step.
// Beside it, the one way an editor's negative result reaches the log.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <source_location>

namespace Lib_Zunder_Montage {

// The montage program's error reporter: it does nothing, by design; a montage that fails says so
// in its reply, and the driver decides.
void GestionDesErreursMontage(int32_t code, const QString& label);

// Copies a trapped failure into LastError and calls the reporter.
void TrapFailure(const QString& label, const std::exception* e, std::source_location where);

// Runs one step of a procedure; a failure escaping it is trapped and the step skipped. Returns
// whether the step ran to its end.
template <class Step>
bool Trap(const QString& label, Step&& step,
          std::source_location where = std::source_location::current()) noexcept {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        TrapFailure(label, &e, where);
    } catch (...) {
        TrapFailure(label, nullptr, where);
    }
    return false;
}

// A sound editor's negative result as one framed "+" line of the montage log, in its English
// text: player is the track (or -1), member the editor operation, caller the procedure's label
// and ":Track:n" or ":Track:Mixe". 0 and above write nothing.
void ReportEditorResult(int32_t result, int16_t player, const QString& member,
                        const QString& caller);
// The same framed line with a text of its own where the result's text would not say what went
// wrong (a missing file, a file that could not be made, named with its path).
void ReportEditorFailure(const QString& text, int16_t player, const QString& member,
                         const QString& caller);
// A failed export's text: the result's text, with the system's reason when there is one, the file
// (Windows form) and the folder (this computer's path) it was to be written in.
QString ExportFailureText(int32_t result, const QString& file, const QString& reason = {});
// The reply's tag that passes a failure's reason on to the driver ("<Reason:...>"); empty without
// a reason.
QString ReasonTag(const QString& reason);
// The end of a caller text that names a track editor: ":Track:" and its number.
QString TrackSuffix(int16_t track);

}  // namespace Lib_Zunder_Montage
