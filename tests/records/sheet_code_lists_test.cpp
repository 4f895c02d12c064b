// The code lists of the sheets on a real empty base: which codes of a packed field are listed,
// how their labels are joined, and which keys are read, each by an equal read (a blank place is
// never read).
#include "records/sheet_code_lists.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/hook_scope.h"
#include "support/station_records.h"

namespace {

using namespace Lib_PropertyGrid;
using StationRecords::StoreArtist;
using StationRecords::StoreCode;
using StationRecords::StoreTrack;

// A field of width characters: the pieces one after the other, then blanks.
QString Field(const QStringList& pieces, int width) {
    // leftJustified pads but does not cut, so width has to be at least the length of the pieces.
    // Three pieces of five characters at width 25 leave ten blanks, which a list of five-character
    // codes sees as two more blank places.
    return pieces.join(QString()).leftJustified(width, u' ');
}

using Member = std::function<void(const QString& codes, QString& ids, QString& labels)>;

// The table and the count are captured by copy, because the returned function is kept in the case
// list and outlives the arguments given here.
Member Counted(const QString& table, int16_t count) {
    // Only the field and the two results change from call to call, which lets lists with different
    // arguments run through one loop.
    return [=](const QString& codes, QString& ids, QString& labels) {
        InitGeneralPropertyGridMusique_01_Morceau_IdLib_SujAutComInt(0, 1, codes, table, count, ids,
                                                                     labels);
    };
}
// No count is handed over here: the list takes its length from the field itself, one character per
// code. The table name is five characters wide, trailing blank included, since it forms the first
// half of the key.
Member OneCharacter(const QString& table) {
    return [=](const QString& codes, QString& ids, QString& labels) {
        InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN(0, 1, codes, table, ids,
                                                                        labels);
    };
}
// Needs no table argument; its cases expect keys made of GROUP and a five-character code.
const Member kGroups = [](const QString& codes, QString& ids, QString& labels) {
    InitGeneralPropertyGridMuSique_02_Artiste_Groupes(0, 1, codes, ids, labels);
};
const Member kForbiddenArtists = [](const QString& codes, QString& ids, QString& labels) {
    InitGeneralPropertyGridMuSique_02_Artiste_Artistes_Interdits(0, 1, codes, ids, labels);
};
// The codes of this field are eight characters wide, so the 40 characters of its case hold five
// places, the last one blank.
const Member kForbiddenTracks = [](const QString& codes, QString& ids, QString& labels) {
    InitGeneralPropertyGridMusique_01_Morceau_Morceaux_Interdits(0, 1, codes, ids, labels);
};

struct ListCase {
    const char* name;
    Member member;
    QString codes;
    QString ids;
    QString labels;
    // All keys of one case must have the same length, because the first one sets where the
    // recorded keys are cut before they are compared. An empty list stands for a field that causes
    // no read.
    QStringList keysRead;  // the keys of the reads, each as long as the file's key 0
};

// The order of the members matters. The record manager hook writes to the two read lists through
// this, so it is declared last and destroyed first, while the lists and the base still exist.
class SheetCodeLists : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        base_.Open({DbFile::Artists, DbFile::Codes, DbFile::Tracks});
        // The blanks around the label are part of the test: the list must show it trimmed, as Les
        // Amis.
        StoreCode(QStringLiteral("GROUP"), QStringLiteral("00012"), QStringLiteral("  Les Amis  "));
        // A group that exists but has a blank label, as opposed to one that is not stored at all.
        // Its code is listed, a missing code is not.
        StoreCode(QStringLiteral("GROUP"), QStringLiteral("00020"), QString());
        StoreCode(QStringLiteral("GROUP"), QStringLiteral("00021"), QStringLiteral("Duo"));
        StoreCode(QStringLiteral("THEME"), QStringLiteral("00001"), QStringLiteral("Amour"));
        StoreCode(QStringLiteral("THEME"), QStringLiteral("00003"), QStringLiteral("Mer"));
        // Codes shorter than five characters are stored padded, and the key that reads them has to
        // carry the same blanks.
        StoreCode(QStringLiteral("THEME"), QStringLiteral("7    "), QStringLiteral("Sept"));
        StoreCode(QStringLiteral("VOIX "), QStringLiteral("A    "), QStringLiteral("Aigu"));
        StoreCode(QStringLiteral("VOIX "), QStringLiteral("B    "), QStringLiteral("Basse"));
        StoreCode(QStringLiteral("LIB01"), QStringLiteral("1    "), QStringLiteral("Libre un"));
        StoreArtist(QStringLiteral("00001"), QStringLiteral("Alpha"));
        StoreArtist(QStringLiteral("00002"), QStringLiteral("Beta"));
        StoreTrack(QStringLiteral("T0000001"), QStringLiteral("Titre un"));
        StoreTrack(QStringLiteral("T0000002"), QString());
        // Every read passes through to the record manager; the keys it starts from are kept.
        recordManager_.Set([this](int16_t op, char* block, void* data, uint32_t* length, char* key,
                                  uint8_t keyLength, int16_t keyNo) {
            // Range reads are noted as well as equal reads, so that a list which searched by range
            // would show up in the check of the operations.
            if (op == RecordManager::Op::GetGreaterOrEqual || op == RecordManager::Op::GetEqual) {
                // The key is copied before the call goes on, because a successful read writes the
                // key it found back into the same buffer.
                reads_ << Cp1252::Decode(QByteArray(key, keyLength));
                readOps_ << op;
            }
            return RecordManager::BTRCALL(op, block, data, length, key, keyLength, keyNo);
        });
    }

    EmptyBaseSite base_{1};
    QStringList reads_;
    QList<int16_t> readOps_;
    RecordManagerCallScope recordManager_;
};

