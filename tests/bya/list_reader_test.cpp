// The Bya list answer reader on answer files written by each test: the rows a title gives, its
// sound formats, album colours and spans, the files already in the work folder, the format list
// and its filter, what one title may and may not take from another, and the failures.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>
#include <algorithm>
#include <vector>

#include "bya/bya_files.h"
#include "bya/bya_grid_layout.h"
#include "bya/bya_list_reader.h"
#include "core/log_secrets.h"
#include "platform/grid/spread_model.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

namespace Col = Lib_Tableur::ByaCol;
using Lib_Bya::AnswerFile;

// Paths are written as the client sees them. The fixture passes them through site.Native before
// touching the disk, so a test never writes to this literal folder.
const QString kWork = QStringLiteral("C:\\Bya");
const QString kAnswer = QStringLiteral("C:\\Bya\\2024-05-01-10-00-00_News.xml");
// First entry of the format list. Index 0 stands for no filtering, so every format list in these
// tests must begin with it.
const QString kAll = QStringLiteral("Tous les formats");

// A link of a title: "lib", "type", text.
struct Link {
    // For a sound link this text ends up unchanged in the Format cell and in the format list. For
    // the others it decides what the link is, such as "XML Descripteur" or "News FR".
    const char* lib;
    const char* type;
    // The id the link carries, for example "12:34". Cells keep it as it stands; only file names
    // get a cleaned form.
    const char* text;
};

QString LinkXml(const Link& l) {
    // One arg call with three values fills all the markers in a single pass, so a percent sign
    // inside a value is not taken for a marker. Nothing is escaped for XML, so values must not
    // contain an ampersand or an opening angle bracket.
    return QStringLiteral("<link lib=\"%1\" type=\"%2\">%3</link>")
        .arg(QLatin1String(l.lib), QLatin1String(l.type), QLatin1String(l.text));
}

QString LinksXml(const std::vector<Link>& links) {
    QString xml = QStringLiteral("<links>");
    for (const Link& l : links) xml += LinkXml(l);
    return xml + QStringLiteral("</links>");
}

// One album: id, then its tracks' inner XML (each a complete <track ...>...</track>).
QString Album(const QString& id, const QString& tracks, const QString& head = QString()) {
    // The head goes before the tracks, so the album's cover, genre and persons are met before its
    // first title. An empty id still writes an id attribute, which is not the same as leaving it
    // out.
    return QStringLiteral("<parution id=\"%1\">%2<tracks>%3</tracks></parution>")
        .arg(id, head, tracks);
}

QString Track(const QString& number, const QString& inner) {
    return QStringLiteral("<track track_number=\"%1\">%2</track>").arg(number, inner);
}

// Runs the reader end to end: an answer file in a temporary site, a grid model without a window,
// and recorded message boxes. Each test gets a new fixture, but reads within one test share the
// grid, the format list and the album state, so a second read shows what the reader resets and
// what it keeps.
class ListReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetColCount(Lib_Tableur::kByaColumnCount);
        // Each box is recorded and answered at once, so a failure path cannot hold up the run
        // waiting for a click, and tests can check that no box appeared.
        answerer_.Set([this](const MsgBox::Request& r) {
            boxes.push_back(r);
            return MsgBox::Answer::Ok;
        });
    }

    AnswerFile ReadBytes(const QByteArray& bytes) {
        WriteBytes(site.Native(kAnswer), bytes);
        // The target is built from the fixture's own members, so what the reader adds to the
        // format list or the album state can be checked after the call.
        Lib_Bya::ByaListTarget target{grid, formats, selected, album, kWork};
        return Lib_Bya::ParseDataListXML(kAnswer, target);
    }
    AnswerFile Read(const QString& albums) {
        // The count of 9 matches none of the tests' album numbers. A reader that relied on it
        // instead of on the albums present would fail here.
        return ReadBytes((QStringLiteral("<?xml version=\"1.0\"?><browser created=\"x\">"
                                         "<datalist count=\"9\">") +
                          albums + QStringLiteral("</datalist></browser>"))
                             .toUtf8());
    }
    QString Cell(int col, int row) const { return grid.CellText(col, row); }
    QStringList Column(int col) const {
        // Rows start at 1 because row 0 holds the headers. Comparing a whole column also checks
        // the number of rows.
        QStringList texts;
        for (int r = 1; r <= grid.RowCount(); ++r) texts.append(Cell(col, r));
        return texts;
    }
    // The default content makes the file non-empty; pass an empty array to test a file of zero
    // bytes.
    void PutWorkFile(const QString& name, const QByteArray& bytes = "x") {
        WriteBytes(site.Native(kWork + u'\\' + name), bytes);
    }

    TempSite site;
    Grid::SpreadModel grid;
    // Holds only the entry for all formats at the start, so whatever follows it after a read was
    // added by the reader.
    QStringList formats{kAll};
    int selected = 0;
    ByaListAlbum album;
    std::vector<MsgBox::Request> boxes;
    // Declared last so that it is destroyed first: its handler writes to the boxes member through
    // this.
    BoxAnswererScope answerer_;
};

