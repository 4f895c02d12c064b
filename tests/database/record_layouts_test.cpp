// The record types of the 38 files with a record buffer: each matches its file's record length and
// the alignment rules, and survives a write and a read through the real engine field by field.
// Then the image rules (cut, blank fill, Windows-1252, little-endian, padding) at the positions the
// settings, advertising and planning files fix, and the image bytes a file does not keep.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "database/db_call.h"
#include "database/db_files.h"
#include "database/file_table.h"
#include "database/record_image.h"
#include "database/records_settings.h"
#include "platform/msgbox/msgbox.h"
#include "platform/recordmanager/btrcall.h"
#include "platform/text/cp1252.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

// The record type of each file with a buffer, and its image length where it is not the record
// length.
struct Expected {
    int16_t fileNo;
    const char* typeName;
    int imageLength = 0;
};
constexpr Expected kExpected[] = {
    {0, "SettingsRecord"},
    {1, "SalesRepRecord"},
    {2, "BusinessSectorRecord"},
    {3, "ClientRecord", 904},
    {4, "ProductRecord", 104},
    {5, "ContractHeaderRecord", 148},
    {6, "SpotHeaderRecord", 404},
    {7, "SpotDateRecord", 108},
    {17, "PlanningRecord", 1012},
    {19, "TvThirdPartyRecord", 1004},
    {20, "ArtistRecord"},
    {21, "CodeRecord"},
    {22, "TrackRecord", 908},
    {23, "SubjectStackRecord"},
    {24, "CategoryStackRecord"},
    {25, "PriorityRecord"},
    {26, "RecorderTrackRecord", 152},
    {27, "AdRunningOrderRecord"},
    {28, "PlayedEventRecord"},
    {29, "TrackKeyRecord"},
    {30, "ClockTemplateRecord"},
    {31, "CuePointRecord"},
    {32, "TrackInfoRecord"},
    {33, "ArtistHistoryRecord"},
    {34, "TrackHistoryRecord"},
    {35, "EventHistoryRecord", 408},
    {36, "TitleReferenceRecord", 795},
    {37, "SoundInfoRecord", 508},
    {40, "UnplayedTrackRecord"},
    {41, "ConvertHeaderRecord"},
    {42, "ConvertDetailRecord", 901},
    {43, "PodcastEmissionRecord"},
    {44, "PodcastArticleRecord", 4008},
    {45, "PodcastImageRecord", 3996},
    {46, "TrackEquivalenceRecord", 500},
    {47, "BroadcastCodeRecord", 4086},
    {48, "TitleTableRecord"},
    {49, "BroadcastGapRecord", 440},
};

const Expected* ExpectedOf(int16_t fileNo) {
    for (const Expected& expected : kExpected) {
        if (expected.fileNo == fileNo) return &expected;
    }
    return nullptr;
}

int ElementWidth(const FieldDef& field) {
    return field.count > 0 ? field.width / field.count : 0;
}

int LayoutAlignment(const RecordLayout& layout);

int AlignmentOf(const FieldDef& field) {
    switch (field.kind) {
        case FieldKind::Int16: return 2;
        case FieldKind::Int32:
        case FieldKind::Number4:
        case FieldKind::Number8: return 4;
        case FieldKind::Nested: return LayoutAlignment(*field.nested);
        default: return 1;
    }
}

int LayoutAlignment(const RecordLayout& layout) {
    int alignment = 1;
    for (const FieldDef& field : layout.fields) {
        if (field.kind != FieldKind::Padding) alignment = std::max(alignment, AlignmentOf(field));
    }
    return alignment;
}

// The width of one element that the kind dictates; 0 for texts, which take any width.
int KindWidth(const FieldDef& field) {
    switch (field.kind) {
        case FieldKind::Int16: return 2;
        case FieldKind::Int32:
        case FieldKind::Number4: return 4;
        case FieldKind::Number8: return 8;
        case FieldKind::Nested: return field.nested->imageLength;
        default: return 0;
    }
}

int AlignUp(int offset, int alignment) {
    return (offset + alignment - 1) / alignment * alignment;
}

