// The silent error reporter, the trap's failure record, and the editors' result lines.
#include "montage/montage_errors.h"

#include <QCoreApplication>
#include <new>
#include <stdexcept>

#include "core/error_reporter.h"
#include "core/player_errors.h"
#include "state/program_state.h"

namespace Lib_Zunder_Montage {

void GestionDesErreursMontage(int32_t, const QString&) {}

void TrapFailure(const QString& label, const std::exception* e, std::source_location where) {
    try {
        int32_t number = ErrNo::InvalidCall;
        if (dynamic_cast<const std::bad_alloc*>(e) != nullptr) {
            number = ErrNo::OutOfMemory;
        } else if (dynamic_cast<const std::out_of_range*>(e) != nullptr) {
            number = ErrNo::OutOfRange;
        } else if (dynamic_cast<const std::overflow_error*>(e) != nullptr) {
            number = ErrNo::Overflow;
        }
        Program.LastError.ErrNumber = number;
        Program.LastError.ErrSource = QCoreApplication::applicationName();
        Program.LastError.ErrDescription =
            e != nullptr ? QString::fromLocal8Bit(e->what()) : QStringLiteral("Unknown error");
        Program.LastError.ErrLine = int32_t(where.line());
        GestionDesErreursMontage(-1, label);
    } catch (...) {
    }
}

void ReportEditorResult(int32_t result, int16_t player, const QString& member,
                        const QString& caller) {
    Lib_DirectX::AfficherErreurDJStudio(result, -1, player, member, caller, true);
}

}  // namespace Lib_Zunder_Montage