TEST_F(ListReaderTest, OneTitleWithOneSoundGivesOneFullRow) {
    // The person types are written once with a capital and once without, and both must reach their
    // columns.
    const QString head = QStringLiteral(
        "<Title>Best of</Title><cover>cv:1</cover><genre>Pop</genre><persons>"
        "<person type=\"Artiste\">Ann</person><person type=\"label\">Lbl</person></persons>");
    Read(Album(QStringLiteral("A1"),
               Track(QStringLiteral("3"),
                     QStringLiteral("<title>Song</title><duration>245000</duration>") +
                         LinksXml({{"MP3 320", "1", "12:34"}})),
               head));

    // The track number 3 is padded to two digits. 245000 ms is 245 s, or 4 min 5 s, shown as
    // minutes in three places, a dot and two digits of seconds. Local is 0 because no sound file
    // lies in the work folder.
    ASSERT_EQ(grid.RowCount(), 1);
    const std::vector<std::pair<int, const char*>> expected{
        {Col::ReleaseId, "A1"},      {Col::Album, "Best of"},  {Col::TrackNumber, "03"},
        {Col::Title, "Song"},        {Col::DetailId, ""},      {Col::CoverId, "cv:1"},
        {Col::SoundNumber, "01"},    {Col::Format, "MP3 320"}, {Col::SoundId, "12:34"},
        {Col::Length, "  4.05"},     {Col::Artist, "Ann"},     {Col::Genre, "Pop"},
        {Col::Label, "Lbl"},         {Col::Local, "0"},        {Col::SoundFile, ""},
        {Col::DurationMs, "245000"}, {Col::NewsId, ""}};
    for (const auto& [col, text] : expected) EXPECT_EQ(Cell(col, 1), text) << "column " << col;
    EXPECT_EQ(formats, QStringList({kAll, QStringLiteral("MP3 320")}));
    EXPECT_FALSE(grid.RowHidden(1));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ListReaderTest, TrackNumbersAndDurationsAsShown) {
    struct Case {
        const char* number;
        const char* duration;  // nullptr: no "duration" element
        const char* col3;
        const char* col10;
        const char* col23;
    };
    // Track numbers below 1 or unreadable become 01, and 123 keeps only its last two digits.
    // Seconds round half to even: 2500 ms gives 2 and 3500 ms gives 4. 59999.5 ms first becomes
    // 60000 and so shows a full minute. An unreadable duration counts as 0, while an absent one
    // leaves both cells blank.
    const Case cases[] = {
        {"3", "245000", "03", "  4.05", "245000"},
        {"0", "2500", "01", "  0.02", "2500"},  // half a second to the even second
        {"-4", "3500", "01", "  0.04", "3500"},
        {"abc", "x12", "01", "  0.00", "0"},
        {"123", "6000000", "23", "100.00", "6000000"},
        {"2.5", "59999.5", "02", "  1.00", "60000"},
        {"7", nullptr, "07", "", ""},
    };
    for (const Case& c : cases) {
        const QString duration =
            c.duration ? QStringLiteral("<duration>%1</duration>").arg(QLatin1String(c.duration))
                       : QString();
        Read(Album(QStringLiteral("A"), Track(QLatin1String(c.number), duration)));
        // Still one row after each further read, so a read replaces the page before it instead of
        // adding to it.
        ASSERT_EQ(grid.RowCount(), 1) << c.number;
        EXPECT_EQ(Cell(Col::TrackNumber, 1), c.col3) << c.number;
        EXPECT_EQ(Cell(Col::Length, 1), c.col10) << c.number;
        EXPECT_EQ(Cell(Col::DurationMs, 1), c.col23) << c.number;
    }
}