// Lays the fields out again from their kinds and widths alone: each field where the alignment
// rules put it after the one before, padding exactly in the gaps, the image rounded up.
void CheckShape(const RecordLayout& layout) {
    SCOPED_TRACE(layout.typeName);
    int end = 0;      // end of the last field that is not padding
    int covered = 0;  // end of the last entry, padding included
    std::set<std::string> names;
    for (const FieldDef& field : layout.fields) {
        SCOPED_TRACE(field.offset);
        EXPECT_GE(field.count, 1);
        EXPECT_GT(field.width, 0);
        EXPECT_EQ(field.offset, covered) << "gap or overlap";
        covered = field.offset + field.width;
        if (field.kind == FieldKind::Padding) {
            EXPECT_STREQ(field.name, "");
            continue;
        }
        EXPECT_STRNE(field.name, "");
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_EQ(field.width % field.count, 0);
        if (field.kind == FieldKind::Nested) {
            ASSERT_NE(field.nested, nullptr);
            EXPECT_EQ(field.nested->fileNo, -1);
            CheckShape(*field.nested);
        } else {
            EXPECT_EQ(field.nested, nullptr);
        }
        if (KindWidth(field) != 0) {
            EXPECT_EQ(ElementWidth(field), KindWidth(field));
        }
        EXPECT_EQ(field.offset, AlignUp(end, AlignmentOf(field))) << field.name;
        end = covered;
    }
    EXPECT_EQ(covered, layout.imageLength);
    EXPECT_EQ(layout.imageLength, AlignUp(end, LayoutAlignment(layout)));
}

// Windows-1252 bytes the filled records are made of: printable, none of them a blank, with
// accented letters and characters outside Latin-1 such as the euro sign.
QByteArray TextPool() {
    QByteArray pool;
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
        if (byte == 0x7F || (byte >= 0x81 && byte <= 0xA0 && byte != 0x8A && byte != 0x9C)) {
            continue;
        }
        pool.append(char(byte));
    }
    return pool;
}

// The bytes of the element at image offset `at` in filling `round`: they follow from the offset, so
// a field read at the wrong offset or with the wrong width cannot match, and two fillings differ
// everywhere.
QByteArray ElementBytes(const FieldDef& field, int at, int round) {
    const int width = ElementWidth(field);
    QByteArray bytes(width, '\0');
    switch (field.kind) {
        case FieldKind::Text: {
            static const QByteArray pool = TextPool();
            for (int i = 0; i < width; ++i) bytes[i] = pool[(at + i + 61 * round) % pool.size()];
            break;
        }
        case FieldKind::Int16:
        case FieldKind::Int32: {
            // Negative, so that the sign travels too.
            const uint32_t value = uint32_t(-1 - at * 7 - round * 3001);
            for (int i = 0; i < width; ++i) bytes[i] = char(value >> (8 * i));
            break;
        }
        default:
            for (int i = 0; i < width; ++i) bytes[i] = char((at + i) * 13 + round * 101 + 1);
    }
    return bytes;
}

int16_t Int16Of(const QByteArray& bytes) {
    return int16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8);
}

int32_t Int32Of(const QByteArray& bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[i]);
    return int32_t(value);
}

// Sets every field of the record, nested ones included, through the typed setters.
void Fill(RecordImage image, int base, int round) {
    for (const FieldDef& field : image.Layout().fields) {
        for (int element = 0; element < field.count; ++element) {
            const int at = base + field.offset + element * ElementWidth(field);
            const QByteArray bytes = ElementBytes(field, at, round);
            switch (field.kind) {
                case FieldKind::Text: image.SetText(field, Cp1252::Decode(bytes), element); break;
                case FieldKind::Int16: image.SetInt16(field, Int16Of(bytes), element); break;
                case FieldKind::Int32: image.SetInt32(field, Int32Of(bytes), element); break;
                case FieldKind::Number4:
                case FieldKind::Number8: image.SetRaw(field, bytes, element); break;
                case FieldKind::Nested: Fill(image.Nested(field, element), at, round); break;
                case FieldKind::Padding: break;
            }
        }
    }
}

