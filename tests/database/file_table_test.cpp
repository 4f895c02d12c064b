// The station database file table: every file's values as the suite's file table gives them, the
// empty slots, the rules every defined file keeps (keys counted from segments, segments inside the
// record, flags the record manager knows), and the files whose keys are out of the ordinary.
#include "database/file_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "state/db_state.h"

namespace {

// Fills the global Db.FileTable through InitGeneralData before a test and compares it with a copy
// of the suite's table written out by hand. The flat segment array of an entry goes through
// UsedSegments and KeysOf to become a list of keys, and KeysText turns that list into one string,
// so a whole key definition is compared at once. Further tests check the table against rules and
// against short separate lists, so a changed file definition may have to be entered in more than
// one place. The constant is the bit of KeyFlags that ties a segment to the next one: 19 (16 + 3)
// carries it, 3 does not.
constexpr int32_t kSegmented = 16;

// Plain copy of the position, length and flags of a table segment, without Continues. The
// defaulted comparison lets two Key vectors be compared directly with EXPECT_EQ.
struct Segment {
    int32_t position;
    int32_t length;
    int32_t flags;
    bool operator==(const Segment&) const = default;
};
using Key = std::vector<Segment>;

// A length of zero marks an unused slot. Empty slots are skipped wherever they stand, so the
// result alone does not show a gap; the packing check compares addresses for that. The pointers
// lead into the entry's own array, so the entry must outlive the result.
std::vector<const KeySegment*> UsedSegments(const DefinitionFichierBTR& entry) {
    std::vector<const KeySegment*> used;
    for (const KeySegment& segment : entry.Segments) {
        if (segment.Length != 0) used.push_back(&segment);
    }
    return used;
}

// A key is the run of segments up to the first one that does not carry the segmented flag.
std::vector<Key> KeysOf(const DefinitionFichierBTR& entry) {
    std::vector<Key> keys;
    // Starts as true so that the first segment opens a key; otherwise back() would be called on an
    // empty vector.
    bool startNew = true;
    for (const KeySegment* segment : UsedSegments(entry)) {
        if (startNew) keys.emplace_back();
        keys.back().push_back({segment->Position, segment->Length, segment->KeyFlags});
        // The flag of this segment decides where the next one goes. File 7 has five segments with
        // flags 2, 3, 19, 3 and 3: the fourth joins the third because 19 has the bit 16, which
        // makes four keys. A last segment that still carried the bit would leave its key
        // unfinished without any sign here.
        startNew = (segment->KeyFlags & kSegmented) == 0;
    }
    return keys;
}

// Adds up the segment lengths, whatever gaps lie between them in the record: key 1 of file 21 is 5
// + 10 = 15. A key without segments gives 0.
int32_t KeyLength(const Key& key) {
    int32_t length = 0;
    for (const Segment& s : key) length += s.length;
    return length;
}

// Slots that must stay blank. The loops over the whole table skip them, and the first test demands
// that the rows of kDocumentedFiles and this set share no number and together leave none out.
const std::set<int> kUndefined{8, 18, 50};

// A row of the suite's file table as it is written there: base name without its trailing blank,
// description, one file per station or per base, record length, page size, key count, and the
// keys, each written "k<number>" then its segments as "<position>/<length> [<key flags>]", the
// segments of one key joined by " + ", the keys by "; ".
struct DocumentedFile {
    int file;
    const char* baseName;
    const char16_t* description;
    // Becomes "O" for true and "N" for false when it is compared with the entry's PerStation.
    bool perStation;
    int32_t recordLength;
    int32_t pageSize;
    int32_t keyCount;
    // Compared character by character with the result of KeysText, so the blanks and separators
    // must follow the notation exactly.
    const char* keys;
};

// clang-format off
constexpr DocumentedFile kDocumentedFiles[] = {
    {0, "FQDB000", u"Paramétrage", false, 1000, 1024, 1,
     "k0 1/10 [2]"},
    {1, "FQDB001", u"Commerciaux", false, 300, 1024, 2,
     "k0 1/8 [2]; k1 9/10 [1027]"},
    {2, "FQDB002", u"Secteurs d'activité", false, 100, 512, 2,
     "k0 1/10 [2]; k1 11/10 [1027]"},
    {3, "FQDB003", u"Clients", false, 900, 1024, 2,
     "k0 1/8 [2]; k1 9/10 [1027]"},
    {4, "FQDB004", u"Produits", false, 100, 512, 2,
     "k0 1/10 [2]; k1 11/10 [1027]"},
    {5, "FQDB005", u"Entêtes des contrats", true, 150, 512, 3,
     "k0 1/16 [2]; k1 3/14 [2]; k2 11/6 [2]"},
    {6, "FQDB006", u"Entêtes des spots", true, 400, 512, 2,
     "k0 1/8 [2]; k1 9/10 [1027]"},
    {7, "FQDB007", u"Dates de programmation des passages des spots", true, 100, 512, 4,
     "k0 1/21 [2]; k1 9/13 [3]; k2 26/10 [19] + 9/13 [3]; k3 36/21 [3]"},
    // 8: not defined
    {9, "FQDB009", u"Paramétrage (Backup)", false, 1000, 1024, 1,
     "k0 1/10 [2]"},
    {10, "FQDB010", u"Publicité: Données programmées", true, 400, 512, 1,
     "k0 1/14 [2]"},
    {11, "FQDB011", u"Gestion des droits des utilisateurs", false, 350, 1536, 1,
     "k0 1/83 [2]"},
    {12, "FQDB012", u"Publicité: Système Tiers: Campagnes", false, 300, 1536, 7,
     "k0 1/18 [2]; k1 19/50 [3]; k2 69/8 [3]; k3 77/8 [3]; k4 135/1 [3]; k5 136/7 [3]; k6 137/6 [3]"},
    {13, "FQDB013", u"Publicité: Système Tiers: Spots", false, 300, 1536, 5,
     "k0 1/33 [2]; k1 49/12 [3]; k2 1/3 [19] + 34/15 [3]; k3 1/48 [3]; k4 170/15 [3]"},
    {14, "FQDB014", u"Publicité: Système Tiers: Messages", false, 300, 1536, 3,
     "k0 1/18 [2]; k1 19/1 [3]; k2 20/9 [3]"},
    {15, "FQDB015", u"Publicité: Système Tiers: Produits", false, 100, 1536, 2,
     "k0 1/53 [2]; k1 54/10 [3]"},
    {16, "FQDB016", u"Publicité: Système Tiers: Clients", false, 100, 1536, 2,
     "k0 1/53 [2]; k1 54/8 [3]"},
    {17, "FQDB017", u"V 3.4 Planification", true, 1000, 2048, 2,
     "k0 1/14 [2]; k1 15/8 [3]"},
    // 18: not defined
    {19, "FQDB019", u"Télé: Système Tiers: NinSight", false, 1000, 4096, 3,
     "k0 1/8 [2]; k1 9/10 [3]; k2 19/50 [3]"},
    {20, "FQDB020", u"Artistes", true, 300, 1024, 4,
     "k0 1/5 [2]; k1 6/10 [3]; k2 16/20 [1027]; k3 46/1 [19] + 16/20 [3]"},
    {21, "FQDB021", u"Voix, Groupe, Sonorité, Catégorie, ...", true, 980, 1024, 2,
     "k0 1/10 [2]; k1 1/5 [1043] + 11/10 [1027]"},
    {22, "FQDB022", u"Morceaux", true, 900, 2048, 6,
     "k0 1/8 [2]; k1 9/5 [3]; k2 19/5 [3]; k3 64/5 [3]; k4 69/5 [3]; k5 24/20 [1027]"},
    {23, "FQDB023", u"Piles de morceaux par sujet", true, 100, 512, 3,
     "k0 1/8 [3]; k1 9/11 [3]; k2 9/5 [19] + 51/20 [1027]"},
    {24, "FQDB024", u"Piles de morceaux par catégorie", true, 100, 512, 3,
     "k0 1/8 [3]; k1 9/11 [3]; k2 9/5 [19] + 51/20 [1027]"},
    {25, "FQDB025", u"Priorités", true, 250, 512, 1,
     "k0 1/10 [2]"},
    {26, "FQDB026", u"Table des morceaux pour le magnétophone", true, 150, 512, 4,
     "k0 1/8 [3]; k1 9/19 [3]; k2 28/14 [3]; k3 42/39 [1027]"},
    {27, "FQDB027", u"Conducteur publicité", true, 50, 512, 2,
     "k0 1/14 [2]; k1 15/8 [3]"},
    {28, "FQDB028", u"Evénements musicaux réellement diffusés", true, 150, 512, 3,
     "k0 1/16 [2]; k1 97/8 [3]; k2 109/14 [3]"},
    {29, "FQDB029", u"Morceaux (Clés complémentaires)", true, 100, 512, 3,
     "k0 1/18 [3]; k1 1/10 [1043] + 19/20 [1027]; k2 11/8 [3]"},
    {30, "FQDB030", u"Squelette des horloges", true, 250, 512, 1,
     "k0 1/8 [2]"},
    {31, "FQDB031", u"Pointeurs de start, stop, loop, ...", true, 50, 512, 1,
     "k0 1/11 [2]"},
    {32, "FQDB032", u"Renseignements complémentaires sur les morceaux", true, 250, 1024, 1,
     "k0 1/10 [2]"},
    {33, "FQDB033", u"Historique des artistes et groupes programmés", true, 100, 512, 3,
     "k0 1/16 [2]; k1 17/19 [3]; k2 36/19 [3]"},
    {34, "FQDB034", u"Historique des morceaux programmés", true, 200, 1024, 6,
     "k0 9/14 [3]; k1 1/22 [3]; k2 23/54 [1027]; k3 77/19 [3]; k4 96/19 [3]; k5 115/14 [3]"},
    {35, "FQDB035", u"Historique des événements programmés", true, 400, 1024, 3,
     "k0 1/19 [2]; k1 253/6 [3]; k2 1/10 [19] + 14/6 [3]"},
    {36, "FQDB036", u"Base de référence pour les titres", false, 800, 1024, 6,
     "k0 1/50 [1026]; k1 51/30 [1027]; k2 81/32 [1027]; k3 113/30 [1027]; k4 143/30 [1027]; k5 173/10 [1027]"},
    {37, "FQDB037", u"V 3.4 Informations sur les sons", false, 500, 1024, 3,
     "k0 1/8 [2]; k1 9/12 [3]; k2 21/12 [3]"},
    {38, "FQDB038", u"V 3.4 Tarnel", false, 900, 1024, 2,
     "k0 1/8 [2]; k1 9/40 [3]"},
    {39, "FQDB039", u"V 3.4 Tarnel: Détail des imports/exports", false, 300, 2048, 1,
     "k0 1/68 [2]"},
    {40, "FQDB040", u"V 3.4 Morceaux non diffusés", true, 900, 1024, 2,
     "k0 1/8 [3]; k1 9/14 [3]"},
    {41, "FQDB041", u"V 3.4 Convert Entête", false, 900, 2048, 3,
     "k0 1/10 [2]; k1 11/50 [1027]; k2 61/14 [1027]"},
    {42, "FQDB042", u"V 3.4 Convert Détail", false, 900, 2048, 1,
     "k0 1/20 [2]"},
    {43, "FQDB043", u"V 3.4 Podcast: Emission", true, 4000, 4096, 2,
     "k0 1/8 [2]; k1 9/60 [1027]"},
    {44, "FQDB044", u"V 3.4 Podcast: Articles des Emissions", true, 4000, 4096, 3,
     "k0 1/8 [2]; k1 9/21 [3]; k2 30/60 [1027]"},
    {45, "FQDB045", u"V 3.4 Podcast: Images des Emissions ou des Articles", true, 4000, 4096, 1,
     "k0 1/8 [2]"},
    {46, "FQDB046", u"V 3.4 Equivalence entre les morceaux", false, 512, 1024, 1,
     "k0 1/5 [2]"},
    {47, "FQDB047", u"V 3.4 Historique de Diffusion: Codes et Libellés", true, 4082, 4096, 1,
     "k0 1/11 [2]"},
    {48, "FQDB048", u"V 3.4 Table des titres", true, 100, 512, 2,
     "k0 1/8 [2]; k1 9/43 [3]"},
    {49, "FQDB049", u"V 3.4 Historique de Diffusion: Ecarts", true, 450, 512, 1,
     "k0 1/8 [2]"},
};
// clang-format on

std::string KeysText(const DefinitionFichierBTR& entry) {
    // Writes the keys in the notation of kDocumentedFiles. For file 21 the three segments become
    // "k0 1/10 [2]; k1 1/5 [1043] + 11/10 [1027]". An entry with no used segment gives an empty
    // text.
    std::string text;
    const std::vector<Key> keys = KeysOf(entry);
    for (size_t k = 0; k < keys.size(); ++k) {
        // The key number is its place in the list; the segments themselves hold no number. The
        // order of the segments in the table therefore decides which key is k0, k1 and so on.
        text += (k == 0 ? "k" : "; k") + std::to_string(k);
        for (size_t i = 0; i < keys[k].size(); ++i) {
            const Segment& s = keys[k][i];
            // The first segment follows the key number after a blank, the later ones of the same
            // key after a plus sign.
            text += (i == 0 ? " " : " + ") + std::to_string(s.position) + "/" +
                    std::to_string(s.length) + " [" + std::to_string(s.flags) + "]";
        }
    }
    return text;
}

// Gives a test a freshly filled table and blanks it afterwards, because Db is global and outlives
// the test.
class FileTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blanks all slots first, so that what a test finds was written by InitGeneralData and is
        // not left over from an earlier test.
        Db.FileTable.fill(DefinitionFichierBTR());
        Lib_Data_BTrieve_2::InitGeneralData();
    }
    void TearDown() override { Db.FileTable.fill(DefinitionFichierBTR()); }
};

