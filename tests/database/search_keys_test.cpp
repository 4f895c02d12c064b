// The search keys of our own that the opening of a file asks the record manager for, on a base of
// either engine: kept from the open to the close and read through like a key of the file's; an
// open that cannot have one says so in the log, and the searches then read the whole file.
#include "database/search_keys.h"

#include <gtest/gtest.h>

#include <memory>

#include "database/db_call.h"
#include "database/db_files.h"
#include "database/file_numbers.h"
#include "support/empty_base_site.h"
#include "support/pg_server.h"
#include "support/station_records.h"

namespace {

using Lib_Data_BTrieve::kArticlesBySongKey;
using Lib_Data_BTrieve::SearchKeysKept;

const QString kLabel = QStringLiteral("Test:SearchKeys");

// The article codes met walking the search key down from the end of song's articles.
QStringList ArticlesOfSong(const QString& song) {
    QStringList codes;
    QString key = song + QString(21, QChar(0xFF));
    int16_t status =
        Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetLessOrEqual, key,
                                        kArticlesBySongKey, DbFile::PodcastArticles, 1, kLabel);
    while (status == RecordManager::Status::Ok && key.startsWith(song)) {
        codes << RecordImage(PodcastArticleRecord::Layout, Db.DbRecordBuffer[44])
                     .Text(PodcastArticleRecord::ArticleCode);
        status =
            Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetPrevious, key,
                                            kArticlesBySongKey, DbFile::PodcastArticles, 1, kLabel);
    }
    return codes;
}

TEST(SearchKeys, AreKeptFromTheOpenOfTheirFileToItsCloseOnEitherEngine) {
    std::unique_ptr<PgServer> server;
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "a base on a server" : "a base on this computer");
        if (onServer) {
            server = std::make_unique<PgServer>();
            ASSERT_TRUE(server->Start()) << server->Failure().toStdString();
        }
        EmptyBaseSite base{1, false, onServer ? server->ConnectionString() : QString()};
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({DbFile::PodcastArticles});
        EXPECT_TRUE(SearchKeysKept(0, 1, DbFile::PodcastArticles));
        for (const char* code : {"ART00001", "ART00002", "ART00003", "ART00004"}) {
            const QString id = QString::fromLatin1(code);
            StationRecords::StorePodcastArticle(
                id,
                id == QStringLiteral("ART00003") ? QStringLiteral("POD00009")
                                                 : QStringLiteral("POD00001"),
                id.right(5),
                id == QStringLiteral("ART00002") ? QStringLiteral("MUS00043")
                                                 : QStringLiteral("MUS00042"),
                QStringLiteral("A"));
        }
        EXPECT_EQ(ArticlesOfSong(QStringLiteral("MUS00042")),
                  (QStringList{"ART00003", "ART00004", "ART00001"}));
        EXPECT_TRUE(base.boxes.empty());

        base.CloseAll();
        EXPECT_FALSE(SearchKeysKept(0, 1, DbFile::PodcastArticles));
        // Opened again, the file serves the key at once: its index is there.
        base.Open({DbFile::PodcastArticles});
        EXPECT_TRUE(SearchKeysKept(0, 1, DbFile::PodcastArticles));
        EXPECT_EQ(ArticlesOfSong(QStringLiteral("MUS00043")), QStringList{"ART00002"});
        EXPECT_TRUE(base.site.LogLinesWith(QStringLiteral("is not kept")).isEmpty());
    }
}

TEST(SearchKeys, AnOpenThatCannotHaveOneSaysSoAndTheFileStillOpens) {
    EmptyBaseSite base{1};
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    // Read-only, on a file whose index nobody has made yet.
    Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, DbFile::PodcastArticles, -2);
    EXPECT_TRUE(Db.DbFileOpen[0][1][DbFile::PodcastArticles]);
    EXPECT_FALSE(SearchKeysKept(0, 1, DbFile::PodcastArticles));
    EXPECT_EQ(base.site
                  .LogLinesWith(QStringLiteral(
                      "Database: C:\\BTRieve\\Data\\FQDBA44.bt6: the search key of the articles "
                      "of a song (key 3) is not kept, status 46: the search reads the whole file"))
                  .size(),
              1);
    EXPECT_TRUE(base.boxes.empty());
    Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, DbFile::PodcastArticles);
}

}  // namespace
