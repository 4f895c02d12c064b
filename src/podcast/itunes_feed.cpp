// (being written)
#include "podcast/itunes_feed.h"

namespace Podcast {
void UDPArrivalPodcasterITunesGenererXML(int16_t, int16_t, const QString&, const QString&,
                                         const QString&) {}
}  // namespace Podcast
