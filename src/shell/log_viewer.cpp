// The log viewer of log_viewer.h. The log is flushed first, so that the day file chosen holds
// every line written until now.
#include "shell/log_viewer.h"

#include <QDate>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
#include "shell/log_window.h"
#include "shell/window_helpers.h"
#include "state/settings_state.h"
#include "system/processes.h"

namespace Lib_Public {

void LectureLog(const QString& folder, const QString& prefix) {
    EntryTraceScreen(QStringLiteral("Lib_Public:LectureLog"));
    try {
        TraceLogForce(Settings.ListeLog);
        const QString proposed =
            folder + prefix + D2S(QDate::currentDate()) + QStringLiteral(".Log");
        AfficherMessageBoxOuInputBox(-1);
        // The day files end in ".Log": the filter takes every case of the extension.
        const QString chosen = MsgBox::ChooseOpenFile(QString(), Paths::ToNative(proposed),
                                                      QStringLiteral("Logs (*.log *.Log *.LOG)"));
        AfficherMessageBoxOuInputBox(0);
        if (chosen.isEmpty()) return;
        // Where the desktop cannot show it, the program does: the user asked to read the log.
        const Lib_Systeme::OpenOutcome outcome =
            Lib_Systeme::OpenWithDesktopProgram(QStringLiteral("Open"), Paths::ToWindows(chosen));
        if (!outcome.Opened()) LogWindow::Open(chosen, outcome.reason);
    } catch (...) {
        // A cancelled dialog, or a failure of the dialog itself: nothing is opened.
    }
}

}  // namespace Lib_Public
