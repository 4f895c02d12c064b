// The album detail readers on answer files written by each test: the record and fields of each
// tab, the cutting of an artist's part into four words, the recordings without ISRC taken back,
// the ten-item page, and an error answer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "musicstory/ms_album_readers.h"
#include "musicstory/ms_answer.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_MusicStory;

// Each test writes over this one path; the reader gets it as it stands, while the test writes
// through site.Native, which maps it into the temporary site.
const QString kPath = QStringLiteral("C:\\MS\\MS_album.xml");

// The header is fixed at a count of 30 over 3 pages whatever items holds. A test with one item can
// therefore tell NbItems, counted from the items read, from the total the service announces.
QByteArray DataAnswer(const QString& items) {
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><root><version>1.5</version>"
                           "<code>0</code><count>30</count><pageCount>3</pageCount>"
                           "<currentPage>1</currentPage><data>") +
            items + QStringLiteral("</data></root>"))
        .toUtf8();
}

QString Item(const QString& inner) {
    return QStringLiteral("<item>") + inner + QStringLiteral("</item>");
}

// The ISRC comes in as a whole element, so a test can leave the element out with an empty QString
// or send it empty as "<isrc></isrc>". The two inputs are different, and the reader must treat
// them alike.
QString Recording(const QString& id, const QString& isrcElement, const QString& more = QString()) {
    return Item(QStringLiteral("<id>%1</id>").arg(id) + isrcElement + more);
}

// Puts the four words in one list, so that a single comparison checks their order and the empty
// places behind them.
QStringList Links(const MusicStoryItem& i) {
    return {i.Link1, i.Link2, i.Link3, i.Link4};
}

// Fixture for the tests below. Read puts bytes on disk and runs the reader, which fills the shared
// record behind MsAnswers(); the test then looks at that record, at boxes and at the site's log.
class AlbumReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers are shared state that outlives a test, so they are emptied here; otherwise
        // items of the test before could satisfy or spoil a check.
        MsAnswers() = MusicStoryAnswers{};
        Program.MsDataFolder = QStringLiteral("C:\\Data\\MusicStory\\");
        // Records the request and answers Ok at once, so a message can be checked afterwards and
        // no test waits for a user.
        answerer_.Set([this](const MsgBox::Request& r) {
            boxes.push_back(r);
            return MsgBox::Answer::Ok;
        });
    }

    // Writes the answer file and reads it with the tab's reader; returns errOut.
    bool Read(AlbumTab tab, const QByteArray& bytes, int16_t page = 1) {
        // The file is written anew on each call, so a test can read several answers in turn and
        // see what the second leaves of the first.
        WriteBytes(site.Native(kPath), bytes);
        // Starts at false, so a true result can come only from the reader.
        bool errOut = false;
        ReadAlbumAnswer(tab, kPath, page, errOut);
        return errOut;
    }

    TempSite site;
    std::vector<MsgBox::Request> boxes;
    // Declared after boxes because its lambda writes into that vector: members are destroyed in
    // reverse order, so the answerer goes first.
    BoxAnswererScope answerer_;
};

