// The Bya detail answer reader and detail sheet on detail files written by each test: the
// categories and line ids a title's detail gives, letter case, the durations, the points and the
// parution part, what the sheet keeps on a failed read, and the cover and news to fetch next.
#include <gtest/gtest.h>

#include <vector>

#include "bya/bya_detail_reader.h"
#include "bya/bya_detail_sheet.h"
#include "platform/msgbox/msgbox.h"
#include "platform/propertygrid/property_grid.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

namespace {

using Lib_Bya::AnswerFile;
using Lib_Bya::DetailCategory;
using Lib_Bya::DetailLine;

// Both paths are in the form the program uses. The reader is given them as they stand, while a
// test that writes a file goes through site.Native to get the place on disk that stands for the
// same path.
const QString kWork = QStringLiteral("C:\\Bya");
const QString kDetail = QStringLiteral("C:\\Bya\\t_1_Detail.xml");

// A category as "caption" or "caption: line caption=value#id; ...", "(collapsed)" for the heading.
QString Describe(const DetailCategory& c) {
    // The text leaves out a line's description, so only a test that compares whole DetailCategory
    // values or looks at the grid's items checks it.
    QString text = c.caption;
    if (!c.expanded) text += QStringLiteral(" (collapsed)");
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const DetailLine& l = c.lines[i];
        text += (i == 0 ? QStringLiteral(": ") : QStringLiteral("; ")) + l.caption + u'=' +
                l.value + u'#' + QString::number(l.id);
    }
    return text;
}

// Fixture that writes an answer, reads it back and keeps the message boxes asked for meanwhile.
// Each box is answered Ok at once, so a read that reports a missing file doesn't wait for a user.
// answerer_ is declared last and so destroyed first, before the boxes its lambda fills through
// this.
class DetailReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerer_.Set([this](const MsgBox::Request& r) {
            boxes.push_back(r);
            return MsgBox::Answer::Ok;
        });
    }

    void Write(const QString& xml) { WriteBytes(site.Native(kDetail), xml.toUtf8()); }
    // Expects the file itself to be readable, even where one of its values is not: a refused
    // duration still counts as a read file with a line less.
    QStringList Read(const QString& xml) {
        Write(xml);
        const Lib_Bya::DetailRead read = Lib_Bya::ReadDetailAnswer(kDetail);
        EXPECT_EQ(read.file, AnswerFile::Read);
        QStringList described;
        for (const DetailCategory& c : read.sheet) described.append(Describe(c));
        return described;
    }
    // The answer holds a name and a duration only, so a sheet of two categories has the duration
    // second. A duration that gives no line leaves the name alone, told as "(none)".
    QString Duration(const char* text) {
        const QStringList sheet = Read(QStringLiteral("<r><file name=\"S\"><duration>%1</duration>"
                                                      "</file></r>")
                                           .arg(QLatin1String(text)));
        return sheet.size() == 2 ? sheet[1] : QStringLiteral("(none)");
    }

    TempSite site;
    std::vector<MsgBox::Request> boxes;
    BoxAnswererScope answerer_;
};

// Here "file" is the root element, where other tests put it under "r": both are found. 65000 ms is
// 65 s, shown as 1 minute and 05 seconds with the minutes padded to three places.
TEST_F(DetailReaderTest, FileTitleAndDurationGiveTheirLines) {
    Write(
        QStringLiteral("<file name=\"S.wav\"><title>Hi</title><duration>65000</duration></file>"));
    const Lib_Bya::DetailRead read = Lib_Bya::ReadDetailAnswer(kDetail);
    ASSERT_EQ(read.file, AnswerFile::Read);
    const std::vector<DetailCategory> expected{
        {"Nom du fichier", true, {{"Fichier", "S.wav", 1000, "Nom du fichier"}}},
        {"Titre", true, {{"Titre", "Hi", 1001, ""}}},
        {"Durée", true, {{"Durée", "  1.05", 1003, ""}}},
    };
    EXPECT_EQ(read.sheet, expected);
}

// Milliseconds are rounded to whole seconds, halves to even: 500 gives 0 and 1500 gives 2. Minutes
// take three places and grow past them, as 60000000 ms, 1000 minutes, shows. A negative duration
// is shown as bare seconds, -5000 as -5, and text that is no number counts as zero.
TEST_F(DetailReaderTest, DurationsAsShown) {
    const std::pair<const char*, const char*> cases[] = {
        {"65000", "  1.05"},     {"500", "  0.00"},         {"1500", "  0.02"},
        {"abc", "  0.00"},       {"-5000", "-5"},           {"6000000", "100.00"},
        {"60000000", "1000.00"}, {"99999999999", "(none)"},  // too large: reported, no line
    };
    for (const auto& [text, shown] : cases) {
        const QString expected =
            QLatin1String(shown) == u"(none)"
                ? QStringLiteral("(none)")
                : QStringLiteral("Durée: Durée=%1#1003").arg(QLatin1String(shown));
        EXPECT_EQ(Duration(text), expected) << text;
    }
    // The site is shared by all the cases, so this only tells that at least one of them was
    // reported, under the label of FileXMLParse although ReadDetailAnswer was called.
    EXPECT_FALSE(site.LogLinesWith(QStringLiteral("Lib_Bya:FileXMLParse")).isEmpty());
}