// Goes through the written rows and collects their file numbers, then uses that collection to find
// numbers that no row covers.
TEST_F(FileTableTest, EveryFileHasTheValuesOfTheSuitesTable) {
    std::set<int> documented;
    for (const DocumentedFile& row : kDocumentedFiles) {
        SCOPED_TRACE(row.file);
        documented.insert(row.file);
        const DefinitionFichierBTR& entry = Db.FileTable[row.file];
        // The rows leave out the blank that ends the stored name, so it is added here: "FQDB000"
        // is compared as "FQDB000 ".
        EXPECT_EQ(entry.BaseName, QString::fromLatin1(row.baseName) + u' ');
        EXPECT_EQ(entry.Description, QString::fromUtf16(row.description));
        EXPECT_EQ(entry.PerStation, row.perStation ? u"O" : u"N");
        // File 47 is the one file with this mark set, so it is written here and not as a column of
        // the rows.
        EXPECT_EQ(entry.SecondMark, row.file == 47 ? u"O" : u"N");
        EXPECT_EQ(entry.RecordLength, row.recordLength);
        EXPECT_EQ(entry.PageSize, row.pageSize);
        EXPECT_EQ(entry.KeyCount, row.keyCount);
        EXPECT_EQ(KeysText(entry), row.keys);
    }
    // The table names every file number but those that stay empty.
    for (int file = 0; file < kDbFiles; ++file) {
        // Both sides are booleans, and they must differ: a number is either documented or
        // undefined. File 8 gives false and true and passes. A number in both sets, or in neither,
        // fails, so a new slot cannot be added without a row.
        EXPECT_NE(documented.contains(file), kUndefined.contains(file)) << file;
    }
}

