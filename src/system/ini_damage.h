// INI files that are there but damaged: bytes that no text file holds (a crash while the disk
// wrote, another program's garbage), text without a single [section] line, or nothing at all
// (a file emptied by a full disk or a failed copy); and for the program's own settings files,
// which it always ends with a line end, a file cut short: a last line without its line end, or
// settings missing that its last whole copy holds. Such a file would otherwise only give
// defaults (or a value cut in half) without a word, and the program's next write would bury what
// was left of it. What is found is said once a run for each file (an incident line, and a notice
// the window above shows the user), and the file as it was is kept aside under a dated name
// before anything is written into it. A file that still reads is read line by line without what
// is not text; the whole copy kept beside a settings file takes the place of one that leaves
// nothing to read, and gives a cut one the settings it lost (in memory where the disk takes no
// write). A file an editor saved in another encoding is told, kept aside as found and written
// back in the program's; characters that encoding cannot hold, and lines that give a section or
// key again (which no read takes), are said too.
// The rules are this file's (ini_damage.cpp decides, ini_damage_account.cpp words it); three other
// places take part: src/core/settings_files.cpp names the program's two settings files whose whole
// copies are kept (KeepWholeCopies, at the choice of the settings folder); the options dialog's
// src/options/reception_notice.cpp adds what a damage found at the load costs the station's
// reception (no receive row listens), with its mark beside the file and its reminder at later
// starts; and the main window (src/mainwindow/frm_main.cpp) shows the notices as boxes once the
// start is over (SetNotice), and says which box was seen (Shown), after which the file may be
// written again.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "system/ini_coding.h"

