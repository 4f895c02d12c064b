// On the nine receive rows at 5000 a second, a mix of a quarter checks, commands for emissions that
// do not exist (each different), near-copies of a real command, junk and 60 KB datagrams, with the
// second emission's real command sent in the middle and the first one's article a second after the
// flood: when each starts. Last on its program, since its real commands publish, which the phases
// before it would measure. --realmix=seconds, 300 by default; 0 leaves it out.
#include "phases.h"

namespace UdpFlood {

namespace {

constexpr Kind kRealMix[20] = {
    Kind::Check,   Kind::Unknown, Kind::Copy, Kind::Junk,    Kind::Unknown,
    Kind::Check,   Kind::Unknown, Kind::Copy, Kind::Junk,    Kind::Check,
    Kind::Unknown, Kind::Copy,    Kind::Junk, Kind::Check,   Kind::Unknown,
    Kind::Big,     Kind::Copy,    Kind::Junk, Kind::Unknown, Kind::Check,
};

constexpr int kRealMixRate = 5000;

}  // namespace

int RealMixSeconds(const Arguments& arguments) {
    return arguments.Named("realmix", 300);
}

void AddRealMix(const Arguments& arguments, Plans& plans) {
    const int seconds = RealMixSeconds(arguments);
    if (seconds <= 0) return;
    plans.nineRows.floods.push_back(
        Phase{"mix + real, 9 rows",
              kRealMix,
              kRealMixRate,
              {{kSecondEmission, seconds / 2.0}, {kFirstArticle, seconds + 1.0}},
              seconds});
}

}  // namespace UdpFlood
