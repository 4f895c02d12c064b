// The per-setting saves of stored_settings.h.
#include "options/stored_settings.h"

#include <QStringList>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "system/ini.h"

namespace {

// Decides, setting by setting, whether a save writes, from three values: the program's, the one
// recorded at the last load or write, and the one the file holds now. Take fills that record and
// comes before the saves, since a setting without an entry cannot be compared. SettingsSave passes
// each setting to Save and tells a failed write by the growth of the failure count in its
// IniWrites. Save notes the clashes with a file's change, and Told later turns these notes into
// log lines and the box's text, then empties them.
const QString kSaveLabel = QStringLiteral("FrmSetup:CommandSave_Click");

// What a read gives for a key its file does not hold: no file holds a control character.
const QString kAbsent = QStringLiteral("\x01");

// A box names this many settings of a file, and counts the others.
constexpr qsizetype kNamedInBox = 10;

// "[Section] Key", as the log and the boxes name a setting.
QString Name(const StoredSetting& setting) {
    return u'[' + setting.section.trimmed() + QStringLiteral("] ") + setting.key.trimmed();
}

QString LogLine(const QString& file, const QString& what, const QStringList& names) {
    return QStringLiteral("Options: Save: ") + file + QStringLiteral(": ") + what +
           QStringLiteral(": ") + names.join(QStringLiteral(", "));
}

}  // namespace

// Trimmed and case-folded, so that "[UDP] Port" and "[udp] port " of one file share an entry in
// loaded_ and told_.
QString LoadedSettings::Id(const StoredSetting& setting) {
    return (setting.file + u'\n' + setting.section.trimmed() + u'\n' + setting.key.trimmed())
        .toCaseFolded();
}

std::optional<QString> LoadedSettings::InFile(const StoredSetting& setting) {
    const QString value =
        Lib_Systeme::LectureIni(setting.file, setting.section, setting.key, kAbsent);
    if (value == kAbsent) return std::nullopt;
    return value;
}

void LoadedSettings::Take(const StoredSettings& settings) {
    loaded_.clear();
    told_.clear();
    kept_.clear();
    overwritten_.clear();
    // A setting given twice keeps its last entry. One whose read fails before the insert has none,
    // and Save then treats it as not loaded.
    for (const StoredSetting& setting : settings) {
        Lib_Public::TrapStep(kSaveLabel, [&] {
            loaded_.insert(Id(setting), {setting.value, InFile(setting)});
        });
    }
}

void LoadedSettings::WriteOne(const StoredSetting& setting, Lib_Systeme::IniWrites& writes) {
    // After a failed write the old entry stays, so the next save still sees the program's value as
    // changed.
    if (!writes.Write(setting.file, setting.section, setting.key, setting.value)) return;
    // The file is read back rather than assumed to hold the value: the next save compares with
    // what a read gives, and any difference in form would pass for a change made in the file.
    loaded_.insert(Id(setting), {setting.value, InFile(setting)});
    told_.remove(Id(setting));
}

bool LoadedSettings::Save(const StoredSetting& setting, Lib_Systeme::IniWrites& writes) {
    const auto was = loaded_.constFind(Id(setting));
    // Worked out before WriteOne, which replaces the entry was points to.
    const bool changedHere = was == loaded_.constEnd() || setting.value != was->value;
    const std::optional<QString> now = InFile(setting);
    // A file there that cannot be read tells nothing of what changed in it; a setting the load
    // did not give (a file named since) has nothing to be compared with.
    QString error;
    const bool compared = was != loaded_.constEnd() &&
                          Lib_Systeme::SectionIni(setting.file, setting.section, &error) !=
                              Lib_Systeme::IniSection::Unreadable;
    // With 5 loaded from a file that now holds 7: if the program still has 5, the file keeps 7 and
    // the result is false; if the program has 6, 6 is written and the 7 is noted as overwritten. A
    // key removed since the load gives an empty now, which differs from any recorded value.
    if (compared && now != was->file) {
        // Changed in its file since the program read it.
        if (!changedHere) {
            // The entry in loaded_ is left alone, so later saves find the same difference and keep
            // the file's value again.
            Note(kept_, setting, now);
            return false;
        }
        const int failedBefore = writes.FailureCount();
        WriteOne(setting, writes);
        // Noted after WriteOne, which drops the told_ entry that Note makes, and only when no
        // failure was added, since the file's value is otherwise not replaced.
        if (writes.FailureCount() == failedBefore) Note(overwritten_, setting, now);
        return true;
    }
    // Forgotten here, so that the same outside value is told again if the file returns to it
    // later.
    told_.remove(Id(setting));
    // An absent key differs even from an empty value, so it is written.
    if (now != setting.value) WriteOne(setting, writes);
    return changedHere;
}