// One item per tab is enough to show the routing. The fields function joins the members that
// should be filled with '|', so a value landing in the wrong member shifts or empties a part of
// the joined text.
TEST_F(AlbumReadersTest, EachTabFillsItsOwnTenItemRecordAndFields) {
    struct Case {
        AlbumTab tab;
        const char* item;
        std::function<QString(const MusicStoryItem&)> fields;
        const char* expected;
    };
    // Element names are written in mixed case on purpose, as in <ID>, <Width> and <Focus>, since
    // items match without letter case. The recordings row needs its isrc, because an item without
    // one would be taken back and NbItems would be 0.
    const std::vector<Case> cases = {
        {AlbumTab::Pictures, "<ID>1</ID><mime_type>image/jpeg</mime_type><Width>300</Width>",
         [](const MusicStoryItem& i) { return i.Id + u'|' + i.MimeType + u'|' + i.Width; },
         "1|image/jpeg|300"},
        {AlbumTab::Artists, "<name>Zaz</name><type>Person</type><lastname>G</lastname>",
         [](const MusicStoryItem& i) { return i.Name + u'|' + i.ArtistType + u'|' + i.LastName; },
         "Zaz|Person|G"},
        {AlbumTab::Recordings, "<isrc>FR1</isrc><hit>1</hit><Focus>0</Focus><length>3:00</length>",
         [](const MusicStoryItem& i) {
             return i.Isrc + u'|' + i.Hit + u'|' + i.Focus + u'|' + i.Length;
         },
         "FR1|1|0|3:00"},
        {AlbumTab::Releases,
         "<label>L</label><type>LP</type><support>CD</support>"
         "<publication_date>2001</publication_date><format>f</format>",
         [](const MusicStoryItem& i) {
             // A release's label and type belong in RecordLabel and ReleaseType. AlbumLabel and
             // AlbumType are joined last and must add nothing, which is why the expected text ends
             // in a bare '|'.
             return i.RecordLabel + u'|' + i.ReleaseType + u'|' + i.Support + u'|' +
                    i.PublicationDate + u'|' + i.Format + u'|' + i.AlbumLabel + i.AlbumType;
         },
         "L|LP|CD|2001|f|"},
        {AlbumTab::Reviews,
         "<id_source>s</id_source><content> c </content><update_date>d</update_date>",
         [](const MusicStoryItem& i) {
             // Content is expected with both its blanks, so the reader must not trim the text.
             return i.IdSource + u'|' + i.Content + u'|' + i.UpdateDate;
         },
         "s| c |d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        EXPECT_FALSE(Read(c.tab, DataAnswer(Item(QString::fromUtf8(c.item)))));
        const MusicStoryAnswer* a = AlbumAnswer(c.tab);
        // Stops the test here if the tab has no record, since the lines below dereference the
        // pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Capacity(), kMsAlbumPageItems);
        EXPECT_EQ(a->NbItems, 1);
        EXPECT_EQ(a->PageCount, 3);
        EXPECT_EQ(c.fields(a->Items[0]), QString::fromUtf8(c.expected));
    }
    // The count is one past the last tab value, so the lookup must answer null for it and not hand
    // out some other tab's record.
    EXPECT_EQ(AlbumAnswer(AlbumTab(kAlbumTabCount)), nullptr);
    EXPECT_TRUE(boxes.empty());
}

// A capital opens a new word, so "MainArtist" gives Main and Artist. The table also fixes the odd
// inputs: a blank takes a place of its own, "AB" stays whole while "ABC" gives A and BC, a single
// letter gives no word, and a fifth word is dropped.
TEST_F(AlbumReadersTest, AnArtistsPartIsCutIntoItsFirstFourWords) {
    struct Case {
        const char* link;  // null: no "link" element
        QStringList links;
    };
    const std::vector<Case> cases = {
        {"MainArtist", {"Main", "Artist", "", ""}},
        {"Composer", {"Composer", "", "", ""}},
        {"Main Artist", {"Main", " ", "Artist", ""}},
        {"AB", {"AB", "", "", ""}},
        {"ABC", {"A", "BC", "", ""}},
        {"OneTwoThreeFourFive", {"One", "Two", "Three", "Four"}},
        {"M", {"", "", "", ""}},
        {"", {"", "", "", ""}},
        {nullptr, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link ? c.link : "no link");
        // A null link leaves the element out altogether, while "" sends an empty one; both must
        // end with four empty words.
        const QString link = c.link ? QStringLiteral("<link>%1</link>").arg(c.link) : QString();
        EXPECT_FALSE(Read(AlbumTab::Artists, DataAnswer(Item("<id>1</id>" + link))));
        EXPECT_EQ(Links(MsAnswers().MsAlbumArtistsAnswer.Items[0]), c.links);
    }
    // A second part in the same item is written from the first word on.
    EXPECT_FALSE(Read(AlbumTab::Artists,
                      DataAnswer(Item("<link>FeaturedVocalArtist</link><LINK>Producer</LINK>"))));
    // The first part fills Featured, Vocal and Artist. "Producer" has one word and replaces only
    // Link1, so Vocal and Artist stay from the first part.
    EXPECT_EQ(Links(MsAnswers().MsAlbumArtistsAnswer.Items[0]),
              QStringList({"Producer", "Vocal", "Artist", ""}));
}

// An item is written into the next slot before its ISRC is known to be missing, so taking it back
// means lowering the count and emptying the slot as well.
TEST_F(AlbumReadersTest, RecordingsWithoutAnIsrcAreTakenBackAndLeaveNothingBehind) {
    // Recording 2 has no isrc element and is followed by a kept one, which reuses its slot.
    // Recording 4 has an empty isrc and comes last, so nothing later would cover its remains.
    const QString page =
        Recording("1", "<isrc>FRA1</isrc>") +
        Recording("2", QString(), "<hit>1</hit><subtitle>gone</subtitle>") +
        Recording("3", "<isrc>FRB2</isrc>") +
        Recording("4", "<isrc></isrc>", "<focus>1</focus><subtitle>gone</subtitle>");
    EXPECT_FALSE(Read(AlbumTab::Recordings, DataAnswer(page)));
    const MusicStoryAnswer& a = MsAnswers().MsAlbumRecordingsAnswer;
    ASSERT_EQ(a.NbItems, 2);
    EXPECT_EQ(a.Items[0].Id, QStringLiteral("1"));
    EXPECT_EQ(a.Items[1].Id, QStringLiteral("3"));
    // Slot 1 held recording 2 first, with hit 1 and a subtitle; recording 3 brings neither, so any
    // text here would be a remainder.
    EXPECT_TRUE(a.Items[1].Hit.isEmpty());
    EXPECT_TRUE(a.Items[1].Subtitle.isEmpty());
    // The slot after the counted items holds nothing of the last item taken back.
    EXPECT_TRUE(a.Items[2].Id.isEmpty());
    EXPECT_TRUE(a.Items[2].Focus.isEmpty());
    EXPECT_TRUE(a.Items[2].Subtitle.isEmpty());
}

TEST_F(AlbumReadersTest, ItemsBeyondTheTenthAreReportedOnceAndLeftOut) {
    for (AlbumTab tab : {AlbumTab::Pictures, AlbumTab::Recordings}) {
        SCOPED_TRACE(int(tab));
        QString items;
        // Twenty items too many, all with their own ISRC, so in the recordings tab none is taken
        // back and the capacity alone limits the count.
        for (int i = 0; i < kMsAlbumPageItems + 20; ++i) {
            items += Recording(QString::number(i), QStringLiteral("<isrc>FR%1</isrc>").arg(i));
        }
        // The log lasts for the whole test, so the second tab would also see the first tab's line.
        // Counting before the read and expecting exactly one more keeps the two apart.
        const auto reported = site.LogLinesWith(QStringLiteral("Subscript out of range")).size();
        EXPECT_FALSE(Read(tab, DataAnswer(items)));
        const MusicStoryAnswer* a = AlbumAnswer(tab);
        EXPECT_EQ(a->NbItems, kMsAlbumPageItems);
        EXPECT_EQ(a->Items[0].Id, QStringLiteral("0"));
        EXPECT_EQ(a->Items[kMsAlbumPageItems - 1].Id, QString::number(kMsAlbumPageItems - 1));
        EXPECT_EQ(site.LogLinesWith(QStringLiteral("Subscript out of range")).size(), reported + 1);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AlbumReadersTest, EveryPageReplacesTheRecordWhateverItsNumber) {
    EXPECT_FALSE(Read(AlbumTab::Releases,
                      DataAnswer(Item("<id>1</id><support>CD</support>") + Item("<id>2</id>"))));
    // Page 2 does not append: one item replaces the two of page 1, so the count is 1, slot 0 loses
    // its "CD" and slot 1 is empty again.
    EXPECT_FALSE(Read(AlbumTab::Releases, DataAnswer(Item("<id>3</id>")), 2));
    const MusicStoryAnswer& a = MsAnswers().MsAlbumReleasesAnswer;
    EXPECT_EQ(a.NbItems, 1);
    EXPECT_EQ(a.Items[0].Id, QStringLiteral("3"));
    EXPECT_TRUE(a.Items[0].Support.isEmpty());
    EXPECT_TRUE(a.Items[1].Id.isEmpty());
}

TEST_F(AlbumReadersTest, AnErrorAnswerShowsTheTabsPrefixAndSetsTheFlag) {
    // Set before the read so that the 0 expected below proves a reset and not just an untouched
    // record.
    MsAnswers().MsAlbumReviewsAnswer.NbItems = 3;
    EXPECT_TRUE(Read(AlbumTab::Reviews,
                     "<root><code>-2</code><error><errorcode>40401</errorcode></error>"
                     "<data><item><id>1</id></item></data></root>"));
    ASSERT_EQ(boxes.size(), 1u);
    // The text is the tab's prefix followed by the message for error 40401. The item inside the
    // error answer must not be read, as the empty Id below shows.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Album: Presse: Objet inconnu"));
    EXPECT_EQ(MsAnswers().MsAlbumReviewsAnswer.NbItems, 0);
    EXPECT_TRUE(MsAnswers().MsAlbumReviewsAnswer.Items[0].Id.isEmpty());
}

}  // namespace
