// The music files' record layouts (20 to 36) as the suite's other programs read them: the byte
// positions of the fields they rely on, written through RecordImage, and the shape of every
// layout (fields in order, no overlap, numbers aligned, image covered).
#include "database/records_music.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <string>

#include "database/record_image.h"

namespace {

// Every shape test below runs once for each of these 17 entries, so a layout left out of the table
// has its individual fields tested at best, not its shape. The entries are pointers because the
// layouts are static objects shared with the record code.
const RecordLayout* const kMusicLayouts[] = {
    &ArtistRecord::Layout,        &CodeRecord::Layout,           &TrackRecord::Layout,
    &SubjectStackRecord::Layout,  &CategoryStackRecord::Layout,  &PriorityRecord::Layout,
    &RecorderTrackRecord::Layout, &AdRunningOrderRecord::Layout, &PlayedEventRecord::Layout,
    &TrackKeyRecord::Layout,      &ClockTemplateRecord::Layout,  &CuePointRecord::Layout,
    &TrackInfoRecord::Layout,     &ArtistHistoryRecord::Layout,  &TrackHistoryRecord::Layout,
    &EventHistoryRecord::Layout,  &TitleReferenceRecord::Layout,
};

// QByteArray::mid clips a range that passes the end, so an image that is too short gives a shorter
// result and a failed comparison, not a read outside the buffer.
QByteArray Bytes(const QByteArray& image, int offset, int length) {
    return image.mid(offset, length);
}

// A record image over bytes that hold garbage, cleared the way a record is before it is filled.
struct Image {
    // Takes the larger of the two lengths because either can win: the track image runs 8 bytes
    // past its stored record, while the title reference image is shorter than its record. The 0xAA
    // filling is neither a blank nor a zero, so a byte that clearing misses stands out.
    explicit Image(const RecordLayout& layout)
        : bytes(std::max(layout.recordLength, layout.imageLength), '\xAA'), record(layout, bytes) {
        // The tests count on the state this leaves: blanks in text fields and zeros in padding.
        record.Clear();
    }
    // Must stay declared before the record: members are initialised in declaration order, and the
    // record is built over this buffer and writes into it.
    QByteArray bytes;
    RecordImage record;
};

int Alignment(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int16: return 2;
        case FieldKind::Int32:
        case FieldKind::Number4:
        // Eight bytes wide but aligned on 4 only, so offset 12 is accepted for this kind and
        // offset 14 is not.
        case FieldKind::Number8: return 4;
        default: return 1;
    }
}

// Zero means that the kind has no fixed element width, so a caller has to test for it before
// comparing widths.
int ElementWidth(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int16: return 2;
        case FieldKind::Int32:
        case FieldKind::Number4: return 4;
        case FieldKind::Number8: return 8;
        default: return 0;
    }
}

class MusicLayoutShape : public ::testing::TestWithParam<const RecordLayout*> {};

// Walks the fields with a running end position. A field that starts beyond it reveals a gap, one
// that starts before it an overlap; fields of 8 and 5 bytes must start at 0 and 8 and leave the
// position at 13.
TEST_P(MusicLayoutShape, FieldsFollowEachOtherWithoutGapOrOverlapAndFillTheImage) {
    const RecordLayout& layout = *GetParam();
    int next = 0;
    for (const FieldDef& field : layout.fields) {
        // The expectations print bare numbers, so this adds the layout and the field's offset to
        // the message of a failure in this pass of the loop.
        SCOPED_TRACE(testing::Message() << layout.typeName << " field at " << field.offset);
        EXPECT_EQ(field.offset, next);
        // Asserts instead of expecting because the next line divides by the count, and a zero
        // there would crash the whole program.
        ASSERT_GT(field.count, 0);
        // The width covers the whole array, so an element's width is the width divided by the
        // count and must come out even.
        EXPECT_EQ(field.width % field.count, 0);
        // Continues from the field's own offset, not from the expected one, so a single gap is
        // reported once and does not fail every later field.
        next = field.offset + field.width;
    }
    EXPECT_EQ(next, layout.imageLength) << layout.typeName;
}