// Compares every field after a read: what lies before the record length is the written filling
// (round 0), what lies after it the filling the buffer held before the read (round 1).
void ExpectReadBack(const RecordImage& image, int base, int recordLength) {
    for (const FieldDef& field : image.Layout().fields) {
        for (int element = 0; element < field.count; ++element) {
            SCOPED_TRACE(std::string(image.Layout().typeName) + "." + field.name + "[" +
                         std::to_string(element) + "]");
            const int at = base + field.offset + element * ElementWidth(field);
            const int kept = std::clamp(recordLength - at, 0, ElementWidth(field));
            const QByteArray bytes =
                ElementBytes(field, at, 0).left(kept) + ElementBytes(field, at, 1).mid(kept);
            switch (field.kind) {
                case FieldKind::Text:
                    EXPECT_EQ(image.Text(field, element), Cp1252::Decode(bytes));
                    break;
                case FieldKind::Int16:
                    EXPECT_EQ(image.Int16(field, element), Int16Of(bytes));
                    break;
                case FieldKind::Int32:
                    EXPECT_EQ(image.Int32(field, element), Int32Of(bytes));
                    break;
                case FieldKind::Number4:
                case FieldKind::Number8: EXPECT_EQ(image.Raw(field, element), bytes); break;
                case FieldKind::Nested:
                    ExpectReadBack(image.Nested(field, element), at, recordLength);
                    break;
                case FieldKind::Padding:
                    EXPECT_EQ(image.Raw(field, element), QByteArray(field.width, '\0'));
                    break;
            }
        }
    }
}

// Key 0 of the file as it lies in the record: its segments one after the other.
QString KeyZero(int16_t fileNo, const QByteArray& record) {
    QByteArray key;
    for (const KeySegment& segment : Db.FileTable[fileNo].Segments) {
        key += record.mid(segment.Position - 1, segment.Length);
        if (!segment.Continues) break;
    }
    return Cp1252::Decode(key);
}

// A temporary site with the file table filled and a data folder for base 0, on the real engine.
class RecordLayoutsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Db = DbState();
        Lib_Data_BTrieve_2::InitGeneralData();
        QDir().mkpath(site.Native(kFolder));
        Settings.ZoneDataFolder[0] = kFolder;
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request.text);
            return MsgBox::Answer::Abort;
        });
        pause_.Set([](int) {});
    }
    void TearDown() override {
        for (int16_t fileNo : opened) Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, fileNo);
        Db = DbState();
    }

    // Creates the file empty (station 1's copy) and opens it as the program does.
    bool CreateAndOpen(int16_t fileNo) {
        Lib_Data_BTrieve::InitStructureFichierBTR(fileNo, false);
        if (Lib_Data_BTrieve::CreationStructureVide(
                kFolder + Lib_Data_BTrieve::NomFichierBTR(fileNo, 0)) != 0) {
            return false;
        }
        Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, fileNo, 0);
        if (!Db.DbFileOpen[0][1][fileNo]) return false;
        opened.push_back(fileNo);
        return true;
    }

    void DbCall(int16_t op, int16_t fileNo, const QString& key) {
        Db.DbOp = op;
        Db.DbKey = key;
        Db.DbKeyNo = 0;
        Db.DbFileNo = fileNo;
        Lib_Data_BTrieve::BTRieve(0, Db.DbOp, Db.DbKey, Db.DbKeyNo, Db.DbFileNo, 1,
                                  QStringLiteral("Test:RecordLayouts"));
    }

    const QString kFolder = QStringLiteral("C:\\Data\\");
    TempSite site;
    std::vector<QString> boxes;
    std::vector<int16_t> opened;
    BoxAnswererScope answerer_;
    DbPauseScope pause_;
};

