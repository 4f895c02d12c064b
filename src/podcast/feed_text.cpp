// (being written)
#include "podcast/feed_text.h"

namespace Lib_Podcast {
QString RemplaceLettreAccentuee(const QString& text, int16_t) {
    return text;
}
QString RemoveAccentITunes(const QString& text) {
    return text;
}
QString FeedValue(const QString& text, bool) {
    return text.toHtmlEscaped();
}
QString CData(const QString& text) {
    return text;
}
}  // namespace Lib_Podcast
