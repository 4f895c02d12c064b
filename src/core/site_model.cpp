// The site model's tables of site_model.h.
#include "core/site_model.h"

std::array<BaseDescriptor, 20> Bases;
int16_t SiteBaseCount = 0;
int16_t SelectedBase = 0;

namespace Lib_Site {

QString StationLabel(int16_t base, int16_t station) {
    if (base < 0 || size_t(base) >= Bases.size() || station < 1 ||
        size_t(station) > Bases[size_t(base)].Stations.size()) {
        return {};
    }
    return Bases[size_t(base)].Stations[size_t(station - 1)].Label;
}

}  // namespace Lib_Site
