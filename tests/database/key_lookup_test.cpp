// The look that changes nothing: whether a file holds a key, told for a file open or not, and
// asked in the middle of a walk, which goes on from its place with its record in the buffer.
#include "database/key_lookup.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/station_records.h"

namespace {

using Lib_Data_BTrieve::KeyPresence;
using Lib_Data_BTrieve::LookUpKey;

QString ArticleInBuffer() {
    return RecordImage(PodcastArticleRecord::Layout, Db.DbRecordBuffer[44])
        .Text(PodcastArticleRecord::ArticleCode);
}

TEST(KeyLookup, TellsWhatTheFileHoldsAndLeavesAWalkItsPlaceAndItsRecord) {
    EmptyBaseSite base{1};
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    base.Open({44});
    for (const char* code : {"ART00001", "ART00002", "ART00003"}) {
        StationRecords::StorePodcastArticle(QString::fromLatin1(code), QStringLiteral("POD00001"),
                                            QString::fromLatin1(code).right(5),
                                            QStringLiteral("MUS00042"), QStringLiteral("A"));
    }
    EXPECT_EQ(LookUpKey(0, 1, 44, 0, QStringLiteral("ART00002")), KeyPresence::Held);
    EXPECT_EQ(LookUpKey(0, 1, 44, 0, QStringLiteral("ART00009")), KeyPresence::NotHeld);
    // The emissions' file is not open: nothing can be told.
    EXPECT_EQ(LookUpKey(0, 1, 43, 0, QStringLiteral("POD00001")), KeyPresence::Unknown);

    QStringList seen;
    const int visited = Lib_Data_BTrieve::WalkKeyRange(
        {.fileNo = 44,
         .keyNo = 0,
         .low = QString(8, QChar(0)),
         .high = QString(8, QChar(0xFF)),
         .label = QStringLiteral("Test:Lookup")},
        [&](const QString&) {
            const QString here = ArticleInBuffer();
            EXPECT_EQ(LookUpKey(0, 1, 44, 0, QStringLiteral("ART00003")), KeyPresence::Held);
            EXPECT_EQ(LookUpKey(0, 1, 44, 0, QStringLiteral("ART00000")), KeyPresence::NotHeld);
            EXPECT_EQ(ArticleInBuffer(), here);
            seen << here;
            return true;
        });
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(seen, (QStringList{"ART00001", "ART00002", "ART00003"}));
    EXPECT_TRUE(base.boxes.empty());
}

}  // namespace