TEST_F(ListReaderTest, LinksGiveFormatRowsAndTheDetailId) {
    struct Case {
        const char* name;
        std::vector<Link> links;
        QStringList soundNumbers;  // column 7 of each row
        QStringList formats;       // column 8
        QStringList detailIds;     // column 5
    };
    // A sound's number is its position among all the links of the title, not among its sounds.
    // With sound, descriptor, sound the second sound is link 3 and gets 03. Links that are ignored
    // take a position too. When the first link is not a sound, the title keeps a first row without
    // a format and its sounds start on the next row.
    const Case cases[] = {
        {"sound, descriptor, sound",
         {{"MP3", "1", "s1"}, {"XML Descripteur", "1", "d1"}, {"WAV", "1", "s2"}},
         {"01", "03"},
         {"MP3", "WAV"},
         {"s1", ""}},
        {"descriptor first",
         {{"XML Descripteur", "1", "d1"}, {"MP3", "1", "s1"}},
         {"", "02"},
         {"", "MP3"},
         {"d1", ""}},
        {"news-type descriptor fills the title's rows above",
         {{"MP3", "1", "s1"}, {"WAV", "1", "s2"}, {"XML Infos", "3", "d3"}},
         {"01", "02"},
         {"MP3", "WAV"},
         {"d3", "d3"}},
        {"telephone and other XML links only count",
         {{"Phone 1", "1", "p"}, {"XML Autre", "1", "x"}, {"MP3", "1", "s1"}},
         {"", "03"},
         {"", "MP3"},
         {"", ""}},
        {"unknown type and plain type-3 link are ignored",
         {{"MP3", "7", "s0"}, {"Other", "3", "o"}, {"MP3", "1", "s1"}},
         {"", "03"},
         {"", "MP3"},
         {"", ""}},
    };
    for (const Case& c : cases) {
        Read(Album(QStringLiteral("A"), Track(QStringLiteral("1"), LinksXml(c.links))));
        EXPECT_EQ(Column(Col::SoundNumber), c.soundNumbers) << c.name;
        EXPECT_EQ(Column(Col::Format), c.formats) << c.name;
        EXPECT_EQ(Column(Col::DetailId), c.detailIds) << c.name;
    }
}

