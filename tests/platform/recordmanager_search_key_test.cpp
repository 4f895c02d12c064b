// Search keys of our own beside a file's keys, on both engines: the records in the order of the
// key's bytes through every read, whatever was written before or after the key was asked for;
// what a call that asks for one is told; and the file as every other program reads it, its record
// layout and declared keys unchanged.
#include <gtest/gtest.h>

#include <QProcess>
#include <vector>

#include "recordmanager_site.h"

namespace {

using namespace RmTest;

// The podcast articles' file (44): article id, then emission id, sequence and song id, then the
// label; its search key, the song id then key 1, reads the articles of a song in key 1's order.
const FileDef kArticles{4000, 4096, 3, {{1, 8, 2}, {9, 21, 3}, {30, 60, 1027}}};
const std::vector<SegmentDef> kBySong{{22, 8, 16}, {9, 21, 0}};
constexpr int kSongKey = 3;
const char* const kArticlesName = "C:\\BTRieve\\Data\\FQDBA44.bt6";

QByteArray Article(const QByteArray& id, const QByteArray& emission, const QByteArray& sequence,
                   const QByteArray& song) {
    return Record(kArticles, {{1, id}, {9, emission}, {17, sequence}, {22, song}});
}

// The search key's value: the song, then key 1.
QByteArray BySong(const QByteArray& song, const QByteArray& keyOne) {
    return song + keyOne;
}

TEST_P(RecordManagerEngineTest, ASearchKeyReadsTheRecordsInTheOrderOfItsBytes) {
    Handle articles(kArticles);
    CreateOpen(articles, kArticles, kArticlesName);
    // Before the key is asked for: its index is made over them.
    ASSERT_EQ(articles.Insert(Article("ART00001", "POD00002", "00001", "SONG0002")), Status::Ok);
    ASSERT_EQ(articles.Insert(Article("ART00002", "POD00001", "00002", "SONG0001")), Status::Ok);
    ASSERT_EQ(articles.Insert(Article("ART00003", "POD00001", "00001", "SONG0001")), Status::Ok);
    ASSERT_EQ(articles.KeepSearchKey(kSongKey, kBySong), Status::Ok);
    // After it: kept as they are written. Bytes compare unfolded and unsigned; duplicates come in
    // insertion order.
    ASSERT_EQ(articles.Insert(Article("ART00004", "POD00001", "00001", "song0001")), Status::Ok);
    ASSERT_EQ(articles.Insert(Article("ART00005", "POD00001", "00001", "SONG0001")), Status::Ok);
    ASSERT_EQ(articles.Insert(Article("ART00006", "POD00003", "00001",
                                      QByteArray("SONG\xff\x00\x01"
                                                 "0",
                                                 8))),
              Status::Ok);
    ASSERT_EQ(articles.Insert(Article("ART00007", "POD00003", "00002", "SONG0000")), Status::Ok);

    const std::vector<QByteArray> order{"ART00007", "ART00003", "ART00005", "ART00002",
                                        "ART00001", "ART00006", "ART00004"};
    EXPECT_EQ(Walk(articles, kSongKey, 1, 8, true), order);
    EXPECT_EQ(Walk(articles, kSongKey, 1, 8, false), Reversed(order));

    // The reads that find one record, each by a whole value of the key.
    const QByteArray song = "SONG0001";
    struct Case {
        const char* name;
        int16_t op;
        QByteArray value;
        int16_t status;
        QByteArray found;  // id
    };
    const Case cases[] = {
        {"equal, the first of its duplicates", Op::GetEqual, BySong(song, "POD0000100001" + song),
         Status::Ok, "ART00003"},
        {"equal to none",
         Op::GetEqual,
         BySong("SONG9999", "POD0000100001SONG9999"),
         Status::KeyNotFound,
         {}},
        {"the first of a song", Op::GetGreaterOrEqual, BySong(song, QByteArray(21, '\0')),
         Status::Ok, "ART00003"},
        {"the last of a song", Op::GetLessOrEqual, BySong(song, QByteArray(21, '\xff')), Status::Ok,
         "ART00002"},
        {"the one after a song", Op::GetGreater, BySong(song, QByteArray(21, '\xff')), Status::Ok,
         "ART00001"},
        {"the one before a song", Op::GetLess, BySong(song, QByteArray(21, '\0')), Status::Ok,
         "ART00007"},
        {"before every record",
         Op::GetLessOrEqual,
         BySong("SONG0000", QByteArray(21, '\0')),
         Status::EndOfFile,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(articles.Get(c.op, kSongKey, c.value), c.status);
        if (c.status != Status::Ok) continue;
        EXPECT_EQ(articles.record.left(8), c.found);
        EXPECT_EQ(articles.Key(29), articles.record.mid(21, 8) + articles.record.mid(8, 21));
    }

    // A record read through another key and changed moves in the search key's order; a deleted
    // one leaves it; a walk goes on from where a read through the search key left it.
    ASSERT_EQ(articles.Get(Op::GetEqual, 0, "ART00001"), Status::Ok);
    ASSERT_EQ(articles.Update(Article("ART00001", "POD00002", "00001", "SONG0000")), Status::Ok);
    ASSERT_EQ(articles.Get(Op::GetEqual, 0, "ART00005"), Status::Ok);
    ASSERT_EQ(articles.Delete(), Status::Ok);
    EXPECT_EQ(Walk(articles, kSongKey, 1, 8, true),
              (std::vector<QByteArray>{"ART00001", "ART00007", "ART00003", "ART00002", "ART00006",
                                       "ART00004"}));
    ASSERT_EQ(articles.Get(Op::GetLessOrEqual, kSongKey, BySong(song, QByteArray(21, '\xff'))),
              Status::Ok);
    ASSERT_EQ(articles.Get(Op::GetPrevious, kSongKey), Status::Ok);
    EXPECT_EQ(articles.record.left(8), QByteArray("ART00003"));
    ASSERT_EQ(articles.Get(Op::GetPrevious, kSongKey), Status::Ok);
    EXPECT_EQ(articles.record.left(8), QByteArray("ART00007"));
}

TEST_P(RecordManagerEngineTest, ACallForASearchKeyIsToldWhatItCannotHave) {
    Handle articles(kArticles);
    CreateOpen(articles, kArticles, kArticlesName);
    ASSERT_EQ(articles.Insert(Article("ART00001", "POD00001", "00001", "SONG0001")), Status::Ok);
    EXPECT_EQ(articles.Get(Op::GetFirst, kSongKey), Status::InvalidKeyNumber) << "not asked yet";
    const std::vector<SegmentDef> tooLong{{1, 60, 16}, {100, 40, 0}};
    struct Case {
        const char* name;
        int keyNumber;
        std::vector<SegmentDef> segments;
        int16_t status;
    };
    const Case cases[] = {
        {"one of the file's own keys", 2, kBySong, Status::InvalidKeyNumber},
        {"a case-insensitive segment", kSongKey, {{22, 8, 1024}}, 45},
        {"longer than the position block keeps", kSongKey, tooLong, 29},
        {"beyond the record", kSongKey, {{3990, 20, 0}}, 27},
        {"an empty segment", kSongKey, {{22, 0, 0}}, 29},
        {"kept", kSongKey, kBySong, Status::Ok},
        {"kept again, as at each open", kSongKey, kBySong, Status::Ok},
        {"its number given other segments", kSongKey, {{22, 8, 0}}, Status::InvalidKeyNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(articles.KeepSearchKey(c.keyNumber, c.segments), c.status);
    }
    EXPECT_EQ(articles.Insert(Article("ART00002", "POD00001", "00002", "SONG0001"), kSongKey),
              Status::InvalidKeyNumber)
        << "no write goes through a search key";
    EXPECT_EQ(Transaction(Op::BeginTransaction), Status::Ok);
    EXPECT_EQ(articles.KeepSearchKey(kSongKey + 1, {{30, 8, 0}}), 36);
    EXPECT_EQ(Transaction(Op::AbortTransaction), Status::Ok);
    ASSERT_EQ(Stop(), Status::Ok);

    // A handle that may not write finds the index made before; a missing one it cannot make.
    Handle reader(kArticles);
    ASSERT_EQ(reader.Open(kArticlesName, -2), Status::Ok);
    EXPECT_EQ(reader.Get(Op::GetFirst, kSongKey), Status::InvalidKeyNumber)
        << "the file's own keys are as the create made them";
    EXPECT_EQ(reader.KeepSearchKey(kSongKey, kBySong), Status::Ok);
    ASSERT_EQ(reader.Get(Op::GetFirst, kSongKey), Status::Ok);
    EXPECT_EQ(reader.record.left(8), QByteArray("ART00001"));
    EXPECT_EQ(reader.KeepSearchKey(kSongKey + 1, {{30, 8, 0}}), Status::AccessDenied);
}

// Another program on the same file, writing with no search key of its own (the record manager's
// peer): its records are in the search key that this process reads; and the file is the one
// every program that reads it through SQLite knows, the index beside its tables.
TEST_F(RecordManagerTest, ASearchKeyHoldsWhatAnotherProgramWritesAndLeavesTheFileAsItWas) {
    ASSERT_EQ(Create(kTracksName, kTracks), Status::Ok);
    const QString native = Paths::ToNative(QString::fromLatin1(kTracksName));
    const auto schema = [&native] {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys\n"
                                     "db = sqlite3.connect(sys.argv[1])\n"
                                     "for row in db.execute(\"SELECT type, name, tbl_name, sql "
                                     "FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER "
                                     "BY name\"): print(row)\n"
                                     "print(db.execute('SELECT * FROM file_info').fetchall())\n"
                                     "print(db.execute('SELECT * FROM key_segments').fetchall())\n"
                                     "db.close()\n"),
                      native});
        EXPECT_TRUE(python.waitForFinished(30000));
        return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList before = schema();
    Handle tracks(kTracks);
    ASSERT_EQ(tracks.Open(kTracksName), Status::Ok);
    // Key 5's title, then the code: one title for all the peer's records.
    const std::vector<SegmentDef> byTitle{{24, 20, 16}, {1, 8, 0}};
    ASSERT_EQ(tracks.KeepSearchKey(6, byTitle), Status::Ok);
    ASSERT_EQ(tracks.Insert(Record(kTracks, {{1, "A0000001"}, {24, "zebra"}})), Status::Ok);

    QStringList after = schema();
    const QStringList index = after.filter(QStringLiteral("records_search_24_20_1_8"));
    ASSERT_EQ(index.size(), 1) << after.join(u'\n').toStdString();
    EXPECT_TRUE(
        index[0].startsWith(QStringLiteral("('index', 'records_search_24_20_1_8', "
                                           "'records', ")));
    after.removeAll(index[0]);
    EXPECT_EQ(after, before) << "the tables and the structure a create wrote";

    QProcess peer;
    peer.start(QStringLiteral(RECORDMANAGER_PEER),
               {QStringLiteral("insert-loop"), QString::fromLatin1(kTracksName),
                QStringLiteral("20000000")});
    ASSERT_TRUE(peer.waitForStarted(30000));
    std::vector<QByteArray> written;
    while (written.size() < 20 && peer.waitForReadyRead(30000)) {
        while (peer.canReadLine() && written.size() < 20) {
            written.push_back(peer.readLine().trimmed());
        }
    }
    peer.kill();
    peer.waitForFinished(30000);
    ASSERT_EQ(written.size(), 20u);
    const std::vector<QByteArray> walked = Walk(tracks, 6, 1, 8, true);
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.back(), QByteArray("A0000001")) << "\"zebra\" after the peer's title";
    for (const QByteArray& code : written) {
        EXPECT_NE(std::find(walked.begin(), walked.end(), code), walked.end()) << code.data();
    }
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end() - 1)) << "one title, by code";
}

}  // namespace
