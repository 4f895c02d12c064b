// The publication of one podcast article: its sound prepared, its feed written, uploaded and
// the publication recorded. The command execution hands each accepted article over here.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace Podcast {

// Publishes article articleId of emission emissionId at station of base. soundFile, when not
// blank, is a ready sound that replaces the article's own; feedKind and gieKind come from the
// emission record, whose image (file 43) the caller read: the publication never reads it again.
// The article is marked published only once its publication has wholly succeeded.
void UDPArrivalPodcaster(int16_t base, int16_t station, const QString& emissionId,
                         const QString& emissionLabel, const QString& articleId,
                         const QString& articleLabel, int16_t zone, const QString& songId,
                         const QString& soundFile, const QString& guid, int32_t feedKind,
                         int16_t gieKind, const QByteArray& emission);

// One hand-over, with the arguments of UDPArrivalPodcaster.
struct ArticleHandOver {
    int16_t base = 0;
    int16_t station = 0;
    QString emissionId;
    QString emissionLabel;
    QString articleId;
    QString articleLabel;
    int16_t zone = 0;
    QString songId;
    QString soundFile;
    QString guid;
    int32_t feedKind = 0;
    int16_t gieKind = 0;
    QByteArray emission;
};

// Test hook: every call of UDPArrivalPodcaster goes to hook instead; an empty hook restores the
// publication. Returns the hook replaced.
using PublicationHook = std::function<void(const ArticleHandOver&)>;
PublicationHook SetPublicationHook(PublicationHook hook);

}  // namespace Podcast
