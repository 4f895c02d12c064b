// The Music Story detail pages: the biography page's file and lines, the headings and labelled
// lines of each page, the escaping and reduced markup of answer text, the bytes of the file,
// the page kept while "Regénérer les requêtes" is off, the ids or folders that name no file, and
// the head's entry trace.
#include "musicstory/ms_html_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "musicstory/html_head.h"
#include "musicstory/ms_answer.h"
#include "state/program_state.h"
#include "support/entry_traces.h"
#include "support/temp_site.h"

namespace {

using namespace Lib_MusicStory;

// Fills the program-wide answers, builds a page from them or from a hand-made MsPageSource, and
// compares lines or file bytes. A page has a fixed frame that the tests index into: 20 head lines,
// the heading at 20, a break at 21, the body at 22, then labelled lines and two closing tags.
// Tests that write files go through WriteMsPage and read the result back from the temporary site.
// A change in the number of head lines moves every index used here.
const QString kFolder = QStringLiteral("C:\\MS\\");
const QString kDataFolder = QStringLiteral("C:\\Data\\MusicStory\\");

// Puts the text in as it is, so callers pass it already escaped, as in "R&amp;amp;B".
QString Heading(const QString& text) {
    return QStringLiteral("<div class=\"bluehead\"><span class=\"head2\">") + text +
           QStringLiteral("</span></div>");
}

// The file ends with CRLF, so split yields one empty last element, which is dropped. Only one is
// dropped: an extra blank line at the end would still show up in the count.
QStringList LinesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Gives each test an artist already selected in the search answer, on which the artist pages
// depend for the first id in their file name and for the fallback heading.
class MsHtmlPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers are shared by the whole program; without this, ids and items set by one test
        // would reach the next.
        MsAnswers() = MusicStoryAnswers{};
        Program.MsDataFolder = kDataFolder;
        QDir().mkpath(site.Native(kFolder));
        QDir().mkpath(site.Native(kDataFolder));
        MusicStoryAnswer& search = MsAnswers().MsSearchAnswer;
        search.SelId = QStringLiteral("123");
        // Items is indexed directly with SelIndex, so index 1 means Items[1], the second element.
        search.SelIndex = 1;
        search.Items[1].Name = QStringLiteral("Zia");
    }
    QByteArray Page(const QString& name) const { return ReadBytes(site.Native(kFolder + name)); }

    TempSite site;
};

TEST_F(MsHtmlPagesTest, BiographyPageIsWrittenWithTheHead) {
    MusicStoryAnswer& bio = MsAnswers().MsBiographyAnswer;
    // The file name joins the artist's id and this one: 123 and 77 give MS_01_Bio_123_77.html.
    bio.SelId = QStringLiteral("77");
    bio.SelIndex = 2;
    bio.Items[2].Header = QStringLiteral("Une vie");
    bio.Items[2].Content = QStringLiteral("Née à Paris");

    const QString path = WriteMsPage(ArtistPageSource(MsPage::Biography), kFolder, false);
    EXPECT_EQ(path, kFolder + QStringLiteral("MS_01_Bio_123_77.html"));
    const QByteArray bytes = Page(QStringLiteral("MS_01_Bio_123_77.html"));
    ASSERT_TRUE(bytes.endsWith("</body>\r\n</html>\r\n"));
    // Equal counts mean that each line feed belongs to a CRLF pair and none stands alone.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = LinesOf(bytes);
    // 20 head lines, heading, break and body, then the two closing tags make 25, so a biography
    // has no labelled lines. The test stops on another count because the indexes below rely on it.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines.mid(0, 20), CreerEnteteHTML());
    EXPECT_EQ(lines[20], Heading(QStringLiteral("Une vie")));
    EXPECT_EQ(lines[21], QStringLiteral("<br></br>"));
    EXPECT_EQ(lines[22], QStringLiteral("Née à Paris"));
}