// An image has to end on a multiple of its strictest alignment. The recorder track's last text
// ends at byte 150, for instance, and two padding bytes bring the image to 152, a multiple of 4.
TEST_P(MusicLayoutShape, NumbersAreAlignedAndTheImageIsRoundedToTheLargestAlignment) {
    const RecordLayout& layout = *GetParam();
    // Starts at 1 so that a layout of texts alone accepts any image length.
    int largest = 1;
    for (const FieldDef& field : layout.fields) {
        SCOPED_TRACE(testing::Message() << layout.typeName << " field at " << field.offset);
        const int alignment = Alignment(field.kind);
        largest = std::max(largest, alignment);
        EXPECT_EQ(field.offset % alignment, 0);
        // Texts and padding may have any width. A number's width must be its element width times
        // the count, so three Int16 elements take 6 bytes.
        if (ElementWidth(field.kind) != 0) {
            EXPECT_EQ(field.width, ElementWidth(field.kind) * field.count);
        }
    }
    EXPECT_EQ(layout.imageLength % largest, 0) << layout.typeName;
}

TEST_P(MusicLayoutShape, OnlyPaddingIsUnnamedAndNamesAreUnique) {
    const RecordLayout& layout = *GetParam();
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldDef& field = layout.fields[i];
        SCOPED_TRACE(testing::Message() << layout.typeName << " field at " << field.offset);
        // Comparing the two conditions checks both directions at once: padding must have an empty
        // name and any other field must not. The name has to be a real string even for padding,
        // since std::string cannot be built from a null pointer.
        EXPECT_EQ(field.kind == FieldKind::Padding, std::string(field.name).empty());
        // Padding fields share the empty name, so comparing them with each other would report
        // false duplicates.
        if (field.kind == FieldKind::Padding) continue;
        // Starting after the current field compares each pair once. Padding can still turn up on
        // this side, where its empty name differs from any proper name.
        for (size_t j = i + 1; j < layout.fields.size(); ++j) {
            EXPECT_STRNE(field.name, layout.fields[j].name);
        }
    }
}

// The type name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(MusicFiles, MusicLayoutShape, ::testing::ValuesIn(kMusicLayouts),
                         [](const auto& info) { return std::string(info.param->typeName); });

TEST(ArtistRecordImage, PlayCountIsLittleEndianAfterAZeroPaddingByte) {
    Image artist(ArtistRecord::Layout);
    artist.record.SetText(ArtistRecord::PlayCountValid, "O");
    artist.record.SetInt16(ArtistRecord::PlayCount, 0x0102);

    // The flag is at 190, padding at 191 and the number at 192, low byte first. The explicit
    // length is needed because the literal contains a zero byte, where a plain conversion would
    // stop.
    EXPECT_EQ(Bytes(artist.bytes, 190, 4), QByteArray("O\x00\x02\x01", 4));
}

// One flag byte at 45, four digits from 46 and eight from 50 make up the 13 bytes compared in one
// piece.
TEST(ArtistRecordImage, TrackCountsAndQuotaLieWhereTheCountersAreRead) {
    Image artist(ArtistRecord::Layout);
    artist.record.SetText(ArtistRecord::HasTracks, "O");
    artist.record.SetText(ArtistRecord::TrackCount, "0012");
    artist.record.SetText(ArtistRecord::TotalDuration, "00000225");
    artist.record.SetText(ArtistRecord::Quota, "-");

    EXPECT_EQ(Bytes(artist.bytes, 45, 13), QByteArray("O001200000225"));
    EXPECT_EQ(Bytes(artist.bytes, 264, 1), QByteArray("-"));
}

