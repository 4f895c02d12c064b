// The RTF reader and writer: what each part of the subset reads to, that a written document reads
// back the same in pure ASCII without growing, that no malformed input brings the reader down, and
// what the reader does with a text past each of its bounds (depth, tables, runs, paragraphs).
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <random>

#include "platform/rtf/rich_text_box.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/rtf_words.h"
#include "platform/rtf/rtf_writer.h"

namespace {

// The runs of a document in one line: blocks split by "|", a block's alignment first ("<c>",
// "<r>", "<j>"; nothing for left), then each run as "[attributes]text" with what its characters
// show beside 12 points in the document's default font: b, i, u, s, fs=<half-points>,
// f=<family>, c=<colour>.
std::string RunsOf(const QTextDocument& doc) {
    const QFont base = doc.defaultFont();
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QString line;
        const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) line += "<c>";
        if (a & Qt::AlignRight) line += "<r>";
        if (a & Qt::AlignJustify) line += "<j>";
        QString previous;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QFont font = f.font().resolve(base);
            QStringList attributes;
            if (font.bold()) attributes << "b";
            if (font.italic()) attributes << "i";
            if (font.underline()) attributes << "u";
            if (font.strikeOut()) attributes << "s";
            const int halfPoints = qRound(font.pointSizeF() * 2);
            if (halfPoints != 24) attributes << QString("fs=%1").arg(halfPoints);
            if (font.family() != base.family()) attributes << "f=" + font.family();
            if (f.foreground().style() != Qt::NoBrush) {
                attributes << "c=" + f.foreground().color().name();
            }
            const QString tag = "[" + attributes.join(",") + "]";
            if (tag != previous) line += tag;
            previous = tag;
            line += it.fragment().text();
        }
        blocks << line;
    }
    return blocks.join("|").toStdString();
}

// The text of each block as it stands (no-break spaces and line separators kept), one per line.
std::string TextOf(const QTextDocument& doc) {
    QStringList blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        blocks << block.text();
    }
    return blocks.join("\n").toStdString();
}

struct ReadCase {
    const char* name;
    QByteArray rtf;
    QString text;
    const char* runs;  // nullptr: the runs are not the point of the case
};

class RtfRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfRead, GivesTheTextAndFormats) {
    const ReadCase& c = GetParam();
    QTextDocument doc;
    doc.setPlainText("left over from before");
    Rtf::Read(c.rtf, &doc);
    EXPECT_EQ(TextOf(doc), c.text.toStdString());
    if (c.runs) {
        EXPECT_EQ(RunsOf(doc), c.runs);
    }
}

