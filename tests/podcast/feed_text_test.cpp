// The feed texts: the RSS form, the iTunes folding, the escaping of plain values and of CDATA
// sections, and that each result is well-formed XML text.
#include "podcast/feed_text.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The text an XML reader gets back from content placed inside an element.
QString ReadBack(const QString& content) {
    // The literals join as QString and the whole is encoded once by toUtf8, so the bytes agree
    // with the encoding the declaration names.
    const QByteArray xml =
        ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><t>" + content + "</t>").toUtf8();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.constData(), size_t(xml.size()));
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // QString cannot do.
    EXPECT_TRUE(parsed) << parsed.description() << ": " << xml.toStdString();
    QString text;
    // Content may come back as several nodes: text holding "]]>" has to be spread over more than
    // one CDATA section, and reading only the first child would lose the rest.
    for (const pugi::xml_node part : document.child("t").children()) {
        text += QString::fromUtf8(part.value());
    }
    return text;
}

struct Case {
    const char* text;
    const char* expected;
};

}  // namespace

// The two apostrophes differ: the typographic one becomes &apos;, the straight one an acute
// accent. "!" is dropped, and CR, LF and tab each give one space, so "\r\n" leaves two.
TEST(FeedText, TheRssFormEscapesEachReservedCharacterOnceAndKeepsLettersAsThemselves) {
    const Case cases[] = {
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"<b>", "&lt;b&gt;"},
        {"\"dit\"", "&quot;dit&quot;"},
        {"5 €", "5 €"},
        {"100%", "100&#37;"},
        {"Salut !", "Salut "},
        {"Noël à l’été", "Noël à l&apos;été"},
        {"l'été", "l´été"},
        {"© ™", "&#xA9; &#x2122;"},
        {"Ä Æ É ñ œ °", "Ä Æ É ñ œ °"},
        {"&lt;", "&amp;lt;"},
        {"un\r\ndeux\tfin", "un  deux fin"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QString converted = Lib_Podcast::RemplaceLettreAccentuee(U(c.text));
        EXPECT_EQ(converted, U(c.expected)) << c.text;
        EXPECT_FALSE(converted.contains(QChar(u'\n'))) << c.text;
    }
}

TEST(FeedText, EveryRssFormReadsBackAsTheTextWithItsDeliberateChanges) {
    const Case cases[] = {
        {"Tom & Jerry <live> \"O’Neil\" © 100%", "Tom & Jerry <live> \"O'Neil\" © 100%"},
        {"Salut ! l'été", "Salut  l´été"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadBack(Lib_Podcast::RemplaceLettreAccentuee(U(c.text))), U(c.expected));
    }
}

// Capitals such as É and Ç stay while Ä becomes A. Markup characters and line breaks pass through
// unescaped, so this form alone is not ready to stand in XML.
TEST(FeedText, TheItunesFormFoldsOnlyTheCommonLowerCaseAccentsAndÄ) {
    const Case cases[] = {
        {"Élodie à Noël", "Élodie a Noel"},
        {"Ärger", "Arger"},
        {"ÇA ça", "ÇA ca"},
        {"R&B <x>", "R&B <x>"},
        {"âäáàêèéëîïôöùúûü", "aaaaeeeeiioouuuu"},
        {"a\r\nb", "a\r\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lib_Podcast::RemoveAccentITunes(U(c.text)), U(c.expected)) << c.text;
    }
}

TEST(FeedText, PlainValuesAreEscapedAndStayOnTheirLine) {
    const QString value = U("http://a.test/?x=1&y='2'<\"3\">\r\n\x01");
    EXPECT_EQ(Lib_Podcast::FeedValue(value),
              U("http://a.test/?x=1&amp;y=&apos;2&apos;&lt;&quot;3&quot;&gt;   "));
    // With true, CR and LF are kept, but \x01 still becomes a space, since XML 1.0 does not allow
    // that character.
    EXPECT_EQ(Lib_Podcast::FeedValue(value, true),
              U("http://a.test/?x=1&amp;y=&apos;2&apos;&lt;&quot;3&quot;&gt;\r\n "));
    EXPECT_EQ(ReadBack(Lib_Podcast::FeedValue(U("a&b<c>\"d\"'e'"))), U("a&b<c>\"d\"'e'"));
}

TEST(FeedText, ACDataSectionCannotBeEndedByItsText) {
    const QString text = U("x ]]> <y> & z");
    const QString section = Lib_Podcast::CData(text);
    // Entity-escaped text would read back the same, so the opening is checked separately.
    EXPECT_TRUE(section.startsWith(U("<![CDATA[")));
    EXPECT_EQ(ReadBack(section), text);
}