// An element starts at the field's offset plus its index times the element width. Artist 4 fills
// bytes 259 to 263, right up to the quota at 264, and voice 2 is the third single byte from 265,
// which puts it at 267.
TEST(ArtistRecordImage, ArrayElementsFollowEachOther) {
    Image artist(ArtistRecord::Layout);
    artist.record.SetText(ArtistRecord::ForbiddenArtists, "00042", 4);
    artist.record.SetText(ArtistRecord::DefaultVoices, "F", 2);
    artist.record.SetText(ArtistRecord::Groups, "G1", 0);

    EXPECT_EQ(Bytes(artist.bytes, 259, 5), QByteArray("00042"));
    EXPECT_EQ(Bytes(artist.bytes, 265, 5), QByteArray("  F  "));
    EXPECT_EQ(Bytes(artist.bytes, 275, 25), QByteArray("G1").leftJustified(25, ' '));
}

// The euro sign is the telling character: Windows-1252 stores it as 0x80, while Latin-1 has no
// code for it. The accented letter is 0xE9 in both.
TEST(ArtistRecordImage, LabelIsStoredInWindows1252) {
    Image artist(ArtistRecord::Layout);
    artist.record.SetText(ArtistRecord::Label, QString::fromUtf8("Zoé €"));

    EXPECT_EQ(Bytes(artist.bytes, 15, 30), QByteArray("Zo\xE9 \x80").leftJustified(30, ' '));
}

TEST(CodeRecordImage, CategoryCountersAreDataCharacters637To648) {
    Image code(CodeRecord::Layout);
    // The text starts as blanks up to the end of the duration so that both replacements have
    // characters to overwrite. Each replacement must be exactly as long as its width, or
    // everything after it shifts.
    QString data(CodeRecord::kTotalDurationIndex + CodeRecord::kTotalDurationWidth, ' ');
    data.replace(CodeRecord::kTrackCountIndex, CodeRecord::kTrackCountWidth, "0012");
    data.replace(CodeRecord::kTotalDurationIndex, CodeRecord::kTotalDurationWidth, "00000225");
    code.record.SetText(CodeRecord::TableType, "CATEG");
    code.record.SetText(CodeRecord::Code, "POP");
    code.record.SetText(CodeRecord::Data, data);

    EXPECT_EQ(Bytes(code.bytes, 0, 10), QByteArray("CATEGPOP  "));
    // Character 637 of the data is byte 40 + 636 of the record.
    EXPECT_EQ(Bytes(code.bytes, 676, 12), QByteArray("001200000225"));
    // The data given ends after character 648, and the rest of the field has to be filled with
    // blanks.
    EXPECT_EQ(Bytes(code.bytes, 688, 292), QByteArray(292, ' '));
}

// The six digits 000225 are stored in two places, the first two at 465 and the last four at 103,
// so code that reads or writes the duration has to handle both fields.
TEST(TrackRecordImage, PlayDurationIsSplitBetweenOffsets465And103) {
    Image track(TrackRecord::Layout);
    track.record.SetText(TrackRecord::PlayDurationHigh, "00");
    track.record.SetText(TrackRecord::PlayDurationLow, "0225");

    EXPECT_EQ(Bytes(track.bytes, 465, 2), QByteArray("00"));
    EXPECT_EQ(Bytes(track.bytes, 103, 4), QByteArray("0225"));
}

TEST(TrackRecordImage, PeriodFlagsLieAt433And434And547) {
    Image track(TrackRecord::Layout);
    track.record.SetText(TrackRecord::PeriodDateFlag, "A");
    track.record.SetText(TrackRecord::PeriodWeekFlag, "N");
    track.record.SetText(TrackRecord::PeriodPermanentFlag, "O");

    EXPECT_EQ(Bytes(track.bytes, 433, 2), QByteArray("AN"));
    EXPECT_EQ(Bytes(track.bytes, 547, 1), QByteArray("O"));
}

