// The RTF reader: one pass over the bytes with a stack of group states, text gathered into runs
// of one format and inserted through a QTextCursor. Malformed input never stops it with an error:
// what cannot be understood is dropped, and the end of the bytes ends the document.
#include "platform/rtf/rtf_reader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtf/rtf_words.h"
#include "platform/text/cp1252.h"

namespace Rtf {

namespace {

enum class Destination { Text, FontTable, ColourTable, Skip };

// What a group inherits from its parent and gets back when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = kDefaultHalfPoints;
    int font = -1;  // -1: the default font of \deff
    int colour = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1;
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<WordAction> ActionOf(std::string_view word) {
    for (const Word& w : kWords) {
        if (w.name == word) return w.action;
    }
    return std::nullopt;
}

class Reader {
public:
    Reader(const QByteArray& rtf, QTextDocument* doc) : in_(rtf), cursor_(doc) {}

    void Run() {
        // The outermost entry stands for what lies outside the document's group.
        stack_.push_back(GroupState{});
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                skip_ = 0;
                Flush();
                stack_.push_back(stack_.back());
                groupStart_ = pos_;
            } else if (c == '}') {
                skip_ = 0;
                if (!EndGroup()) break;
            } else if (c == '\\') {
                ReadControl();
            } else if (c == '\r' || c == '\n') {
                // Line ends in RTF are layout of the file, not text.
            } else if (skip_ > 0) {
                --skip_;
            } else if (c == '\t') {
                Character(u'\t');
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                Character(Cp1252::CharOf(static_cast<unsigned char>(c)));
            }
        }
        DropLoneSurrogate();
        Flush();
    }

private:
    GroupState& State() { return stack_.back(); }

    // Closes a group; false once the document's own group is closed.
    bool EndGroup() {
        Flush();
        if (State().destination == Destination::FontTable && !fontName_.isEmpty()) EndFontEntry();
        if (stack_.size() > 1) stack_.pop_back();
        return stack_.size() > 1;
    }

