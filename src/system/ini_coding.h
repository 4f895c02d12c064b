// The encodings an INI file is found in, and its lines as text. The suite writes its INI files in
// Windows-1252, but a text editor saves what it opens in its own encoding: UTF-8 (with or without
// a mark at its head) on Linux, UTF-16 ("Unicode", with its mark) on Windows. Read byte for byte
// as Windows-1252, such a file gives other characters than it holds, and its mark turns its first
// section line into text that is no section. Each file is read here in the encoding it is in, and
// written back in the program's own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace Lib_Systeme::IniCoding {

// One line of a file as text, with its own line end.
struct IniLine {
    QString text;
    QByteArray ending;  // "\r\n", "\n", or empty for a last line without one
};

// What a file was saved in, by its mark, or by its lines for a file without one.
enum class SavedIn {
    Program,  // Windows-1252 (perhaps with a few lines in UTF-8: Coding::utf8Lines)
    Utf8,     // every line that holds more than ASCII is valid UTF-8, and none is the program's
    Utf8Mark,
    Utf16Le,
    Utf16Be,
};

struct Coding {
    SavedIn savedIn = SavedIn::Program;
    // The lines (from 1) of a file without a mark that are read as UTF-8 and hold only characters
    // the program's encoding holds: an editor wrote them (the program writes in UTF-8 only the
    // lines whose characters Windows-1252 cannot hold).
    QList<int> utf8Lines;
    // Saved by a text editor, not by the program: read in its encoding, and written back in the
    // program's.
    bool Foreign() const { return savedIn != SavedIn::Program || !utf8Lines.isEmpty(); }
};

// The lines of a file's bytes, each decoded in the encoding it is in: a file with a mark in that
// encoding (the mark is no part of its first line), a line of another file that is valid UTF-8
// holding more than ASCII as UTF-8, any other line as Windows-1252. coding, when given, says what
// was found.
QList<IniLine> DecodeLines(const QByteArray& bytes, Coding* coding = nullptr);

// The lines as the program writes them, every one ended: in Windows-1252, except a line holding a
// character that encoding cannot hold, which is written in UTF-8 so that its value is not changed.
QByteArray EncodeLines(const QList<IniLine>& lines);

// Whether Windows-1252 can hold every character of text.
bool HeldByProgram(const QString& text);
// The characters of text that Windows-1252 cannot hold, each once, in order (a character beyond
// the 16-bit range is given whole).
QStringList Unheld(const QString& text);

}  // namespace Lib_Systeme::IniCoding
