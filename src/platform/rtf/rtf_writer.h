// Writes a QTextDocument as rich text (RTF) in pure ASCII: font and colour tables, one paragraph
// per block with its alignment, runs with their bold, italic, underline, strike-through, size,
// font and colour; other characters as \'hh (Windows-1252) or \uN?.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace Rtf {

QByteArray Write(const QTextDocument& doc);

}  // namespace Rtf
