// The text tags read from small ASF files built here: where the header may start, the content
// description and the extended descriptors, and damaged headers whose sizes, counts or lengths do
// not fit the file.
#include "sound/wma_tag.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtEndian>
#include <functional>
#include <span>
#include <utility>

#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

const QString kFile = QStringLiteral("C:\\Sons\\Titre.wma");

// The identifiers as they lie in a file.
const QByteArray kHeaderId = QByteArray::fromHex("3026B2758E66CF11A6D900AA0062CE6C");
// Differs from kHeaderId in its first byte alone, so a comparison that skips that byte would take
// one for the other.
const QByteArray kContentId = QByteArray::fromHex("3326B2758E66CF11A6D900AA0062CE6C");
// Marks the object whose body is a counted list of descriptors, each with its own name, type and
// value.
const QByteArray kExtendedId = QByteArray::fromHex("40A4D0D207E3D21197F000A0C95EA850");
// Stands for an object that gives no tags. The damaged header cases also use it to carry sizes
// that make no sense.
const QByteArray kFilePropertiesId = QByteArray::fromHex("A1DCAB8C47A9CF118EE400C00C205365");

// The type field of an extended descriptor. Of these three, kText is the one whose value is
// expected back as a tag; the other two must be stepped over by their value length.
constexpr uint16_t kText = 0;
constexpr uint16_t kBytes = 1;
constexpr uint16_t kNumber = 3;