TEST_F(SheetCodeLists, ListsTheCodesFoundWithTheirLabels) {
    // In the first case 00012 is found and its label trimmed, the blank place is skipped without a
    // read, and 00007 is read but not found, so it adds neither code nor label. In the case with
    // 00020 the blank label still counts as the first entry, so Duo comes after a separator and
    // the result starts with a comma.
    const std::vector<ListCase> cases = {
        {"a missing group between a found one and blanks is dropped",
         kGroups,
         Field({"00012", "     ", "00007"}, 25),
         "00012",
         "Les Amis",
         {"GROUP00012", "GROUP00007"}},
        {"an all-blank field reads nothing", kGroups, Field({}, 25), "", "", {}},
        {"a blank first label still puts the separator before the next",
         kGroups,
         Field({"00020", "00021"}, 25),
         "0002000021",
         ", Duo",
         {"GROUP00020", "GROUP00021"}},
        {"a gap does not end a counted list",
         Counted(QStringLiteral("THEME"), 15),
         Field({"00001", "     ", "     ", "00003"}, 75),
         "0000100003",
         "Amour, Mer",
         {"THEME00001", "THEME00003"}},
        {"a counted list reads only its first places",
         Counted(QStringLiteral("THEME"), 1),
         Field({"00001", "00003"}, 75),
         "00001",
         "Amour",
         {"THEME00001"}},
        {"a code is kept untrimmed in the ids",
         Counted(QStringLiteral("THEME"), 10),
         Field({"7    ", "00001"}, 50),
         "7    00001",
         "Sept, Amour",
         {"THEME7    ", "THEME00001"}},
        {"one-character codes keep the blank of the table name",
         OneCharacter(QStringLiteral("VOIX ")),
         Field({"B", " ", "Z", "A"}, 5),
         "BA",
         "Basse, Aigu",
         {"VOIX B    ", "VOIX Z    ", "VOIX A    "}},
        {"one-character codes run to the end of the field",
         OneCharacter(QStringLiteral("LIB01")),
         Field({"              1"}, 15),
         "1",
         "Libre un",
         {"LIB011    "}},
        {"forbidden artists",
         kForbiddenArtists,
         Field({"00002", "00009", "00001"}, 25),
         "0000200001",
         "Beta, Alpha",
         {"00002", "00009", "00001"}},
        {"a forbidden track with a blank title is named by its code",
         kForbiddenTracks,
         Field({"T0000002", "T0000009", "        ", "T0000001"}, 40),
         "T0000002T0000001",
         "Morceau: T0000002, Titre un",
         {"T0000002", "T0000009", "T0000001"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        reads_.clear();
        // Emptied along with the keys, so that each case judges only its own reads.
        readOps_.clear();
        // Both results start with old text, which proves that a list replaces what it is given.
        // The all-blank field shows that this holds even when there is nothing to add.
        QString ids = QStringLiteral("old");
        QString labels = QStringLiteral("old");
        c.member(c.codes, ids, labels);
        EXPECT_EQ(ids.toStdString(), c.ids.toStdString());
        EXPECT_EQ(labels.toStdString(), c.labels.toStdString());
        QStringList keys;
        for (const QString& read : reads_) {
            // The recorded buffer can be longer than the key itself, so each read is cut to the
            // length of the expected keys, for example ten characters for GROUP00012.
            const int length = c.keysRead.isEmpty() ? 0 : int(c.keysRead.first().size());
            keys << read.left(length);
        }
        // The joined text compares the order and the number of the reads as well as the keys.
        EXPECT_EQ(keys.join(u'|').toStdString(), c.keysRead.join(u'|').toStdString());
        // Each code is one read of its own key: a code that is not there reads no neighbour.
        for (const int16_t op : readOps_) EXPECT_EQ(op, RecordManager::Op::GetEqual);
    }
    EXPECT_TRUE(base_.boxes.empty()) << "a code that is not found is dropped silently";
}

}  // namespace