TEST_F(ListReaderTest, FormatListGrowsOnceAndTheChosenFormatHidesTheOthers) {
    // WAV is already listed at index 1, so the reads must add only MP3 and mp3, in the order met.
    // The two differ in case alone and count as two formats.
    formats = QStringList{kAll, QStringLiteral("WAV")};
    // Gives five rows: MP3 and WAV, then mp3 and MP3, then one row for the title without links.
    const QString tracks =
        Track(QStringLiteral("1"), LinksXml({{"MP3", "1", "a"}, {"WAV", "1", "b"}})) +
        Track(QStringLiteral("2"), LinksXml({{"mp3", "1", "c"}, {"MP3", "1", "d"}})) +
        Track(QStringLiteral("3"), QString());
    struct Case {
        int selected;
        std::vector<bool> hidden;
    };
    // Index 1 chooses WAV, so rows 1, 3 and 4 are hidden. Row 5 has no format and stays, unlike in
    // FormatShown, which turns down an empty format once one is chosen. Index -1, no choice, hides
    // nothing, just like index 0.
    const Case cases[] = {
        {0, {false, false, false, false, false}},
        {-1, {false, false, false, false, false}},
        {1, {true, false, true, true, false}},  // the title without sound stays visible
    };
    for (const Case& c : cases) {
        selected = c.selected;
        Read(Album(QStringLiteral("A"), tracks));
        ASSERT_EQ(grid.RowCount(), 5);
        for (int r = 1; r <= 5; ++r) EXPECT_EQ(grid.RowHidden(r), c.hidden[size_t(r - 1)]) << r;
        // Checked after each of the three reads: the later ones meet the same formats and must not
        // list them twice.
        EXPECT_EQ(formats, QStringList({kAll, QStringLiteral("WAV"), QStringLiteral("MP3"),
                                        QStringLiteral("mp3")}));
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(ListReaderTest, AlbumsTakeColoursInTurnAndSpanTheirOwnRows) {
    const QString two =
        Track(QStringLiteral("1"), QString()) + Track(QStringLiteral("2"), QString());
    // The id A comes back after B. It counts as a third album with its own colour and spans and is
    // not joined to the first one.
    Read(Album(QStringLiteral("A"), two) + Album(QStringLiteral("B"), two) +
         Album(QStringLiteral("A"), two));

    const QColor colours[] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 64}};
    // Each album has two rows, so (r - 1) / 2 gives its place: rows 1 and 2 give 0, rows 3 and 4
    // give 1, rows 5 and 6 give 2.
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(grid.CellStyle(Col::Title, r).back, colours[(r - 1) / 2]);
    EXPECT_EQ(album.ByaAlbumCount, 3);
    for (int col : {Col::Artist, Col::Genre, Col::NewsProgress}) {
        for (int first : {1, 3, 5}) {
            // One column wide and two rows high, starting on the album's first row. The span is
            // searched for because the order of the list is not part of the check.
            const Grid::Span span{col, first, 1, 2};
            EXPECT_NE(std::find(grid.Spans().begin(), grid.Spans().end(), span), grid.Spans().end())
                << col << " " << first;
        }
    }

    QString eleven;
    for (int a = 1; a <= 11; ++a)
        eleven += Album(QString::number(a), Track(QStringLiteral("1"), {}));
    Read(eleven);
    // One row per album, so row 11 is the eleventh album. Ten colours are used in turn: the
    // eleventh album starts again with the first, while the tenth still has its own.
    EXPECT_EQ(grid.CellStyle(Col::Title, 11).back, grid.CellStyle(Col::Title, 1).back);
    EXPECT_NE(grid.CellStyle(Col::Title, 10).back, grid.CellStyle(Col::Title, 1).back);
}

TEST_F(ListReaderTest, AlbumWithoutIdAtTheHeadNeitherBorrowsColourNorSpansFromAnEarlierPage) {
    // Stands for what an earlier page left behind: an album that began on row 40, with a colour
    // outside the usual series. Neither may show up in the new page.
    album.ByaAlbumFirstRow = 40;
    album.ByaAlbumColor = 0x010203;
    // The id is present but empty, and the titles are still read. An album without the attribute
    // gives no rows at all.
    Read(Album(QString(), Track(QStringLiteral("1"), {}) + Track(QStringLiteral("2"), {})));
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.CellStyle(Col::Title, 1).back, QColor(255, 255, 192));
    const Grid::Span span{Col::Artist, 1, 1, 2};
    EXPECT_NE(std::find(grid.Spans().begin(), grid.Spans().end(), span), grid.Spans().end());
}