// Mixes what gives lines with what gives none: a "FILE" in capitals, a file without a name, a date
// without a type, an unknown element and a point without valueout are all passed over. "DATES" and
// "Codes" are taken whatever their case, and a date with both "type" and "TYPE" gives one line for
// each.
TEST_F(DetailReaderTest, CategoriesFollowTheFileInOrderWithTheirIds) {
    const QStringList sheet = Read(QStringLiteral(
        "<r><FILE name=\"skipped\"/><file><title>no name</title></file>"
        "<file name=\"A\"><DATES><date type=\"sortie\" TYPE=\"x\">2020</date><date>none</date>"
        "</DATES><Codes><code kind=\"k\" type=\"ISRC\">FR1</code></Codes>"
        "<persons><person type=\"Auteur\">Al</person></persons>"
        "<genres><genre type=\"main\">Pop</genre></genres><other>x</other>"
        "<points><point lib=\"Intro\" valuein=\"10\" valueout=\"20\"/>"
        "<point lib=\"Fin\" valuein=\"30\" valueout=\"  \"/><point lib=\"No\" valuein=\"1\"/>"
        "</points><dates><date type=\"d\">1</date></dates></file>"
        "<file name=\"B\"><persons><person type=\"Compositeur\">Co</person></persons>"
        "<dates><date type=\"e\">2</date></dates></file></r>"));
    // Date and person ids count on through the whole answer, not afresh for each category or file:
    // dates run 1011, 1012, 1013, then 1014 in file B, and the untyped date uses no number. Both
    // points carry 1113. A blank valueout leaves the valuein alone, without the slash.
    const QStringList expected{
        "Nom du fichier: Fichier=A#1000",
        "Dates: sortie=2020#1011; x=2020#1012",
        "Codes: ISRC=FR1#1071",
        "Personnes: Auteur=Al#1051",
        "Genres: main=Pop#1030",
        "Points: Intro=10 / 20#1113; Fin=30#1113",
        "Dates: d=1#1013",
        "Nom du fichier: Fichier=B#1000",
        "Personnes: Compositeur=Co#1052",
        "Dates: e=2#1014",
    };
    EXPECT_EQ(sheet, expected);
}

TEST_F(DetailReaderTest, ParutionGivesItsHeadingThenTitlesDatesPersonsAndItems) {
    struct Case {
        const char* parution;
        QStringList categories;
    };
    // The first case puts the items before the titles to show that the order is the sheet's, not
    // the answer's. In the second, only the last "dates" element gives lines, and its date still
    // gets 1011, so the first one used no id.
    const Case cases[] = {
        {"<items><item a=\"1\" type=\"EAN\">123</item></items><title>Alb</title>"
         "<Title>Alb 2</Title>",
         {"=============== Parution =============== (collapsed)", "Titre: Titre=Alb#1002",
          "Titre: Titre=Alb 2#1002", "Items: EAN=123#1091"}},
        {"<persons><person type=\"Label\">L</person></persons><dates><date type=\"a\">1</date>"
         "</dates><dates><date type=\"b\">2</date></dates>",
         {"=============== Parution =============== (collapsed)", "Dates: b=2#1011",
          "Personnes: Label=L#1051"}},
    };
    for (const Case& c : cases) {
        const QStringList sheet =
            Read(QStringLiteral("<file name=\"A\"><parution>%1</parution><title>T</title></file>")
                     .arg(QLatin1String(c.parution)));
        // The file's own title comes after the parution and has id 1001, where the parution's
        // titles have 1002.
        QStringList expected{"Nom du fichier: Fichier=A#1000"};
        expected += c.categories;
        expected += "Titre: Titre=T#1001";
        EXPECT_EQ(sheet, expected) << c.parution;
    }
}

