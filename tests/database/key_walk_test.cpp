// The key-range walks: where a key lies against a range's bounds in the record manager's order
// (case-insensitive segments folded, the 0xFF filler never), the end of a walk, up or down, whose
// reads keep failing, and walks over a few records of a real empty base.
#include "database/key_walk.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>
#include <vector>

#include "database/db_call.h"
#include "database/file_table.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "database/records_sound.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/hook_scope.h"
#include "support/station_records.h"

namespace {

using StationRecords::StoreClient;
using StationRecords::StoreCode;
using StationRecords::StorePodcastArticle;

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

// Checks the comparisons that decide where a walk stops, then the walks themselves. KeyBeyond and
// KeyBefore are tested alone on a freshly filled file table; the end of a failing walk is tested
// with a hook in place of the record manager; the remaining walks run over records stored in a
// real empty base. A visitor finds the current record in Db.DbRecordBuffer, and its return value
// of true asks for the next one. Db is global, so the tests that fill it by hand reset it before
// and after.
const QString kLabel = QStringLiteral("Test:Walk");

// Adds count fill characters after the head; it does not pad to that length. "EXCLU" with 40 gives
// 45 characters, well past the 10 bytes of that key. A fill of 0 makes a lowest bound and 0xFF a
// highest one.
QString Filled(const QString& head, char16_t fill, int count) {
    return head + QString(count, QChar(fill));
}

struct BeyondCase {
    const char* name;
    int16_t fileNo;
    int16_t keyNo;
    QString key;
    // The bound to compare with. The test of KeyBefore uses the same field for the low end of a
    // range.
    QString high;
    // The expected answer: beyond the high bound for KeyBeyond, before the low bound for
    // KeyBefore.
    bool beyond;
};

TEST(KeyWalk, KeyBeyondFollowsTheOrderOfTheKey) {
    Db = DbState();
    // The file and key numbers of the cases refer to this table, which says whether a segment
    // ignores case: key 0 of file 21 has flags 2 and does not, key 1 has 1043 and 1027 and does.
    Lib_Data_BTrieve_2::InitGeneralData();
    const QString anyName = Filled({}, 0xFF, 40);
    const QString exclusions = Filled(QStringLiteral("EXCLU"), 0xFF, 40);
    const QString categories = Filled(QStringLiteral("CATEG"), 0xFF, 10);
    // The character 0xFF is both the filler and the letter ÿ. Folded to its capital, 0x9F in
    // cp1252, the filler would fall below É (0xC9) and cut accented names out of the range. On a
    // case-sensitive key "exclu" lies beyond "EXCLU", as small letters come after capitals; on key
    // 1 of file 21 "categ" counts as "CATEG". A key equal to the bound is still inside, as JIN01
    // shows.
    const std::vector<BeyondCase> cases = {
        {"a client with an accented capital", 3, 1, QStringLiteral("Émile    "), anyName, false},
        {"a client with a small y with diaeresis", 3, 1, QStringLiteral("ÿann"), anyName, false},
        {"a client in capitals", 3, 1, QStringLiteral("ZOÉ"), anyName, false},
        {"an exclusion of the range", 21, 0, QStringLiteral("EXCLU00001"), exclusions, false},
        {"an exclusion whose code is all 0xFF", 21, 0, Filled(QStringLiteral("EXCLU"), 0xFF, 5),
         exclusions, false},
        {"a small-letter type on a case-sensitive key", 21, 0, QStringLiteral("exclu00001"),
         exclusions, true},
        {"the next type", 21, 0, QStringLiteral("GROUP00001"), exclusions, true},
        {"a small-letter category on a case-insensitive key", 21, 1,
         QStringLiteral("categPop Rock "), categories, false},
        {"a category with an accented label", 21, 1, QStringLiteral("CATEGÉté"), categories, false},
        {"the type after the categories", 21, 1, QStringLiteral("EXCLUNon"), categories, true},
        {"the track category itself", 22, 4, QStringLiteral("JIN01"), QStringLiteral("JIN01"),
         false},
        {"the next track category", 22, 4, QStringLiteral("JIN02"), QStringLiteral("JIN01"), true},
        {"a small-letter track category", 22, 4, QStringLiteral("jin01"), QStringLiteral("JIN01"),
         true},
    };
    for (const BeyondCase& c : cases) {
        EXPECT_EQ(Lib_Data_BTrieve::KeyBeyond(c.fileNo, c.keyNo, c.key, c.high), c.beyond)
            << c.name;
    }
    Db = DbState();
}

TEST(KeyWalk, KeyBeforeFollowsTheOrderOfTheKey) {
    Db = DbState();
    Lib_Data_BTrieve_2::InitGeneralData();
    // Eight characters and 13 zeros make 21, the full length of key 1 of file 44. The zeros lie
    // below any digit, so the bound comes before all articles of the programme.
    const QString program = Filled(QStringLiteral("POD00002"), 0, 13);
    // "POD00001..." is before "POD00002" at its eighth character, whatever follows. "pod" is not
    // before it, since small letters sort after capitals on this key. Key 1 of file 43 ignores
    // case, so "alpha" is taken as "ALPHA" and lies before "BETA"; compared as written, it would
    // lie after.
    const std::vector<BeyondCase> cases = {
        {"an article of the programme", 44, 1, QStringLiteral("POD0000200001ART00001"), program,
         false},
        {"an article of the programme before", 44, 1, QStringLiteral("POD0000199999ART00001"),
         program, true},
        {"a small-letter programme on a case-sensitive key", 44, 1,
         QStringLiteral("pod0000100001ART00001"), program, false},
        {"a small-letter title on a case-insensitive key", 43, 1, QStringLiteral("alpha"),
         QStringLiteral("BETA"), true},
        {"an accented title after its capital", 43, 1, QStringLiteral("été"), QStringLiteral("ÉTÉ"),
         false},
    };
    for (const BeyondCase& c : cases) {
        // The bound is the range's low key here.
        EXPECT_EQ(Lib_Data_BTrieve::KeyBefore(c.fileNo, c.keyNo, c.key, c.high), c.beyond)
            << c.name;
    }
    Db = DbState();
}

// A record manager whose first read finds one exclusion and whose next reads keep failing with
// one status; every database-call report and box is recorded.
struct FailingNextCase {
    const char* name;
    int16_t status;
    // Chooses WalkKeyRangeDown, which starts with GetLessOrEqual and goes on with GetPrevious,
    // instead of the upward pair.
    bool down;
};

TEST(KeyWalk, ANextReadThatKeepsFailingEndsTheWalkWithOneReport) {
    for (const FailingNextCase& c :
         {FailingNextCase{"an I/O error", Status::IoError, false},
          FailingNextCase{"not found", Status::KeyNotFound, false},
          FailingNextCase{"an I/O error going down", Status::IoError, true},
          FailingNextCase{"not found going down", Status::KeyNotFound, true}}) {
        SCOPED_TRACE(c.name);
        TempSite site;
        Db = DbState();
        Lib_Data_BTrieve_2::InitGeneralData();
        // Marks file 21 as open although no file stands behind it; the hook below answers the
        // reads.
        Db.DbFileOpen[0][1][21] = true;
        std::vector<int16_t> ops;
        int reports = 0;
        int boxes = 0;
        // Plays the record manager: the read that opens the walk succeeds, and later reads of any
        // other kind fail with the status of the case. The operations are noted in order, which is
        // what shows whether a failed read was repeated.
        const RecordManagerCallScope recordManager(
            [&](int16_t op, char*, void*, uint32_t*, char* key, uint8_t, int16_t) {
                ops.push_back(op);
                // A limit for a walk that ignores the failures. It then ends and fails the
                // comparison of operations instead of hanging the test run.
                if (ops.size() > 50) return Status::EndOfFile;  // a walk that never ends stops here
                if (op != Op::GetGreaterOrEqual && op != Op::GetLessOrEqual) return c.status;
                // NOLINTNEXTLINE(bugprone-not-null-terminated-result): key bytes, not a C string
                std::memcpy(key, "EXCLU00001", 10);
                return Status::Ok;
            });
        // Replaces the pause of the database call with nothing, so no case has to wait.
        const DbPauseScope pause([](int) {});
        const DbErrorReportScope errorReport(
            [&](int16_t, int16_t, const QString&, const QString&) { ++reports; });
        // Counts the boxes and answers Abort, so that a box cannot hold up the run.
        const BoxAnswererScope answerer([&](const MsgBox::Request&) {
            ++boxes;
            return MsgBox::Answer::Abort;
        });

        QStringList visited;
        const Lib_Data_BTrieve::KeyRange range{.fileNo = 21,
                                               .keyNo = 0,
                                               .low = Filled(QStringLiteral("EXCLU"), 0, 40),
                                               .high = Filled(QStringLiteral("EXCLU"), 0xFF, 40),
                                               .label = kLabel};
        const auto visit = [&](const QString& key) {
            // Cuts the key to its 10 real characters, so anything after them does not affect the
            // comparison.
            visited << key.left(10);
            return true;
        };
        const int count = c.down ? Lib_Data_BTrieve::WalkKeyRangeDown(range, visit)
                                 : Lib_Data_BTrieve::WalkKeyRange(range, visit);

        EXPECT_EQ(count, 1);
        EXPECT_EQ(visited, QStringList{QStringLiteral("EXCLU00001")});
        // Two reads and no more: the one that opens the walk and the one that fails. A third entry
        // would mean that the walk went on after the failure.
        const std::vector<int16_t> expected =
            c.down ? std::vector<int16_t>{Op::GetLessOrEqual, Op::GetPrevious}
                   : std::vector<int16_t>{Op::GetGreaterOrEqual, Op::GetNext};
        EXPECT_EQ(ops, expected);
        // A failure may be told through the report hook or through a box; the sum demands exactly
        // one message over both. This holds for KeyNotFound as well, which is not the ordinary end
        // of a walk when it comes from a next read.
        EXPECT_EQ(reports + boxes, 1);

        Db = DbState();
    }
}

// --- Walks on the real record manager ---

QStringList Walk(int16_t fileNo, int16_t keyNo, const QString& low, const QString& high,
                 const FieldDef& field, const RecordLayout& layout) {
    // Gathers one field of the records visited, in the order of the walk. The value is read from
    // the file's record buffer and not from the key passed to the visitor, so it also shows that
    // the buffer holds the record being visited.
    QStringList seen;
    Lib_Data_BTrieve::WalkKeyRange(
        {.fileNo = fileNo, .keyNo = keyNo, .low = low, .high = high, .label = kLabel},
        [&](const QString&) {
            seen << RecordImage(layout, Db.DbRecordBuffer[size_t(fileNo)]).Text(field).trimmed();
            return true;
        });
    return seen;
}

TEST(KeyWalk, ExclusionWalkTakesItsTypeOnlyInCodeOrder) {
    EmptyBaseSite base{1};
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    base.Open({21});
    // Stored out of order, with a type below EXCLU and one above it, and a small-letter "exclu"
    // that this case-sensitive key puts after GROUP. The walk must sort E0001 before E0003 and
    // leave out the other three.
    StoreCode(QStringLiteral("CATEG"), QStringLiteral("JIN01"), QStringLiteral("Jingles"));
    StoreCode(QStringLiteral("EXCLU"), QStringLiteral("E0003"), QStringLiteral("Trois"));
    StoreCode(QStringLiteral("EXCLU"), QStringLiteral("E0001"), QStringLiteral("Un"));
    StoreCode(QStringLiteral("GROUP"), QStringLiteral("G0001"), QStringLiteral("Groupe"));
    StoreCode(QStringLiteral("exclu"), QStringLiteral("E0002"), QStringLiteral("Minuscule"));

    EXPECT_EQ(Walk(21, 0, Filled(QStringLiteral("EXCLU"), 0, 40),
                   Filled(QStringLiteral("EXCLU"), 0xFF, 40), CodeRecord::Code, CodeRecord::Layout),
              (QStringList{QStringLiteral("E0001"), QStringLiteral("E0003")}));
    EXPECT_TRUE(base.boxes.empty());
}

TEST(KeyWalk, ClientWalkReachesNamesWithAccentedCapitals) {
    EmptyBaseSite base{1};
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    base.Open({3});
    StoreClient(QStringLiteral("C0000001"), QStringLiteral("Zoé"));
    StoreClient(QStringLiteral("C0000002"), QStringLiteral("Émile"));
    StoreClient(QStringLiteral("C0000003"), QStringLiteral("albert"));
    StoreClient(QStringLiteral("C0000004"), QStringLiteral("ÿann"));
    StoreClient(QStringLiteral("C0000005"), QStringLiteral("ÉLODIE"));

    // The bounds cover the whole name key, from all zeros to all 0xFF. Five names must come back;
    // a walk that misjudged the upper bound would lose the accented ones.
    const QStringList names = Walk(3, 1, Filled({}, 0, 40), Filled({}, 0xFF, 40),
                                   ClientRecord::Label, ClientRecord::Layout);
    EXPECT_EQ(names.size(), 5) << names.join(u',').toStdString();
    // Looks for the names without fixing their place, so the test does not depend on where the
    // record manager sorts accented letters.
    EXPECT_TRUE(names.contains(QStringLiteral("Émile")));
    EXPECT_TRUE(names.contains(QStringLiteral("ÿann")));
    EXPECT_TRUE(base.boxes.empty());
}

struct DownCase {
    const char* name;
    QString low;
    QString high;
    QStringList articles;  // in the order visited
};

// Walks key 1 of file 44, made of the programme, a five-digit number and the article code.
// ART00002 has the key "POD0000200002ART00002" and ART00003 "POD0000200001ART00003", so going down
// ART00002 comes first although its code is lower.
TEST(KeyWalk, DownwardArticleWalkTakesItsRangeFromTheHighKeyDown) {
    EmptyBaseSite base{1};
    ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
    base.Open({44});
    StorePodcastArticle(QStringLiteral("ART00001"), QStringLiteral("POD00001"),
                        QStringLiteral("00001"), QStringLiteral("00000011"), QStringLiteral("A"));
    StorePodcastArticle(QStringLiteral("ART00002"), QStringLiteral("POD00002"),
                        QStringLiteral("00002"), QStringLiteral("00000011"), QStringLiteral("B"));
    StorePodcastArticle(QStringLiteral("ART00003"), QStringLiteral("POD00002"),
                        QStringLiteral("00001"), QStringLiteral("00000012"), QStringLiteral("C"));
    StorePodcastArticle(QStringLiteral("ART00004"), QStringLiteral("POD00003"),
                        QStringLiteral("00001"), QStringLiteral("00000011"), QStringLiteral("D"));

    // Fills the eight characters of a programme up to the 21 of the key: with 0 for the low bound
    // of its articles, with 0xFF for the high one.
    const auto program = [](const char* code, char16_t fill) {
        return Filled(QString::fromLatin1(code), fill, 13);
    };
    // The later cases test the edges. The lowest programme makes the walk run off the start of the
    // file. For POD00009 the nearest key below the high bound belongs to POD00003, which is before
    // the low bound, so nothing is visited. For the last range no key lies at or below the high
    // bound, and the first read already finds nothing.
    const std::vector<DownCase> cases = {
        {"one programme, highest key first",
         program("POD00002", 0),
         program("POD00002", 0xFF),
         {QStringLiteral("ART00002"), QStringLiteral("ART00003")}},
        {"every programme",
         Filled({}, 0, 21),
         Filled({}, 0xFF, 21),
         {QStringLiteral("ART00004"), QStringLiteral("ART00002"), QStringLiteral("ART00003"),
          QStringLiteral("ART00001")}},
        {"the lowest programme, down to the start of the file",
         program("POD00001", 0),
         program("POD00001", 0xFF),
         {QStringLiteral("ART00001")}},
        {"a programme without articles", program("POD00009", 0), program("POD00009", 0xFF), {}},
        {"a range below every key", Filled({}, 0, 21), program("POD00000", 0xFF), {}},
    };
    for (const DownCase& c : cases) {
        QStringList seen;
        const int count = Lib_Data_BTrieve::WalkKeyRangeDown(
            {.fileNo = 44, .keyNo = 1, .low = c.low, .high = c.high, .label = kLabel},
            [&](const QString&) {
                seen << RecordImage(PodcastArticleRecord::Layout, Db.DbRecordBuffer[44])
                            .Text(PodcastArticleRecord::ArticleCode);
                return true;
            });
        EXPECT_EQ(seen, c.articles) << c.name;
        // The returned count must match the records visited, and is 0 for a range that holds none.
        EXPECT_EQ(count, c.articles.size()) << c.name;
    }
    // Reaching the start of the file or finding an empty range is an ordinary end and must not
    // bring up a box.
    EXPECT_TRUE(base.boxes.empty());
}

}  // namespace
