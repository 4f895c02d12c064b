// Windows-1252 codec: the byte form of every text the suite shares with its other programs
// (INI files, record fields, UDP datagrams, the daily log). Every byte 0x00-0xFF decodes to one
// character and encodes back to the same byte; the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) travel as the control characters U+0081 ... U+009D.
#pragma once

#include <QByteArray>
#include <QString>

namespace Cp1252 {

// One byte per character. A character the code page cannot hold becomes "?".
QByteArray Encode(const QString& text);
QString Decode(const QByteArray& bytes);

// The code-page byte of one character, or -1 when the code page cannot hold it.
int ByteOf(QChar c);
QChar CharOf(unsigned char byte);

}  // namespace Cp1252