TEST_F(DetailReaderTest, SheetIsRebuiltOnlyFromAReadableFile) {
    PropertyGrid::Grid sheet;
    // A grid this low can't show thirty dates at once, which gives it something to scroll.
    sheet.resize(300, 120);
    sheet.show();
    QString dates;
    for (int i = 0; i < 30; ++i) dates += QStringLiteral("<date type=\"d%1\">%1</date>").arg(i);
    Write(QStringLiteral("<file name=\"S\"><title>T</title><dates>%1</dates><parution/></file>")
              .arg(dates));
    ASSERT_EQ(Lib_Bya::FileXMLParse(kDetail, sheet), AnswerFile::Read);
    sheet.SetScrollPosition(5);
    const int32_t scroll = sheet.ScrollPosition();
    // At position 0 the check after the second read would pass even if the place were lost.
    ASSERT_GT(scroll, 0);

    // A second read shows the same sheet, same ids, same place.
    ASSERT_EQ(Lib_Bya::FileXMLParse(kDetail, sheet), AnswerFile::Read);
    EXPECT_EQ(sheet.ScrollPosition(), scroll);
    const QList<PropertyGrid::Item*> categories = sheet.Categories();
    ASSERT_EQ(categories.size(), 4);
    const PropertyGrid::Item* file = categories[0]->Childs().at(0);
    EXPECT_EQ(file->Id(), 1000);
    EXPECT_EQ(file->Description(), "Nom du fichier");
    EXPECT_TRUE(file->ReadOnly());
    // Thirty dates numbered from 1011 end at 1040, again after the second read: the ids start
    // afresh at each read.
    EXPECT_EQ(categories[2]->Childs().last()->Id(), 1040);
    EXPECT_TRUE(categories[2]->Expanded());
    EXPECT_FALSE(categories[3]->Expanded());
    EXPECT_TRUE(sheet.HelpVisible());

    // Missing, empty or not XML: the sheet keeps what it showed; only a missing file says so.
    struct Case {
        const char* bytes;  // nullptr: no file
        AnswerFile outcome;
        size_t boxes;
    };
    // The case without a file must come first, as the later ones write to the same path and
    // nothing removes it. An empty file counts as missing, box included, while broken XML is told
    // by the outcome alone.
    const Case cases[] = {{nullptr, AnswerFile::Missing, 1},
                          {"", AnswerFile::Missing, 1},
                          {"<file name=\"S\">", AnswerFile::NotXml, 0}};
    for (const Case& c : cases) {
        boxes.clear();
        const QString path = kWork + QStringLiteral("\\other_Detail.xml");
        if (c.bytes) WriteBytes(site.Native(path), c.bytes);
        EXPECT_EQ(Lib_Bya::FileXMLParse(path, sheet), c.outcome);
        EXPECT_EQ(sheet.Categories().size(), 4);
        // Stops the test on a wrong count, so that boxes[0] below is there to be read.
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(boxes[0].text, QStringLiteral("Fichier non trouvé:\r\n\r\n") + path);
        }
    }

    // A readable file without a named "file" empties it.
    Write(QStringLiteral("<r><file><title>T</title></file></r>"));
    EXPECT_EQ(Lib_Bya::FileXMLParse(kDetail, sheet), AnswerFile::Read);
    EXPECT_TRUE(sheet.Categories().isEmpty());
}

// The characters of an id that can't stand in a file name, here the colon and the slash, become
// underscores: "../x" gives ".._x_Cover.jpg", which stays in the work folder. A blank id asks for
// nothing. Only the first cover is on disk beforehand, hence the one "present".
TEST_F(DetailReaderTest, CoverAndNewsToFetchAfterTheDetail) {
    WriteBytes(site.Native(kWork + QStringLiteral("\\c_1_Cover.jpg")), "jpg");
    struct Case {
        const char* coverId;
        const char* newsId;
        const char* coverFile;  // nullptr: nothing to fetch
        bool coverPresent;
        const char* newsFile;
    };
    const Case cases[] = {
        {"c:1", "n:1", "C:\\Bya\\c_1_Cover.jpg", true, "C:\\Bya\\n_1_News.rtf"},
        {"  ", "", nullptr, false, nullptr},
        {"../x", "a/b", "C:\\Bya\\.._x_Cover.jpg", false, "C:\\Bya\\a_b_News.rtf"},
    };
    for (const Case& c : cases) {
        const Lib_Bya::DetailFollowUp next = Lib_Bya::DetailFollowUpRequests(
            kWork, QLatin1String(c.coverId), QLatin1String(c.newsId), QStringLiteral("Test"));
        ASSERT_EQ(next.cover.has_value(), c.coverFile != nullptr) << c.coverId;
        ASSERT_EQ(next.news.has_value(), c.newsFile != nullptr) << c.newsId;
        if (c.coverFile) {
            // The request keeps the id as the answer gave it; only the file name is changed.
            EXPECT_EQ(next.cover->id, QLatin1String(c.coverId));
            EXPECT_EQ(next.cover->file, QLatin1String(c.coverFile));
            EXPECT_EQ(next.cover->present, c.coverPresent);
        }
        if (c.newsFile) {
            EXPECT_EQ(next.news->file, QLatin1String(c.newsFile));
            EXPECT_FALSE(next.news->present);
        }
    }
}

}  // namespace
