// The log viewer of log_viewer.h. The log is flushed first, so that the day file chosen holds
// every line written until now.
#include "shell/log_viewer.h"

#include <QDate>

#include "core/daily_log.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "platform/msgbox/msgbox.h"
#include "platform/paths/path_mapper.h"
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
        Lib_Systeme::ExecuterProgrammeExterne(nullptr, QStringLiteral("Open"),
                                              Paths::ToWindows(chosen), QString(), QString(), 1);
    } catch (...) {
        // Nothing is reported: the user simply sees no log opened.
    }
}

}  // namespace Lib_Public
