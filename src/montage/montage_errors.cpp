// The silent error reporter, the trap's failure record, and the editors' result lines.
#include "montage/montage_errors.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/player_errors.h"
#include "montage/montage_log.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"

namespace Lib_Zunder_Montage {

// Keeps the last exception in Program.LastError and writes the editors' failures to the log.
// TrapFailure fills that record, then calls this reporter, whose empty body adds nothing.
// ReportEditorResult passes on a result code, while ReportEditorFailure logs a ready-made text,
// such as the one ExportFailureText builds. ReasonTag and TrackSuffix only format text.
void GestionDesErreursMontage(int32_t, const QString&) {}

void TrapFailure(const QString& label, const std::exception* e, std::source_location where) {
    // An exception thrown while recording is swallowed, so handling one failure cannot raise
    // another; fields already written keep their new values.
    try {
        Program.LastError.ErrNumber = Lib_Public::ErrorNumberOf(e);
        Program.LastError.ErrSource = QCoreApplication::applicationName();
        Program.LastError.ErrDescription = Lib_Public::ErrorDescriptionOf(e);
        Program.LastError.ErrLine = int32_t(where.line());
        GestionDesErreursMontage(-1, label);
    } catch (...) {
    }
}

void ReportEditorResult(int32_t result, int16_t player, const QString& member,
                        const QString& caller) {
    Lib_DirectX::AfficherErreurDJStudio(result, -1, player, member, caller, true);
}

void ReportEditorFailure(const QString& text, int16_t player, const QString& member,
                         const QString& caller) {
    Trap(QStringLiteral("Lib_Zunder_Montage:ReportEditorFailure"), [&] {
        Lib_Public::TraceLogEncadre(-1, -1, player,
                                    QStringLiteral("Err: ") + text + QStringLiteral(" |") + member +
                                        QStringLiteral(" |Sub: ") + caller,
                                    QStringLiteral("+"), true);
    });
}

// With the reason "disk full", the error text is followed by " (disk full)", then the file and its
// folder in native form; an empty reason drops the brackets too.
QString ExportFailureText(int32_t result, const QString& file, const QString& reason) {
    return Lib_DirectX::PlayerErrorText(result) +
           (reason.isEmpty() ? QString() : QStringLiteral(" (") + Logged(reason) + u')') +
           QStringLiteral(": ") + Logged(file) + QStringLiteral(" |Folder: ") +
           Logged(QFileInfo(Paths::ToNative(file)).path());
}

QString ReasonTag(const QString& reason) {
    if (reason.isEmpty()) return {};
    // The tag's own marks cannot stand inside it.
    QString text = reason;
    // A reason "a<b>c" gives <Reason:a b c>, so the first closing mark is the tag's own.
    text.replace(u'<', u' ').replace(u'>', u' ');
    return QStringLiteral("<Reason:") + text + u'>';
}

QString TrackSuffix(int16_t track) {
    return QStringLiteral(":Track:") + QString::number(track);
}

}  // namespace Lib_Zunder_Montage
