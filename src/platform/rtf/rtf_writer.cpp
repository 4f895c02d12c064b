// The RTF writer: a first pass gathers the fonts and colours the text uses into the two tables,
// a second writes each block's runs, naming only what changes from one run to the next. Every
// character is given as it will be read, so that a read of the output gives the same document.
#include "platform/rtf/rtf_writer.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>

#include "platform/rtf/rtf_words.h"
#include "platform/text/cp1252.h"

namespace Rtf {

namespace {

// What the writer says about a run: the effective values, the document's default font filling in
// what the run's own format leaves unset.
struct RunFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = kDefaultHalfPoints;
    QString family;
    QColor colour;  // invalid: automatic
};

RunFormat FormatOf(const QTextCharFormat& format, const QFont& base) {
    const QFont font = format.font().resolve(base);
    RunFormat run;
    run.bold = font.bold();
    run.italic = font.italic();
    run.underline = font.underline();
    run.strike = font.strikeOut();
    if (font.pointSizeF() > 0) {
        run.halfPoints = std::clamp(qRound(font.pointSizeF() * 2), kMinHalfPoints, kMaxHalfPoints);
    }
    run.family = font.family();
    if (format.foreground().style() != Qt::NoBrush) {
        // RTF colours are opaque red, green and blue.
        run.colour = QColor::fromRgb(format.foreground().color().rgb());
    }
    return run;
}

const char* AlignmentWord(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return "qc";
    if (horizontal & Qt::AlignJustify) return "qj";
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing)) return "qr";
    return "ql";
}

// The output with the one rule of RTF spacing: a control word ends at its delimiter space, which
// is written only when literal text follows.
class Output {
public:
    void Word(const char* word) {
        bytes_ += '\\';
        bytes_ += word;
        delimit_ = true;
    }
    void Word(const char* word, int parameter) {
        Word(word);
        bytes_ += QByteArray::number(parameter);
    }
    void Raw(const char* text) {
        bytes_ += text;
        delimit_ = false;
    }

    void Text(const QString& text) {
        for (const QChar c : text) Character(c);
    }

    void Character(QChar c) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            Word("tab");
        } else if (u == QChar::LineSeparator) {
            Word("line");
        } else if (u == u'\\' || u == u'{' || u == u'}') {
            bytes_ += '\\';
            bytes_ += static_cast<char>(u);
            delimit_ = false;
        } else if (u >= 0x20 && u < 0x7F) {
            Literal(static_cast<char>(u));
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0xFDD0 ||
                   u == 0xFDD1) {
            // Controls, pictures and frame marks have no place in a note's text.
        } else if (const int b = Cp1252::ByteOf(c); b >= 0x80) {
            bytes_ += "\\'";
            bytes_ += QByteArray::number(b, 16).rightJustified(2, '0');
            delimit_ = false;
        } else {
            // \u takes a signed 16-bit number; the "?" is the fallback a reader skips.
            bytes_ += "\\u";
            bytes_ += QByteArray::number(u > 0x7FFF ? static_cast<int>(u) - 0x10000 : u);
            bytes_ += '?';
            delimit_ = false;
        }
    }

    QByteArray Take() { return std::move(bytes_); }

private:
    void Literal(char c) {
        if (delimit_) bytes_ += ' ';
        delimit_ = false;
        bytes_ += c;
    }

    QByteArray bytes_;
    bool delimit_ = false;
};

}  // namespace

QByteArray Write(const QTextDocument& doc) {
    const QFont base = doc.defaultFont();
    // The tables in the order of first use, with each entry's index looked up by value, so that a
    // document of many runs is written in time linear in its size.
    QStringList families;
    QHash<QString, int> familyIndex;
    QList<QColor> colours;
    QHash<QRgb, int> colourIndex;
    auto addFamily = [&](const QString& family) {
        if (familyIndex.contains(family)) return;
        familyIndex.insert(family, int(families.size()));
        families << family;
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const RunFormat run = FormatOf(it.fragment().charFormat(), base);
            addFamily(run.family);
            if (run.colour.isValid() && !colourIndex.contains(run.colour.rgb())) {
                colourIndex.insert(run.colour.rgb(), int(colours.size()));
                colours << run.colour;
            }
        }
    }
    // \deff0 needs an entry even in a document without text.
    if (families.isEmpty()) addFamily(FormatOf(QTextCharFormat(), base).family);

    Output out;
    out.Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < families.size(); ++i) {
        out.Raw("{");
        out.Word("f", i);
        out.Word("fnil");
        out.Word("fcharset", 0);
        QString name = families[i];
        out.Text(name.remove(u';'));
        out.Raw(";}");
    }
    out.Raw("}");
    if (!colours.isEmpty()) {
        out.Raw("{\\colortbl ;");
        for (const QColor& c : colours) {
            out.Word("red", c.red());
            out.Word("green", c.green());
            out.Word("blue", c.blue());
            out.Raw(";");
        }
        out.Raw("}");
    }
    out.Raw("\r\n");

    // What a reader assumes before the first run: RTF's defaults and the font of \deff0.
    RunFormat written;
    written.family = families.first();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // The last block has no \par: a reader would take one as a new, empty paragraph.
        if (block != doc.begin()) out.Raw("\\par\r\n");
        out.Word("pard");
        out.Word(AlignmentWord(block.blockFormat().alignment()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const RunFormat run = FormatOf(fragment.charFormat(), base);
            if (run.bold != written.bold) out.Word(run.bold ? "b" : "b0");
            if (run.italic != written.italic) out.Word(run.italic ? "i" : "i0");
            if (run.underline != written.underline) out.Word(run.underline ? "ul" : "ulnone");
            if (run.strike != written.strike) out.Word(run.strike ? "strike" : "strike0");
            if (run.halfPoints != written.halfPoints) out.Word("fs", run.halfPoints);
            if (run.family != written.family) out.Word("f", familyIndex.value(run.family));
            if (run.colour != written.colour) {
                out.Word("cf", run.colour.isValid() ? colourIndex.value(run.colour.rgb()) + 1 : 0);
            }
            written = run;
            out.Text(fragment.text());
        }
    }
    out.Raw("}");
    return out.Take();
}

}  // namespace Rtf