TEST_F(ListReaderTest, NewsIdReachesEveryTitleOfItsAlbumOnly) {
    PutWorkFile(QStringLiteral("n_1_News.rtf"));
    // The news link sits on the middle title of A, so its id must go back to the two rows of the
    // first title and forward to the third. Row 1 belongs to B and stays blank.
    Read(Album(QStringLiteral("B"), Track(QStringLiteral("1"), {})) +
         Album(QStringLiteral("A"),
               Track(QStringLiteral("1"), LinksXml({{"MP3", "1", "a"}, {"WAV", "1", "b"}})) +
                   Track(QStringLiteral("2"), LinksXml({{"News FR", "3", "n:1"}})) +
                   Track(QStringLiteral("3"), {})));

    const QString file = kWork + QStringLiteral("\\n_1_News.rtf");
    EXPECT_EQ(Column(Col::NewsId), QStringList({"", "n:1", "n:1", "n:1", "n:1"}));
    EXPECT_EQ(Column(Col::NewsFile), QStringList({"", file, file, file, file}));
    // The progress reads 100 without a download because the file named after the id, with the
    // colon turned into an underscore, is already in the work folder.
    EXPECT_EQ(Column(Col::NewsProgress), QStringList({"", "100", "100", "100", "100"}));
}

TEST_F(ListReaderTest, ATitleTakesNothingFromTheTitleBeforeIt) {
    const QString first =
        Track(QStringLiteral("1"),
              QStringLiteral("<title>One</title><duration>60000</duration>") +
                  LinksXml({{"MP3", "1", "s1"}}) +
                  QStringLiteral("<persons><person type=\"Auteur\">Al</person></persons>"));
    const QString second =
        Track(QStringLiteral("2"),
              LinksXml({{"XML Descripteur", "1", "d2"}}) +
                  QStringLiteral("<persons><person type=\"Compositeur\">Co</person></persons>"));
    const QString third = Track(QStringLiteral("3"), QString());
    Read(Album(QStringLiteral("A"), first + second) + Album(QStringLiteral("B"), third));

    ASSERT_EQ(grid.RowCount(), 3);
    // The second title has no title element and shows the first one's text; the third, in another
    // album, does not. The columns checked below are not carried over even inside the album.
    EXPECT_EQ(Column(Col::Title), QStringList({"One", "One", ""}));  // kept within the album
    EXPECT_EQ(Column(Col::DurationMs), QStringList({"60000", "", ""}));
    EXPECT_EQ(Column(Col::Length), QStringList({"  1.00", "", ""}));
    EXPECT_EQ(Column(Col::DetailId), QStringList({"", "d2", ""}));
    EXPECT_EQ(Column(Col::Format), QStringList({"MP3", "", ""}));
    EXPECT_EQ(Column(Col::Author), QStringList({"Al", "", ""}));
    EXPECT_EQ(Column(Col::Composer), QStringList({"", "Co", ""}));
}

TEST_F(ListReaderTest, TitlePersonsFillTheTitlesRowsUpToTheAlbumsOwn) {
    const QString head =
        QStringLiteral("<persons><person type=\"Interprete\">Band</person></persons>");
    Read(Album(QStringLiteral("A"),
               Track(QStringLiteral("1"), LinksXml({{"MP3", "1", "a"}})) +
                   Track(QStringLiteral("2"),
                         LinksXml({{"MP3", "1", "b"}, {"WAV", "1", "c"}}) +
                             QStringLiteral("<persons><person TYPE=\"auteur\">Al</person>"
                                            "<person type=\"interprete\">Solo</person>"
                                            "<person type=\"Other\">X</person></persons>")),
               head));
    EXPECT_EQ(Column(Col::Author), QStringList({"", "Al", "Al"}));
    // Row 2 already holds the album's Band, so the title's own performer reaches only row 3. The
    // album names no author, so Al fills both rows of title 2, and row 1 is left alone because it
    // belongs to title 1. The author is found although its attribute name is in capitals.
    EXPECT_EQ(Column(Col::Performer), QStringList({"Band", "Band", "Solo"}));
}

