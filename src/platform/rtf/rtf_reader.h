// Reads rich text (RTF) into a QTextDocument: the subset that the suite's notes and the Bya news
// use. Text that does not start with "{\rtf" is taken as plain Windows-1252 text.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace Rtf {

// How much of a text is read: all of it (a note of ours), or what a text from outside may hold
// (kOutside of rtf_words.h).
enum class Extent { Whole, Outside };

// Replaces the whole content of doc with the document that rtf describes. Never fails: what is
// not understood is skipped (pictures, objects, style sheets, document information, optional
// destinations and every other control word outside the subset), and code pages other than
// Windows-1252 are read as Windows-1252. Groups nested too deep and tables too long are read as
// rtf_words.h says, so any text is read in time linear in its size. The load leaves nothing to
// undo.
void Read(const QByteArray& rtf, QTextDocument* doc, Extent extent = Extent::Whole);

}  // namespace Rtf
