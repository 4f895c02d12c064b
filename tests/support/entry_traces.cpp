// The entry-trace probe of entry_traces.h.
#include "support/entry_traces.h"

#include <QSignalSpy>

#include "state/program_news.h"
#include "state/settings_state.h"
#include "support/temp_site.h"

// The spy must exist before the call, since it records only what is emitted once it is connected;
// both switches end off, whatever they were before.
Traces TracesOf(const QString& label, const std::function<void()>& call) {
    TempSite site;
    QSignalSpy screen(&ProgramNews::Instance(), &ProgramNews::DebugScreenLine);
    Settings.TraceLogActive = true;
    Settings.DebugScreenActive = true;
    call();
    Settings.TraceLogActive = false;
    Settings.DebugScreenActive = false;
    int onScreen = 0;
    // Each line adds 0 or 1, so one that names the label twice still counts once.
    for (const QList<QVariant>& line : screen) onScreen += line.at(0).toString().contains(label);
    return {!site.LogLinesWith(label).isEmpty(), onScreen > 0, onScreen};
}