TEST_F(ListReaderTest, FilesAlreadyInTheWorkFolderAreNoted) {
    PutWorkFile(QStringLiteral("cv_9_Cover.jpg"));
    PutWorkFile(QStringLiteral("s_1_Sound.wav"), QByteArray());  // empty still counts
    PutWorkFile(QStringLiteral("s2_Sound.mp3"));
    // "Wave 44" looks for a .wav file and finds s_1_Sound.wav. "MP2 Wave" does not look for .mp3,
    // so s2_Sound.mp3 does not make row 2 local. The third sound has no file. The cover is noted
    // on the album's first row only.
    Read(Album(
        QStringLiteral("A"),
        Track(QStringLiteral("1"),
              LinksXml({{"Wave 44", "1", "s:1"}, {"MP2 Wave", "1", "s2"}, {"MP3", "1", "s3"}})),
        QStringLiteral("<cover>cv:9</cover>")));

    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(Column(Col::CoverFile), QStringList({kWork + "\\cv_9_Cover.jpg", "", ""}));
    EXPECT_EQ(Column(Col::CoverProgress), QStringList({"100", "", ""}));
    EXPECT_EQ(Column(Col::SoundFile), QStringList({kWork + "\\s_1_Sound.wav", "", ""}));
    EXPECT_EQ(Column(Col::SoundProgress), QStringList({"100", "", ""}));
    EXPECT_EQ(Column(Col::Local), QStringList({"1", "0", "0"}));
}

TEST_F(ListReaderTest, SoundFileExtensionFollowsTheFormatLabel) {
    // A label that names both mp2 and MP3 gets .mp3, and so do an unknown label and an empty one.
    const std::pair<const char*, const char*> cases[] = {{"MP3 320", ".mp3"}, {"mp2 + MP3", ".mp3"},
                                                         {"MP2 256", ".mp2"}, {"WAVE 16", ".wav"},
                                                         {"FLAC", ".mp3"},    {"", ".mp3"}};
    for (const auto& [label, extension] : cases)
        EXPECT_EQ(Lib_Bya::SoundExtension(QLatin1String(label)), extension) << label;
}