TEST(MsHtmlHead, WritesItsEntryTrace) {
    const QString label = QStringLiteral("Lib_MusicStory:CreerEnteteHTML");
    // The call runs inside TracesOf, and its entry must reach both the log and the screen.
    const Traces traces = TracesOf(label, [] { CreerEnteteHTML(); });
    EXPECT_TRUE(traces.log);
    EXPECT_TRUE(traces.screen);
}

struct HeadingCase {
    const char* what;
    MsPage page;
    const char* header;
    const char* date;
    const char* title;
    const char* expected;
};

TEST_F(MsHtmlPagesTest, HeadingOfEachPage) {
    // News joins the known part of the date and the title with a colon, which stays when the date
    // is empty. A blank title or biography header falls back to the artist's name. The information
    // page shows that name even when header and title are filled, and the album page shows the
    // album's name.
    const HeadingCase cases[] = {
        {"news year", MsPage::News, "", "2011-00-00", "Tour", "2011: Tour"},
        {"news month", MsPage::News, "", "2011-06-00", "Tour", "2011-06: Tour"},
        {"news no date", MsPage::News, "", "", "Tour", ": Tour"},
        {"news blank title", MsPage::News, "", "2012-01-02", "  ", "2012-01-02: Zia"},
        {"news escaped", MsPage::News, "", "2011", "R&B <live>", "2011: R&amp;B &lt;live&gt;"},
        {"biography header", MsPage::Biography, "Vie", "", "", "Vie"},
        {"biography blank header", MsPage::Biography, " ", "", "", "Zia"},
        {"information", MsPage::Informations, "Vie", "", "T", "Zia"},
        {"album review", MsPage::AlbumReview, "Vie", "", "T", "Best &amp; Rest"},
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.what);
        MusicStoryItem item;
        item.Header = QString::fromUtf8(c.header);
        item.Date = QString::fromUtf8(c.date);
        item.Title = QString::fromUtf8(c.title);
        // The source only points to the item, so the item has to live until the lines are built.
        const MsPageSource source{c.page, QStringLiteral("1"),   QStringLiteral("2"),
                                  &item,  QStringLiteral("Zia"), QStringLiteral("Best & Rest")};
        EXPECT_EQ(MsPageLines(source)[20], Heading(QString::fromUtf8(c.expected)));
    }
}

TEST_F(MsHtmlPagesTest, LabelledLinesOfEachPage) {
    MusicStoryItem item;
    item.Licence = QStringLiteral("CC");
    item.Lang = QStringLiteral("fr");
    item.Location = QStringLiteral("Lyon");
    item.Url = QStringLiteral("http://127.0.0.1/a?b=1&c=2");
    item.Writer = QStringLiteral("W");
    item.Author = QStringLiteral("A");
    const QString url = QStringLiteral(
        "URL: <a href=\"http://127.0.0.1/a?b=1&amp;c=2\">http://127.0.0.1/a?b=1&amp;c=2</a><br>");
    // Skips the 23 lines up to the body and leaves out the two closing tags. A news page of 36
    // lines gives 36 - 25 = 11 labelled lines.
    const auto tail = [&](MsPage page) {
        const MsPageSource source{page, QStringLiteral("1"), QStringLiteral("2"), &item, {}, {}};
        const QStringList lines = MsPageLines(source);
        return lines.mid(23, lines.size() - 25);
    };
    const QString created = QStringLiteral("Date de création: <br>");
    const QString updated = QStringLiteral("Date de modification: <br>");
    // Fields left empty keep their label, so the number of lines does not depend on what the
    // answer filled in.
    const QStringList common{QStringLiteral("<br><br>"),
                             QStringLiteral("Licence: CC<br>"),
                             QStringLiteral("Copyright: <br>"),
                             QStringLiteral("Source: <br>"),
                             created,
                             updated,
                             QStringLiteral("Langue: fr<br>")};
    // On the news page "Auteur" comes from Writer; the other two pages take it from Author. Both
    // are set, to different letters, so a mix-up shows.
    const QStringList newsTail{QStringLiteral("Localisation: Lyon<br>"),
                               QStringLiteral("Pays: <br>"), url, QStringLiteral("Auteur: W<br>")};
    EXPECT_EQ(tail(MsPage::News), common + newsTail);
    const QStringList infTail{url, QStringLiteral("Auteur: A<br>")};
    EXPECT_EQ(tail(MsPage::Informations), common + infTail);
    // The value is empty although the item's Location is Lyon: on this page the line does not come
    // from the item, and it is there even when no item is selected.
    const QStringList reviewTail{QStringLiteral("Localisation: <br>"), url,
                                 QStringLiteral("Auteur: A<br>")};
    EXPECT_EQ(tail(MsPage::AlbumReview), common + reviewTail);

    // The lambda holds the item by reference and sees this new address. It is not a web address,
    // so it is shown as escaped text without a link.
    item.Url = QStringLiteral("javascript:alert(\"x\")");
    EXPECT_TRUE(
        tail(MsPage::News).contains(QStringLiteral("URL: javascript:alert(&quot;x&quot;)<br>")));
}