TEST_F(FileTableTest, SlotsEightEighteenAndFiftyStayEmpty) {
    for (int file : kUndefined) {
        SCOPED_TRACE(file);
        const DefinitionFichierBTR& entry = Db.FileTable[file];
        EXPECT_TRUE(entry.BaseName.isEmpty());
        EXPECT_TRUE(entry.Description.isEmpty());
        EXPECT_TRUE(entry.PerStation.isEmpty());
        EXPECT_EQ(entry.RecordLength, 0);
        EXPECT_EQ(entry.PageSize, 0);
        EXPECT_EQ(entry.KeyCount, 0);
        EXPECT_TRUE(UsedSegments(entry).empty());
    }
}

// Checks the structure of the entries without looking at kDocumentedFiles, so it also catches a
// mistake made alike in the table and in its written copy.
TEST_F(FileTableTest, EveryDefinedFileKeepsTheRulesOfItsFormat) {
    // Sums of bits: 1 allows duplicates, 16 ties the segment to the next one and 1024 makes it
    // case-insensitive. All six values also contain 2. So 19 is 16 + 2 + 1, 1026 is 1024 + 2, and
    // 1043 is 1024 + 16 + 2 + 1.
    const std::set<int32_t> flagsUsed{2, 3, 19, 1026, 1027, 1043};
    const std::set<int32_t> pageSizes{512, 1024, 1536, 2048, 4096};
    for (int file = 0; file < kDbFiles; ++file) {
        if (kUndefined.contains(file)) continue;
        SCOPED_TRACE(file);
        const DefinitionFichierBTR& entry = Db.FileTable[file];
        // Pads the number with zeros to three digits and keeps the final blank: file 7 must be
        // named "FQDB007 ".
        EXPECT_EQ(entry.BaseName, QStringLiteral("FQDB%1 ").arg(file, 3, 10, QChar(u'0')));
        EXPECT_TRUE(entry.PerStation == u"O" || entry.PerStation == u"N");
        EXPECT_EQ(entry.SecondMark, file == 47 ? u"O" : u"N");
        EXPECT_FALSE(entry.Description.isEmpty());
        EXPECT_TRUE(pageSizes.contains(entry.PageSize));
        EXPECT_LE(entry.RecordLength, entry.PageSize);

        const auto used = UsedSegments(entry);
        // Must stop the test and not just note a failure, since back() on an empty vector further
        // down is undefined.
        ASSERT_FALSE(used.empty());
        int32_t keysFromSegments = 0;
        for (const KeySegment* segment : used) {
            EXPECT_TRUE(flagsUsed.contains(segment->KeyFlags)) << segment->KeyFlags;
            // The same fact is stored twice, as a boolean and as the bit 16 of the flags, and the
            // two must agree.
            EXPECT_EQ(segment->Continues, (segment->KeyFlags & kSegmented) != 0);
            EXPECT_GE(segment->Position, 1);
            // Positions count from 1, so the last byte of a segment is position + length - 1. The
            // segment 36/21 of file 7 ends at byte 56, inside its record of 100.
            EXPECT_LE(segment->Position + segment->Length - 1, entry.RecordLength);
            // A segment without the bit 16 closes a key, so counting those counts the keys: file 7
            // has five segments, one of them tied to the next, and so four keys.
            if ((segment->KeyFlags & kSegmented) == 0) ++keysFromSegments;
        }
        EXPECT_EQ(entry.KeyCount, keysFromSegments);
        // The last segment has nothing to be tied to. With the bit set its key would never be
        // closed and would be missing from the count above.
        EXPECT_EQ(used.back()->KeyFlags & kSegmented, 0);
        // Segments are packed from the first entry: nothing follows an empty one.
        EXPECT_EQ(used.back(), &entry.Segments[used.size() - 1]);
    }
}

