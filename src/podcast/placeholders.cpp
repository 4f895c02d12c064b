// (being written)
#include "podcast/placeholders.h"

namespace Podcast {
QString ReplaceBalisePodcast(const QString& text, const QString&, const QString&, const QString&,
                             const QString&, int16_t) {
    return text.trimmed();
}
}  // namespace Podcast