TEST_F(RecordLayoutsTest, EveryRecordTypeFitsItsFileAndComesBackFieldByField) {
    for (int16_t fileNo = 0; fileNo < kDbFiles; ++fileNo) {
        SCOPED_TRACE(fileNo);
        const RecordLayout* layout = LayoutOfFile(fileNo);
        const Expected* expected = ExpectedOf(fileNo);
        ASSERT_EQ(layout != nullptr, expected != nullptr);
        EXPECT_EQ(Lib_Data_BTrieve::HasRecordBuffer(fileNo), expected != nullptr);
        if (layout == nullptr) {
            EXPECT_EQ(RecordBufferLength(fileNo), 0);
            continue;
        }
        EXPECT_STREQ(layout->typeName, expected->typeName);
        EXPECT_EQ(layout->fileNo, fileNo);
        EXPECT_EQ(layout->recordLength, Db.FileTable[fileNo].RecordLength);
        const int imageLength =
            expected->imageLength ? expected->imageLength : layout->recordLength;
        EXPECT_EQ(layout->imageLength, imageLength);
        EXPECT_EQ(RecordBufferLength(fileNo), std::max<int>(imageLength, layout->recordLength));
        CheckShape(*layout);

        ASSERT_TRUE(CreateAndOpen(fileNo));
        QByteArray& buffer = Db.DbRecordBuffer[fileNo];
        RecordImage record(*layout, buffer);
        record.Clear();
        Fill(record, 0, 0);
        const QString key = KeyZero(fileNo, buffer);
        DbCall(2, fileNo, key);
        ASSERT_EQ(Db.DbStatus, 0);

        // The buffer holds another record when it is read into.
        Fill(record, 0, 1);
        DbCall(5, fileNo, key);
        ASSERT_EQ(Db.DbStatus, 0);
        EXPECT_EQ(Db.DbKey, key);
        EXPECT_EQ(Db.DbDataLength[fileNo], layout->recordLength);
        EXPECT_EQ(buffer.size(), RecordBufferLength(fileNo));
        ExpectReadBack(RecordImage(*layout, buffer), 0, layout->recordLength);
    }
    EXPECT_TRUE(boxes.empty());
}

// A scratch image of one record type, cleared.
struct Scratch {
    explicit Scratch(const RecordLayout& layout) : record(layout, bytes) { record.Clear(); }
    QByteArray bytes;
    RecordImage record;
};

TEST(RecordImageRules, TextsAreWindows1252LeftAlignedBlankFilledAndCutToTheirWidth) {
    Scratch rep(SalesRepRecord::Layout);
    rep.record.SetText(SalesRepRecord::Label, QStringLiteral("Café Œuvre €"));
    EXPECT_EQ(rep.bytes.mid(8, 30), QByteArray("Caf\xE9 \x8Cuvre \x80") + QByteArray(18, ' '));
    // Read back as stored: the caller trims.
    EXPECT_EQ(rep.record.Text(SalesRepRecord::Label),
              QStringLiteral("Café Œuvre €") + QString(18, u' '));

    rep.record.SetText(SalesRepRecord::Code, QStringLiteral("ABCDEFGHIJK"));
    EXPECT_EQ(rep.bytes.mid(0, 9), QByteArray("ABCDEFGHC"));
    rep.record.SetText(SalesRepRecord::Code, QStringLiteral("Ωx"));
    EXPECT_EQ(rep.record.Text(SalesRepRecord::Code), QStringLiteral("?x      "));

    // The second element of "2 × text 15" at 183.
    rep.record.SetText(SalesRepRecord::At183, QStringLiteral("second"), 1);
    EXPECT_EQ(rep.bytes.mid(183, 30), QByteArray(15, ' ') + "second" + QByteArray(9, ' '));
}

TEST(RecordImageRules, IntegersAreLittleEndianAndNumbersAreCarriedUnchanged) {
    Scratch spot(SpotHeaderRecord::Layout);
    spot.record.SetInt16(SpotHeaderRecord::At94, -2);
    spot.record.SetInt16(SpotHeaderRecord::At298, 0x1234, 2);
    EXPECT_EQ(spot.bytes.mid(94, 2), QByteArray("\xFE\xFF"));
    EXPECT_EQ(spot.bytes.mid(302, 2), QByteArray("\x34\x12"));
    EXPECT_EQ(spot.record.Int16(SpotHeaderRecord::At94), -2);
    EXPECT_EQ(spot.record.Int16(SpotHeaderRecord::At298, 2), 0x1234);

    // A 4-byte number seen as a 32-bit integer, and as the bytes it carries.
    spot.record.SetInt32(SpotHeaderRecord::At324, -123456789);
    EXPECT_EQ(spot.bytes.mid(324, 4), QByteArray("\xEB\x32\xA4\xF8"));
    EXPECT_EQ(spot.record.Int32(SpotHeaderRecord::At324), -123456789);
    const QByteArray real("\x00\x00\x80\x3F", 4);  // 1.0 in single precision
    spot.record.SetRaw(SpotHeaderRecord::At368, real);
    EXPECT_EQ(spot.record.Raw(SpotHeaderRecord::At368), real);
    EXPECT_EQ(spot.bytes.mid(368, 4), real);
}

