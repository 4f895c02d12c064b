// The regional settings of regional_settings.h.
#include "core/regional_settings.h"

#include <utility>

#include "state/fresh_run.h"

namespace Lib_Public {
namespace {

std::optional<QLocale>& StandIn() {
    static std::optional<QLocale> settings;
    return settings;
}

const FreshRun::Registration kFreshRun([] { StandIn().reset(); });

}  // namespace

QLocale RegionalSettings() {
    return StandIn().value_or(QLocale::system());
}

std::optional<QLocale> SetRegionalSettings(std::optional<QLocale> settings) {
    // The replaced value comes back even when empty, so passing it in again restores the earlier
    // state.
    return std::exchange(StandIn(), std::move(settings));
}

}  // namespace Lib_Public
