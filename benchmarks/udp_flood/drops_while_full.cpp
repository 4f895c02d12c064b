// The queue held full by 1,000 commands that do work (the first emission's, each its own work by
// its zone, each publishing and paused after), then 5,000 datagrams a second over the nine rows, a
// quarter checks and the rest commands for songs that no article holds (each different, each
// passing the look at its arrival, so each could have worked: each is dropped), with the second
// emission's real command in the middle, dropped as they are: how fast the log and the program's
// memory grow, the checks answered, and whether the log named the real command whole or counted
// it. Last on its program: the queue stays full after it. --fullqueue=seconds, 60 by default; 0
// leaves it out.
#include <string>

#include "phases.h"

namespace UdpFlood {

namespace {

constexpr Kind kSongsWhileFull[20] = {
    Kind::Check, Kind::Song,  Kind::Song, Kind::Song,  Kind::Song, Kind::Check, Kind::Song,
    Kind::Song,  Kind::Song,  Kind::Song, Kind::Check, Kind::Song, Kind::Song,  Kind::Song,
    Kind::Song,  Kind::Check, Kind::Song, Kind::Song,  Kind::Song, Kind::Check,
};

constexpr int kDropsRate = 5000;
constexpr long kFills = 1000;

std::string WorkingCommand(long n) {
    return kFirstEmission + "<NoZone:" + std::to_string(1 + n) + ">";
}

}  // namespace

void AddDropsWhileFull(const Arguments& arguments, Plans& plans) {
    const int seconds = arguments.Named("fullqueue", 60);
    if (seconds <= 0) return;
    Phase phase{"drops, queue full",
                kSongsWhileFull,
                kDropsRate,
                {{kSecondEmission, seconds / 2.0, true}},
                seconds};
    phase.fills = kFills;
    phase.fill = WorkingCommand;
    plans.nineRows.floods.push_back(phase);
}

}  // namespace UdpFlood