// The first 23 bytes are 8 for the track code, 5 for each of two artists and 5 for the album. The
// two artists differ so that swapped elements would show.
TEST(TrackRecordImage, KeyFieldsLieAtTheirKeyOffsets) {
    Image track(TrackRecord::Layout);
    track.record.SetText(TrackRecord::Code, "00000042");
    track.record.SetText(TrackRecord::ArtistCodes, "00007", 0);
    track.record.SetText(TrackRecord::ArtistCodes, "00009", 1);
    track.record.SetText(TrackRecord::AlbumCode, "ALB01");
    track.record.SetText(TrackRecord::Title, "Song");
    track.record.SetText(TrackRecord::PackageCode, "PKG01");
    track.record.SetText(TrackRecord::CategoryCode, "POP");

    EXPECT_EQ(Bytes(track.bytes, 0, 23), QByteArray("000000420000700009ALB01"));
    EXPECT_EQ(Bytes(track.bytes, 23, 40), QByteArray("Song").leftJustified(40, ' '));
    EXPECT_EQ(Bytes(track.bytes, 63, 10), QByteArray("PKG01POP  "));
}

// 300 is 0x012C and is stored as 2C 01; -2 is 0xFFFE and is stored as FE FF. The two bytes between
// the numbers keep the blanks they were cleared to.
TEST(TrackRecordImage, BroadcastCountsAreLittleEndianInt16s) {
    Image track(TrackRecord::Layout);
    track.record.SetInt16(TrackRecord::BroadcastCount, 300);
    track.record.SetInt16(TrackRecord::At858, -2);

    EXPECT_EQ(Bytes(track.bytes, 854, 2), QByteArray("\x2C\x01", 2));
    EXPECT_EQ(Bytes(track.bytes, 856, 2), QByteArray("  "));
    EXPECT_EQ(Bytes(track.bytes, 858, 2), QByteArray("\xFE\xFF", 2));
}

TEST(TrackRecordImage, TheLastFieldsStraddleTheEndOfTheStoredRecord) {
    Image track(TrackRecord::Layout);
    track.record.SetText(TrackRecord::ModificationDate, "20240131");
    track.record.SetText(TrackRecord::SubCategory, "3");
    track.record.SetText(TrackRecord::At900, "BEYOND");

    // The buffer takes the image length here, as it is the larger of the two. The date fills 891
    // to 898 and the subcategory 899, the last byte that is stored.
    ASSERT_EQ(track.bytes.size(), 908);
    EXPECT_EQ(Bytes(track.bytes, 891, 9), QByteArray("202401313"));
    // The stored record ends here; the image runs on for 8 more bytes.
    EXPECT_EQ(Bytes(track.bytes, 900, 8), QByteArray("BEYOND  "));
}

TEST(TrackStackImage, BothStackFilesShareOneLayout) {
    // The same field definitions are used with both layouts, so a change to one stack file's
    // positions has to be made for the other too.
    for (const RecordLayout* layout : {&SubjectStackRecord::Layout, &CategoryStackRecord::Layout}) {
        Image stack(*layout);
        stack.record.SetText(TrackStackFields::TrackCode, "00000042");
        stack.record.SetText(TrackStackFields::StackCode, "ROCK");
        stack.record.SetText(TrackStackFields::At13, "000001");
        stack.record.SetText(TrackStackFields::At19, "000001");
        stack.record.SetText(TrackStackFields::PlayDurationLow, "0225");
        stack.record.SetText(TrackStackFields::PlayDurationHigh, "00");

        EXPECT_EQ(Bytes(stack.bytes, 0, 25), QByteArray("00000042ROCK 000001000001"))
            << layout->typeName;
        EXPECT_EQ(Bytes(stack.bytes, 80, 4), QByteArray("0225")) << layout->typeName;
        EXPECT_EQ(Bytes(stack.bytes, 94, 2), QByteArray("00")) << layout->typeName;
    }
    // The byte checks cannot tell the two layouts apart; the file number does.
    EXPECT_EQ(SubjectStackRecord::Layout.fileNo, 23);
    EXPECT_EQ(CategoryStackRecord::Layout.fileNo, 24);
}