// Holds the per-station numbers a second time, apart from the rows above. Moving a file between
// the station and the base means changing both lists.
TEST_F(FileTableTest, PerStationFilesAreTheTwentyEightOfTheSuite) {
    const std::set<int> perStation{5,  6,  7,  10, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                                   29, 30, 31, 32, 33, 34, 35, 40, 43, 44, 45, 47, 48, 49};
    for (int file = 0; file < kDbFiles; ++file) {
        if (kUndefined.contains(file)) continue;
        EXPECT_EQ(Db.FileTable[file].PerStation, perStation.contains(file) ? u"O" : u"N") << file;
    }
}

struct KeyCase {
    int file;
    // Index into the result of KeysOf, the same number as the k number of the written table.
    int key;
    Key segments;
};

TEST_F(FileTableTest, KeysOutOfTheOrdinaryAreKeptAsTheSuiteDefinesThem) {
    const std::vector<KeyCase> cases{
        // Segments of one key out of record order.
        {7, 2, {{26, 10, 19}, {9, 13, 3}}},
        {13, 2, {{1, 3, 19}, {34, 15, 3}}},
        {20, 3, {{46, 1, 19}, {16, 20, 3}}},
        // Keys sharing bytes with another key.
        {7, 1, {{9, 13, 3}}},
        {20, 2, {{16, 20, 1027}}},
        {34, 0, {{9, 14, 3}}},
        {34, 1, {{1, 22, 3}}},
        // A case-insensitive key made of two segments.
        {21, 0, {{1, 10, 2}}},
        {21, 1, {{1, 5, 1043}, {11, 10, 1027}}},
        // The longest key and one-byte keys.
        {11, 0, {{1, 83, 2}}},
        {12, 4, {{135, 1, 3}}},
        {14, 1, {{19, 1, 3}}},
        // Unique and case-insensitive.
        {36, 0, {{1, 50, 1026}}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.file << " key " << c.key);
        const auto keys = KeysOf(Db.FileTable[c.file]);
        // Stops the test before the index below could run past the keys that were found.
        ASSERT_LT(c.key, static_cast<int>(keys.size()));
        EXPECT_EQ(keys[c.key], c.segments);
    }
    EXPECT_EQ(KeyLength(KeysOf(Db.FileTable[21])[1]), 15);
}

