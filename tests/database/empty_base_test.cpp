// The empty base: every file of the table made for N stations and opened as the program opens
// them, the sample records read back through the layouts, and the refusals that keep an existing
// base (also one that another copy of the tool is making) and a wrong station count from making
// anything.
#include "database/empty_base.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "database/db_call.h"
#include "database/file_table.h"
#include "database/new_code.h"
#include "database/pointer_records.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/peer_process.h"

namespace {

// Builds the full program-side path, since outcome.Files is compared by that and not by the bare
// file name.
QString Name(const char* file) {
    return EmptyBaseSite::kDataFolder + QString::fromLatin1(file);
}

// Runs one record operation through the shared Db fields. The caller reads the result from
// Db.DbStatus and Db.DbRecordBuffer[fileNo], so the file must be open first and the status checked
// before the buffer is used. The tests use the Btrieve codes 5 (exact key) and 9 (that key or the
// next one above it).
void DbCall(int16_t op, int16_t fileNo, const QString& key, int16_t keyNo = 0) {
    Db.DbOp = op;
    Db.DbKey = key;
    Db.DbKeyNo = keyNo;
    Db.DbFileNo = fileNo;
    Lib_Data_BTrieve::BTRieve(0, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, 1,
                              QStringLiteral("Test:Read"));
}

TEST(EmptyBase, OpensWithEveryFileOfTheTableForEachStation) {
    EmptyBaseSite base(3);
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    // 48 files, 28 of them once per station.
    EXPECT_EQ(base.outcome.Files.size(), 20 + 3 * 28);
    // The letter after FQDB is the station, A for the first, and a 0 there marks a file all
    // stations share. With three stations FQDBC20 is the last of its kind.
    for (const char* file : {"FQDB000.bt6", "FQDBA20.bt6", "FQDBC20.bt6", "FQDB037.bt6",
                             "FQDBC49.bt6", "FQDB046.bt6"}) {
        EXPECT_TRUE(base.outcome.Files.contains(Name(file))) << file;
    }
    // FQDBD20 would belong to a fourth station, and FQDBA37 would be a station copy of 37, which
    // exists only as the shared FQDB037.
    for (const char* file : {"FQDBD20.bt6", "FQDB008.bt6", "FQDB018.bt6", "FQDBA37.bt6"}) {
        EXPECT_FALSE(base.outcome.Files.contains(Name(file))) << file;
    }

    base.OpenAll();
    // Comparing with "defined" checks both directions: a number with a base name must be open for
    // all three stations, and a number without one must stay closed.
    for (int16_t fileNo = 0; fileNo < kDbFiles; ++fileNo) {
        const bool defined = !Db.FileTable[fileNo].BaseName.isEmpty();
        for (int16_t station = 1; station <= 3; ++station) {
            EXPECT_EQ(Db.DbFileOpen[0][station][fileNo], defined)
                << "file " << fileNo << " station " << station;
        }
    }
    // Nothing was missing, so nothing was made at opening.
    EXPECT_TRUE(base.site.LogLinesWith(QStringLiteral("Create empty structure")).isEmpty());
    EXPECT_TRUE(base.boxes.empty());
}

TEST(EmptyBase, SamplesAreReadBackThroughTheLayouts) {
    EmptyBaseSite base(2, true);
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    base.Open({20, 21, 22, 26, 31, 43, 44, 45});

    DbCall(5, 20, QStringLiteral("00001"));
    ASSERT_EQ(Db.DbStatus, 0);
    // Text gives the field at its full width, so the 17 characters of the label come back with 13
    // trailing spaces.
    EXPECT_EQ(RecordImage(ArtistRecord::Layout, Db.DbRecordBuffer[20]).Text(ArtistRecord::Label),
              QStringLiteral("Les Ondes Claires").leftJustified(30));

    DbCall(5, 22, QStringLiteral("00000002"));
    ASSERT_EQ(Db.DbStatus, 0);
    EXPECT_EQ(
        RecordImage(TrackRecord::Layout, Db.DbRecordBuffer[22]).Text(TrackRecord::ArtistCodes, 0),
        "00002");

    DbCall(5, 21, QStringLiteral("CATEG00001"));
    EXPECT_EQ(Db.DbStatus, 0);

    // Each article hangs on its emission by key 1; the standard emission's picture is keyed by
    // the emission, the iTunes article's by the article.
    struct Podcast {
        const char* emission;
        const char* type;
        const char* article;
        // Key of the song in file 26, and the value the article must hold as its SongId.
        const char* song;
        const char* pictureOwner;
    };
    for (const Podcast& podcast : {Podcast{"POD00001", "1", "ART00001", "00000001", "POD00001"},
                                   Podcast{"POD00002", "5", "ART00002", "00000002", "ART00002"}}) {
        SCOPED_TRACE(podcast.emission);
        DbCall(5, 43, QString::fromLatin1(podcast.emission));
        // Stops the test on a failed read, because the buffer would then not hold the record the
        // layout is about to decode.
        ASSERT_EQ(Db.DbStatus, 0);
        const RecordImage emission(PodcastEmissionRecord::Layout, Db.DbRecordBuffer[43]);
        EXPECT_EQ(emission.Text(PodcastEmissionRecord::EmissionType).trimmed(), podcast.type);
        EXPECT_EQ(emission.Text(PodcastEmissionRecord::FtpServer).trimmed(), "127.0.0.1");
        EXPECT_EQ(emission.Text(PodcastEmissionRecord::FtpPort).trimmed(), "2121");

        // The 8-character emission code is padded to 21 for key 1. Operation 9 may land on another
        // emission's article when this one has none, so the EmissionCode check below is what
        // proves the link.
        DbCall(9, 44, QString::fromLatin1(podcast.emission).leftJustified(21), 1);
        ASSERT_EQ(Db.DbStatus, 0);
        const RecordImage article(PodcastArticleRecord::Layout, Db.DbRecordBuffer[44]);
        EXPECT_EQ(article.Text(PodcastArticleRecord::ArticleCode), podcast.article);
        EXPECT_EQ(article.Text(PodcastArticleRecord::EmissionCode), podcast.emission);
        EXPECT_EQ(article.Text(PodcastArticleRecord::SongId), podcast.song);
        EXPECT_EQ(article.Int16(PodcastArticleRecord::SoundFormat), 1);
        EXPECT_EQ(article.Int32(PodcastArticleRecord::SamplingFrequency), 44100);
        EXPECT_EQ(article.Int16(PodcastArticleRecord::BitRate), 128);
        EXPECT_TRUE(article.Text(PodcastArticleRecord::SecondSongId).trimmed().isEmpty());

        DbCall(5, 45, QString::fromLatin1(podcast.pictureOwner));
        ASSERT_EQ(Db.DbStatus, 0);
        EXPECT_TRUE(RecordImage(PodcastImageRecord::Layout, Db.DbRecordBuffer[45])
                        .Text(PodcastImageRecord::ItemPictureFile)
                        .startsWith(QStringLiteral("C:\\KX_Podcast\\Images\\")));

        // The conversion finds the song's sound file in folder 0 of its series.
        DbCall(5, 26, QString::fromLatin1(podcast.song));
        ASSERT_EQ(Db.DbStatus, 0);
        EXPECT_EQ(RecordImage(RecorderTrackRecord::Layout, Db.DbRecordBuffer[26])
                      .Text(RecorderTrackRecord::FolderIndex),
                  "0");
    }

    // Both start at values other than the expected 1500 and 0, so a call that leaves them
    // untouched fails the test.
    int32_t first = 0;
    int32_t second = -1;
    Lib_Public::ChargerPointeur(0, 1, QStringLiteral("00000001"), 0, first, second);
    EXPECT_EQ(first, 1500);
    EXPECT_EQ(second, 0);

    // New codes go on from the samples; the second station's files stay empty.
    EXPECT_EQ(Lib_Data_BTrieve_2::New_Code(0, 1, QString(), QStringLiteral("00001"),
                                           QStringLiteral("99999"), 20),
              "00003");
    // Station 1 already holds artists 00001 and 00002 and so gets 00003; station 2 has no records
    // and gets the lower bound itself.
    EXPECT_EQ(Lib_Data_BTrieve_2::New_Code(0, 2, QString(), QStringLiteral("00001"),
                                           QStringLiteral("99999"), 20),
              "00001");
    EXPECT_TRUE(base.boxes.empty());
}

TEST(EmptyBase, LeavesAFolderThatHoldsABaseAsItIs) {
    EmptyBaseSite base(1, true);
    ASSERT_TRUE(base.outcome.Ok);

    const EmptyBase::Outcome again = EmptyBase::Create(EmptyBaseSite::kDataFolder, 1, false);
    EXPECT_FALSE(again.Ok);
    EXPECT_TRUE(again.Files.isEmpty());
    EXPECT_TRUE(again.Error.contains(QStringLiteral("exists already")))
        << again.Error.toStdString();

    // A sample still readable after the refusal shows that the file was not made anew over the old
    // one.
    base.Open({20});
    DbCall(5, 20, QStringLiteral("00002"));
    EXPECT_EQ(Db.DbStatus, 0);
}

// Two copies of the tool started together on one folder: the first to make a file makes the
// base, the other stops at that file; every sample the maker reports written is in the files.
TEST(EmptyBase, TwoToolsRacingOnOneFolderLoseNoRecordReportedWritten) {
    TempSite site;
    Db = DbState();
    Lib_Data_BTrieve_2::InitGeneralData();
    // Each round needs a folder of its own: in one that already holds a base both tools would
    // refuse. Repeating gives the two processes several chances to interleave differently.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const QString folder = QStringLiteral("C:\\Race%1\\").arg(round);
        const QStringList arguments{folder, QStringLiteral("1"), QStringLiteral("--samples")};
        PeerProcess first(QStringLiteral(KX7_EMPTY_BASE), arguments);
        PeerProcess second(QStringLiteral(KX7_EMPTY_BASE), arguments);

        int made = 0;
        QStringList samples;
        for (PeerProcess* tool : {&first, &second}) {
            const bool finished = tool->Finished(60000);
            const QString out = QString::fromUtf8(tool->Process().readAllStandardOutput());
            const QString err = QString::fromUtf8(tool->Process().readAllStandardError());
            for (const QString& line : out.split(u'\n')) {
                // The prefix is 13 characters long, so "Sample: File 20: 00001" leaves "20:
                // 00001". Lines of both tools are gathered, so a record reported by the one that
                // lost would push the count above 14.
                if (line.startsWith(QStringLiteral("Sample: File "))) samples << line.mid(13);
            }
            if (finished) {
                ++made;
            } else {
                // A tool that did not succeed must have stopped for the existing base; any other
                // failure shows up here.
                EXPECT_TRUE(err.contains(QStringLiteral("exists already"))) << err.toStdString();
            }
        }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(samples.size(), 14);

        // Points the opening calls below at the folder of this round.
        Settings.ZoneDataFolder[0] = folder;
        for (const QString& sample : samples) {  // "20: 00001"
            // The first two characters are the file number, and the key starts at the fifth, after
            // the colon and space.
            const auto fileNo = int16_t(sample.left(2).toInt());
            Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, fileNo, 0);
            ASSERT_TRUE(Db.DbFileOpen[0][1][fileNo]) << sample.toStdString();
            DbCall(5, fileNo, sample.mid(4));
            EXPECT_EQ(Db.DbStatus, 0) << sample.toStdString();
            // The open slot is the same for every round and for several samples of one file, so it
            // is freed before the next opening, which may be in another folder.
            Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, fileNo);
        }
    }
    // Db is global, so it is reset for the tests that follow.
    Db = DbState();
}

TEST(EmptyBase, MakesNothingForAStationCountOutsideOneToTen) {
    // The nearest values on either side of the accepted range.
    for (int stations : {0, 11}) {
        EmptyBaseSite base(stations);
        EXPECT_FALSE(base.outcome.Ok) << stations;
        EXPECT_TRUE(base.outcome.Files.isEmpty());
        EXPECT_FALSE(base.outcome.Error.isEmpty());
        // Even the folder must be absent, so the count has to be checked before anything is
        // created on disk.
        EXPECT_FALSE(QDir(base.site.Native(EmptyBaseSite::kDataFolder)).exists());
    }
}

}  // namespace