TEST(RecorderTrackRecordImage, DurationIsAnAlignedInt32AndTheImageEndsInPadding) {
    Image recorder(RecorderTrackRecord::Layout);
    recorder.record.SetText(RecorderTrackRecord::SoundState, "E");
    recorder.record.SetInt32(RecorderTrackRecord::Duration, 225000);
    recorder.record.SetText(RecorderTrackRecord::State, "X");

    ASSERT_EQ(recorder.bytes.size(), 152);
    // The text byte at 112 is followed by three zeros so that the number starts at 116, a multiple
    // of 4. 225000 is 0x00036EE8, stored from its low byte up.
    EXPECT_EQ(Bytes(recorder.bytes, 112, 8), QByteArray("E\x00\x00\x00\xE8\x6E\x03\x00", 8));
    EXPECT_EQ(Bytes(recorder.bytes, 149, 3), QByteArray("X\x00\x00", 3));
}

// The keys adjoin each other: 19 bytes from 8, 14 from 27 and 39 from 41. The track code is
// repeated at the end of each one, so all three copies have to be written together.
TEST(RecorderTrackRecordImage, EachKeyRunsFromItsKindLetterToATrackCode) {
    Image recorder(RecorderTrackRecord::Layout);
    recorder.record.SetText(RecorderTrackRecord::ArtistKeyLetter, "*");
    recorder.record.SetText(RecorderTrackRecord::ArtistCode, "00007");
    recorder.record.SetText(RecorderTrackRecord::ArtistKeyCode, "00000042");
    recorder.record.SetText(RecorderTrackRecord::CategoryKeyLetter, "*");
    recorder.record.SetText(RecorderTrackRecord::CategoryCode, "POP");
    recorder.record.SetText(RecorderTrackRecord::CategoryKeyCode, "00000042");
    recorder.record.SetText(RecorderTrackRecord::TitleKeyLetter, "*");
    recorder.record.SetText(RecorderTrackRecord::Title, "Song");
    recorder.record.SetText(RecorderTrackRecord::TitleKeyCode, "00000042");

    EXPECT_EQ(Bytes(recorder.bytes, 8, 19), QByteArray("*00007     00000042"));
    EXPECT_EQ(Bytes(recorder.bytes, 27, 14), QByteArray("*POP  00000042"));
    EXPECT_EQ(Bytes(recorder.bytes, 41, 39),
              QByteArray("*Song").leftJustified(31, ' ') + QByteArray("00000042"));
}

TEST(CuePointRecordImage, KeyAndValuesLieAt0To31) {
    Image cue(CuePointRecord::Layout);
    cue.record.SetText(CuePointRecord::TrackCode, "00000042");
    cue.record.SetText(CuePointRecord::PointerKind, "1");
    cue.record.SetText(CuePointRecord::PointerNumber, "07");
    cue.record.SetText(CuePointRecord::FirstValue, "0000012500");
    cue.record.SetText(CuePointRecord::SecondValue, "0000225000");
    cue.record.SetText(CuePointRecord::At31, "+");

    // The first eleven characters are the track code, the kind 1 and the number 07. The two values
    // take ten digits each, which puts the sign at 31, and byte 32 stays blank.
    EXPECT_EQ(Bytes(cue.bytes, 0, 33), QByteArray("00000042107"
                                                  "0000012500"
                                                  "0000225000"
                                                  "+ "));
}

TEST(EventHistoryRecordImage, NumbersSitBetweenZeroPaddingBytes) {
    Image event(EventHistoryRecord::Layout);
    event.record.SetText(EventHistoryRecord::At270, "Z");
    event.record.SetInt16(EventHistoryRecord::At272, 1);
    event.record.SetText(EventHistoryRecord::At329, "Y");
    // Raw bytes go in exactly as given, with no conversion of value or byte order.
    event.record.SetRaw(EventHistoryRecord::At332, QByteArray("\x01\x02\x03\x04", 4));
    event.record.SetText(EventHistoryRecord::At344, "W");
    event.record.SetRaw(EventHistoryRecord::At348, QByteArray("\x05\x06\x07\x08", 4));

    ASSERT_EQ(event.bytes.size(), 408);
    // One zero brings the Int16 to 272. In the same way, two zeros after 329 bring the next number
    // to 332, and three after 344 bring the last one to 348.
    EXPECT_EQ(Bytes(event.bytes, 270, 4), QByteArray("Z\x00\x01\x00", 4));
    EXPECT_EQ(Bytes(event.bytes, 329, 7), QByteArray("Y\x00\x00\x01\x02\x03\x04", 7));
    EXPECT_EQ(Bytes(event.bytes, 344, 8), QByteArray("W\x00\x00\x00\x05\x06\x07\x08", 8));
    EXPECT_EQ(Bytes(event.bytes, 406, 2), QByteArray(2, '\0'));
}