// Gives the value as sizeof(T) bytes, lowest byte first, whatever the byte order of the machine. T
// sets the width of the field in the file, so callers name it: Le<quint16>(0) gives two bytes,
// Le<quint64>(0) eight.
template <class T>
QByteArray Le(T value) {
    // The array needs its full size beforehand, as qToLittleEndian writes through a plain pointer
    // and cannot grow it.
    QByteArray bytes(sizeof(T), '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A string field: UTF-16 with its terminating zero character.
QByteArray Text(const QString& text) {
    // Each QChar takes two bytes and the terminator two more, so "Hello" gives 12 bytes. The
    // length fields built from this size therefore count bytes, terminator included, not
    // characters.
    QByteArray bytes;
    for (QChar c : text) bytes += Le<quint16>(c.unicode());
    return bytes + Le<quint16>(0);
}

// An object: identifier, size (declared, or the real one), body.
QByteArray Object(const QByteArray& id, const QByteArray& body, int64_t declaredSize = -1) {
    // The size covers the whole object: 16 bytes of identifier, 8 of size, then the body. A
    // negative declaredSize means the real size, so that 0 can itself be declared.
    const quint64 size = declaredSize >= 0 ? quint64(declaredSize) : quint64(24 + body.size());
    return id + Le<quint64>(size) + body;
}

// Title and author, with their lengths (declared, or the real ones); the three other strings empty.
QByteArray ContentDescription(const QByteArray& title, const QByteArray& author,
                              int titleLength = -1) {
    // A titleLength of 0 or more replaces the length written but not the title bytes, so the
    // author stays where it was while the length field no longer points to it.
    const quint16 length = titleLength >= 0 ? quint16(titleLength) : quint16(title.size());
    // The five lengths come first, 10 bytes in all, and the strings follow without gaps. The
    // author is thus found by adding the title's length. With the title "Hello" and no author the
    // body is 22 bytes and the object 46.
    return Object(kContentId, Le<quint16>(length) + Le<quint16>(quint16(author.size())) +
                                  Le<quint16>(0) + Le<quint16>(0) + Le<quint16>(0) + title +
                                  author);
}

// One entry of the extended content object. The name and value are raw bytes, so a case can leave
// out the terminator or give an odd length.
struct Descriptor {
    QByteArray name;
    uint16_t type;
    QByteArray value;
    // The length to write in place of the value's real one; -1 keeps the real one.
    int declaredValueLength = -1;
};

// Writes a 16-bit count, then for each descriptor the name length, name, type, value length and
// value. Nothing separates the entries, so one wrong length shifts all that follow. The object's
// own size stays right whatever count or value length is declared, which keeps the damage inside
// the body.
QByteArray ExtendedContent(const QList<Descriptor>& descriptors, int declaredCount = -1) {
    QByteArray body = Le<quint16>(quint16(declaredCount >= 0 ? declaredCount : descriptors.size()));
    for (const Descriptor& d : descriptors) {
        const int valueLength = d.declaredValueLength >= 0 ? d.declaredValueLength : d.value.size();
        body += Le<quint16>(quint16(d.name.size())) + d.name + Le<quint16>(d.type) +
                Le<quint16>(quint16(valueLength)) + d.value;
    }
    return Object(kExtendedId, body);
}

// An object the reader skips, as the file's properties.
QByteArray FileProperties() {
    return Object(kFilePropertiesId, QByteArray(80, '\x11'));
}

// Joins the objects behind a 30-byte record: identifier 16, size 8, object count 4 and two more
// bytes. The count and size can be declared apart from the real ones, and the size includes the
// record itself.
QByteArray Header(const QList<QByteArray>& objects, int64_t declaredCount = -1,
                  int64_t declaredSize = -1) {
    QByteArray body;
    for (const QByteArray& object : objects) body += object;
    const quint32 count = quint32(declaredCount >= 0 ? declaredCount : objects.size());
    const quint64 size = declaredSize >= 0 ? quint64(declaredSize) : quint64(30 + body.size());
    return kHeaderId + Le<quint64>(size) + Le<quint32>(count) + QByteArray("\x01\x02", 2) + body;
}

// The header at offset, then some sound data.
QByteArray AsfFile(const QByteArray& header, int offset = 0) {
    // The 500 bytes after the header matter to the damaged cases: an object or value that runs
    // past its bounds still lies within the file, so the end of the file alone would not stop the
    // reader.
    return QByteArray(offset, '\xAB') + header + QByteArray(500, '\x5A');
}

QByteArray TitledFile(int offset = 0) {
    return AsfFile(Header({ContentDescription(Text(QStringLiteral("Hello")), {})}), offset);
}

// Writes the bytes over kFile, names that file to tags and returns what the read gives. A second
// call with the same tags replaces the file's content, which lets a test follow one read with
// another.
bool Read(const TempSite& site, Cls_WMATag& tags, const QByteArray& bytes) {
    WriteBytes(site.Native(kFile), bytes);
    tags.SetFilename(kFile);
    return tags.ReadWMATags();
}

using Tags = QList<std::pair<QString, QString>>;

QStringList NamesOf(const Tags& expected) {
    QStringList names;
    for (const auto& [name, value] : expected) names.append(name);
    return names;
}

// Checks the names in order, the count and the value looked up for each name. The lookup goes by
// name, so entries that share a name must all expect the same value.
void ExpectTags(const Cls_WMATag& tags, const Tags& expected) {
    EXPECT_EQ(tags.TagDescriptors(), NamesOf(expected));
    EXPECT_EQ(tags.TagCount(), expected.size());
    for (const auto& [name, value] : expected)
        EXPECT_EQ(tags.TagByDescriptor(name), value) << name.toStdString();
}

struct SearchCase {
    const char* what;
    QByteArray bytes;
    bool found;
};

TEST(WmaTagHeader, IsFoundOnlyWhenItStartsWithinTheFirst2000Bytes) {
    // The offsets sit on both sides of the limit: 1999 is the last start accepted, 2000 the first
    // refused. The last case has the identifier and the size but stops at 24 of the record's 30
    // bytes.
    const SearchCase cases[] = {
        {"at 0", TitledFile(0), true},
        {"at 1999", TitledFile(1999), true},
        {"at 2000", TitledFile(2000), false},
        {"short file", QByteArray("ASF"), false},
        {"header record cut", kHeaderId + Le<quint64>(30), false},
    };
    for (const SearchCase& c : cases) {
        TempSite site;
        Cls_WMATag tags;
        EXPECT_EQ(Read(site, tags, c.bytes), c.found) << c.what;
        // A null QString compares equal to an empty one, so this does not tell the two apart.
        EXPECT_EQ(tags.TagByDescriptor(QStringLiteral("WM/Title")),
                  c.found ? QStringLiteral("Hello") : QString())
            << c.what;
        // A file without a usable header is an ordinary result, not an error to log.
        EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty()) << c.what;
    }
}

// The bytes to read and the tags they must give, in file order. The object is put in a header by
// ExpectEachObjectsTags, while the damaged header test stores a whole file in it.
struct TagsCase {
    const char* what;
    QByteArray object;
    Tags expected;
};

// Each case's object alone in a header: the file reads and gives the tags expected.
void ExpectEachObjectsTags(std::span<const TagsCase> cases) {
    // A new site and a new reader for each case keep tags from passing from one case to the next.
    for (const TagsCase& c : cases) {
        TempSite site;
        Cls_WMATag tags;
        EXPECT_TRUE(Read(site, tags, AsfFile(Header({c.object})))) << c.what;
        ExpectTags(tags, c.expected);
    }
}

TEST(WmaTagContent, TitleAndAuthorAreReadFromTheirOwnBytes) {
    const QByteArray hello = Text(QStringLiteral("Hello"));
    // Five characters and the terminator, two bytes each. The cases below rely on real byte
    // lengths.
    ASSERT_EQ(hello.size(), 12);
    // A string of length 0 gives no tag, as "author only" shows, but a title of one byte, too
    // short for a character, still gives an entry with an empty value. The author must then be
    // read from the very next byte, at an odd position.
    const TagsCase cases[] = {
        {"title only", ContentDescription(hello, {}), {{"WM/Title", "Hello"}}},
        {"author only",
         ContentDescription({}, Text(QStringLiteral("Bob"))),
         {{"WM/Artist", "Bob"}}},
        {"both",
         ContentDescription(hello, Text(QStringLiteral("Bob"))),
         {{"WM/Title", "Hello"}, {"WM/Artist", "Bob"}}},
        {"title of one byte",
         ContentDescription(QByteArray(1, '\0'), Text(QStringLiteral("Bob"))),
         {{"WM/Title", ""}, {"WM/Artist", "Bob"}}},
    };
    ExpectEachObjectsTags(cases);
}

TEST(WmaTagExtended, KeepsTextDescriptorsAndReadsPastTheOthers) {
    const QByteArray genre = Text(QStringLiteral("WM/Genre"));
    const QByteArray jazz = Text(QStringLiteral("Jazz"));
    // Dropped descriptors come before a text one, so the second is found only if the first was
    // stepped over exactly. The picture's 40,000 bytes exceed 32,767, so its length must be taken
    // as unsigned. When a name comes twice both entries are kept, and the lookup gives the later
    // value, "Jazz" and not "Rock".
    const TagsCase cases[] = {
        {"text",
         ExtendedContent(
             {{Text(QStringLiteral("WM/AlbumTitle")), kText, Text(QStringLiteral("Best of"))}}),
         {{"WM/AlbumTitle", "Best of"}}},
        {"number dropped",
         ExtendedContent({{Text(QStringLiteral("WM/TrackNumber")), kNumber, Le<quint32>(7)},
                          {genre, kText, jazz}}),
         {{"WM/Genre", "Jazz"}}},
        {"picture dropped",
         ExtendedContent({{Text(QStringLiteral("WM/Picture")), kBytes, QByteArray(40000, '\x7F')},
                          {genre, kText, jazz}}),
         {{"WM/Genre", "Jazz"}}},
        {"same name twice",
         ExtendedContent({{genre, kText, Text(QStringLiteral("Rock"))}, {genre, kText, jazz}}),
         {{"WM/Genre", "Jazz"}, {"WM/Genre", "Jazz"}}},
        {"names and values of 0 or 1 byte",
         ExtendedContent({{{}, kText, Text(QStringLiteral("x"))},
                          {QByteArray(1, '\0'), kText, QByteArray(1, '\0')},
                          {genre, kText, jazz}}),
         {{"", ""}, {"", ""}, {"WM/Genre", "Jazz"}}},
    };
    ExpectEachObjectsTags(cases);
}

TEST(WmaTag, ReadsEveryObjectOfTheHeaderInOrderAndLooksUpWithoutCase) {
    TempSite site;
    Cls_WMATag tags;
    // The first object gives no tags and takes 104 bytes, 24 of record and 80 of body; the reader
    // has to move on by that size to reach the other two.
    ASSERT_TRUE(Read(
        site, tags,
        AsfFile(Header({
            FileProperties(),
            ContentDescription(Text(QStringLiteral("Hello")), Text(QStringLiteral("Bob"))),
            ExtendedContent(
                {{Text(QStringLiteral("WM/AlbumTitle")), kText, Text(QStringLiteral("Best of"))}}),
        }))));
    // The names come back as the file spells them, in the order of the objects; ignoring case
    // concerns the lookup alone.
    EXPECT_EQ(tags.TagDescriptors(), QStringList({"WM/Title", "WM/Artist", "WM/AlbumTitle"}));
    EXPECT_EQ(tags.TagByDescriptor(QStringLiteral("wm/title")), QStringLiteral("Hello"));
    EXPECT_EQ(tags.TagByDescriptor(QStringLiteral("WM/ARTIST")), QStringLiteral("Bob"));
    EXPECT_EQ(tags.TagByDescriptor(QStringLiteral("WM/Composer")), QString());
}

// An event waiting when the read starts runs once the first object is read, before the second.
TEST(WmaTag, TheWindowsEventsRunBetweenTwoObjects) {
    TempSite site;
    Cls_WMATag tags;
    // Stays -1 if the queued call never runs during the read.
    int16_t countSeen = -1;
    // The queued call waits for the event loop to be served, which here happens inside the read.
    // It holds references to tags and countSeen, so it has to run before the test returns.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { countSeen = tags.TagCount(); }, Qt::QueuedConnection);
    ASSERT_TRUE(Read(site, tags,
                     AsfFile(Header({ContentDescription(Text(QStringLiteral("Hello")), {}),
                                     ExtendedContent({{Text(QStringLiteral("WM/Genre")), kText,
                                                       Text(QStringLiteral("Jazz"))}})}))));
    // Each object gives one tag: 0 would mean the event ran before the first object, 2 after the
    // second.
    EXPECT_EQ(countSeen, 1);
    EXPECT_EQ(tags.TagCount(), 2);
}

TEST(WmaTag, ReadFindingNoTagsClearsThoseOfTheEarlierRead) {
    const std::pair<const char*, QByteArray> untagged[] = {
        {"header without tags", AsfFile(Header({FileProperties()}))},
        {"no header", QByteArray(3000, '\x01')},
    };
    for (const auto& [what, bytes] : untagged) {
        TempSite site;
        Cls_WMATag tags;
        ASSERT_TRUE(Read(site, tags, TitledFile()));
        // Makes sure there is a tag to clear, without which the checks below would prove nothing.
        ASSERT_EQ(tags.TagCount(), 1);
        Read(site, tags, bytes);
        EXPECT_EQ(tags.TagCount(), 0) << what;
        EXPECT_TRUE(tags.TagDescriptors().isEmpty()) << what;
        EXPECT_EQ(tags.TagByDescriptor(QStringLiteral("WM/Title")), QString()) << what;
    }
}

TEST(WmaTag, ReadWithoutFileNameKeepsTheTagsOfTheEarlierRead) {
    TempSite site;
    Cls_WMATag tags;
    ASSERT_TRUE(Read(site, tags, TitledFile()));
    // With no name the read gives false before it touches the tags, and logs nothing. A named file
    // that cannot be opened does clear them, as the next test shows.
    tags.SetFilename(QString());
    EXPECT_FALSE(tags.ReadWMATags());
    EXPECT_EQ(tags.TagByDescriptor(QStringLiteral("WM/Title")), QStringLiteral("Hello"));
    EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty());
}

