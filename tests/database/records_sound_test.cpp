// Record layouts of the sound, conversion, podcast and broadcast-history files: each layout covers
// its image in offset order with the shared format's alignment, and the fields the publisher and
// the sound loader use land at the byte positions the suite's other programs read them from.
#include "database/records_sound.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <vector>

#include "database/file_table.h"
#include "state/db_state.h"

namespace {

// Both layout-wide tests loop over this table, so a new layout has to be added here to have its
// shape, file number and key segments checked.
const RecordLayout* const kLayouts[] = {
    &SoundInfoRecord::Layout,     &UnplayedTrackRecord::Layout,    &ConvertHeaderRecord::Layout,
    &ConvertDetailRecord::Layout, &PodcastEmissionRecord::Layout,  &PodcastArticleRecord::Layout,
    &PodcastImageRecord::Layout,  &TrackEquivalenceRecord::Layout, &BroadcastCodeRecord::Layout,
    &TitleTableRecord::Layout,    &BroadcastGapRecord::Layout,
};

// Element width of a number kind (0 for texts and padding, which have no fixed element width).
int NumberWidth(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int16: return 2;
        case FieldKind::Int32:
        case FieldKind::Number4: return 4;
        case FieldKind::Number8: return 8;
        default: return 0;
    }
}

// The alignment is the number's width held between 1 and 4. A text's width of 0 becomes 1, an
// Int16 gives 2, an Int32 gives 4, and an eight-byte number is capped at 4.
int AlignmentOf(FieldKind kind) {
    return std::min(std::max(NumberWidth(kind), 1), 4);
}

// A count of 0 gives an empty array, which is what a value that fills its whole field needs.
QByteArray Blanks(int count) {
    return QByteArray(count, ' ');
}

// Gives the state a record has before it is filled, which the tests use both as a starting point
// and as the reference for bytes that must not change.
QByteArray ClearedImage(const RecordLayout& layout) {
    // The 0xAA bytes make sure that whatever is blank or zero afterwards was put there by the
    // clearing.
    QByteArray bytes(layout.imageLength, '\xAA');
    // The temporary record works directly on the local array, so the cleared bytes are still there
    // once it is gone.
    RecordImage(layout, bytes).Clear();
    return bytes;
}

TEST(RecordsSoundTest, EachLayoutCoversItsImageInOffsetOrderWithAlignedNumbers) {
    for (const RecordLayout* layout : kLayouts) {
        SCOPED_TRACE(layout->typeName);
        // These three start afresh for each layout: offsets begin at 0 again, and two layouts may
        // use the same field name.
        int end = 0;
        int alignment = 1;
        QSet<QString> names;
        for (const FieldDef& field : layout->fields) {
            SCOPED_TRACE(field.offset);
            // Padding is listed, so the next field starts where the last one ended.
            EXPECT_EQ(field.offset, end);
            // The next checks divide by the count, so a zero must stop the test here. This leaves
            // the whole test, and the layouts after this one are then not checked.
            ASSERT_GE(field.count, 1);
            EXPECT_GT(field.width, 0);
            EXPECT_EQ(field.width % field.count, 0);
            // Works on one element, as the field's width covers the whole array. Texts and padding
            // return 0 and are skipped.
            if (const int width = NumberWidth(field.kind); width != 0) {
                EXPECT_EQ(field.width / field.count, width);
            }
            EXPECT_EQ(field.offset % AlignmentOf(field.kind), 0);
            // The width helper returns 0 for a nested field, which would then pass as if it had no
            // alignment needs, so that kind is ruled out explicitly.
            EXPECT_NE(field.kind, FieldKind::Nested);
            // Padding stays out of the set of names because its fields share the empty name and
            // would count as duplicates.
            if (field.kind == FieldKind::Padding) {
                EXPECT_STREQ(field.name, "");
            } else {
                EXPECT_STRNE(field.name, "");
                EXPECT_FALSE(names.contains(QString::fromLatin1(field.name))) << field.name;
                names.insert(QString::fromLatin1(field.name));
            }
            alignment = std::max(alignment, AlignmentOf(field.kind));
            end = field.offset + field.width;
        }
        EXPECT_EQ(end, layout->imageLength);
        // The image must end on a multiple of its strictest field alignment, so a layout with a
        // four-byte number cannot end at 150, only at 148 or 152.
        EXPECT_EQ(layout->imageLength % alignment, 0);
    }
}

