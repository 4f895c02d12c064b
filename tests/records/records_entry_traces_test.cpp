// The entry traces of the sheet and record procedures: each writes its label to the log and to the
// debug screen as it starts, while both switches are on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/propertygrid/property_grid.h"
#include "records/sheet_look.h"
#include "support/entry_traces.h"

namespace {

struct TraceCase {
    const char* label;
    std::function<void()> call;
};

TEST(RecordsEntryTraces, EachProcedureTracesItsEntryInTheLogAndOnTheScreen) {
    PropertyGrid::Grid grid;
    const std::vector<TraceCase> cases{
        {"Lib_PropertyGrid:InitPropertyGridGeneral",
         [&] { Lib_PropertyGrid::InitPropertyGridGeneral(grid); }},
        {"Lib_PropertyGrid:ReadOnly2Grey", [&] { Lib_PropertyGrid::ReadOnly2Grey(grid); }},
    };
    for (const TraceCase& c : cases) {
        const Traces traces = TracesOf(QString::fromLatin1(c.label), c.call);
        EXPECT_TRUE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

}  // namespace