TEST(RecordImageRules, ClearBlanksTextsAndZeroesNumbersAndPadding) {
    QByteArray bytes(104, '\xAA');
    RecordImage product(ProductRecord::Layout, bytes);
    product.Clear();
    EXPECT_EQ(bytes.mid(0, 41), QByteArray(41, ' '));
    EXPECT_EQ(bytes.mid(41, 3), QByteArray(3, '\0'));  // padding, then the int16 at 42
    EXPECT_EQ(bytes.at(54), ' ');
    EXPECT_EQ(bytes.mid(55, 21), QByteArray(21, '\0'));  // padding, then 5 × 4-byte number
    EXPECT_EQ(bytes.mid(76, 2), QByteArray("  "));
    EXPECT_EQ(bytes.mid(78, 6), QByteArray(6, '\0'));
    EXPECT_EQ(bytes.mid(84, 20), QByteArray(20, ' '));

    // The record bytes after a short image are zero too: file 5 keeps 150 bytes of a 148-byte
    // image.
    QByteArray contract(150, '\xAA');
    RecordImage(ContractHeaderRecord::Layout, contract).Clear();
    EXPECT_EQ(contract.mid(146, 4), QByteArray(4, '\0'));
    EXPECT_EQ(contract.at(145), ' ');
}

TEST(RecordImageRules, SettingsLinesFollowEachOtherFromOffset60) {
    Scratch settings(SettingsRecord::Layout);
    RecordImage line = settings.record.Nested(SettingsRecord::At60, 1);
    line.SetText(SettingsLineRecord::At9, QStringLiteral("LINE2"));
    const QByteArray number("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    line.SetRaw(SettingsLineRecord::At28, number);
    EXPECT_EQ(settings.bytes.mid(96 + 9, 11), QByteArray("LINE2      "));
    EXPECT_EQ(settings.bytes.mid(96 + 28, 8), number);
    EXPECT_EQ(settings.record.Nested(SettingsRecord::At60, 4).Text(SettingsLineRecord::At0),
              QStringLiteral("  "));
    EXPECT_EQ(settings.bytes.mid(60 + 4 * 36 + 20, 16), QByteArray(16, '\0'));
}

TEST(RecordImageRules, AFieldOutsideTheRecordIsReportedAndReadsEmpty) {
    TempSite site;
    Scratch rep(SalesRepRecord::Layout);
    const QByteArray before = rep.bytes;
    EXPECT_EQ(rep.record.Text(SalesRepRecord::Code, 2), QString());
    rep.record.SetInt16(SalesRepRecord::Code, 7);
    EXPECT_EQ(rep.bytes, before);
    EXPECT_EQ(rep.record.Nested(SalesRepRecord::Label, 0).Text(SalesRepRecord::Code), QString());
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Source:RecordImage:Field")).isEmpty());
}

TEST_F(RecordLayoutsTest, ACustomerKeepsOnly156CharactersOfItsLastField) {
    ASSERT_TRUE(CreateAndOpen(3));
    RecordImage client(ClientRecord::Layout, Db.DbRecordBuffer[3]);
    client.Clear();
    client.SetText(ClientRecord::Code, QStringLiteral("00000001"));
    client.SetText(ClientRecord::At744, QString(156, u'k') + QStringLiteral("LMN"));
    DbCall(2, 3, QStringLiteral("00000001"));
    ASSERT_EQ(Db.DbStatus, 0);

    client.SetText(ClientRecord::At744, QString(159, u'b'));
    DbCall(5, 3, QStringLiteral("00000001"));
    ASSERT_EQ(Db.DbStatus, 0);
    EXPECT_EQ(client.Text(ClientRecord::At744), QString(156, u'k') + QStringLiteral("bbb"));
    EXPECT_EQ(Db.DbRecordBuffer[3].size(), 904);
    EXPECT_EQ(Db.DbRecordBuffer[3].at(903), '\0');
}

TEST_F(RecordLayoutsTest, AContractHeaderIsRead150BytesLong) {
    ASSERT_TRUE(CreateAndOpen(5));
    RecordImage contract(ContractHeaderRecord::Layout, Db.DbRecordBuffer[5]);
    contract.Clear();
    contract.SetText(ContractHeaderRecord::At0, QStringLiteral("C1"));
    contract.SetText(ContractHeaderRecord::At2, QStringLiteral("00000001"));
    contract.SetText(ContractHeaderRecord::At10, QStringLiteral("000001"));
    const QString key = QStringLiteral("C100000001000001");
    DbCall(2, 5, key);
    ASSERT_EQ(Db.DbStatus, 0);
    Db.DbRecordBuffer[5].fill('x');
    DbCall(5, 5, key);
    ASSERT_EQ(Db.DbStatus, 0);
    EXPECT_EQ(Db.DbDataLength[5], 150);
    ASSERT_EQ(Db.DbRecordBuffer[5].size(), 150);
    EXPECT_EQ(Db.DbRecordBuffer[5].mid(146, 4), QByteArray(4, '\0'));
    EXPECT_EQ(contract.Text(ContractHeaderRecord::At2), QStringLiteral("00000001"));
}

// Another program of the suite may have left other bytes in a record's padding: a read brings them,
// a write puts zeros there again.
TEST_F(RecordLayoutsTest, PaddingIsWrittenAsZerosWhateverARecordReadBrought) {
    ASSERT_TRUE(CreateAndOpen(4));
    constexpr int kPadding[] = {41, 55, 78, 79};
    const QString key = QStringLiteral("P000000001");
    RecordImage product(ProductRecord::Layout, Db.DbRecordBuffer[4]);
    product.Clear();
    product.SetText(ProductRecord::Code, key);
    product.SetText(ProductRecord::At10, QStringLiteral("before"));
    {
        // Stored as another writer would: the padding bytes are not zero.
        RecordManagerCallScope foreignWriter;
        foreignWriter.Set([&](int16_t op, char* position, void* data, uint32_t* length, char* keys,
                              uint8_t keyLength, int16_t keyNo) {
            for (int at : kPadding) static_cast<char*>(data)[at] = '\xEE';
            return RecordManager::BTRCALL(op, position, data, length, keys, keyLength, keyNo);
        });
        DbCall(2, 4, key);
        ASSERT_EQ(Db.DbStatus, 0);
    }
    // The padding bytes of the stored record, read into a buffer full of other bytes.
    const auto storedPadding = [&](const QString& code) {
        Db.DbRecordBuffer[4].fill('\x55');
        DbCall(5, 4, code);
        EXPECT_EQ(Db.DbStatus, 0);
        QByteArray bytes;
        for (int at : kPadding) bytes += Db.DbRecordBuffer[4].at(at);
        return bytes;
    };
    const QByteArray zeros(std::size(kPadding), '\0');
    ASSERT_EQ(storedPadding(key), QByteArray(std::size(kPadding), '\xEE'));

    product.SetText(ProductRecord::At10, QStringLiteral("after"));
    DbCall(3, 4, key);
    ASSERT_EQ(Db.DbStatus, 0);
    EXPECT_EQ(storedPadding(key), zeros);
    EXPECT_EQ(product.Text(ProductRecord::At10), QStringLiteral("after").leftJustified(30));

    // A new record too, whatever its buffer held there.
    const QString other = QStringLiteral("P000000002");
    product.SetText(ProductRecord::Code, other);
    for (int at : kPadding) Db.DbRecordBuffer[4][at] = '\x7F';
    DbCall(2, 4, other);
    ASSERT_EQ(Db.DbStatus, 0);
    EXPECT_EQ(storedPadding(other), zeros);
}

TEST_F(RecordLayoutsTest, OpenAndCloseLeaveTheImageTailAsItWas) {
    Db.DbRecordBuffer[22] = QByteArray(900, 'R') + QByteArray("TAILTAIL");
    ASSERT_TRUE(CreateAndOpen(22));
    EXPECT_EQ(Db.DbRecordBuffer[22].mid(900), QByteArray("TAILTAIL"));
    Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, 22);
    opened.clear();
    EXPECT_FALSE(Db.DbFileOpen[0][1][22]);
    EXPECT_EQ(Db.DbRecordBuffer[22].size(), 908);
    EXPECT_EQ(Db.DbRecordBuffer[22].mid(900), QByteArray("TAILTAIL"));
}

}  // namespace