// Ties three descriptions of a file together: the layout, the lookup by file number and the
// definition in the global file table. A record length or key changed in just one of them fails
// here.
TEST(RecordsSoundTest, LayoutsAreTheirFilesAndKeySegmentsFallOnFieldBoundaries) {
    // The table is global and may hold entries from earlier tests, so it is emptied before the
    // definitions are set up.
    Db.FileTable.fill(DefinitionFichierBTR());
    Lib_Data_BTrieve_2::InitGeneralData();
    for (const RecordLayout* layout : kLayouts) {
        SCOPED_TRACE(layout->typeName);
        // Compares addresses: the lookup has to return this very layout object, not one with equal
        // contents.
        EXPECT_EQ(LayoutOfFile(layout->fileNo), layout);
        const DefinitionFichierBTR& file = Db.FileTable[layout->fileNo];
        EXPECT_EQ(file.RecordLength, layout->recordLength);

        // A key segment may span several fields, so its two ends are looked up separately, the
        // start among the field starts and the end among the field ends.
        std::vector<int> starts;
        std::vector<int> ends;
        for (const FieldDef& field : layout->fields) {
            starts.push_back(field.offset);
            ends.push_back(field.offset + field.width);
        }
        for (const KeySegment& segment : file.Segments) {
            // A length of 0 marks an unused segment, which has no position to check.
            if (segment.Length == 0) continue;
            // Segment positions count from 1 and field offsets from 0, so position 9 is offset 8.
            const int start = segment.Position - 1;
            SCOPED_TRACE(start);
            EXPECT_TRUE(std::ranges::count(starts, start) == 1);
            // The end is exclusive: a segment of 8 bytes from offset 0 needs a field that ends at
            // 8.
            EXPECT_TRUE(std::ranges::count(ends, start + segment.Length) == 1);
        }
    }
    // Leaves the global table empty for the tests that follow. The checks above are expectations,
    // not assertions, so a failed one does not skip this line.
    Db.FileTable.fill(DefinitionFichierBTR());
}

// The expected bytes are written out by hand next to the value, so the encoding is checked against
// fixed bytes and not against another run of the same conversion. Offset and width describe a
// single element, which for a field with one element is the whole field.
struct TextCase {
    const RecordLayout* layout;
    const FieldDef* field;
    int element;
    int offset;  // of the element
    int width;   // of the element
    const char16_t* value;
    QByteArray bytes;  // the value's Windows-1252 bytes, before the blanks that fill the field
};

