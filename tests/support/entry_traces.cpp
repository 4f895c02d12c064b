// The entry-trace probe of entry_traces.h.
#include "support/entry_traces.h"

#include <QListWidget>

#include "core/frm_debugecran.h"
#include "options/setup_state.h"
#include "support/temp_site.h"

Traces TracesOf(const QString& label, const std::function<void()>& call) {
    TempSite site;
    FrmDebugEcran* screen = FrmDebugEcran::Instance();
    screen->ListeDebug()->clear();
    TraceLogActive = true;
    DebugScreenActive = true;
    call();
    TraceLogActive = false;
    DebugScreenActive = false;
    return {!site.LogLinesWith(label).isEmpty(),
            !screen->ListeDebug()->findItems(label, Qt::MatchContains).isEmpty()};
}
