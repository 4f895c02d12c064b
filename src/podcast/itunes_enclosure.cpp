// The enclosure line of itunes_enclosure.h.
#include "podcast/itunes_enclosure.h"

#include <iterator>

#include "podcast/feed_text.h"

namespace Podcast {

// The table holds seven kinds, so 0 to 6 give an entry and -1 or 7 gives null. The pointer is to
// the constant table itself: callers never free it.
const EnclosureKind* EnclosureKindOf(int mediaType) {
    if (mediaType < 0 || mediaType >= int(std::size(kEnclosureKinds))) return nullptr;
    return &kEnclosureKinds[mediaType];
}

QString EnclosureLine(const QString& url, std::optional<int64_t> length,
                      const EnclosureKind& kind) {
    QString line = QStringLiteral("<enclosure url=\"") + Lib_Podcast::FeedValue(url) + u'"';
    // Only a missing length drops the attribute; a length of 0 would be written as "0".
    if (length) line += QStringLiteral(" length=\"") + QString::number(*length) + u'"';
    return line + QStringLiteral(" type=\"") + QString::fromUtf16(kind.mimeType) +
           QStringLiteral("\"/>");
}

}  // namespace Podcast