// Some byte literals are split after a hex escape because the escape takes in every hex digit that
// follows: without the split, the d, a and c of "daction" would be read as part of it. For array
// elements the offset is worked out by hand: element 25 of a five-byte array at 5 starts at 5 + 25
// * 5 = 130.
const TextCase kTextCases[] = {
    // The podcast publisher's emission settings.
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::EmissionCode, 0, 0, 8, u"EMI00042",
     "EMI00042"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::EmissionLabel, 0, 8, 60,
     u"Le journal de l'été", "Le journal de l'\xE9t\xE9"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ChannelSubtitle, 0, 68, 100,
     u"Chaque matin", "Chaque matin"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::Active, 0, 168, 1, u"O", "O"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ChannelDescription, 0, 169, 1536,
     u"Toute l'actualité", "Toute l'actualit\xE9"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ChannelSummary, 0, 1705, 512,
     u"Résumé", "R\xE9sum\xE9"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ChannelLink, 0, 2217, 255,
     u"https://radio.example/journal", "https://radio.example/journal"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::FtpServer, 0, 2486, 100,
     u"ftp.radio.example", "ftp.radio.example"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::FtpUserName, 0, 2586, 20, u"podcast",
     "podcast"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::FtpPassword, 0, 2606, 20, u"s3cr€t",
     "s3cr\x80t"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::FtpRemoteFolder, 0, 2626, 100,
     u"/www/podcast/", "/www/podcast/"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::Copyright, 0, 2768, 40, u"© Radio",
     "\xA9 Radio"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ChannelCategory, 0, 2848, 80,
     u"News & Politics", "News & Politics"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ChannelAuthor, 0, 2932, 40,
     u"La rédaction",
     "La r\xE9"
     "daction"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::FtpPort, 0, 3484, 5, u"00021",
     "00021"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::EmissionType, 0, 3489, 5, u"00005",
     "00005"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::SecondFtpNumber, 0, 3501, 5, u"00030",
     "00030"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::FtpPassiveMode, 0, 3506, 1, u"O", "O"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::VariantSetting, 0, 3507, 1, u"2", "2"},
    // Station 3 excluded: its character is the third of the field.
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::Stations, 0, 3508, 10, u"OONOOOOOOO",
     "OONOOOOOOO"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::Keywords, 0, 3521, 100, u"info,météo",
     "info,m\xE9t\xE9o"},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::ExplicitContent, 0, 3621, 1, u"N",
     "N"},
    // The article as the publisher reads it and writes its publication back.
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::ArticleCode, 0, 0, 8, u"ART00007",
     "ART00007"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::EmissionCode, 0, 8, 8, u"EMI00042",
     "EMI00042"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::ArticleLabel, 0, 29, 60,
     u"Édition du soir",
     "\xC9"
     "dition du soir"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Subtitle, 0, 89, 100, u"Les titres",
     "Les titres"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Description, 0, 189, 1536,
     u"Au sommaire…", "Au sommaire\x85"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Summary, 0, 1725, 512, u"En bref",
     "En bref"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::ArticleLink, 0, 2237, 255,
     u"https://radio.example/a7", "https://radio.example/a7"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Author, 0, 3030, 40, u"Zoé", "Zo\xE9"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::CategoryFirstPart, 0, 3270, 40, u"News",
     "News"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::CategorySecondPart, 0, 3310, 40,
     u"Local", "Local"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Domain, 0, 3350, 40, u"radio.example",
     "radio.example"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Guid, 0, 3392, 40,
     u"3F2504E0-4F89-11D3-9A0C-0305E82C3301", "3F2504E0-4F89-11D3-9A0C-0305E82C3301"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Journalist, 0, 3432, 40, u"François",
     "Fran\xE7ois"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::PublicationMode, 0, 3736, 1, u"5", "5"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::LastPublicationDate, 0, 3737, 8,
     u"20240131", "20240131"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::LastPublicationTime, 0, 3745, 6,
     u"235959", "235959"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::SonPublie, 0, 3779, 1, u"O", "O"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::LevelSettingInUse, 0, 3805, 1, u"O",
     "O"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Keywords, 0, 3810, 100, u"soir", "soir"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::ExplicitContent, 0, 3910, 1, u"N", "N"},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::Block, 0, 3911, 1, u"O", "O"},
    // Pictures, sound information and the broadcast-history code.
    {&PodcastImageRecord::Layout, &PodcastImageRecord::PictureCode, 0, 0, 8, u"IMG00003",
     "IMG00003"},
    {&PodcastImageRecord::Layout, &PodcastImageRecord::ItemPictureFile, 0, 2371, 255,
     u"C:\\KX_Sons\\Podcast\\été.jpg", "C:\\KX_Sons\\Podcast\\\xE9t\xE9.jpg"},
    {&PodcastImageRecord::Layout, &PodcastImageRecord::ItunesPictureAddress, 0, 2626, 255,
     u"https://radio.example/p.jpg", "https://radio.example/p.jpg"},
    {&SoundInfoRecord::Layout, &SoundInfoRecord::Code, 0, 0, 8, u"S0012345", "S0012345"},
    {&SoundInfoRecord::Layout, &SoundInfoRecord::DateCreated, 0, 8, 12, u"202401311530",
     "202401311530"},
    {&SoundInfoRecord::Layout, &SoundInfoRecord::DateModified, 0, 20, 12, u"189912300000",
     "189912300000"},
    {&BroadcastCodeRecord::Layout, &BroadcastCodeRecord::Kind, 0, 0, 1, u"M", "M"},
    {&BroadcastCodeRecord::Layout, &BroadcastCodeRecord::Code, 0, 1, 10, u"0000012345",
     "0000012345"},
    // Elements of array fields.
    {&TrackEquivalenceRecord::Layout, &TrackEquivalenceRecord::At5, 25, 130, 5, u"Z9", "Z9"},
    {&TrackEquivalenceRecord::Layout, &TrackEquivalenceRecord::At135, 1, 143, 8, u"00000077",
     "00000077"},
    {&BroadcastGapRecord::Layout, &BroadcastGapRecord::At392, 5, 397, 1, u"X", "X"},
};