TEST(EventHistoryRecordImage, SoundReferenceFollowsTheElementFamily) {
    Image event(EventHistoryRecord::Layout);
    event.record.SetText(EventHistoryRecord::At0, "20240131");
    event.record.SetText(EventHistoryRecord::ElementFamily, "Son");
    event.record.SetText(EventHistoryRecord::SoundReference, "00000042");

    EXPECT_EQ(Bytes(event.bytes, 0, 8), QByteArray("20240131"));
    EXPECT_EQ(Bytes(event.bytes, 31, 3), QByteArray("Son"));
    // The eight digits are followed by blanks up to byte 67.
    EXPECT_EQ(Bytes(event.bytes, 55, 13), QByteArray("00000042     "));
}

TEST(ClockTemplateRecordImage, ArtistCriterionLiesAt38) {
    Image clock(ClockTemplateRecord::Layout);
    clock.record.SetText(ClockTemplateRecord::ClockCode, "H0001");
    clock.record.SetText(ClockTemplateRecord::ElementFamily, "Son");
    clock.record.SetText(ClockTemplateRecord::ElementSubKind, "Mus");
    clock.record.SetText(ClockTemplateRecord::SelectionKind, "ARTIS");
    clock.record.SetText(ClockTemplateRecord::SelectionValue, "ARTIS00007");
    clock.record.SetInt16(ClockTemplateRecord::At248, 513);

    EXPECT_EQ(Bytes(clock.bytes, 0, 5), QByteArray("H0001"));
    // Three bytes each for family and subkind and eight for the selection kind put the selection
    // value at 38. It repeats the kind in front of the artist code.
    EXPECT_EQ(Bytes(clock.bytes, 24, 24), QByteArray("SonMusARTIS   ARTIS00007"));
    EXPECT_EQ(Bytes(clock.bytes, 248, 2), QByteArray("\x01\x02", 2));
}

// The same eight-digit track code sits at byte 10 in the key record, after two five-character
// parts, but at byte 0 in the info record.
TEST(TrackKeyAndInfoRecordImages, TrackCodeFollowsTheCriterionOrLeadsTheInfo) {
    Image key(TrackKeyRecord::Layout);
    key.record.SetText(TrackKeyRecord::Criterion, "ARTIS");
    key.record.SetText(TrackKeyRecord::CriterionValue, "00007");
    key.record.SetText(TrackKeyRecord::TrackCode, "00000042");
    EXPECT_EQ(Bytes(key.bytes, 0, 18), QByteArray("ARTIS0000700000042"));

    Image info(TrackInfoRecord::Layout);
    info.record.SetText(TrackInfoRecord::TrackCode, "00000042");
    info.record.SetText(TrackInfoRecord::InfoKind, "03");
    EXPECT_EQ(Bytes(info.bytes, 0, 10), QByteArray("0000004203"));
}

TEST(TitleReferenceRecordImage, ImageIsShorterThanTheRecord) {
    // Starts from an empty buffer because the Image helper would size it to the longer record
    // length and hide the size the image itself asks for.
    QByteArray bytes;
    RecordImage title(TitleReferenceRecord::Layout, bytes);
    // The text is longer than the field on purpose: only 387 of the 400 characters fit between
    // byte 408 and the image's end at 795, and the surplus must be dropped without growing the
    // buffer.
    title.SetText(TitleReferenceRecord::At408, QString(400, 'x'));

    EXPECT_EQ(bytes.size(), 795);
    EXPECT_EQ(Bytes(bytes, 408, 387), QByteArray(387, 'x'));
}

}  // namespace