TEST_F(ListReaderTest, IdsBecomeNamesInsideTheWorkFolderOnly) {
    // Letters without accents, digits, dots, hyphens and underscores stay; each other character
    // becomes one underscore, so the four characters of the last id give four. Without separators
    // or a drive colon, the name cannot lead to another folder.
    const std::pair<const char*, const char*> cases[] = {
        {"a:b", "a_b"},
        {"ok-1.2_3", "ok-1.2_3"},
        {"..\\..\\x", ".._.._x"},
        {"../C:/etc", ".._C__etc"},
        {"\\\\host\\share", "__host_share"},
        {"é *?", "____"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(Lib_Bya::ByaFileName(QString::fromUtf8(id)), name) << id;
        EXPECT_EQ(Lib_Bya::ByaWorkFile(kWork, QString::fromUtf8(id), QStringLiteral("_Cover.jpg")),
                  kWork + u'\\' + QLatin1String(name) + QStringLiteral("_Cover.jpg"));
    }
}

TEST_F(ListReaderTest, AnIdThatEchoesASecretIsNamedWithoutIt) {
    Lib_Public::SetLogSecret(QStringLiteral("TexteBya_1"), QStringLiteral("1-C0FFEE0123456789"));
    Lib_Public::SetLogSecret(QStringLiteral("TexteBya_2"), QStringLiteral("0937"));
    // Eight underscores replace a secret of any length, here one of 18 characters and one of 4, so
    // the name does not show how long it was.
    const QString hidden(8, u'_');
    // The long secret is found in either case and even with a letter right after it. The short one
    // is replaced when it stands alone after the colon, but not as the tail of a longer number, so
    // an ordinary id keeps its digits.
    const std::pair<const char*, QString> cases[] = {
        {"cv:1-C0FFEE0123456789", QStringLiteral("cv_") + hidden},
        {"cv:1-c0ffee0123456789x", QStringLiteral("cv_") + hidden + u'x'},
        {"12:0937", QStringLiteral("12_") + hidden},
        {"120937", QStringLiteral("120937")},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(Lib_Bya::ByaFileName(QString::fromUtf8(id)), name) << id;
    }
}

TEST_F(ListReaderTest, AnswersWithoutUsableTitlesLeaveAnEmptySheetWithoutMessage) {
    // In order: no album, an album without id, the id attribute in capitals, a track without
    // track_number, XML that breaks off, and no XML at all. Attribute names of albums must match
    // in case, unlike those of persons.
    const char* cases[] = {
        "<browser/>",
        "<browser><parution><tracks><track track_number=\"1\"/></tracks></parution></browser>",
        ("<browser><parution ID=\"A\"><tracks><track track_number=\"1\"/></tracks></parution>"
         "</browser>"),
        "<browser><parution id=\"A\"><tracks><track number=\"1\"/></tracks></parution></browser>",
        "<browser><parution id=\"A\"><tracks><track track_number=\"1\">",  // not well-formed
        "plain text",
    };
    for (const char* xml : cases) {
        // Rows left from an earlier page make the emptying visible; on a new grid the check for 0
        // rows would prove nothing.
        grid.SetRowCount(4);
        ReadBytes(xml);
        EXPECT_EQ(grid.RowCount(), 0) << xml;
        EXPECT_EQ(formats, QStringList{kAll});
    }
    // The file exists in all these cases, so the reader stays silent. Only a missing or empty file
    // brings up a box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ListReaderTest, MissingOrEmptyAnswerFileEmptiesTheSheetAndSaysSo) {
    // The missing file must come first, since the second pass writes an empty one at the same path
    // and would leave it there.
    for (bool empty : {false, true}) {
        boxes.clear();
        grid.SetRowCount(4);
        if (empty) WriteBytes(site.Native(kAnswer), QByteArray());
        Lib_Bya::ByaListTarget target{grid, formats, selected, album, kWork};
        EXPECT_EQ(Lib_Bya::ParseDataListXML(kAnswer, target), AnswerFile::Missing);
        EXPECT_EQ(grid.RowCount(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("Fichier non trouvé:\r\n\r\n") + kAnswer);
        EXPECT_EQ(boxes[0].icon, MsgBox::Icon::Information);
        EXPECT_EQ(boxes[0].title, Program.Caption);
    }
}

TEST_F(ListReaderTest, DurationTooLargeIsReportedAndTheRowStaysWhole) {
    // 99999999999 is beyond a 32-bit integer. The failure costs only the duration: the cell stays
    // blank, the sound link that comes after it is still read, and the problem goes to the log.
    Read(Album(QStringLiteral("A"),
               Track(QStringLiteral("1"), QStringLiteral("<title>T</title>"
                                                         "<duration>99999999999</duration>") +
                                              LinksXml({{"MP3", "1", "s"}}))));
    ASSERT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(Cell(Col::Title, 1), "T");
    EXPECT_EQ(Cell(Col::Format, 1), "MP3");
    EXPECT_EQ(Cell(Col::DurationMs, 1), "");
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Lib_Bya:ParseDataListXML")).isEmpty());
}

TEST_F(ListReaderTest, ComboGetsTheNewFormatsAndKeepsItsChoiceSilently) {
    QComboBox combo;
    combo.addItems({kAll, QStringLiteral("WAV")});
    combo.setCurrentIndex(1);
    // Attached after the test has set its own choice, so it counts only changes made by the read.
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    // The album is the root element here, without the usual wrapper, and is read all the same.
    WriteBytes(site.Native(kAnswer),
               Album(QStringLiteral("A"),
                     Track(QStringLiteral("1"), LinksXml({{"MP3", "1", "a"}, {"WAV", "1", "b"}})))
                   .toUtf8());

    // This overload takes the list and the choice from the combo box. The new format is appended
    // at the end, so index 1 still means WAV and the MP3 row is hidden.
    Lib_Bya::ParseDataListXML(kAnswer, grid, combo, album, kWork);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), "MP3");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(grid.RowHidden(1));
    EXPECT_FALSE(grid.RowHidden(2));
}

}  // namespace