TEST(RecordsSoundTest, TextFieldsLandAtTheirOffsetsInWindows1252FilledWithBlanks) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.field->name);
        // An untouched copy is kept so that the bytes outside the element can be compared after
        // the write.
        const QByteArray cleared = ClearedImage(*c.layout);
        QByteArray bytes = cleared;
        RecordImage image(*c.layout, bytes);
        const QString value = QString::fromUtf16(c.value);
        image.SetText(*c.field, value, c.element);

        // The write has to stay within the existing buffer. Growing or shrinking it would make the
        // comparisons by position below meaningless.
        ASSERT_EQ(bytes.size(), cleared.size());
        // An author of 3 bytes in a field of 40, for example, must be followed by 37 blanks.
        const QByteArray expected = c.bytes + Blanks(c.width - c.bytes.size());
        EXPECT_EQ(bytes.mid(c.offset, c.width), expected);
        // Nothing outside the element changed.
        EXPECT_EQ(bytes.left(c.offset), cleared.left(c.offset));
        // Catches a write that runs over into the next element or field, including blanks added
        // past the element's end.
        EXPECT_EQ(bytes.mid(c.offset + c.width), cleared.mid(c.offset + c.width));
        // Reading returns the full width with its trailing blanks, so callers that want the bare
        // value have to trim it. Windows-1252 uses one byte per character, so the width in bytes
        // is also the length of the text.
        EXPECT_EQ(image.Text(*c.field, c.element), value + QString(c.width - value.size(), u' '));
    }
}

// The value is held in 32 bits so that one table serves both integer kinds. The number of expected
// bytes, 2 or 4, tells how wide the element is.
struct NumberCase {
    const RecordLayout* layout;
    const FieldDef* field;
    int element;
    int offset;  // of the element
    int32_t value;
    QByteArray bytes;  // least significant byte first
};

// The values are picked to reveal byte order and sign: 185250 is 0x0002D3A2 and is stored as A2 D3
// 02 00, and -6 becomes FA FF. The frequency 44100 lies above 32767, the largest Int16, so it
// needs a four-byte field. Element 23 of the two-byte array at 8 starts at 8 + 23 * 2 = 54.
const NumberCase kNumberCases[] = {
    {&SoundInfoRecord::Layout, &SoundInfoRecord::Size, 0, 132, 5'000'000,
     QByteArray("\x40\x4B\x4C\x00", 4)},
    {&SoundInfoRecord::Layout, &SoundInfoRecord::Duration, 0, 136, 185'250,
     QByteArray("\xA2\xD3\x02\x00", 4)},
    {&SoundInfoRecord::Layout, &SoundInfoRecord::At188, 0, 188, -1, QByteArray("\xFF\xFF", 2)},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::SoundFormat, 0, 3016, 1,
     QByteArray("\x01\x00", 2)},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::SamplingFrequency, 0, 3024, 44'100,
     QByteArray("\x44\xAC\x00\x00", 4)},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::BitRate, 0, 3028, 128,
     QByteArray("\x80\x00", 2)},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::MixLevel, 0, 3806, -6,
     QByteArray("\xFA\xFF", 2)},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::ItemOrder, 0, 3912, 300,
     QByteArray("\x2C\x01", 2)},
    {&PodcastEmissionRecord::Layout, &PodcastEmissionRecord::At2726, 0, 2726, 0x1234,
     QByteArray("\x34\x12", 2)},
    {&BroadcastCodeRecord::Layout, &BroadcastCodeRecord::At14, 0, 14, 7, QByteArray("\x07\x00", 2)},
    {&BroadcastGapRecord::Layout, &BroadcastGapRecord::At8, 23, 54, -2, QByteArray("\xFE\xFF", 2)},
    {&BroadcastGapRecord::Layout, &BroadcastGapRecord::At344, 0, 344, 0x0102,
     QByteArray("\x02\x01", 2)},
};

