// The phases of the UDP flood benchmark, each in a file of its own that adds it to the plan of the
// program it runs on, and their list.
#pragma once

#include <vector>

#include "flood_support.h"

namespace UdpFlood {

// The command line: [seconds a phase] [rate of the checks-only phase] [mix rates ...] and the
// phases' own "--name=value" arguments.
struct Arguments {
    int seconds = 120;
    int checksOnly = 30000;
    std::vector<int> rates;  // of the mixes
    int argc = 0;
    char** argv = nullptr;

    // The value of a "--name=value" argument, or fallback.
    int Named(const char* name, int fallback) const;
};

// What runs on one program, in this order: the floods over its rows, then the queue's floods,
// whose real commands publish, which the floods would measure.
struct Plan {
    std::vector<Phase> floods;
    std::vector<QueuePhase> queues;
};

// The two programs the phases run on, one after the other: the first with one receive row
// listening, the second with the nine, whose log the rows share.
struct Plans {
    Plan oneRow;
    Plan nineRows;
};

// The phases, in the order they run on their program and print: one line each, naming the
// function of the phase's own file in this folder that adds its phases to the plans as the
// arguments ask. A new phase is a new file and its line here.
// clang-format off
#define KX7_UDP_FLOOD_PHASES(phase) \
    phase(AddMixOnOneRow)           \
    phase(AddUnknownEmissions)      \
    phase(AddRepeatedCommand)       \
    phase(AddNearCopies)            \
    phase(AddUnknownSongs)          \
    phase(AddMixOverNineRows)       \
    phase(AddRealMix)               \
    phase(AddStoppedPublications)   \
    phase(AddDropsWhileFull)
// clang-format on

#define KX7_UDP_FLOOD_DECLARE(add) void add(const Arguments& arguments, Plans& plans);
KX7_UDP_FLOOD_PHASES(KX7_UDP_FLOOD_DECLARE)
#undef KX7_UDP_FLOOD_DECLARE

// The length of the mix with real commands, which the nine rows' heading says.
int RealMixSeconds(const Arguments& arguments);

}  // namespace UdpFlood
