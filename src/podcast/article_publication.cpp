// The article publication of article_publication.h. For now it records that the article was
// handed over; the sound, feed and upload steps join it here.
#include "podcast/article_publication.h"

#include "core/log_writer.h"

namespace Podcast {
namespace {

PublicationHook& Hook() {
    static PublicationHook hook;
    return hook;
}

}  // namespace

void SetPublicationHook(PublicationHook hook) {
    Hook() = std::move(hook);
}

void UDPArrivalPodcaster(int16_t base, int16_t station, const QString& emissionId,
                         const QString& emissionLabel, const QString& articleId,
                         const QString& articleLabel, int16_t zone, const QString& songId,
                         const QString& soundFile, const QString& guid, int32_t feedKind,
                         int16_t gieKind) {
    if (Hook()) {
        // A copy: the hook may replace itself while it runs.
        const PublicationHook hook = Hook();
        hook({base, station, emissionId, emissionLabel, articleId, articleLabel, zone, songId,
              soundFile, guid, feedKind, gieKind});
        return;
    }
    Lib_Public::TraceLog(QStringLiteral("Podcast: Publication: ") + articleId +
                         QStringLiteral(" |Emission: ") + emissionId);
}

}  // namespace Podcast
