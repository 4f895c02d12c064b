// The Music Story answer readers on answer files written by each test: the failures and their
// messages, the header numbers, the items of each kind (names without letter case, the search
// kinds, the ISRC filter across pages, the networks' ordinals), the capacity, and the copy into
// the station data folder.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "musicstory/ms_answer.h"
#include "musicstory/ms_artist_readers.h"
#include "musicstory/ms_search_reader.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_MusicStory;

const QString kFolder = QStringLiteral("C:\\MS\\");
// Where a good answer is copied under its own file name; Copied looks here.
const QString kDataFolder = QStringLiteral("C:\\Data\\MusicStory\\");
// The blank line that separates the parts of a message text.
const QString kBreaks = QStringLiteral("\r\n\r\n");

// A data answer: the header then one "data" element around items.
QByteArray DataAnswer(const QString& items, const QString& header = QStringLiteral(
                                                "<version>1.5</version><code>0</code>"
                                                "<count>3</count><pageCount>2</pageCount>"
                                                "<currentPage>1</currentPage>")) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root>") + header +
            QStringLiteral("<data>") + items + QStringLiteral("</data></root>"))
        .toUtf8();
}

// Carries a data item next to the error, so a test can show that the items of an error answer are
// left unread.
QByteArray ErrorAnswer(int code, const QString& errorCode) {
    return QStringLiteral(
               "<root><code>%1</code><error><type>t</type><message>m</message>"
               "<errorcode>%2</errorcode></error><data><item><id>1</id></item></data>"
               "</root>")
        .arg(code)
        .arg(errorCode)
        .toUtf8();
}

QString Item(const QString& inner) {
    return QStringLiteral("<item>") + inner + QStringLiteral("</item>");
}

// The isrc element is present even when the text is empty, so Track("7", "") tests an empty ISRC
// and not a missing element.
QString Track(const QString& id, const QString& isrc, const QString& more = QString()) {
    return Item(QStringLiteral("<id>%1</id><isrc>%2</isrc>").arg(id, isrc) + more);
}

using Reader = std::function<void(const QString& path, bool& errOut)>;

// Wraps the call so that artist and search readers share one signature and can stand in the same
// table. The tab and page are captured by value, since the function runs after this call has
// returned.
Reader Artist(ArtistTab tab, int16_t page = 1) {
    return [tab, page](const QString& path, bool& errOut) {
        ReadArtistAnswer(tab, path, page, errOut);
    };
}

// The kind chooses which fields are read; whatever the kind, the result goes into MsSearchAnswer.
Reader Search(int16_t kind) {
    return [kind](const QString& path, bool& errOut) {
        LectureFichierXMLRequete_00_Main(kind, path, errOut);
    };
}

// Fixture for the tests below. Read writes the file, runs a Reader on it and keeps the path; the
// test then checks the shared record, the boxes shown, the log and the copy in the data folder.
class AnswerReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also empties MsIsrcList, which lives in the same structure; ISRCs left from an earlier
        // test would make the track reader drop good tracks.
        MsAnswers() = MusicStoryAnswers{};
        Program.MsDataFolder = kDataFolder;
        answerer_.Set([this](const MsgBox::Request& r) {
            boxes.push_back(r);
            return MsgBox::Answer::Ok;
        });
    }

    // Writes the answer file (none when bytes is null) and reads it; returns errOut.
    bool Read(const Reader& reader, const QByteArray& bytes, bool errOut = false,
              const QString& name = QStringLiteral("MS_answer.xml")) {
        // Kept in a member so that the failure test can put the same path into the message it
        // expects.
        path = kFolder + name;
        // Null and empty differ here: QByteArray() writes no file, while QByteArray("") is not
        // null and writes a file of zero bytes.
        if (!bytes.isNull()) WriteBytes(site.Native(path), bytes);
        // errOut goes in with the value the caller chose and comes back as the reader left it,
        // which lets a test hand over a flag that is already set.
        reader(path, errOut);
        return errOut;
    }
    bool Copied(const QString& name = QStringLiteral("MS_answer.xml")) const {
        return QFile::exists(site.Native(kDataFolder + name));
    }

    TempSite site;
    std::vector<MsgBox::Request> boxes;
    QString path;
    // Destroyed before boxes, being declared after it, so the lambda does not outlive the vector
    // it fills.
    BoxAnswererScope answerer_;
};

