// The accounts of a damaged or unreadable INI file, for the log and, in French, for the user: what
// was found in it, what was read of it, what its whole copy gave and where the file as found was
// kept. Apart from ini_damage.cpp, which decides what is done, so that the words stay together.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "system/ini_damage.h"

namespace Lib_Systeme::IniDamage {

// The whole copy of a settings file, as found beside it.
struct WholeCopy {
    QString name;  // callers' form
    QByteArray bytes;
    QDateTime time;
    QString unusable;  // why it cannot give the file what it lost; empty when it can
    bool missing = false;
    bool Usable() const { return !missing && unusable.isEmpty(); }
};

// What became of a damaged settings file.
struct Mending {
    bool registered = false;  // a settings file of the program's own, with a whole copy kept
    WholeCopy copy;
    QList<Setting> missing;   // what the copy holds and the file lacks
    bool restored = false;    // the copy took the file's place
    bool mendTried = false;   // the file was to be written again with what it lacked from the copy
    bool mended = false;      // and so it was
    bool copyKept = false;    // what was read of the file is the copy from now on
    QString failure;          // the copy could not give what it holds (the system's reason)
    bool needsAside = false;  // it would, but only once the file is kept aside
    bool inMemory = false;    // so reads take in memory what the copy gives
    bool replaceWhole = false;  // the copy takes the file's place whole (nothing of it is read)
    bool held = false;          // a file held to line ends: its unended last line is a cut
    // A file saved in another encoding: written back in the program's, or why not.
    bool converted = false;
    QString convertFailure;
};

struct Account {
    QString log;
    QString user;
    QString what = {};  // RunFinding::what
};

// A damaged file (cut: its unended last line is not read); aside is where it was kept, or empty
// with asideError.
Account DamageAccount(const QString& fileName, const Finding& finding, bool cut,
                      const QString& aside, const QString& asideError, const Mending& mending);
// A sound file that holds characters the program's encoding cannot hold.
Account UnheldAccount(const QString& fileName, const QList<Unheld>& unheld);
// The lines a read does not take, since an earlier line gives their section or key (the log's).
QString RepeatsLog(const QString& fileName, const QList<Repeat>& repeats);
// A file there that cannot be opened, for reason; aside is where it was set aside, or empty with
// asideError (empty too when it was not tried).
Account UnreadableAccount(const QString& fileName, const QString& reason, const QString& aside,
                          const QString& asideError, const Mending& mending);

}  // namespace Lib_Systeme::IniDamage