// Looks at the raw slots instead of the grouped keys. Slot 0 is key 0 by itself, slots 1 and 2
// form key 1 (1043 contains the bit 16, 1027 does not), and slot 3 must be blank in all three
// values.
TEST_F(FileTableTest, FileTwentyOneHasThreeSegmentsAndTwoKeys) {
    const DefinitionFichierBTR& entry = Db.FileTable[21];
    EXPECT_EQ(entry.KeyCount, 2);
    EXPECT_TRUE(entry.Segments[1].Continues);
    EXPECT_FALSE(entry.Segments[2].Continues);
    EXPECT_EQ(entry.Segments[3].Position, 0);
    EXPECT_EQ(entry.Segments[3].Length, 0);
    EXPECT_EQ(entry.Segments[3].KeyFlags, 0);
}

TEST_F(FileTableTest, OnlySixFilesAllowDuplicatesOnTheirFirstKey) {
    const std::set<int> duplicates{23, 24, 26, 29, 34, 40};
    for (int file = 0; file < kDbFiles; ++file) {
        if (kUndefined.contains(file)) continue;
        // Key 0 begins at slot 0, so the lowest bit of that slot's flags tells whether it allows
        // duplicates. File 23 has 3, which contains the bit; file 36 has 1026, which does not.
        EXPECT_EQ((Db.FileTable[file].Segments[0].KeyFlags & 1) != 0, duplicates.contains(file))
            << file;
    }
}