// --- Failures ------------------------------------------------------------------------------

struct FailureCase {
    // Names the case in the trace and also, with blanks turned into underscores, its answer file.
    const char* what;
    Reader reader;
    QByteArray bytes;  // null: no file
    QString box;       // the message, the path put in for %1; empty: no box
    // A pointer to member, so that each case can name its record while the test resolves it
    // against the live answers.
    MusicStoryAnswer MusicStoryAnswers::*record;
};

// Each case seeds the record with earlier values, runs the reader and expects the same outcome:
// errOut set, no copy, and nothing of the earlier items left. Only the box differs, and it may be
// absent.
TEST_F(AnswerReaderTest, FailedReadsShowTheirMessageSetErrOutAndCopyNothing) {
    const QString notFound = QStringLiteral("Fichier non trouvé:") + kBreaks + QStringLiteral("%1");
    const QString notXml =
        QStringLiteral("Erreur de lecture du fichier XML:") + kBreaks + QStringLiteral("%1");
    // A well-formed web page: it parses as XML, so only its being HTML can give it away. The
    // search fails on it without a box, while another reader reports an XML error.
    const QByteArray xhtml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"xhtml1-strict.dtd\">\n<html><body><p>Erreur</p></body></html>";
    // Not well-formed, since <br> is not closed and the doctype stands inside the html element.
    // The search must still take it for a web page and stay silent.
    const QByteArray brokenHtml = "<html>\n<!doctype HTML public>\n<body><br></body>";
    // The case adds the answer's code at the end, not its error number: code -2 with the unknown
    // error 40499 ends in "-2".
    const QString defaultText = QStringLiteral("Impossible de lire le fichier:") + kBreaks +
                                QStringLiteral("%1") + kBreaks +
                                QStringLiteral("Code retour erreur: ");
    // An empty file gets the same message as a missing one. An error number is translated only
    // under a known code, so code 7 gives the default text although 40402 is known. The artist
    // tabs put their prefix before the message; the search has none.
    const std::vector<FailureCase> cases = {
        {"missing file", Artist(ArtistTab::News), QByteArray(), notFound,
         &MusicStoryAnswers::MsNewsAnswer},
        {"empty file", Search(0), QByteArray(""), notFound, &MusicStoryAnswers::MsSearchAnswer},
        {"not well-formed", Artist(ArtistTab::Tracks), "<root><a></root>", notXml,
         &MusicStoryAnswers::MsTracksAnswer},
        {"no root element", Artist(ArtistTab::Videos), "<?xml version=\"1.0\"?>\n<!-- - -->\n",
         notXml, &MusicStoryAnswers::MsVideosAnswer},
        {"web page to the search", Search(0), xhtml, QString(), &MusicStoryAnswers::MsSearchAnswer},
        {"broken web page to the search", Search(1), brokenHtml, QString(),
         &MusicStoryAnswers::MsSearchAnswer},
        {"web page to another reader", Artist(ArtistTab::Albums), xhtml, notXml,
         &MusicStoryAnswers::MsAlbumsAnswer},
        {"search error", Search(0), ErrorAnswer(-2, QStringLiteral("40402")),
         QStringLiteral("Objet introuvable"), &MusicStoryAnswers::MsSearchAnswer},
        {"albums error", Artist(ArtistTab::Albums), ErrorAnswer(-2, QStringLiteral("40401")),
         QStringLiteral("Albums: Objet inconnu"), &MusicStoryAnswers::MsAlbumsAnswer},
        {"unknown error number", Artist(ArtistTab::News), ErrorAnswer(-2, QStringLiteral("40499")),
         QStringLiteral("News: ") + defaultText + QStringLiteral("-2"),
         &MusicStoryAnswers::MsNewsAnswer},
        {"unknown code", Artist(ArtistTab::Social), ErrorAnswer(7, QStringLiteral("40402")),
         QStringLiteral("Réseaux sociaux: ") + defaultText + QStringLiteral("7"),
         &MusicStoryAnswers::MsSocialAnswer},
        {"error code without error element", Artist(ArtistTab::Shops),
         "<root><code>-1</code><data><item><id>1</id></item></data></root>",
         QStringLiteral("Réseaux commerciaux: ") + defaultText + QStringLiteral("-1"),
         &MusicStoryAnswers::MsCommercialAnswer},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Empties the result of the case before, since several cases share one record.
        MsAnswers() = MusicStoryAnswers{};
        MusicStoryAnswer& a = MsAnswers().*c.record;
        // A value none of these answers contains, so finding it afterwards would mean the old
        // header survived.
        a.Count = 5;
        a.NbItems = 1;
        a.Items[0].Id = QStringLiteral("earlier");
        // Lies beyond NbItems, which is 1, so the check below also covers slots that the count
        // does not reach.
        a.Items[1].Id = QStringLiteral("earlier");
        // A name for each case keeps the files apart; with a shared one, "missing file" could find
        // another case's file, and Copied another case's copy.
        const QString name = QString::fromLatin1(c.what).replace(u' ', u'_') + ".xml";
        EXPECT_TRUE(Read(c.reader, c.bytes, false, name));
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            // Puts the path in for %1; a text without that mark comes back unchanged.
            EXPECT_EQ(boxes[0].text, c.box.arg(path));
            EXPECT_EQ(boxes[0].icon, MsgBox::Icon::Exclamation);
            EXPECT_EQ(boxes[0].title, Program.Caption);
        }
        EXPECT_FALSE(Copied(name));
        EXPECT_EQ(a.NbItems, 0);
        EXPECT_NE(a.Count, 5);
        EXPECT_TRUE(a.Items[0].Id.isEmpty());
        EXPECT_TRUE(a.Items[1].Id.isEmpty());
    }
}