struct BodyCase {
    const char* what;
    const char* linked;
    const char* content;
    const char* expected;
};

TEST_F(MsHtmlPagesTest, BodyKeepsOnlyHarmlessMarkup) {
    // LinkedContent is used unless blank. Tag names come out in lower case, and a link keeps its
    // href only for a web address. A dropped tag leaves its inner text behind, except script and
    // style, which go with their content. Known entities pass unchanged, while the ampersand of an
    // unknown one is escaped.
    const BodyCase cases[] = {
        {"blank linked content shows the content", "   ", "a < b & c", "a &lt; b &amp; c"},
        {"the content's markup is kept as the linked content's", "", "<p>On <u>the</u> road</p>",
         "<p>On the road</p>"},
        {"allowed tags", "<P>x</P><b>y</b><i>z</i><em>e</em><strong>s</strong><br/>", "",
         "<p>x</p><b>y</b><i>z</i><em>e</em><strong>s</strong><br />"},
        {"web link", "<a href='https://127.0.0.1/x?a=1&amp;b=2' onclick=\"f()\">l</a>", "",
         "<a href=\"https://127.0.0.1/x?a=1&amp;b=2\">l</a>"},
        {"other link", "<a href=\"javascript:f()\">l</a> <a href=\"file:///etc\">m</a>", "",
         "<a>l</a> <a>m</a>"},
        {"attributes dropped", "<p style=\"x\" onmouseover=\"f()\">t</p>", "", "<p>t</p>"},
        {"other tags dropped", "<div><img src=\"http://127.0.0.1/i.png\">t</div>", "", "t"},
        {"script and style dropped with their bodies",
         "a<script>alert('<b>')</script>b<style>p{}</style>c", "", "abc"},
        {"stray signs escaped", "1 < 2 > 0 & \"q\" <!-- c -->", "",
         "1 &lt; 2 &gt; 0 &amp; &quot;q&quot; &lt;!-- c --&gt;"},
        {"entities kept", "&amp; &#233; &#x20AC; &nbsp; &bogus;", "",
         "&amp; &#233; &#x20AC; &nbsp; &amp;bogus;"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.what);
        MusicStoryItem item;
        item.LinkedContent = QString::fromUtf8(c.linked);
        item.Content = QString::fromUtf8(c.content);
        const MsPageSource source{MsPage::Biography,     QStringLiteral("1"),
                                  QStringLiteral("2"),   &item,
                                  QStringLiteral("Zia"), {}};
        EXPECT_EQ(MsPageLines(source)[22], QString::fromUtf8(c.expected));
    }
}

TEST_F(MsHtmlPagesTest, BytesAreLatin1WithCharacterReferences) {
    // The first character fits in one Latin-1 byte, E9. The euro sign, U+20AC, becomes reference
    // 8364, and the emoji, two UTF-16 units in a QString, must give one reference and not two. CR,
    // LF and tab each turn into a space, hence two spaces after "a", and the control character
    // disappears. A line break left inside a text would split one page line in two.
    const QStringList lines{QString::fromUtf8("é€😀"), QStringLiteral("a\r\nb\tc\x01")};
    EXPECT_EQ(MsPageBytes(lines), QByteArray("\xE9&#8364;&#128512;\r\na  b c\r\n"));
}