TEST(RecordsSoundTest, IntegersLandAtTheirOffsetsLeastSignificantByteFirst) {
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.field->name);
        const QByteArray cleared = ClearedImage(*c.layout);
        QByteArray bytes = cleared;
        RecordImage image(*c.layout, bytes);
        // The field's kind selects the accessor. Each value listed for an Int16 field lies within
        // -32768 to 32767, so the cast loses nothing; a new case has to keep to that range.
        if (c.field->kind == FieldKind::Int16) {
            image.SetInt16(*c.field, static_cast<int16_t>(c.value), c.element);
            // The result is widened with its sign for the comparison, so a stored FE FF has to
            // read back as -2 and not as 65534.
            EXPECT_EQ(image.Int16(*c.field, c.element), c.value);
        } else {
            image.SetInt32(*c.field, c.value, c.element);
            EXPECT_EQ(image.Int32(*c.field, c.element), c.value);
        }
        const int width = static_cast<int>(c.bytes.size());
        EXPECT_EQ(bytes.mid(c.offset, width), c.bytes);
        EXPECT_EQ(bytes.left(c.offset), cleared.left(c.offset));
        // A four-byte write into a two-byte field would pass the value check above but change the
        // bytes looked at here.
        EXPECT_EQ(bytes.mid(c.offset + width), cleared.mid(c.offset + width));
    }
}

// Covers numbers that are passed through as raw bytes: what goes in must be found unchanged at the
// field's offset, whatever value it encodes.
TEST(RecordsSoundTest, CarriedNumbersKeepTheirBytesAtTheirOffsets) {
    // The length is given because the bytes start with zeros; a plain conversion of the literal
    // would yield an empty array.
    const QByteArray single("\x00\x00\x80\x3F", 4);  // 1.0 in single precision
    QByteArray bytes = ClearedImage(SoundInfoRecord::Layout);
    RecordImage image(SoundInfoRecord::Layout, bytes);
    image.SetRaw(SoundInfoRecord::At144, single);
    image.SetRaw(SoundInfoRecord::At220, single);
    EXPECT_EQ(bytes.mid(144, 4), single);
    EXPECT_EQ(bytes.mid(220, 4), single);
    // The raw read must return the same four bytes, so a value can be carried from one record to
    // another without being interpreted.
    EXPECT_EQ(image.Raw(SoundInfoRecord::At220), single);

    QByteArray picture = ClearedImage(PodcastImageRecord::Layout);
    RecordImage(PodcastImageRecord::Layout, picture).SetRaw(PodcastImageRecord::At2896, single);
    EXPECT_EQ(picture.mid(2896, 4), single);
}

// A plain byte range and not a field, since padding has no name by which a test could refer to it.
struct PaddingCase {
    const RecordLayout* layout;
    int offset;
    int width;
};

// The positions are written out independently of the layouts. A run fills the space up to an
// aligned position: 141 + 3 gives 144, where a raw four-byte number starts, and 3022 + 2 gives
// 3024, where the sampling frequency starts.
const PaddingCase kPaddingCases[] = {
    {&SoundInfoRecord::Layout, 141, 3},       {&SoundInfoRecord::Layout, 190, 2},
    {&SoundInfoRecord::Layout, 197, 3},       {&PodcastArticleRecord::Layout, 3022, 2},
    {&PodcastArticleRecord::Layout, 3473, 3}, {&PodcastArticleRecord::Layout, 4005, 3},
    {&PodcastImageRecord::Layout, 2881, 1},   {&PodcastImageRecord::Layout, 2891, 1},
    {&PodcastImageRecord::Layout, 3994, 2},   {&BroadcastCodeRecord::Layout, 13, 1},
    {&BroadcastCodeRecord::Layout, 4085, 1},
};

