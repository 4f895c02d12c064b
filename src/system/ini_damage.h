// INI files that are there but damaged: bytes that no text file holds (a crash while the disk
// wrote, another program's garbage), text without a single [section] line, or nothing at all
// (a file emptied by a full disk or a failed copy). Such a file would otherwise only give
// defaults without a word, and the program's next write would bury what was left of it. What is
// found is said once a run for each file (an incident line, and a notice the window above shows
// the user), and the file as it was is kept aside under a dated name before anything is written
// into it. The program's own settings files also have a whole copy kept beside them, which takes
// the place of a damaged, empty or unreadable one.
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
    bool empty = false;      // nothing but blanks and line ends, not even a comment
    bool Damaged() const { return notTextLines > 0 || noSection || empty; }
};
// What a look at a file's bytes finds (ini.cpp, where its lines are split and read).
Finding FindingOf(const QByteArray& bytes);

// The program's own settings file fileName (Windows form) has a whole copy kept: the first look
// of a run that finds it whole keeps its bytes beside it, and a look that finds it damaged, empty
// or unreadable puts that copy back in its place once the file as found is kept aside. Other INI
// files (the suite's, shared by its programs) are only told and kept aside.
void KeepWholeCopies(const QString& fileName);

// A look (a read or a write) found the file there and whole, holding bytes.
void FoundWhole(const QString& fileName, const QString& nativePath, const QByteArray& bytes);
// A look found the file damaged: told once (again only after it read well in between), and kept
// aside at once. True when its whole copy took its place: the caller looks at the file again.
bool FoundDamaged(const QString& fileName, const QString& nativePath, const Finding& finding);
// A look found a file that is there but cannot be opened (reason says why). True as above; the
// unreadable file is then kept aside under a dated name, untouched.
bool FoundUnreadable(const QString& fileName, const QString& nativePath, const QString& reason);

// Before a write replaces a damaged file: the copy of bytes (the file as it is) aside, once a run
// and file; a copy with the same bytes left by an earlier run serves. False, with the reason,
// when no copy could be made: the write must then not go ahead.
bool KeepAside(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
               QString* error);

// Whether a write into a damaged settings file whose settings could not be read must wait: its
// notice has gone to the window above but the user has not been shown it yet. The write would
// turn what the file held into defaults without a word; refused, the next start finds the same
// file and tells it.
bool WaitsForItsNotice(const QString& fileName);

// What this run found of a file so far.
struct RunFinding {
    enum class Outcome {
        None,      // whole, missing, or not looked at
        Restored,  // damaged, empty or unreadable, and its whole copy took its place
        Lost,      // damaged, empty or unreadable, and read for what it still held, if anything
    };
    Outcome outcome = Outcome::None;
    QString aside;  // the file as found, kept aside (callers' form); empty when it was not
};
RunFinding FoundThisRun(const QString& fileName);

// The words the user is shown, in French, of the file they concern: the window above installs
// what shows them (a box after the event that found the damage) and calls Shown once the user has
// seen them. Returns the notice replaced.
using Notice = std::function<void(const QString& fileName, const QString& text)>;
Notice SetNotice(Notice notice);
void Shown(const QString& fileName);
// Words of an earlier run's finding that still holds, for the same notice (and the log, as an
// incident).
void Remind(const QString& fileName, const QString& log, const QString& text);

// The names kept beside a file, in the same folder: its own name, then ".endommage-" and the date
// and time (yyyyMMdd-HHmmss) for the file as it was found damaged; ".copie-saine" for the last
// whole copy of a settings file.
inline constexpr const char* kAsideMark = ".endommage-";
inline constexpr const char* kWholeMark = ".copie-saine";

}  // namespace Lib_Systeme::IniDamage
