// (being written)
#include "podcast/rss_feed.h"

namespace Podcast {
QString WriteRssFeed(const RssPublication&) {
    return {};
}
}  // namespace Podcast