// The header and error fields stay available to the caller after a failed read; only the items are
// withheld.
TEST_F(AnswerReaderTest, ErrorAnswerKeepsItsHeaderAndErrorFieldsButNoItem) {
    EXPECT_TRUE(Read(Artist(ArtistTab::Biography), ErrorAnswer(-3, QStringLiteral("40103"))));
    const MusicStoryAnswer& a = MsAnswers().MsBiographyAnswer;
    EXPECT_EQ(a.Code, -3);
    EXPECT_EQ(a.Type, QStringLiteral("t"));
    EXPECT_EQ(a.Message, QStringLiteral("m"));
    EXPECT_EQ(a.ErrorCode, QStringLiteral("40103"));
    EXPECT_EQ(a.NbItems, 0);
    EXPECT_TRUE(a.Items[0].Id.isEmpty());
}

// --- Header --------------------------------------------------------------------------------

struct HeaderCase {
    const char* header;
    // Returns double so that the decimal version and the whole numbers fit one table.
    std::function<double(const MusicStoryAnswer&)> field;
    double expected;
};

// Unlike item names, header names depend on letter case: <PageCount> leaves PageCount at 0. A
// number is read from the start of the text, and a missing or unreadable one gives 0.
TEST_F(AnswerReaderTest, HeaderNumbersAreReadFromTheFirstElementOfTheirExactName) {
    auto version = [](const MusicStoryAnswer& a) { return double(a.Version); };
    auto count = [](const MusicStoryAnswer& a) { return double(a.Count); };
    auto pages = [](const MusicStoryAnswer& a) { return double(a.PageCount); };
    auto current = [](const MusicStoryAnswer& a) { return double(a.CurrentPage); };
    auto code = [](const MusicStoryAnswer& a) { return double(a.Code); };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A count of 40000 gives 0
    // without stopping the pageCount behind it. The nested count 7 comes first in the document and
    // wins over 9. The no-break space literal is split because "\xA0" followed directly by 12
    // would take those digits into the escape.
    const std::vector<HeaderCase> cases = {
        {"<version>1.5</version>", version, 1.5},
        {"<count>12abc</count>", count, 12},
        {"<count>  12</count>", count, 12},
        // A no-break space is no blank: the text does not begin with a number.
        {"<count>\xC2\xA0"
         "12</count>",
         count, 0},
        {"<currentPage>2.5</currentPage>", current, 2},
        {"<currentPage>3.5</currentPage>", current, 4},
        {"<count>40000</count><pageCount>3</pageCount>", count, 0},
        {"<count>40000</count><pageCount>3</pageCount>", pages, 3},
        {"<PageCount>3</PageCount>", pages, 0},
        {"<x><count>7</count></x><count>9</count>", count, 7},
        {"<code></code>", code, 0},
        {"<code>abc</code>", code, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_FALSE(Read(Artist(ArtistTab::News), DataAnswer(QString(), c.header)));
        EXPECT_DOUBLE_EQ(c.field(MsAnswers().MsNewsAnswer), c.expected);
    }
    // The headers above leave at least one log line naming the reader, yet none of them sets
    // errOut or opens a box.
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("LectureFichierXMLRequete_04_News")).isEmpty());
    EXPECT_TRUE(boxes.empty());
}