// Every field filled to its last byte: texts with "x", numbers with all bits set.
void FillEveryField(RecordImage& image) {
    // Neither "x" nor 0xFF is zero, so any byte that is still zero afterwards was not written
    // through a field.
    for (const FieldDef& field : image.Layout().fields) {
        for (int element = 0; element < field.count; ++element) {
            // Setters take one element at a time, so the text or raw value is made as wide as an
            // element, not as wide as the whole array.
            const int width = field.width / field.count;
            switch (field.kind) {
                case FieldKind::Text: image.SetText(field, QString(width, u'x'), element); break;
                // -1 has all bits set in either integer width, which leaves no zero byte in the
                // number.
                case FieldKind::Int16: image.SetInt16(field, -1, element); break;
                case FieldKind::Int32: image.SetInt32(field, -1, element); break;
                case FieldKind::Number4:
                case FieldKind::Number8:
                    image.SetRaw(field, QByteArray(width, '\xFF'), element);
                    break;
                // Padding ends up here and is left alone. So would any new kind of field, whose
                // zero bytes could then look like padding, so such a kind needs a case of its own.
                default: break;
            }
        }
    }
}

// Padding must keep its zeros even when the fields around it are full. A setter that writes too
// far, or a layout that has turned padding into a field, leaves a nonzero byte in the range.
TEST(RecordsSoundTest, PaddingBytesStayZeroWhenEveryFieldIsFilled) {
    for (const PaddingCase& c : kPaddingCases) {
        SCOPED_TRACE(c.layout->typeName);
        SCOPED_TRACE(c.offset);
        QByteArray bytes = ClearedImage(*c.layout);
        RecordImage image(*c.layout, bytes);
        FillEveryField(image);
        EXPECT_EQ(bytes.mid(c.offset, c.width), QByteArray(c.width, '\0'));
        // The bytes on either side belong to fields.
        EXPECT_NE(bytes.at(c.offset - 1), '\0');
        // A run that closes the image has no byte after it, and reading there would be outside the
        // array.
        if (c.offset + c.width < c.layout->imageLength) {
            EXPECT_NE(bytes.at(c.offset + c.width), '\0');
        }
    }
}

// The stored count is the record length minus the field's offset: a field at 224 in a record of
// 500 bytes keeps its first 276 characters.
struct SplitCase {
    const RecordLayout* layout;
    const FieldDef* field;
    int storedCharacters;
};

// Fields that run past the record length: only their first characters reach the file.
const SplitCase kSplitCases[] = {
    {&SoundInfoRecord::Layout, &SoundInfoRecord::At224, 276},
    {&ConvertDetailRecord::Layout, &ConvertDetailRecord::At173, 727},
    {&PodcastArticleRecord::Layout, &PodcastArticleRecord::At3915, 85},
    {&BroadcastCodeRecord::Layout, &BroadcastCodeRecord::At4048, 34},
};

// Plays a write followed by a read without a real file: one buffer supplies the bytes that would
// be stored, and a second one, already holding other text, receives them.
TEST(RecordsSoundTest, FieldsPastTheRecordLengthKeepOnlyTheirStoredCharacters) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.field->name);
        const int width = c.field->width;
        QString value;
        // Cycling through the alphabet makes a shift by a few bytes visible, which a text of one
        // repeated letter would hide.
        for (int i = 0; i < width; ++i) value += QChar(u'A' + i % 26);

        QByteArray written = ClearedImage(*c.layout);
        RecordImage(*c.layout, written).SetText(*c.field, value);
        // Cuts the image at the record length, so the characters of the field beyond it are lost
        // here just as they would be in the file.
        const QByteArray stored = written.left(c.layout->recordLength);

        // A read replaces the record's bytes and leaves the rest of the buffer as it was.
        QByteArray buffer = ClearedImage(*c.layout);
        RecordImage held(*c.layout, buffer);
        // "#" does not occur in the written text, so old and new characters can be told apart in
        // the result.
        held.SetText(*c.field, QString(width, u'#'));
        // Replaces as many bytes as it inserts, so the buffer keeps its size and the tail its
        // place. The record object is already attached to this buffer and has to see the new
        // bytes.
        buffer.replace(0, stored.size(), stored);

        // The expected text changes from letters to "#" exactly at the stored count. Code that
        // reads such a field therefore cannot take its last characters as coming from the file.
        EXPECT_EQ(held.Text(*c.field),
                  value.left(c.storedCharacters) + QString(width - c.storedCharacters, u'#'));
    }
}

}  // namespace