const ReadCase kReadCases[] = {
    {"GroupsRestoreTheirParentsState", R"({\rtf1 a{\b b{\i c}d}e})", "abcde",
     "[]a[b]b[b,i]c[b]d[]e"},
    {"ParametersAndTheSpaceDelimiter", R"({\rtf1\b0 x\fs40 y \b1z\b0\fs24  w})", "xy z w",
     "[]x[fs=40]y [b,fs=40]z[] w"},
    {"HexBytesAreWindows1252", R"({\rtf1\ansi\ansicpg1252 \'80\'9c\'e9\'C7\'a0})",
     QStringLiteral("€œéÇ\u00A0"), nullptr},
    {"UnknownCodePageFallsBackTo1252", R"({\rtf1\ansi\ansicpg869 \'80\'8c})", "€Œ", nullptr},
    {"UnicodeSkipsOneFallbackByDefault", R"({\rtf1 \u8364?x\u233\'e9y})", "€xéy", nullptr},
    {"UnicodeSkipCountFromUc", R"({\rtf1\uc2\u8364\'80\'80y\uc0\u233 ?})", "€yé?", nullptr},
    {"UnicodeSkipEndsAtTheGroup", R"({\rtf1{\uc3\u8364 a}b})", "€b", nullptr},
    {"NegativeUnicodeAndSurrogatePair", R"({\rtf1 \u-3?\u-10179?\u-8704?!})",
     QStringLiteral("\uFFFD\U0001F600!"), nullptr},
    {"ControlSymbols", R"({\rtf1 a\{b\}c\\d\~e\-f\_g})",
     QStringLiteral("a{b}c\\d\u00A0e\u00ADf\u2011g"), nullptr},
    {"ParagraphLineAndTab", R"({\rtf1 a\par b\line c\tab d})", QStringLiteral("a\nb\u2028c\td"),
     nullptr},
    {"PardAndPlainReset", R"({\rtf1\qc\b\fs30 a\par\pard\plain b})", "a\nb", "<c>[b,fs=30]a|[]b"},
    {"Alignments", R"({\rtf1\qr r\par\pard\qj j\par\pard\ql l\par\qc})", "r\nj\nl\n",
     "<r>[]r|<j>[]j|[]l|<c>"},
    {"StylesAndTheirOffForms",
     R"({\rtf1\b\i\ul\strike a\b0 b\i0 c\ulnone d\strike0 e\ul f\ul0 g\i1 h})", "abcdefgh",
     "[b,i,u,s]a[i,u,s]b[u,s]c[s]d[]e[u]f[]g[i]h"},
    {"FontSizeInHalfPoints", R"({\rtf1\fs20 a\fs37 b\fs c})", "abc", "[fs=20]a[fs=37]b[]c"},
    {"FontsThroughTheFontTable",
     R"({\rtf1\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\froman{\*\panose 0}Times New Roman;}})"
     R"(a\f1 b\f7 c\plain d})",
     "abcd", "[f=Arial]a[f=Times New Roman]b[]c[f=Arial]d"},
    {"ColoursThroughTheColourTable",
     R"({\rtf1{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}a\cf1 b\cf2 c\cf0 d\cf9 e})",
     "abcde", "[]a[c=#ff0000]b[c=#0000ff]c[]de"},
    {"DestinationsAreSkipped",
     R"({\rtf1{\*\generator x;}{\stylesheet{\s0 Normal;}}{\info{\title t}}a{\pict\pngblip 8950})"
     R"(b{\object\objdata 01}c{\*\unknown y}d})",
     "abcd", nullptr},
    {"BinaryDataMayHoldBraces", QByteArray("{\\rtf1 a{\\pict\\bin6 }{x\\}\\'}b\\bin3 {}}c}"), "abc",
     nullptr},
    {"UnknownWordsAreIgnored", R"({\rtf1\foo\bar12 a\zz-5 b\*c})", "abc", nullptr},
    {"TextAfterTheDocumentIsIgnored", "{\\rtf1 a}b}\r\n", "a", nullptr},
    {"PlainTextIsWindows1252Lines", "ligne 1\r\nligne \x80\rfin\n{b}", "ligne 1\nligne €\nfin\n{b}",
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return info.param.name; });

bool IsAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Reads, writes and reads again, checking that the second read is the first one.
void ExpectRoundTrip(const QTextDocument& original) {
    QTextDocument current;
    Rtf::Read(Rtf::Write(original), &current);
    EXPECT_EQ(RunsOf(current), RunsOf(original));
    for (int cycle = 0; cycle < 3; ++cycle) {
        const QByteArray written = Rtf::Write(current);
        EXPECT_TRUE(IsAscii(written)) << written.constData();
        QTextDocument again;
        Rtf::Read(written, &again);
        EXPECT_EQ(RunsOf(again), RunsOf(current)) << written.constData();
        EXPECT_EQ(again.blockCount(), original.blockCount());
        EXPECT_EQ(Rtf::Write(again), written);
    }
}

struct RoundTripCase {
    const char* name;
    QByteArray rtf;
};

class RtfRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RtfRoundTrip, WriteThenReadGivesTheSameDocument) {
    QTextDocument doc;
    Rtf::Read(GetParam().rtf, &doc);
    ExpectRoundTrip(doc);
}