// --- Items ---------------------------------------------------------------------------------

TEST_F(AnswerReaderTest, DataAnswerWithoutItemsIsAGoodReadAndIsCopied) {
    // No data element at all is still a good read: the code is 0, so the result is an empty list
    // and the file is copied.
    EXPECT_FALSE(Read(Artist(ArtistTab::Pictures), "<root><code>0</code></root>"));
    EXPECT_EQ(MsAnswers().MsPicturesAnswer.NbItems, 0);
    EXPECT_TRUE(Copied());
    // An element inside data that is not an item adds nothing to the count.
    EXPECT_FALSE(Read(Artist(ArtistTab::Pictures), DataAnswer(QStringLiteral("<x/>"))));
    EXPECT_EQ(MsAnswers().MsPicturesAnswer.NbItems, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AnswerReaderTest, ArtistSearchItemsMatchNamesWithoutLetterCase) {
    MusicStoryAnswer& a = MsAnswers().MsSearchAnswer;
    // The selection lives in the same record as the results; it is set before two searches and
    // must survive both.
    a.SelId = QStringLiteral("sel");
    a.SelName = QStringLiteral("name");
    a.SelIndex = 4;
    // The second and third items bring only a Main, to fix how text becomes a number: "abc" gives
    // 0 and 2.5 gives 2.
    EXPECT_FALSE(Read(
        Search(kSearchArtist),
        DataAnswer(
            Item(QStringLiteral("<ID>12</ID><NAME>Zaz</NAME><Url>u</Url><ipi>9</ipi>"
                                "<type>Person</type><firstname>I</firstname>"
                                "<Coeff_Actu>0.75</Coeff_Actu><Main>1</Main><title>t</title>")) +
            Item(QStringLiteral("<Main>abc</Main>")) + Item(QStringLiteral("<Main>2.5</Main>")))));
    EXPECT_EQ(a.Kind, kSearchArtist);
    EXPECT_EQ(a.NbItems, 3);
    EXPECT_FLOAT_EQ(a.Version, 1.5f);
    EXPECT_EQ(a.PageCount, 2);
    const MusicStoryItem& first = a.Items[0];
    EXPECT_EQ(first.Id, QStringLiteral("12"));
    EXPECT_EQ(first.Name, QStringLiteral("Zaz"));
    EXPECT_EQ(first.Url, QStringLiteral("u"));
    EXPECT_EQ(first.Ipi, QStringLiteral("9"));
    EXPECT_EQ(first.ArtistType, QStringLiteral("Person"));
    EXPECT_EQ(first.FirstName, QStringLiteral("I"));
    EXPECT_FLOAT_EQ(first.CoeffActu, 0.75f);
    EXPECT_EQ(first.Main, 1);
    EXPECT_TRUE(first.Title.isEmpty());  // not an artist field
    EXPECT_EQ(a.Items[1].Main, 0);
    EXPECT_EQ(a.Items[2].Main, 2);

    // A second, shorter search replaces every item and keeps the selection.
    EXPECT_FALSE(Read(Search(kSearchTitle),
                      DataAnswer(Item(QStringLiteral("<id>7</id><title>T</title><isrc>X</isrc>"
                                                     "<length>00:03:00</length>")))));
    EXPECT_EQ(a.Kind, kSearchTitle);
    EXPECT_EQ(a.NbItems, 1);
    // In a title search the id belongs in TitleId. Id must be empty, which also shows that "12"
    // from the first search is gone.
    EXPECT_EQ(a.Items[0].TitleId, QStringLiteral("7"));
    EXPECT_TRUE(a.Items[0].Id.isEmpty());
    EXPECT_EQ(a.Items[0].Title, QStringLiteral("T"));
    EXPECT_EQ(a.Items[0].Isrc, QStringLiteral("X"));
    EXPECT_EQ(a.Items[0].Length, QStringLiteral("00:03:00"));
    EXPECT_TRUE(a.Items[1].Name.isEmpty());
    EXPECT_EQ(a.SelId, QStringLiteral("sel"));
    EXPECT_EQ(a.SelName, QStringLiteral("name"));
    EXPECT_EQ(a.SelIndex, 4);
}

// For this kind the items raise NbItems but their id is stored in neither Id nor TitleId, so a
// caller can rely on the count alone.
TEST_F(AnswerReaderTest, ArtistAndTitleSearchCountsItsItemsOnly) {
    const QString item = Item(QStringLiteral("<id>1</id><name>n</name><title>t</title>"));
    EXPECT_FALSE(Read(Search(kSearchArtistTitle), DataAnswer(item + item + item)));
    EXPECT_EQ(MsAnswers().MsSearchAnswer.NbItems, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(MsAnswers().MsSearchAnswer.Items[i].Id.isEmpty());
        EXPECT_TRUE(MsAnswers().MsSearchAnswer.Items[i].TitleId.isEmpty());
    }
}

TEST_F(AnswerReaderTest, ItemsOfEveryDataElementGoIntoOneArrayAndALaterChildWins) {
    // The second data element is nested in x and spells its item in capitals, yet its item follows
    // the first in the same array. The unknown elements other and note are passed over and not
    // counted, so NbItems is 2.
    const QByteArray bytes =
        "<root><code>0</code><data><item><id>1</id><url>a</url><url>b</url>"
        "<other>x</other></item></data><x><data><ITEM><Id>2</Id><description>d</description>"
        "</ITEM><note/></data></x></root>";
    EXPECT_FALSE(Read(Artist(ArtistTab::Videos), bytes));
    const MusicStoryAnswer& a = MsAnswers().MsVideosAnswer;
    ASSERT_EQ(a.NbItems, 2);
    // The item has two url elements, a then b; the later one overwrites the earlier.
    EXPECT_EQ(a.Items[0].Url, QStringLiteral("b"));
    EXPECT_EQ(a.Items[1].Id, QStringLiteral("2"));
    EXPECT_EQ(a.Items[1].Description, QStringLiteral("d"));
}

TEST_F(AnswerReaderTest, EachArtistReaderFillsItsOwnRecordAndFields) {
    struct Case {
        ArtistTab tab;
        const char* item;
        std::function<QString(const MusicStoryItem&)> field;
        const char* expected;
    };
    // The rows also fix what is not stored or changed: a shop's name is ignored, so only "s"
    // remains, and picture sizes stay text, with "0300" keeping its zero and " 200 " its blanks.
    // An album's label goes into AlbumLabel here, whereas the releases tab of the album readers
    // uses RecordLabel.
    const std::vector<Case> cases = {
        {ArtistTab::Biography, "<id>1</id><header>h</header>",
         [](const MusicStoryItem& i) { return i.Header + i.LinkedContent; }, "h"},
        {ArtistTab::Albums, "<label>L</label><type>LP</type>",
         [](const MusicStoryItem& i) { return i.AlbumLabel + i.AlbumType; }, "LLP"},
        {ArtistTab::News, "<writer>w</writer><country>fr</country>",
         [](const MusicStoryItem& i) { return i.Writer + i.Country; }, "wfr"},
        {ArtistTab::Informations, "<author>a</author><update_date>d</update_date>",
         [](const MusicStoryItem& i) { return i.Author + i.UpdateDate; }, "ad"},
        {ArtistTab::Pictures, "<width>0300</width><height> 200 </height>",
         [](const MusicStoryItem& i) { return i.Width + u'|' + i.Height; }, "0300| 200 "},
        {ArtistTab::Social, "<name>facebook</name>", [](const MusicStoryItem& i) { return i.Name; },
         "facebook"},
        {ArtistTab::Shops, "<url>s</url><name>n</name>",
         [](const MusicStoryItem& i) { return i.Url + i.Name; }, "s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        EXPECT_FALSE(Read(Artist(c.tab), DataAnswer(Item(QString::fromUtf8(c.item)))));
        // The record is looked up by tab, which also checks that the lookup and the reader agree
        // on the same record.
        const MusicStoryAnswer* a = ArtistAnswer(c.tab);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->NbItems, 1);
        EXPECT_EQ(c.field(a->Items[0]), QString::fromUtf8(c.expected));
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AnswerReaderTest, ItemsBeyondTheCapacityAreReportedOnceAndLeftOut) {
    QString items;
    // Fifty more than the record holds. The surplus must not write past the array, and it must not
    // turn the read into a failure.
    for (int i = 0; i < kMsPageItems + 50; ++i) {
        items += Item(QStringLiteral("<id>%1</id>").arg(i));
    }
    EXPECT_FALSE(Read(Artist(ArtistTab::News), DataAnswer(items)));
    const MusicStoryAnswer& a = MsAnswers().MsNewsAnswer;
    EXPECT_EQ(a.NbItems, kMsPageItems);
    EXPECT_EQ(a.Items[0].Id, QStringLiteral("0"));
    EXPECT_EQ(a.Items[kMsPageItems - 1].Id, QString::number(kMsPageItems - 1));
    // One line for all fifty surplus items, not one each.
    EXPECT_EQ(site.LogLinesWith(QStringLiteral("Subscript out of range")).size(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AnswerReaderTest, ACallerFailureFlagIsKeptAndStopsTheCopy) {
    // The flag goes in as true. The reader neither clears it nor stops reading, so the item is
    // stored, but the copy is skipped.
    EXPECT_TRUE(
        Read(Artist(ArtistTab::Albums), DataAnswer(Item(QStringLiteral("<id>5</id>"))), true));
    EXPECT_EQ(MsAnswers().MsAlbumsAnswer.Items[0].Id, QStringLiteral("5"));
    EXPECT_FALSE(Copied());
    // The same answer with the flag at false is copied, so the flag alone made the difference.
    EXPECT_FALSE(Read(Artist(ArtistTab::Albums), DataAnswer(Item(QStringLiteral("<id>5</id>")))));
    EXPECT_TRUE(Copied());
}

// --- Tracks --------------------------------------------------------------------------------

TEST_F(AnswerReaderTest, TrackWithAnIsrcAlreadyKeptIsDroppedAndItsSlotEmptied) {
    // Track 5 repeats track 2's ISRC in small letters and is dropped, so the comparison ignores
    // letter case. Seven tracks leave six: track 6 moves into the slot of the dropped one, index
    // 4, and track 7 follows at index 5.
    const QString page1 = Track("1", "FRA1") + Track("2", "FRB2", "<subtitle>live</subtitle>") +
                          Track("3", "FRC3") + Track("4", "FRD4") +
                          Track("5", "frb2", "<subtitle>dropped</subtitle>") + Track("6", "FRE5") +
                          Track("7", "");
    EXPECT_FALSE(Read(Artist(ArtistTab::Tracks), DataAnswer(page1)));
    MusicStoryAnswer& a = MsAnswers().MsTracksAnswer;
    ASSERT_EQ(a.NbItems, 6);
    EXPECT_EQ(a.Items[1].Subtitle, QStringLiteral("live"));
    EXPECT_EQ(a.Items[4].Id, QStringLiteral("6"));
    EXPECT_TRUE(a.Items[4].Subtitle.isEmpty());     // nothing of the dropped track
    EXPECT_EQ(a.Items[5].Id, QStringLiteral("7"));  // an empty ISRC is kept
    EXPECT_TRUE(a.Items[6].Id.isEmpty());

    // The list spans the driver's run: page 2 drops what page 1 kept; an ISRC that only
    // contains a kept one is another ISRC.
    EXPECT_FALSE(
        Read(Artist(ArtistTab::Tracks), DataAnswer(Track("8", "FRA1") + Track("9", "FRA"))));
    // Both reads pass page number 1, so the reader does not empty the ISRC list itself, whatever
    // the page; its caller must do so before a new run. FRA1 is dropped as already kept, FRA
    // stays, and NbItems counts this page only.
    ASSERT_EQ(a.NbItems, 1);
    EXPECT_EQ(a.Items[0].Id, QStringLiteral("9"));

    MsAnswers().MsIsrcList.clear();  // a new run of the driver
    // The same track that was dropped a moment ago is now kept, because the list was emptied.
    EXPECT_FALSE(Read(Artist(ArtistTab::Tracks), DataAnswer(Track("8", "FRA1"))));
    ASSERT_EQ(a.NbItems, 1);
    EXPECT_EQ(a.Items[0].Id, QStringLiteral("8"));
}

// The first role has six words, Featured, Artist, And, Composer, Of and Music, so the last two are
// dropped. The second has two and leaves the places behind them empty; its name in capitals is
// matched all the same.
TEST_F(AnswerReaderTest, TrackRoleIsCutIntoItsFirstFourWords) {
    EXPECT_FALSE(
        Read(Artist(ArtistTab::Tracks),
             DataAnswer(Item(QStringLiteral("<role>FeaturedArtistAndComposerOfMusic</role>")) +
                        Item(QStringLiteral("<ROLE>MainArtist</ROLE>")))));
    const MusicStoryAnswer& a = MsAnswers().MsTracksAnswer;
    EXPECT_EQ(QStringList({a.Items[0].Role1, a.Items[0].Role2, a.Items[0].Role3, a.Items[0].Role4}),
              QStringList({"Featured", "Artist", "And", "Composer"}));
    EXPECT_EQ(QStringList({a.Items[1].Role1, a.Items[1].Role2, a.Items[1].Role3}),
              QStringList({"Main", "Artist", ""}));
}

// --- Networks and shops, pictures ----------------------------------------------------------

TEST_F(AnswerReaderTest, NetworkOrdinalsNeverAddUpOrShowAnEarlierNetwork) {
    const QString three = Item(QStringLiteral("<id>1</id><name>a</name><url>u1</url>")) +
                          Item(QStringLiteral("<id>2</id><name>b</name>")) +
                          Item(QStringLiteral("<id>3</id><name>c</name>"));
    EXPECT_FALSE(Read(Artist(ArtistTab::Social, 1), DataAnswer(three)));
    EXPECT_EQ(MsAnswers().MsSocialAnswer.NbItems, 3);
    EXPECT_FALSE(
        Read(Artist(ArtistTab::Social, 2), DataAnswer(Item(QStringLiteral("<id>9</id>")))));
    const MusicStoryAnswer& a = MsAnswers().MsSocialAnswer;
    EXPECT_EQ(a.NbItems, 1);
    EXPECT_EQ(a.Items[0].Id, QStringLiteral("9"));
    EXPECT_TRUE(a.Items[0].Name.isEmpty());
    EXPECT_TRUE(a.Items[0].Url.isEmpty());
}

TEST_F(AnswerReaderTest, PicturesOfAnEarlierReadDoNotShowThrough) {
    EXPECT_FALSE(Read(Artist(ArtistTab::Pictures),
                      DataAnswer(Item(QStringLiteral("<id>1</id><copyright>c</copyright>")) +
                                 Item(QStringLiteral("<id>2</id>")))));
    EXPECT_FALSE(Read(Artist(ArtistTab::Pictures), DataAnswer(Item(QStringLiteral("<id>3</id>")))));
    const MusicStoryAnswer& a = MsAnswers().MsPicturesAnswer;
    EXPECT_EQ(a.NbItems, 1);
    EXPECT_TRUE(a.Items[0].Copyright.isEmpty());
    EXPECT_TRUE(a.Items[1].Id.isEmpty());
}

}  // namespace
