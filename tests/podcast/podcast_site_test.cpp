/*
 * Checks the test site's own record storage by a round trip: a record inserted with just its
 * emission code is read back under that code, and the field must hold the same text.
 */
#include "support/podcast_site.h"

#include <gtest/gtest.h>

#include "database/records_sound.h"

TEST(PodcastSite, ARecordWrittenIsReadBack) {
    PodcastSite site;
    site.Insert(PodcastEmissionRecord::Layout, [](RecordImage& image) {
        image.SetText(PodcastEmissionRecord::EmissionCode, QStringLiteral("POD00001"));
    });
    const QByteArray read = site.Read(PodcastEmissionRecord::Layout, QStringLiteral("POD00001"));
    QByteArray copy = read;
    EXPECT_EQ(
        RecordImage(PodcastEmissionRecord::Layout, copy).Text(PodcastEmissionRecord::EmissionCode),
        QStringLiteral("POD00001"));
}