const RoundTripCase kRoundTripCases[] = {
    {"Empty", "{\\rtf1}"},
    {"PlainText", "un\r\ndeux\r\n\r\n"},
    {"Styles", R"({\rtf1\b gras\b0 ,\i  ita\ul lique\ulnone\strike  barr\'e9\i0\strike0 .})"},
    {"FontsSizesColours",
     R"({\rtf1\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl ;\red255\green0\blue0;)"
     R"(\red0\green0\blue255;}\fs72 A\f1\fs17\cf2 b\cf1 c\cf0\f0 d})"},
    {"AlignedParagraphsAndEmptyOnes",
     R"({\rtf1\qc c\par\pard\qr r\par\pard\par\qj\tab j\line k\par\pard\par})"},
    {"CharactersThatNeedEscapes",
     R"({\rtf1 \{\}\\ \'80\'9f\'ff\u8364?\u-10179?\u-8704?\u937?\~\-\_ 1 })"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const auto& info) { return info.param.name; });

TEST(RtfWrite, IsPureAsciiWithNoParagraphAfterTheLastBlock) {
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("é€ {x}\\"), bold);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Ω😀"));
    const QByteArray written = Rtf::Write(doc);
    EXPECT_TRUE(IsAscii(written)) << written.constData();
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"))
        << written.data();
    EXPECT_TRUE(written.contains("\\'e9\\'80 \\{x\\}\\\\")) << written.constData();
    EXPECT_TRUE(written.contains("\\u937?\\u-10179?\\u-8704?")) << written.constData();
    EXPECT_FALSE(written.contains("\\colortbl")) << written.constData();
    EXPECT_FALSE(written.chopped(1).endsWith("\\par")) << written.constData();
    EXPECT_EQ(written.count("\\par\r\n"), 1);
}

// A document typed in a box has no format of its own: the box's font is what gets written.
TEST(RichTextBox, TypedTextKeepsTheBoxsFontThroughRtf) {
    RichTextBox typed;
    typed.setFont(QFont("Courier New", 36));
    typed.setPlainText("note");
    const QByteArray rtf = typed.TextRTF();
    EXPECT_TRUE(rtf.contains("\\fs72")) << rtf.constData();

    RichTextBox shown;
    shown.SetTextRTF(rtf);
    EXPECT_EQ(shown.toPlainText(), "note");
    const QTextCharFormat format = shown.document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(format.fontPointSize(), 36);
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{typed.font().family()});
    EXPECT_EQ(shown.TextRTF(), rtf);
    EXPECT_FALSE(shown.document()->isUndoAvailable());
}

TEST(RtfRead, MalformedInputEndsTheReadingQuietly) {
    const QByteArray inputs[] = {
        "{\\rtf",
        "{\\rtf1 open {\\b group",
        "{\\rtf1 a}}}}}} b",
        "{\\rtf1 \\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\'zz a}",
        "{\\rtf1 \\u",
        "{\\rtf1 \\u-99999999999999999999999 a\\u99999999999999 b\\u0 c}",
        "{\\rtf1 \\fs99999999999999999999 a\\fs-5 b\\f-3\\cf-7 c}",
        "{\\rtf1 \\bin99999999999 {}",
        "{\\rtf1 \\bin-4 a}",
        "{\\rtf1 \\uc99999999\\u65 bcdefghijklmnopqrstuvwxyz}",
        "{\\rtf1{\\fonttbl{\\f99999999999 x;}}{\\colortbl\\red999;}\\f99999999999\\cf1 a}",
        "{\\rtf1 \\u-10179? lone high\\u-8704? lone low\\u-10179?}",
        "{\\rtf1 \\u65532?\\u64976?\\u8233?\\u13? markers}",
        QByteArray("{\\rtf1 ") + QByteArray(200000, '{'),
        QByteArray("{\\rtf1 ") + QByteArray(200000, '}'),
        QByteArray("{\\rtf1 \\") + QByteArray(100000, 'a') + QByteArray(100000, '9'),
    };
    for (const QByteArray& input : inputs) {
        QTextDocument doc;
        Rtf::Read(input, &doc);
        QTextDocument again;
        Rtf::Read(Rtf::Write(doc), &again);
        EXPECT_EQ(TextOf(again), TextOf(doc)) << input.left(80).constData();
    }
}