TEST_F(FileTableTest, PodcastAndBroadcastHistoryFilesFillTheirPages) {
    for (int file : {43, 44, 45}) {
        EXPECT_EQ(Db.FileTable[file].RecordLength, 4000) << file;
        EXPECT_EQ(Db.FileTable[file].PageSize, 4096) << file;
    }
    EXPECT_EQ(Db.FileTable[47].RecordLength, 4082);
    EXPECT_EQ(Db.FileTable[47].PageSize, 4096);
    EXPECT_EQ(Db.FileTable[47].Description,
              QStringLiteral("V 3.4 Historique de Diffusion: Codes et Libellés"));
    EXPECT_EQ(Db.FileTable[12].KeyCount, 7);
    // As many segments as keys: each of the seven keys of file 12 is a single segment.
    EXPECT_EQ(UsedSegments(Db.FileTable[12]).size(), 7u);
}

// Spoils a defined file and an empty slot, then fills again without the blanking that SetUp does
// first. InitGeneralData must therefore overwrite old values by itself, and also clear the slots
// it leaves undefined.
TEST_F(FileTableTest, FillingAgainGivesTheSameTable) {
    Db.FileTable[20].RecordLength = 1;
    // Slot 4 is the second half of key 3, 16/20. If it were not written again, KeysOf would return
    // that key with the segment 46/1 alone.
    Db.FileTable[20].Segments[4] = KeySegment();
    Db.FileTable[8].BaseName = QStringLiteral("FQDB008 ");
    Lib_Data_BTrieve_2::InitGeneralData();
    EXPECT_EQ(Db.FileTable[20].RecordLength, 300);
    EXPECT_EQ(KeysOf(Db.FileTable[20])[3], (Key{{46, 1, 19}, {16, 20, 3}}));
    EXPECT_TRUE(Db.FileTable[8].BaseName.isEmpty());
}

}  // namespace
