// The RTF control words that our reader acts on, and the limits that the reader and the writer
// share. A word missing from the table is read and ignored, so only what a note can hold is here.
#pragma once

#include <array>
#include <string_view>

namespace Rtf {

// What a control word does to the reader.
enum class WordAction {
    FontTable,    // \fonttbl: the group holds the font table
    ColourTable,  // \colortbl: the group holds the colour table
    SkipGroup,    // a destination whose content is not text: the whole group is skipped
    DefaultFont,  // \deffN
    Font,         // \fN: a font table entry, or the font of the text
    Red,
    Green,
    Blue,
    Paragraph,       // \par
    Line,            // \line
    Tab,             // \tab
    ResetParagraph,  // \pard
    ResetCharacter,  // \plain
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,     // \fsN, in half-points
    Colour,       // \cfN, an index in the colour table (0: automatic)
    Unicode,      // \uN
    UnicodeSkip,  // \ucN: fallback characters after each \uN
    Binary,       // \binN: N raw bytes follow
};

struct Word {
    std::string_view name;
    WordAction action;
};

inline constexpr std::array kWords = {
    Word{"fonttbl", WordAction::FontTable},
    Word{"colortbl", WordAction::ColourTable},
    Word{"stylesheet", WordAction::SkipGroup},
    Word{"info", WordAction::SkipGroup},
    Word{"pict", WordAction::SkipGroup},
    Word{"object", WordAction::SkipGroup},
    Word{"header", WordAction::SkipGroup},
    Word{"headerl", WordAction::SkipGroup},
    Word{"headerr", WordAction::SkipGroup},
    Word{"headerf", WordAction::SkipGroup},
    Word{"footer", WordAction::SkipGroup},
    Word{"footerl", WordAction::SkipGroup},
    Word{"footerr", WordAction::SkipGroup},
    Word{"footerf", WordAction::SkipGroup},
    Word{"footnote", WordAction::SkipGroup},
    Word{"fldinst", WordAction::SkipGroup},
    Word{"listtable", WordAction::SkipGroup},
    Word{"listoverridetable", WordAction::SkipGroup},
    Word{"revtbl", WordAction::SkipGroup},
    Word{"rsidtbl", WordAction::SkipGroup},
    Word{"nonshppict", WordAction::SkipGroup},
    Word{"deff", WordAction::DefaultFont},
    Word{"f", WordAction::Font},
    Word{"red", WordAction::Red},
    Word{"green", WordAction::Green},
    Word{"blue", WordAction::Blue},
    Word{"par", WordAction::Paragraph},
    Word{"line", WordAction::Line},
    Word{"tab", WordAction::Tab},
    Word{"pard", WordAction::ResetParagraph},
    Word{"plain", WordAction::ResetCharacter},
    Word{"ql", WordAction::AlignLeft},
    Word{"qc", WordAction::AlignCentre},
    Word{"qr", WordAction::AlignRight},
    Word{"qj", WordAction::AlignJustify},
    Word{"b", WordAction::Bold},
    Word{"i", WordAction::Italic},
    Word{"ul", WordAction::Underline},
    Word{"ulnone", WordAction::UnderlineNone},
    Word{"strike", WordAction::Strike},
    Word{"fs", WordAction::FontSize},
    Word{"cf", WordAction::Colour},
    Word{"u", WordAction::Unicode},
    Word{"uc", WordAction::UnicodeSkip},
    Word{"bin", WordAction::Binary},
};

// RTF's size when a text names none: 12 points.
inline constexpr int kDefaultHalfPoints = 24;
// Sizes are kept within 1 to 1638 points, whatever a file says, so that no text is laid out in
// an absurd font; the writer clamps the same way so that a read gives back what was written.
inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 3276;
// Numeric parameters are clamped here; a longer run of digits is read and dropped.
inline constexpr long long kMaxParameter = 1'000'000'000;
// At most this many fallback characters after \uN.
inline constexpr int kMaxUnicodeSkip = 16;

// Bounds that keep the reading of any text linear in its size, however it is shaped, and leave
// whatever our writer produces untouched.
// Groups nest this deep at most. The braces of a deeper group open no state of their own: its
// words act on the group at the bound until that one closes, and a destination it opens (a
// picture, a table, an optional destination) is skipped up to its closing brace.
inline constexpr int kMaxGroupDepth = 256;
// The font and colour tables keep this many entries; text that names a later one keeps the
// default font or the automatic colour.
inline constexpr int kMaxTableEntries = 256;
// A font's name is cut at this length.
inline constexpr int kMaxFontNameChars = 256;

// What a text from outside (a service's answer) may hold besides, so that the document it gives is
// laid out in a moment: Qt lays a paragraph out in time that grows faster than its length and its
// number of format runs. A news text stays far inside them.
struct OutsideBounds {
    // Runs of text started by a change of format or a destination; past them, the text goes on
    // in the last run's format.
    int runs;
    // A paragraph longer than this goes on in a new paragraph.
    int paragraphChars;
    // The text past this many characters, or past this many paragraph ends, is dropped.
    int textChars;
    int paragraphs;
};
inline constexpr OutsideBounds kOutside{4096, 8192, 65536, 4096};

}  // namespace Rtf
