// The entry traces of the sheet and record procedures: each writes its label to the log and to the
// debug screen as it starts, while both switches are on.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/propertygrid/property_grid.h"
#include "records/label_lookups.h"
#include "records/record_commands.h"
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
        {"Lib_MusicStory:DetermineIdLib",
         [&] {
             QString id;
             QString label;
             Lib_MusicStory::DetermineIdLib(0, id, label);
         }},
        {"Lib_MusicStory:LibMorceau", [] { Lib_MusicStory::LibMorceau(0, 1, QString()); }},
        {"Lib_Web:LibExclusion", [] { Lib_Web::LibExclusion(0, 1, QString()); }},
        {"Lib_MusicStory:DetermineChanged",
         [&] {
             bool changed = false;
             Lib_MusicStory::DetermineChanged(0, changed);
         }},
    };
    for (const TraceCase& c : cases) {
        const Traces traces = TracesOf(QString::fromLatin1(c.label), c.call);
        EXPECT_TRUE(traces.log) << c.label;
        EXPECT_TRUE(traces.screen) << c.label;
    }
}

}  // namespace