TEST(WmaTag, FileThatCannotBeOpenedIsReportedAndGivesNoTags) {
    TempSite site;
    Cls_WMATag tags;
    ASSERT_TRUE(Read(site, tags, TitledFile()));
    // This file is never written to the site, so opening it fails.
    tags.SetFilename(QStringLiteral("C:\\Sons\\Absent.wma"));
    EXPECT_FALSE(tags.ReadWMATags());
    EXPECT_EQ(tags.TagCount(), 0);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Source:Cls_WMATag:ReadWMATags")).size(), 1);
}

// A damaged header ends the walk where it stops making sense: the read gives false and keeps the
// tags found before that point.
TEST(WmaTagDamagedHeader, WalkStopsAtTheFirstObjectThatDoesNotFit) {
    const QByteArray title = ContentDescription(Text(QStringLiteral("Hello")), {});
    const QByteArray genre =
        ExtendedContent({{Text(QStringLiteral("WM/Genre")), kText, Text(QStringLiteral("Jazz"))}});
    // Title object 46 bytes, genre object 60, record 30: the header is 136 bytes and the genre
    // starts at byte 76.
    const QByteArray whole = AsfFile(Header({title, genre}));
    const QByteArray unknownRecord = QByteArray(10, '\0');
    // A size of 0 would never move the walk forward, and 20 is less than the 24 bytes of the
    // object's own record. The header declared one byte short, 135, leaves the genre ending at
    // 136, outside it, though the file holds it whole. The cut file keeps 133 bytes, so the title
    // still fits and the genre does not. In the last three cases the bad object ends the walk, so
    // the good object after it gives no tags.
    const TagsCase cases[] = {
        {"object of size 0",
         AsfFile(Header({title, Object(kFilePropertiesId, unknownRecord, 0), genre})),
         {{"WM/Title", "Hello"}}},
        {"object smaller than its record",
         AsfFile(Header({title, Object(kFilePropertiesId, unknownRecord, 20), genre})),
         {{"WM/Title", "Hello"}}},
        {"object beyond the header",
         AsfFile(Header({title, genre}, -1, 30 + title.size() + genre.size() - 1)),
         {{"WM/Title", "Hello"}}},
        {"more objects counted than the header holds",
         AsfFile(Header({title, genre}, 5)),
         {{"WM/Title", "Hello"}, {"WM/Genre", "Jazz"}}},
        {"file cut inside the header",
         whole.left(30 + title.size() + genre.size() - 3),
         {{"WM/Title", "Hello"}}},
        {"title longer than its object",
         AsfFile(Header({ContentDescription(Text(QStringLiteral("Hello")), {}, 400), genre})),
         {}},
        {"value longer than its object",
         AsfFile(
             Header({ExtendedContent(
                         {{Text(QStringLiteral("WM/Genre")), kText, Text(QStringLiteral("Jazz"))},
                          {Text(QStringLiteral("WM/Mood")), kNumber, Le<quint32>(1), 300}}),
                     title})),
         {{"WM/Genre", "Jazz"}}},
        {"more descriptors counted than the object holds",
         AsfFile(Header(
             {ExtendedContent(
                  {{Text(QStringLiteral("WM/Genre")), kText, Text(QStringLiteral("Jazz"))}}, 3),
              title})),
         {{"WM/Genre", "Jazz"}}},
    };
    for (const TagsCase& c : cases) {
        TempSite site;
        Cls_WMATag tags;
        // Here the object is already a complete file, so it is read as it stands.
        EXPECT_FALSE(Read(site, tags, c.object)) << c.what;
        ExpectTags(tags, c.expected);
        // Damage shows in the false result alone; it is not logged as an error.
        EXPECT_TRUE(site.LogLinesWith(QStringLiteral("Err:")).isEmpty()) << c.what;
    }
}

