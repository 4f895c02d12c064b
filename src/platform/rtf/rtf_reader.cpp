// The RTF reader: one pass over the bytes with a stack of group states, text gathered into runs
// of one format and inserted through a QTextCursor in one edit block, so that the document is laid
// out once at the end, and lazily, rather than after each run. Malformed input never stops it with
// an error: what cannot be understood is dropped, and the end of the bytes ends the document. The
// bounds of rtf_words.h keep the time linear in the input's size whatever its shape, and a text
// from outside small enough to lay out in a moment.
#include "platform/rtf/rtf_reader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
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

// What a run's format is made of: text goes in as one run while it stays the same.
struct RunKey {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = kDefaultHalfPoints;
    int font = 0;  // the entry of the font table
    int colour = 0;
    bool operator==(const RunKey&) const = default;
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

// A note of ours is read whole.
constexpr OutsideBounds kWhole{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                               std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

class Reader {
public:
    Reader(const QByteArray& rtf, QTextDocument* doc, const OutsideBounds& bounds)
        : in_(rtf), cursor_(doc), bounds_(bounds) {
        // The outermost entry stands for what lies outside the document's group.
        stack_.push_back(GroupState{});
    }

    void Run() {
        while (pos_ < in_.size() && !full_) {
            const char c = in_[pos_++];
            if (c == '{') {
                skip_ = 0;
                groupStart_ = pos_;
                if (stack_.size() > static_cast<size_t>(kMaxGroupDepth)) {
                    ++flatGroups_;
                    continue;
                }
                stack_.push_back(stack_.back());
            } else if (c == '}') {
                skip_ = 0;
                if (flatGroups_ > 0) {
                    if (flatGroups_ == flatSkipFrom_) flatSkipFrom_ = 0;
                    --flatGroups_;
                    continue;
                }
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

    // Text that is not RTF: its lines are paragraphs, in the document's own format.
    void RunPlain(const QString& text) {
        plain_ = true;
        for (qsizetype i = 0; i < text.size() && !full_; ++i) {
            const QChar c = text[i];
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
                NewParagraph();
            } else {
                Text(c);
            }
        }
        Flush();
    }

private:
    GroupState& State() { return stack_.back(); }
    const GroupState& State() const { return stack_.back(); }

    // Closes a group; false once the document's own group is closed.
    bool EndGroup() {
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
                if (pos_ - 2 == groupStart_) OpenDestination(Destination::Skip);
                break;
            case '\r':
            case '\n': DoWord(WordAction::Paragraph, false, 0); break;
            default: break;
        }
    }

    void DoWord(WordAction action, bool hasParameter, int parameter) {
        GroupState& s = State();
        if (s.destination == Destination::Skip || flatSkipFrom_ > 0) return;
        const bool on = !hasParameter || parameter != 0;
        switch (action) {
            case WordAction::FontTable: OpenDestination(Destination::FontTable); return;
            case WordAction::ColourTable: OpenDestination(Destination::ColourTable); return;
            case WordAction::SkipGroup: OpenDestination(Destination::Skip); return;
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
        switch (action) {
            case WordAction::Paragraph: NewParagraph(); break;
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

    // A destination opened in a group past the depth bound is skipped whatever it is, up to
    // the closing brace of the group that opened it: it has no state of its own to hold it.
    void OpenDestination(Destination destination) {
        if (flatGroups_ > 0) {
            if (flatSkipFrom_ == 0) flatSkipFrom_ = flatGroups_;
            return;
        }
        // The text before goes in with the tables as they stand, while runs remain.
        EndRun();
        State().destination = destination;
        if (destination == Destination::ColourTable) StartColourEntry();
    }

    // A paragraph past the bound ends the document.
    void NewParagraph() {
        if (full_) return;
        if (paragraphs_ >= bounds_.paragraphs) {
            full_ = true;
            return;
        }
        Flush();
        ApplyAlignment(State().alignment);
        cursor_.insertBlock(cursor_.blockFormat(), RunFormat(Key()));
        ++paragraphs_;
        paragraphChars_ = 0;
    }

    // The paragraph takes the alignment; the text still pending goes into it with this one too,
    // as the last word on the paragraph's alignment.
    void SetAlignment(Qt::Alignment alignment) {
        State().alignment = alignment;
        pendingAlignment_ = alignment;
        ApplyAlignment(alignment);
    }

    // Paragraph properties belong to the paragraph the cursor is in.
    void ApplyAlignment(Qt::Alignment alignment) {
        if (plain_ || cursor_.blockFormat().alignment() == alignment) return;
        QTextBlockFormat format = cursor_.blockFormat();
        format.setAlignment(alignment);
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
        if (flatSkipFrom_ > 0) return;
        switch (State().destination) {
            case Destination::Text: Text(c); break;
            case Destination::FontTable:
                if (c == u';') {
                    EndFontEntry();
                } else if (c.unicode() >= 0x20 && c != QChar::LineSeparator &&
                           fontName_.size() < kMaxFontNameChars) {
                    fontName_ += c;
                }
                break;
            case Destination::ColourTable:
                if (c == u';') {
                    if (colours_.size() < static_cast<size_t>(kMaxTableEntries)) {
                        colours_.push_back(entrySet_ ? entry_ : QColor());
                        tablesChanged_ = true;
                    }
                    StartColourEntry();
                }
                break;
            case Destination::Skip: break;
        }
    }

    // A character of the text; past the document's bound the reading ends.
    void Text(QChar c) {
        // The second half of a surrogate pair stays with the first.
        if (!c.isLowSurrogate()) {
            if (textChars_ >= bounds_.textChars) full_ = true;
            if (paragraphChars_ >= bounds_.paragraphChars) NewParagraph();
            if (full_) return;
        }
        const RunKey key = Key();
        if (key != pendingKey_) EndRun();
        if (pending_.isEmpty()) pendingKey_ = key;
        pendingAlignment_ = State().alignment;
        pending_ += c;
        ++paragraphChars_;
        ++textChars_;
    }

    void EndFontEntry() {
        if (fonts_.size() < static_cast<size_t>(kMaxTableEntries) || fonts_.count(fontEntry_)) {
            fonts_[fontEntry_] = fontName_.trimmed();
            tablesChanged_ = true;
        }
        fontName_.clear();
    }

    void StartColourEntry() {
        entry_ = QColor(0, 0, 0);
        entrySet_ = false;
    }

    // The format of the text typed now, the default font as it stands now.
    RunKey Key() const {
        const GroupState& s = State();
        return {s.bold,   s.italic,     s.underline,
                s.strike, s.halfPoints, s.font >= 0 ? s.font : defaultFont_,
                s.colour};
    }

    QTextCharFormat CharFormat(const RunKey& s) const {
        QTextCharFormat format;
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strike);
        format.setFontPointSize(s.halfPoints / 2.0);
        const auto font = fonts_.find(s.font);
        if (font != fonts_.end() && !font->second.isEmpty()) {
            format.setFontFamilies(QStringList{font->second});
        }
        if (s.colour > 0 && static_cast<size_t>(s.colour) < colours_.size() &&
            colours_[s.colour].isValid()) {
            format.setForeground(colours_[s.colour]);
        }
        return format;
    }

    // The pending text goes in as a run of its own, while runs remain; past them it waits for
    // the paragraph's end, in the last run's format.
    void EndRun() {
        if (pending_.isEmpty() || runs_ >= bounds_.runs) return;
        Flush();
        ++runs_;
    }

    // The format of the key; past the runs' bound, the last run's. Plain text keeps the
    // document's own format.
    const QTextCharFormat& RunFormat(const RunKey& key) {
        if (plain_ || runs_ >= bounds_.runs || (key == runKey_ && !tablesChanged_)) {
            return runFormat_;
        }
        runKey_ = key;
        tablesChanged_ = false;
        runFormat_ = CharFormat(key);
        return runFormat_;
    }

    // The text gathered goes in, in the format and alignment it was typed with.
    void Flush() {
        if (pending_.isEmpty()) return;
        ApplyAlignment(pendingAlignment_);
        cursor_.insertText(pending_, RunFormat(pendingKey_));
        pending_.clear();
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextCursor cursor_;
    const OutsideBounds bounds_;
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
    qsizetype flatGroups_ = 0;    // groups open past the depth bound
    qsizetype flatSkipFrom_ = 0;  // the flat group whose destination is skipped, 0 for none
    RunKey pendingKey_;           // the format of the pending text
    Qt::Alignment pendingAlignment_ = Qt::AlignLeft;  // the alignment of its last character
    bool plain_ = false;                              // text that is not RTF
    // The document so far, against its bounds; full once one is reached.
    int textChars_ = 0;
    int paragraphs_ = 0;  // paragraph ends
    int paragraphChars_ = 0;
    int runs_ = 0;
    bool full_ = false;
    RunKey runKey_;
    QTextCharFormat runFormat_;  // the format of the last run inserted
    bool tablesChanged_ = true;  // that format may no longer be its key's
};

}  // namespace

void Read(const QByteArray& rtf, QTextDocument* doc, Extent extent) {
    if (!doc) return;
    // A loaded text is not an edit the user could undo.
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    // The clearing inside the edit block makes the change a whole new document, which a text box
    // lays out a step at a time between events rather than at once.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    doc->clear();
    Reader reader(rtf, doc, extent == Extent::Outside ? kOutside : kWhole);
    if (rtf.startsWith("{\\rtf")) {
        reader.Run();
    } else {
        reader.RunPlain(Cp1252::Decode(rtf));
    }
    edit.endEditBlock();
    doc->setUndoRedoEnabled(undo);
}

}  // namespace Rtf