namespace Lib_Systeme::IniDamage {

// Whether a character can stand in an INI file's text: anything but the control characters
// (tab aside) and the undefined bytes of the code page.
bool IsText(QChar c);
// The line without the characters that are not text: what a read takes of a damaged line.
QString Cleaned(const QString& line);
bool HoldsNotText(const QString& line);

// A character the program's encoding cannot hold, where it is first found.
struct Unheld {
    QString character;
    int line = 0;     // counted from 1
    QString setting;  // "[Section] Key" of that line; empty on a line that is no setting's
};
// A section or key that an earlier line of the file gives already: a read takes the first (as
// the system's profile calls always did), so the later one is never read.
struct Repeat {
    int line = 0;       // counted from 1
    int firstLine = 0;  // where it is first given
    QString section;
    QString key;   // empty for a section given again
    int keys = 0;  // for a section: its key lines, none of which is read
};

// What a look at the whole file found.
struct Finding {
    int lineCount = 0;
    int notTextLines = 0;    // lines holding characters that are not text
    int firstNotText = 0;    // the first of them, counted from 1
    bool noSection = false;  // content, but no [section] line: nothing of it can be read
    bool empty = false;      // nothing but blanks and line ends, not even a comment
    // More than half its lines hold characters that are not text: what is left of them is
    // garbage, not settings.
    bool mostlyNotText = false;
    // Its last line holds text without a line end: a settings file of the program's own was cut
    // there (another program's file may well end so).
    bool unended = false;
    // The encoding it was found in (a text editor's, when Foreign()).
    IniCoding::Coding coding;
    QList<Unheld> unheld;
    QList<Repeat> repeats;
    bool Damaged() const { return notTextLines > 0 || noSection || empty; }
    bool NothingToRead() const { return noSection || empty || mostlyNotText; }
    // Saved in another encoding than the program's, with something to read: kept aside, told,
    // and written back in the program's encoding.
    bool Foreign() const { return coding.Foreign() && !NothingToRead(); }
};
// What a look at a file's bytes finds (ini.cpp, where its lines are split and read).
Finding FindingOf(const QByteArray& bytes);

// One value as a read finds it.
struct Setting {
    QString section;
    QString key;
    QString value;
};
// The values a read takes from bytes, in file order, without those of an unended last line when
// withoutLastLine (ini.cpp).
QList<Setting> SettingsOf(const QByteArray& bytes, bool withoutLastLine);
// bytes as a write takes them (what a read takes of each line, nothing of a file that leaves
// nothing to read, no unended last line when withoutLastLine), with added put in, every line
// ended (ini.cpp).
QByteArray Rewritten(const QByteArray& bytes, bool withoutLastLine, const QList<Setting>& added);

// The program's own settings file fileName (Windows form) has a whole copy kept beside it, and
// is held to the program's way of writing it, every line ended (Look). Other INI files (the
// suite's, shared by its programs) are only told and kept aside.
void KeepWholeCopies(const QString& fileName);
// A file of the suite that this program writes too (its site files), without a whole copy: held
// to the same way of writing, a last line without its line end is a cut there as well.
void HoldToLineEnds(const QString& fileName);
// The program has just written bytes whole into fileName: a settings file's whole copy is made of
// them (with the file's mode and owner), unless this run lost what the file held.
void Written(const QString& fileName, const QString& nativePath, const QByteArray& bytes);

// What a look (a read or a write) at a file there, holding bytes in which finding was found, is
// to do. A damaged file is told once (again only after it read well in between) and kept aside
// at once. The first look of a run at a settings file also compares it with its whole copy: the
// file whole by every test becomes the copy; one that leaves nothing to read gives way to it;
// one cut short is written again with what it still holds and the settings it lacks taken from
// the copy; one that only holds bytes that are not text is read without them, and what is read
// is the copy from then on. A file saved in another encoding is kept aside and written back in the
// program's. Where the disk takes no mend, reads take in memory what the mend would have written.
struct Verdict {
    bool damaged = false;          // a write keeps it aside first and writes what a read takes
    bool readAgain = false;        // something else took its place: the caller looks again
    bool withoutLastLine = false;  // its last line was cut: neither read nor written back
    QByteArray readInstead;        // when not empty: what reads take in place of the file
};
Verdict Look(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
             const Finding& finding);
// A look found a file that is there but cannot be opened (reason says why). As above: the
// unreadable file is kept aside under a dated name, untouched, and a settings file's whole copy
// takes its place (on disk, else in memory).
Verdict FoundUnreadable(const QString& fileName, const QString& nativePath, const QString& reason);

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
        Restored,  // damaged, empty, cut or unreadable, and its whole copy gave what it lost
        Cleaned,   // read without the bytes that are not text in it, nothing else lost
        Lost,  // damaged, empty, cut or unreadable, and read for what it still held, if anything
    };
    Outcome outcome = Outcome::None;
    QString aside;  // the file as found, kept aside (callers' form); empty when it was not
    // What was found, in French, after the file's name ("est endommagé : il est vide"); empty
    // when nothing of it was damaged.
    QString what;
};
RunFinding FoundThisRun(const QString& fileName);

// The words the user is shown, in French, of the file they concern: the window above installs
// what shows them (a box after the event that found the damage) and calls Shown once the user has
// seen them. Returns the notice replaced.
using Notice = std::function<void(const QString& fileName, const QString& text)>;
Notice SetNotice(Notice notice);
void Shown(const QString& fileName);
// Words of the file that a start has to say beside what a look found (an earlier run's finding
// that still holds, what its settings could not do), for the same notice, and the log as an
// incident.
void Say(const QString& fileName, const QString& log, const QString& text);

// The names kept beside a file, in the same folder: its own name, then ".endommage-" and the date
// and time (yyyyMMdd-HHmmss) for the file as it was found damaged, ".original-" and the date and
// time for a sound one as it was found in another encoding; ".copie-saine" for the last whole copy
// of a settings file.
inline constexpr const char* kAsideMark = ".endommage-";
inline constexpr const char* kOriginalMark = ".original-";
inline constexpr const char* kWholeMark = ".copie-saine";

}  // namespace Lib_Systeme::IniDamage