QByteArray Times(const QByteArray& piece, int count) {
    return piece.repeated(count);
}

// The fragments (runs) of a document and the length of its text without paragraph ends.
struct Shape {
    int runs = 0;
    qsizetype chars = 0;
};
Shape ShapeOf(const QTextDocument& doc) {
    Shape shape;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        shape.chars += block.length() - 1;
        for (auto it = block.begin(); !it.atEnd(); ++it) ++shape.runs;
    }
    return shape;
}

// Past the depth bound a group's braces open nothing: "\b" stays on after the deep group closes,
// up to the close of the group at the bound; a destination opened deep is skipped to its brace.
TEST(RtfRead, GroupsPastTheDepthBoundAreReadFlat) {
    const int deep = Rtf::kMaxGroupDepth + 40;
    // The document's group counts: kMaxGroupDepth - 1 of the deep ones have a state of their own.
    const QByteArray open = Times("{", deep);
    const QByteArray close = Times("}", deep - 1);
    const struct {
        const char* name;
        QByteArray rtf;
        const char* runs;
    } cases[] = {
        {"FormatLeaksUpToTheBound", "{\\rtf1 " + open + "\\b a}b" + close + "c}", "[b]ab[]c"},
        {"ShallowGroupsStillRestore", "{\\rtf1 {{\\b a}b}c}", "[b]a[]bc"},
        {"DeepDestinationsAreSkipped",
         "{\\rtf1 " + open + "x{\\*\\foo hidden}y{\\pict 0123}z{\\fonttbl{\\f0 F;}}w" + close +
             "v}",
         "[]xyzwv"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        Rtf::Read(c.rtf, &doc);
        EXPECT_EQ(RunsOf(doc), c.runs) << c.name;
    }
}

TEST(RtfRead, TableEntriesPastTheBoundAreDropped) {
    const int entries = Rtf::kMaxTableEntries + 10;
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < entries; ++i)
        rtf += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    rtf += "}{\\colortbl ;";
    for (int i = 0; i < entries; ++i)
        rtf += "\\red" + QByteArray::number(i % 256) + "\\green0\\blue0;";
    rtf += "}";
    // The colour table's first entry is the automatic colour, before the first ";".
    const int last = Rtf::kMaxTableEntries - 1;
    rtf += "\\f" + QByteArray::number(last) + "\\cf" + QByteArray::number(last) + " a";
    rtf += "\\f" + QByteArray::number(entries - 1) + "\\cf" + QByteArray::number(entries) + " b}";
    QTextDocument doc;
    Rtf::Read(rtf, &doc);
    EXPECT_EQ(RunsOf(doc), QStringLiteral("[f=F%1,c=#%2]a[]b")
                               .arg(last)
                               .arg(QString::number(last - 1, 16) + QStringLiteral("0000"))
                               .toStdString());
}

