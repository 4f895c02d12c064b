// The main window's handlers that report under a label of their own trace their entry under it,
// in the log and on the debug screen, like every such procedure of the program.
#include "support/entry_traces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "mainwindow/frm_main.h"

namespace {

struct Handler {
    const char* label;
    std::function<void(Frm_Main&)> call;
};

TEST(EntryTraces, TheWindowsHandlersTraceTheirEntry) {
    const Handler handlers[] = {
        {"Frm_Main:TimerVeille_Timer", [](Frm_Main& window) { window.TimerVeille_Timer(); }},
        {"Frm_Main:CommandIncidentsPurge_Click",
         [](Frm_Main& window) { window.CommandIncidentsPurge_Click(0); }},
        // No launcher beside the program: the restart is logged as impossible and goes no further.
        {"Frm_Main:RelancerApplication",
         [](Frm_Main&) { Frm_Main::RelancerApplication(0, QStringLiteral("Lib_Test:Caller")); }},
    };
    for (const Handler& handler : handlers) {
        SCOPED_TRACE(handler.label);
        const Traces traces = TracesOf(QString::fromLatin1(handler.label), [&] {
            const auto window = std::make_unique<Frm_Main>();
            handler.call(*window);
        });
        EXPECT_TRUE(traces.log);
        EXPECT_TRUE(traces.screen);
    }
}

}  // namespace