TEST_F(MsHtmlPagesTest, ExistingPageIsKeptUnlessRegenerating) {
    MusicStoryAnswer& news = MsAnswers().MsNewsAnswer;
    // SelIndex stays 0 after the reset, so the page shows Items[0].
    news.SelId = QStringLiteral("9");
    news.Items[0].Content = QStringLiteral("first");
    const QString name = QStringLiteral("MS_04_Nws_123_9.html");
    WriteMsPage(ArtistPageSource(MsPage::News), kFolder, false);
    const QByteArray first = Page(name);
    // Without this check, two missing or empty files would compare equal below and the test would
    // pass for nothing.
    ASSERT_TRUE(first.contains("first"));

    news.Items[0].Content = QStringLiteral("second");
    WriteMsPage(ArtistPageSource(MsPage::News), kFolder, false);
    EXPECT_EQ(Page(name), first);

    WriteMsPage(ArtistPageSource(MsPage::News), kFolder, true);
    EXPECT_TRUE(Page(name).contains("second"));
}

TEST_F(MsHtmlPagesTest, IdsOrFoldersThatNameNoFileWriteNothing) {
    EXPECT_EQ(MsPageFileName(MsPage::AlbumReview, QStringLiteral("a-1"), QStringLiteral("B_2")),
              QStringLiteral("MS_02_Alb_a-1_Nws_B_2.html"));
    // Each id is tried in both positions of the name, because either one alone could lead out of
    // the folder or make an unusable name.
    const char* badIds[] = {"", "..", "1/2", "1\\2", "a b", "é"};
    for (const char* id : badIds) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(
            MsPageFileName(MsPage::News, QString::fromUtf8(id), QStringLiteral("1")).isEmpty());
        EXPECT_TRUE(
            MsPageFileName(MsPage::News, QStringLiteral("1"), QString::fromUtf8(id)).isEmpty());
    }
    EXPECT_TRUE(MsPageFileName(MsPage::News, QString(65, u'a'), QStringLiteral("1")).isEmpty());

    MsAnswers().MsBiographyAnswer.SelId = QStringLiteral("..\\x");
    EXPECT_TRUE(WriteMsPage(ArtistPageSource(MsPage::Biography), kFolder, false).isEmpty());
    // Nothing at all was created, not even an empty file left by a refused name.
    EXPECT_TRUE(QDir(site.Native(kFolder)).isEmpty());

    // The id is valid again, so the blank folder is the only reason left for the empty result.
    MsAnswers().MsBiographyAnswer.SelId = QStringLiteral("77");
    EXPECT_TRUE(
        WriteMsPage(ArtistPageSource(MsPage::Biography), QStringLiteral(" "), false).isEmpty());
    // With a blank folder the bare file name would land in the current directory, so that is where
    // this looks.
    EXPECT_FALSE(QFile::exists(QStringLiteral("MS_01_Bio_123_77.html")));
}

TEST_F(MsHtmlPagesTest, SelectionOutsideTheAnswerLeavesTheItemLinesOut) {
    MusicStoryAnswer reviews(kMsAlbumPageItems);
    reviews.SelId = QStringLiteral("5");
    // Valid indexes end at kMsAlbumPageItems - 1, so this is the first one outside and catches a
    // comparison that is off by one.
    reviews.SelIndex = kMsAlbumPageItems;
    // The heading is the name selected in the albums answer, not in the answer passed to the call,
    // so it survives without an item.
    MsAnswers().MsAlbumsAnswer.SelName = QStringLiteral("Disque");
    const QStringList lines = MsPageLines(AlbumReviewPageSource(reviews));
    // Body, licence, address and author lines are gone; the heading, the breaks, the empty
    // "Localisation" line and the closing tags remain.
    EXPECT_EQ(lines.mid(20),
              (QStringList{Heading(QStringLiteral("Disque")), QStringLiteral("<br></br>"),
                           QStringLiteral("<br><br>"), QStringLiteral("Localisation: <br>"),
                           QStringLiteral("</body>"), QStringLiteral("</html>")}));
}

}  // namespace