// A text from outside keeps to the bounds such a text may hold: past the runs' bound the format
// no longer changes, a paragraph past its length goes on in the next, and the text past the
// document's length or paragraphs is dropped; text that is not RTF keeps to the same bounds. A
// note of ours is read whole.
TEST(RtfRead, ATextFromOutsideKeepsToItsBoundsAndANoteIsReadWhole) {
    const Rtf::OutsideBounds& bounds = Rtf::kOutside;
    const int length = bounds.paragraphChars;
    const QByteArray formats = "{\\rtf1 " + Times("{\\b a}{c}", bounds.runs) + "}";
    const QByteArray longParagraph = "{\\rtf1 " + Times("x", 2 * length + 5) + "}";
    const QByteArray longText = "{\\rtf1 " + Times("word\\line ", bounds.textChars) + "}";
    const QByteArray paragraphs = "{\\rtf1 " + Times("a\\par ", bounds.paragraphs + 100) + "}";
    const struct {
        const char* name;
        QByteArray rtf;
        Rtf::Extent extent;
        int blocks;
        qsizetype chars;
        int runs;  // 0: not the point of the case
    } cases[] = {
        {"RunsBound", formats, Rtf::Extent::Outside, 1, 2 * bounds.runs, bounds.runs},
        {"RunsWhole", formats, Rtf::Extent::Whole, 1, 2 * bounds.runs, 2 * bounds.runs},
        {"ParagraphSplit", longParagraph, Rtf::Extent::Outside, 3, 2 * length + 5, 0},
        {"PlainParagraphSplit", Times("x", 2 * length + 5), Rtf::Extent::Outside, 3, 2 * length + 5,
         0},
        {"ParagraphWhole", longParagraph, Rtf::Extent::Whole, 1, 2 * length + 5, 0},
        {"TextBound", longText, Rtf::Extent::Outside, bounds.textChars / length, bounds.textChars,
         0},
        {"PlainTextBound", Times("word ", bounds.textChars), Rtf::Extent::Outside,
         bounds.textChars / length, bounds.textChars, 0},
        {"TextWhole", longText, Rtf::Extent::Whole, 1, 5 * qsizetype(bounds.textChars), 0},
        {"ParagraphsBound", paragraphs, Rtf::Extent::Outside, bounds.paragraphs + 1,
         bounds.paragraphs + 1, 0},
        {"PlainParagraphsBound", Times("a\r\n", bounds.paragraphs + 100), Rtf::Extent::Outside,
         bounds.paragraphs + 1, bounds.paragraphs + 1, 0},
        {"ParagraphsWhole", paragraphs, Rtf::Extent::Whole, bounds.paragraphs + 101,
         bounds.paragraphs + 100, 0},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        Rtf::Read(c.rtf, &doc, c.extent);
        const Shape shape = ShapeOf(doc);
        EXPECT_EQ(doc.blockCount(), c.blocks) << c.name;
        EXPECT_EQ(shape.chars, c.chars) << c.name;
        if (c.runs > 0) {
            EXPECT_EQ(shape.runs, c.runs) << c.name;
        }
    }
    QTextDocument doc;
    Rtf::Read(formats, &doc, Rtf::Extent::Outside);
    EXPECT_EQ(doc.toPlainText().left(6), QStringLiteral("acacac")) << "no text is lost";
}

// A surrogate pair that meets the paragraph's bound stays whole.
TEST(RtfRead, ASurrogatePairIsNeverSplitAcrossParagraphs) {
    QTextDocument doc;
    Rtf::Read("{\\rtf1 " + Times("x", Rtf::kOutside.paragraphChars - 1) + "\\u-10179?\\u-8704?y}",
              &doc, Rtf::Extent::Outside);
    ASSERT_EQ(doc.blockCount(), 2);
    EXPECT_TRUE(doc.firstBlock().text().endsWith(QStringLiteral("x\U0001F600")));
    EXPECT_EQ(doc.lastBlock().text(), QStringLiteral("y"));
}

// Token soup from a fixed seed: every mix of the subset's pieces reads, writes and reads back.
TEST(RtfRead, RandomMixesOfTokensReadAndRoundTrip) {
    const char* tokens[] = {"{",     "}",      "\\b ", "\\b0 ", "\\i",   "\\ul ",  "\\par ",
                            "\\qc ", "\\pard", "\\'",  "\\'e9", "\\u",   "\\u-",   "8364",
                            "?",     "\\uc",   "2 ",   "\\bin", "3 ",    "\\*",    "\\fonttbl",
                            "\\f",   "1 ",     ";",    "\\cf",  "\\red", "\\fs",   "text ",
                            "\\",    "\\\\",   "\\{",  "\x9c",  "\r\n",  "\\line", "\\plain "};
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        QByteArray input = "{\\rtf1\\ansi{\\colortbl ;\\red1\\green2\\blue3;}";
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) input += tokens[random() % std::size(tokens)];
        QTextDocument doc;
        Rtf::Read(input, &doc);
        QTextDocument again;
        Rtf::Read(Rtf::Write(doc), &again);
        ASSERT_EQ(RunsOf(again), RunsOf(doc)) << input.constData();
    }
}

}  // namespace