void LoadedSettings::Note(QList<Change>& changes, const StoredSetting& setting,
                          const std::optional<QString>& now) {
    const QString id = Id(setting);
    // A file value of 7 already told stays silent at the next save; 8, or the key's removal, is
    // told anew.
    if (const auto told = told_.constFind(id); told != told_.constEnd() && *told == now) return;
    told_.insert(id, now);
    changes.append({setting.file, Name(setting), !now});
}

QString LoadedSettings::Told() {
    struct Kind {
        QList<Change>* changes;
        const char* logged;
        const char* removed;
        const char* said;
        const char* removedSaid;
    };
    // The log's words are plain ASCII, read as Latin-1; the French ones have accents and must go
    // through fromUtf8.
    const Kind kinds[] = {
        {&kept_,
         "changed in the file since the program read it, and not in the program: kept as the file "
         "has them, they take effect at the next start",
         " (removed from the file)",
         "Ces réglages ont été changés dans leur fichier depuis que le programme l'a lu : ils "
         "gardent la valeur du fichier, qui prendra effet au prochain démarrage du programme "
         "(d'ici là, le programme et ses options gardent la leur).",
         " (ôté du fichier)"},
        {&overwritten_,
         "changed in the file since the program read it, and in the program too: the program's "
         "value was written",
         " (removed from the file)",
         "Ces réglages, changés dans leur fichier depuis que le programme l'a lu, l'ont été aussi "
         "dans les options : c'est la valeur des options qui a été enregistrée.",
         " (ôté du fichier)"},
    };
    QStringList parts;
    for (const Kind& kind : kinds) {
        if (kind.changes->isEmpty()) continue;
        // Keeps the files in the order they were first noted, which a QHash does not.
        QStringList files;
        QHash<QString, QStringList> logged;
        QHash<QString, QStringList> said;
        for (const Change& change : *kind.changes) {
            if (!files.contains(change.file)) files << change.file;
            logged[change.file] << change.name + (change.removed ? QLatin1String(kind.removed)
                                                                 : QLatin1String());
            said[change.file] << change.name + (change.removed ? QString::fromUtf8(kind.removedSaid)
                                                               : QString());
        }
        QStringList lines{QString::fromUtf8(kind.said)};
        for (const QString& file : files) {
            Lib_Public::TraceLog(LogLine(file, QLatin1String(kind.logged), logged[file]));
            QStringList names = said[file];
            // 12 names give the first 10 and "2 autres", 11 give "1 autre"; the log line above has
            // them all.
            const qsizetype others = names.size() - kNamedInBox;
            if (others > 0) {
                names.resize(kNamedInBox);
                names << (others == 1 ? QStringLiteral("1 autre")
                                      : QStringLiteral("%1 autres").arg(others));
            }
            lines << file + QStringLiteral(" : ") + names.join(QStringLiteral(", "));
        }
        parts << lines.join(QStringLiteral("\r\n"));
        // told_ is not cleared with the list, so the next call does not repeat these.
        kind.changes->clear();
    }
    return parts.join(QStringLiteral("\r\n\r\n"));
}

void SettingsSave::Write(const StoredSetting& setting) {
    const int failedBefore = writes_.FailureCount();
    const bool changed = loaded_.Save(setting, writes_);
    // A failed write of a value the user did not change is not listed by Failed, but still counts
    // in WriteAll's result.
    if (changed && writes_.FailureCount() > failedBefore) failed_.append(setting);
}

QStringList SettingsSave::Failed() const {
    QStringList files;
    QHash<QString, QStringList> names;
    for (const StoredSetting& setting : failed_) {
        if (!files.contains(setting.file)) files << setting.file;
        names[setting.file] << Name(setting);
    }
    QStringList lines;
    for (const QString& file : files) {
        lines << file + QStringLiteral(" : ") + names[file].join(QStringLiteral(", "));
    }
    return lines;
}

bool SettingsSave::WriteAll(const QString& label, const std::function<StoredSettings()>& stored) {
    const int failedBefore = writes_.FailureCount();
    StoredSettings settings;
    Lib_Public::TrapStep(label, [&] { settings = stored(); });
    for (const StoredSetting& setting : settings)
        Lib_Public::TrapStep(label, [&] { Write(setting); });
    // writes_ serves the whole save, so only failures added since the start of this group count.
    return writes_.FailureCount() == failedBefore;
}
