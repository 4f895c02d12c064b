// The options' saves, setting by setting. The dialog's controls hold the live settings, and a save
// writes every setting of a changed group as the controls hold it: a value edited in its file
// while the program ran (a technician's hand edit) went back to what the program had loaded,
// without a word. The load's values are kept here, what each control gave and what its file held;
// a save leaves a setting that changed in its file, and not in the program, as the file has it,
// and writes the others (none that its file holds as it is). The settings kept so, and those the
// user changed over a change of the file's, are told once each: the log names them (never their
// values, some are secrets), and a box says what becomes of them.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "system/ini_writes.h"

// One setting as a save stores it: its file (Windows form), section, key and value.
struct StoredSetting {
    QString file;
    QString section;
    QString key;
    QString value;
};
using StoredSettings = QList<StoredSetting>;

// What the load gave of the settings the dialog saves, and what the saves did since.
class LoadedSettings {
public:
    // At the end of the load: the settings as the controls give them, and what their files hold.
    void Take(const StoredSettings& settings);

    // What a save does with one setting: left as its file has it when the file changed since the
    // load (or the last save that wrote it) and the program did not; otherwise written through
    // writes, unless its file holds it as it is. A file that cannot be read now, and a setting
    // the load did not give, are written as they stand. Returns whether the program's value is
    // not the one the load gave (or the last save wrote): a change of the user's.
    bool Save(const StoredSetting& setting, Lib_Systeme::IniWrites& writes);

    // What the saves since the last call left to a change of a file, or wrote over one: logged, a
    // line for each file and kind, and the French words of a box (empty when there is nothing to
    // say). A setting is told once for each value its file takes.
    QString Told();

private:
    struct Loaded {
        QString value;                // what the save would have written then
        std::optional<QString> file;  // what its file held (none: not there)
    };
    struct Change {
        QString file;
        QString name;  // "[Section] Key"
        bool removed = false;
    };
    static QString Id(const StoredSetting& setting);
    static std::optional<QString> InFile(const StoredSetting& setting);
    // Writes the setting; once written, it is what the next saves compare with.
    void WriteOne(const StoredSetting& setting, Lib_Systeme::IniWrites& writes);
    // The change is to be told, unless its file's value was told already.
    void Note(QList<Change>& changes, const StoredSetting& setting,
              const std::optional<QString>& now);

    QHash<QString, Loaded> loaded_;
    // The file's value told of each setting, while it differs from the one compared with.
    QHash<QString, std::optional<QString>> told_;
    QList<Change> kept_;
    QList<Change> overwritten_;
};

// One save of the dialog's changed groups: its writes, through the load's values.
class SettingsSave {
public:
    explicit SettingsSave(LoadedSettings& loaded) : loaded_(loaded) {}

    void Write(const StoredSetting& setting);
    // A group's settings, as stored() gives them, each written in a step of its own under label:
    // whether every value went.
    bool WriteAll(const QString& label, const std::function<StoredSettings()>& stored);
    int FailureCount() const { return writes_.FailureCount(); }
    Lib_Systeme::IniWrites& Writes() { return writes_; }
    // The settings the user changed whose write failed, a line for each file: "file : [Section]
    // Key, ...".
    QStringList Failed() const;

private:
    LoadedSettings& loaded_;
    Lib_Systeme::IniWrites writes_;
    QList<StoredSetting> failed_;
};