// The tag count stops at 32,767, the largest 16-bit signed value. The file holds two more, a
// number its unsigned 16-bit count can still express. The read succeeds all the same, and the two
// dropped tags give one log line between them, not one each.
TEST(WmaTagDamagedHeader, TagsBeyondTheCountAreDroppedAndReportedOnce) {
    TempSite site;
    Cls_WMATag tags;
    // Descriptors without name nor value, text typed: 32,767 fill the count.
    const QList<Descriptor> empties(INT16_MAX + 2, Descriptor{{}, kText, {}});
    EXPECT_TRUE(Read(site, tags, AsfFile(Header({ExtendedContent(empties)}))));
    EXPECT_EQ(tags.TagCount(), INT16_MAX);
    EXPECT_EQ(tags.TagDescriptors().size(), INT16_MAX);
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Source:Cls_WMATag:ReadWMATags")).size(), 1);
}

// Each call must leave its trace on the screen and none in the log. No file name is set, so
// ReadWMATags returns early and its trace has to come before that return.
TEST(WmaTag, MembersTraceOnTheDebugScreenOnly) {
    Cls_WMATag tags;
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"ReadWMATags", [&] { tags.ReadWMATags(); }},
        {"TagByDescriptor", [&] { tags.TagByDescriptor(QStringLiteral("WM/Title")); }},
        {"TagDescriptors", [&] { tags.TagDescriptors(); }},
        {"TagCount", [&] { tags.TagCount(); }},
        {"Filename", [&] { tags.Filename(); }},
    };
    for (const auto& [member, call] : calls) {
        const Traces traces = TracesOf(QStringLiteral("Cls_WMATag:") + QLatin1String(member), call);
        EXPECT_FALSE(traces.log) << member;
        EXPECT_TRUE(traces.screen) << member;
    }
}

}  // namespace
