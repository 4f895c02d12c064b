// INI files that are there but damaged: bytes that no text file holds (a crash while the disk
// wrote, another program's garbage), or text without a single [section] line. Such a file would
// otherwise only give defaults without a word, and the program's next write would bury what was
// left of it. What is found is said once a run for each file (an incident line, and a notice the
// window above shows the user), and the file as it was is kept aside under a dated name before
// anything is written into it.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace Lib_Systeme::IniDamage {

// Whether a character can stand in an INI file's text: anything but the control characters
// (tab aside) and the undefined bytes of the code page.
bool IsText(QChar c);
// The line without the characters that are not text: what a read takes of a damaged line.
QString Cleaned(const QString& line);
bool HoldsNotText(const QString& line);

// What a look at the whole file found.
struct Finding {
    int lineCount = 0;
    int notTextLines = 0;    // lines holding characters that are not text
    int firstNotText = 0;    // the first of them, counted from 1
    bool noSection = false;  // content, but no [section] line: nothing of it can be read
    bool Damaged() const { return notTextLines > 0 || noSection; }
};

// A read found the file so; tells of it once (again only after it read well in between). A
// damaged file is kept aside at once. fileName is the Windows form the callers use.
void Note(const QString& fileName, const QString& nativePath, const Finding& finding);
// A read found a file that is there but cannot be opened.
void NoteUnreadable(const QString& fileName, const QString& reason);
// A read found the file well: a damage found again later is told again, and kept aside again.
void NoteSound(const QString& fileName, const QString& nativePath);

// Before a write replaces a damaged file: the copy of bytes (the file as it is) aside, once a run
// and file; a copy with the same bytes left by an earlier run serves. False, with the reason,
// when no copy could be made: the write must then not go ahead.
bool KeepAside(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
               QString* error);

// The words the user is shown, in French: the window above installs what shows them (a box
// after the event that found the damage). Returns the notice replaced.
using Notice = std::function<void(const QString& text)>;
Notice SetNotice(Notice notice);

// The name a damaged file is kept under, in the same folder: its own name, ".endommage-" and the
// date and time (yyyyMMdd-HHmmss).
inline constexpr const char* kAsideMark = ".endommage-";

}  // namespace Lib_Systeme::IniDamage