    void ReadControl() {
        if (pos_ >= in_.size()) return;
        if (!IsLetter(in_[pos_])) {
            ReadSymbol(in_[pos_++]);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
        const std::string_view word(in_.constData() + start, static_cast<size_t>(pos_ - start));
        bool negative = false;
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParameter = false;
        long long value = 0;
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            hasParameter = true;
            if (value < kMaxParameter) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        value = std::min(value, kMaxParameter);
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        const int parameter = static_cast<int>(negative ? -value : value);

        const std::optional<WordAction> action = ActionOf(word);
        if (action == WordAction::Binary) {
            // The raw bytes go whatever they hold, braces included.
            const qsizetype count = hasParameter ? std::max(parameter, 0) : 0;
            pos_ += std::min(count, in_.size() - pos_);
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (action) DoWord(*action, hasParameter, parameter);
    }

    void ReadSymbol(char symbol) {
        if (symbol == '\'') {
            const int high = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
            const int low = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
            if (high < 0 || low < 0) return;
            pos_ += 2;
            if (skip_ > 0) {
                --skip_;
                return;
            }
            // Every code page is read as Windows-1252, the one that notes are written in.
            Character(Cp1252::CharOf(static_cast<unsigned char>(high * 16 + low)));
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (symbol) {
            case '{':
            case '}':
            case '\\': Character(QChar(symbol)); break;
            case '~': Character(QChar(QChar::Nbsp)); break;
            case '-': Character(QChar(QChar::SoftHyphen)); break;
            case '_': Character(QChar(0x2011)); break;  // non-breaking hyphen
            case '*':
                // "{\*" opens an optional destination: none that we know of is worth reading.
                if (pos_ - 2 == groupStart_) SetDestination(Destination::Skip);
                break;
            case '\r':
            case '\n': DoWord(WordAction::Paragraph, false, 0); break;
            default: break;
        }
    }

    void DoWord(WordAction action, bool hasParameter, int parameter) {
        GroupState& s = State();
        if (s.destination == Destination::Skip) return;
        const bool on = !hasParameter || parameter != 0;
        switch (action) {
            case WordAction::FontTable: SetDestination(Destination::FontTable); return;
            case WordAction::ColourTable:
                SetDestination(Destination::ColourTable);
                StartColourEntry();
                return;
            case WordAction::SkipGroup: SetDestination(Destination::Skip); return;
            case WordAction::DefaultFont: defaultFont_ = parameter; return;
            case WordAction::Unicode: Unicode(parameter); return;
            case WordAction::UnicodeSkip:
                s.unicodeSkip = std::clamp(hasParameter ? parameter : 1, 0, kMaxUnicodeSkip);
                return;
            default: break;
        }
        if (s.destination == Destination::FontTable) {
            if (action == WordAction::Font) {
                fontEntry_ = parameter;
                fontName_.clear();
            }
            return;
        }
        if (s.destination == Destination::ColourTable) {
            const int component = std::clamp(parameter, 0, 255);
            if (action == WordAction::Red) entry_.setRed(component);
            if (action == WordAction::Green) entry_.setGreen(component);
            if (action == WordAction::Blue) entry_.setBlue(component);
            entrySet_ = entrySet_ || action == WordAction::Red || action == WordAction::Green ||
                        action == WordAction::Blue;
            return;
        }
        // Text typed so far keeps the format it was typed in.
        if (action != WordAction::Line && action != WordAction::Tab) Flush();
        switch (action) {
            case WordAction::Paragraph:
                ApplyAlignment();
                cursor_.insertBlock(cursor_.blockFormat(), CharFormat());
                break;
            case WordAction::Line: Character(QChar(QChar::LineSeparator)); break;
            case WordAction::Tab: Character(u'\t'); break;
            case WordAction::ResetParagraph: SetAlignment(Qt::AlignLeft); break;
            case WordAction::AlignLeft: SetAlignment(Qt::AlignLeft); break;
            case WordAction::AlignCentre: SetAlignment(Qt::AlignHCenter); break;
            case WordAction::AlignRight: SetAlignment(Qt::AlignRight); break;
            case WordAction::AlignJustify: SetAlignment(Qt::AlignJustify); break;
            case WordAction::ResetCharacter: {
                GroupState plain;
                plain.destination = s.destination;
                plain.alignment = s.alignment;
                plain.unicodeSkip = s.unicodeSkip;
                s = plain;
                break;
            }
            case WordAction::Bold: s.bold = on; break;
            case WordAction::Italic: s.italic = on; break;
            case WordAction::Underline: s.underline = on; break;
            case WordAction::UnderlineNone: s.underline = false; break;
            case WordAction::Strike: s.strike = on; break;
            case WordAction::FontSize:
                s.halfPoints = (hasParameter && parameter > 0)
                                   ? std::clamp(parameter, kMinHalfPoints, kMaxHalfPoints)
                                   : kDefaultHalfPoints;
                break;
            case WordAction::Font: s.font = parameter; break;
            case WordAction::Colour: s.colour = parameter; break;
            default: break;
        }
    }

    void SetDestination(Destination destination) {
        Flush();
        State().destination = destination;
    }

    void SetAlignment(Qt::Alignment alignment) {
        State().alignment = alignment;
        ApplyAlignment();
    }

    // Paragraph properties belong to the paragraph the cursor is in.
    void ApplyAlignment() {
        if (cursor_.blockFormat().alignment() == State().alignment) return;
        QTextBlockFormat format = cursor_.blockFormat();
        format.setAlignment(State().alignment);
        cursor_.setBlockFormat(format);
    }

    void Unicode(int parameter) {
        const int code = parameter < 0 ? parameter + 65536 : parameter;
        // Controls and the document's own markers (objects, frames) are no text of a note.
        const bool text = (code >= 0x20 || code == '\t') && code <= 0xFFFF && code != 0xFFFC &&
                          code != 0xFDD0 && code != 0xFDD1;
        if (text) Character(QChar(static_cast<char16_t>(code)));
        skip_ = State().unicodeSkip;
    }

    // One character of the current destination. Surrogates come one \u at a time: a pair
    // becomes one character, a lone half a replacement character.
    void Character(QChar c) {
        if (c.isHighSurrogate()) {
            DropLoneSurrogate();
            highSurrogate_ = c;
            return;
        }
        if (c.isLowSurrogate()) {
            if (highSurrogate_.isNull()) {
                Put(QChar(QChar::ReplacementCharacter));
            } else {
                Put(highSurrogate_);
                Put(c);
                highSurrogate_ = QChar();
            }
            return;
        }
        DropLoneSurrogate();
        Put(c);
    }

    void DropLoneSurrogate() {
        if (highSurrogate_.isNull()) return;
        highSurrogate_ = QChar();
        Put(QChar(QChar::ReplacementCharacter));
    }

    void Put(QChar c) {
        switch (State().destination) {
            case Destination::Text: pending_ += c; break;
            case Destination::FontTable:
                if (c == u';') {
                    EndFontEntry();
                } else if (c.unicode() >= 0x20 && c != QChar::LineSeparator) {
                    fontName_ += c;
                }
                break;
            case Destination::ColourTable:
                if (c == u';') {
                    colours_.push_back(entrySet_ ? entry_ : QColor());
                    StartColourEntry();
                }
                break;
            case Destination::Skip: break;
        }
    }

    void EndFontEntry() {
        fonts_[fontEntry_] = fontName_.trimmed();
        fontName_.clear();
    }

    void StartColourEntry() {
        entry_ = QColor(0, 0, 0);
        entrySet_ = false;
    }

    QTextCharFormat CharFormat() {
        const GroupState& s = State();
        QTextCharFormat format;
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strike);
        format.setFontPointSize(s.halfPoints / 2.0);
        const auto font = fonts_.find(s.font >= 0 ? s.font : defaultFont_);
        if (font != fonts_.end() && !font->second.isEmpty()) {
            format.setFontFamilies(QStringList{font->second});
        }
        if (s.colour > 0 && static_cast<size_t>(s.colour) < colours_.size() &&
            colours_[s.colour].isValid()) {
            format.setForeground(colours_[s.colour]);
        }
        return format;
    }

    // Text goes in before anything that could change the format or the paragraph.
    void Flush() {
        if (pending_.isEmpty()) return;
        ApplyAlignment();
        cursor_.insertText(pending_, CharFormat());
        pending_.clear();
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    std::vector<GroupState> stack_;
    QString pending_;
    qsizetype groupStart_ = -1;  // where the last group's content begins
    int skip_ = 0;               // fallback characters of the last \uN still to skip
    QChar highSurrogate_;
    std::map<int, QString> fonts_;
    int defaultFont_ = 0;
    int fontEntry_ = 0;
    QString fontName_;
    std::vector<QColor> colours_;
    QColor entry_;
    bool entrySet_ = false;
};

}  // namespace

void Read(const QByteArray& rtf, QTextDocument* doc) {
    if (!doc) return;
    if (!rtf.startsWith("{\\rtf")) {
        QString text = Cp1252::Decode(rtf);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        doc->setPlainText(text);
        return;
    }
    // A loaded text is not an edit the user could undo.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    Reader(rtf, doc).Run();
    doc->setUndoRedoEnabled(undo);
}

}  // namespace Rtf
