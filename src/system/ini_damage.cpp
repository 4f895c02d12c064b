// The damaged INI files of ini_damage.h: what is said of them, their copies kept aside, and the
// whole copies of the program's own settings files that take their place.
#include "system/ini_damage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "core/log_writer.h"
#include "core/now.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ini_cache.h"
#include "system/whole_file.h"

namespace Lib_Systeme::IniDamage {

namespace {

// A few copies of the same name within one second are told apart by a number.
constexpr int kMaxSameSecond = 100;

// Each by case-folded name: the files kept aside in this run (native path), with the name of
// their copy in the callers' form; the settings files that have whole copies (callers' form);
// those whose whole copy this run has seen to; what this run found of each; the damaged settings
// files whose notice the user has not been shown yet. Reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
QHash<QString, QString> keptAside;
QSet<QString> wholeCopies;
QSet<QString> copiedThisRun;
QHash<QString, RunFinding> runFindings;
QSet<QString> untold;
Notice notice;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    keptAside.clear();
    wholeCopies.clear();
    copiedThisRun.clear();
    runFindings.clear();
    untold.clear();
    notice = nullptr;
});

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// What was found, as the problems list remembers it: the same finding is said once.
QString FindingKey(const Finding& finding) {
    if (finding.empty) return QStringLiteral("empty");
    if (finding.noSection) return QStringLiteral("no section");
    return QStringLiteral("not text %1/%2/%3")
        .arg(finding.notTextLines)
        .arg(finding.lineCount)
        .arg(finding.firstNotText);
}

// True when this finding is new for the file: it is remembered.
bool FirstTimeFound(const QString& fileName, const QString& key) {
    QHash<QString, QString>& problems = Program.IniProblems;
    const QString name = fileName.toCaseFolded();
    if (problems.value(name) == key) return false;
    problems.insert(name, key);
    return true;
}

// A free name beside nativePath for the file as found: its suffix, stamped with the present time.
QString AsideSuffix(const QString& nativePath) {
    const QString stamp =
        QLatin1String(kAsideMark) + Lib_Public::Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString suffix = stamp;
    for (int n = 2; QFileInfo::exists(nativePath + suffix) && n <= kMaxSameSecond; ++n) {
        suffix = stamp + u'-' + QString::number(n);
    }
    return suffix;
}

// A copy left by an earlier run (or earlier in this one) with the same bytes: its native path.
QString SameCopyBeside(const QString& nativePath, const QByteArray& bytes) {
    const QFileInfo info(nativePath);
    const QDir folder = info.dir();
    const QStringList copies = folder.entryList(
        {info.fileName() + QLatin1String(kAsideMark) + u'*'}, QDir::Files, QDir::Name);
    for (const QString& copy : copies) {
        const QString path = folder.filePath(copy);
        if (QFileInfo(path).size() != bytes.size()) continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) return path;
    }
    return {};
}

// Keeps bytes aside; the copy's name in the callers' form, or empty with *error.
QString KeepAsideNamed(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
                       QString* error) {
    const QString key = nativePath.toCaseFolded();
    if (const auto it = keptAside.constFind(key); it != keptAside.constEnd()) return *it;
    QString suffix;
    if (const QString same = SameCopyBeside(nativePath, bytes); !same.isEmpty()) {
        suffix = same.mid(nativePath.size());
    } else {
        suffix = AsideSuffix(nativePath);
        QString reason;
        if (!SaveWholeFile(nativePath + suffix, bytes, &reason)) {
            if (error != nullptr) *error = reason;
            return {};
        }
    }
    const QString aside = fileName + suffix;
    keptAside.insert(key, aside);
    return aside;
}

// An unreadable file cannot be copied: it is renamed aside, as it is. Its new name in the
// callers' form, or empty with *error.
QString MoveAside(const QString& fileName, const QString& nativePath, QString* error) {
    const QString suffix = AsideSuffix(nativePath);
    if (std::rename(QFile::encodeName(nativePath).constData(),
                    QFile::encodeName(nativePath + suffix).constData()) != 0) {
        *error = SystemErrorText(errno);
        return {};
    }
    return fileName + suffix;
}

bool Registered(const QString& fileName) {
    return !wholeCopies.isEmpty() && wholeCopies.contains(fileName.toCaseFolded());
}

// The whole copy of a settings file, as found beside it.
struct WholeCopy {
    QString name;  // callers' form
    QByteArray bytes;
    QDateTime time;
    QString unusable;  // why it cannot take the file's place; empty when it can
    bool missing = false;
};

WholeCopy WholeCopyOf(const QString& fileName, const QString& nativePath) {
    WholeCopy copy;
    copy.name = fileName + QLatin1String(kWholeMark);
    QFile file(nativePath + QLatin1String(kWholeMark));
    if (!file.exists()) {
        copy.missing = true;
        return copy;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        copy.unusable = QStringLiteral("it cannot be read (") + file.errorString() + u')';
        return copy;
    }
    copy.bytes = file.readAll();
    copy.time = QFileInfo(file).lastModified();
    if (FindingOf(copy.bytes).Damaged()) copy.unusable = QStringLiteral("it is damaged too");
    return copy;
}

// The first whole look of a run at a settings file leaves a copy of it beside it, unless the one
// there already holds the same bytes.
void KeepWholeCopy(const QString& fileName, const QString& nativePath, const QByteArray& bytes) {
    const QString copyPath = nativePath + QLatin1String(kWholeMark);
    QFile existing(copyPath);
    if (existing.size() == bytes.size() && existing.open(QIODevice::ReadOnly) &&
        existing.readAll() == bytes) {
        return;
    }
    existing.close();
    QString reason;
    if (SaveWholeFile(copyPath, bytes, &reason)) return;
    Lib_Public::TraceLog(QStringLiteral("Warning: INI file: no whole copy of ") + fileName +
                         QStringLiteral(" could be kept beside it: ") + reason);
}

// What became of a damaged settings file: its whole copy put back in its place, or why not.
struct Mending {
    bool registered = false;
    bool restored = false;
    WholeCopy copy;
    QString failure;  // the whole copy could not be put back (the system's reason)
};

Mending PutWholeCopyBack(const QString& fileName, const QString& nativePath) {
    Mending mending;
    mending.registered = true;
    mending.copy = WholeCopyOf(fileName, nativePath);
    if (mending.copy.missing || !mending.copy.unusable.isEmpty()) return mending;
    if (!SaveWholeFile(nativePath, mending.copy.bytes, &mending.failure)) return mending;
    IniCache::Forget(nativePath);
    mending.restored = true;
    return mending;
}

QString Lines(int count) {
    return count == 1 ? QStringLiteral("line") : QStringLiteral("lines");
}

// The log's and the user's account of what took the file's place, or why nothing did.
std::pair<QString, QString> MendingTexts(const Mending& mending) {
    if (!mending.registered) return {};
    const WholeCopy& copy = mending.copy;
    if (mending.restored) {
        return {
            QStringLiteral("; its settings are taken from its whole copy ") + copy.name +
                QStringLiteral(" of ") + copy.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            QStringLiteral(
                "Ses réglages sont repris de la dernière copie saine que le programme en "
                "avait gardée, du ") +
                copy.time.toString(QStringLiteral("dd/MM/yyyy à HH:mm:ss")) + QStringLiteral(" (") +
                copy.name + QStringLiteral(") : ce qui a changé depuis n'y est pas.")};
    }
    if (copy.missing) {
        return {QStringLiteral("; no whole copy of it was kept"),
                QStringLiteral("Le programme n'en avait gardé aucune copie saine.")};
    }
    if (!copy.unusable.isEmpty()) {
        return {QStringLiteral("; its whole copy ") + copy.name +
                    QStringLiteral(" cannot serve: ") + copy.unusable,
                QStringLiteral("Sa dernière copie saine (") + copy.name +
                    QStringLiteral(") ne peut pas servir : elle est illisible ou endommagée.")};
    }
    if (!mending.failure.isEmpty()) {
        return {QStringLiteral("; its whole copy ") + copy.name +
                    QStringLiteral(" could not be put back in its place (") + mending.failure +
                    u')',
                QStringLiteral("Sa dernière copie saine (") + copy.name +
                    QStringLiteral(") n'a pas pu être remise à sa place (") + mending.failure +
                    QStringLiteral(").")};
    }
    // The file could not be kept aside: nothing was put in its place.
    return {QStringLiteral("; its whole copy ") + copy.name +
                QStringLiteral(" takes its place only once it is kept aside"),
            QStringLiteral("Sa dernière copie saine (") + copy.name +
                QStringLiteral(") ne prend sa place qu'une fois le fichier mis de côté.")};
}

// The log's account and the user's, of a damaged file, what became of its copy and what took its
// place.
std::pair<QString, QString> DamageTexts(const QString& fileName, const Finding& finding,
                                        const QString& aside, const QString& asideError,
                                        const Mending& mending) {
    QString log = QStringLiteral("Err: INI file damaged: ") + fileName + QStringLiteral(": ");
    QString user =
        QStringLiteral("Le fichier de réglages ") + fileName + QStringLiteral(" est endommagé : ");
    const bool restored = mending.restored;
    if (finding.empty || finding.noSection) {
        log += finding.empty ? QStringLiteral("empty") : QStringLiteral("no [section] line");
        if (!restored) {
            log += QStringLiteral(", nothing is read from it and every value takes its default");
        }
        user += finding.empty ? QStringLiteral("il est vide.")
                              : QStringLiteral("il ne contient aucune ligne [section].");
        if (!restored) {
            user += QStringLiteral(
                " Rien n'en est lu : tous ses réglages prennent leur valeur par défaut.");
        }
    } else {
        const bool one = finding.notTextLines == 1;
        log += QStringLiteral("%1 of its %2 %3 %4 bytes that are not text (the first: line %5)")
                   .arg(finding.notTextLines)
                   .arg(finding.lineCount)
                   .arg(Lines(finding.lineCount),
                        one ? QStringLiteral("holds") : QStringLiteral("hold"))
                   .arg(finding.firstNotText);
        if (!restored) {
            log += QStringLiteral(", read without them; what it no longer holds takes its default");
        }
        user += one ? QStringLiteral(
                          "sa ligne %1 (sur %2) contient des octets qui ne sont pas du texte")
                          .arg(finding.firstNotText)
                          .arg(finding.lineCount)
                    : QStringLiteral(
                          "%1 de ses %2 lignes contiennent des octets qui ne sont pas du texte "
                          "(la première : ligne %3)")
                          .arg(finding.notTextLines)
                          .arg(finding.lineCount)
                          .arg(finding.firstNotText);
        if (restored) {
            user += u'.';
        } else {
            user += one ? QStringLiteral(" ; elle est lue sans eux.")
                        : QStringLiteral(" ; elles sont lues sans eux.");
            user += QStringLiteral(
                " Les réglages qu'il ne contient plus prennent leur valeur par défaut.");
        }
    }
    if (!aside.isEmpty()) {
        log += QStringLiteral("; kept aside as ") + aside;
    } else {
        log += QStringLiteral("; it could not be kept aside (") + asideError +
               QStringLiteral("), so nothing is written into it until it is");
    }
    const auto [mendingLog, mendingUser] = MendingTexts(mending);
    log += mendingLog;
    if (!mendingUser.isEmpty()) user += kCrLf2 + mendingUser;
    if (!aside.isEmpty()) {
        user += kCrLf2 + QStringLiteral("Le fichier tel qu'il était est gardé sous le nom ") +
                aside + u'.';
    } else {
        user += kCrLf2 + QStringLiteral("Il n'a pas pu être mis de côté (") + asideError +
                QStringLiteral(
                    ") : le programme n'y écrit rien tant qu'il ne l'est pas, et les "
                    "réglages qu'il devrait y enregistrer ne le sont pas.");
    }
    return {log, user};
}

// What this run found of a file: a loss stays one for the rest of the run. A settings file whose
// settings are lost waits for its notice before anything is written into it.
void Remember(const QString& fileName, const QString& aside, const Mending& mending) {
    const QString key = fileName.toCaseFolded();
    RunFinding& found = runFindings[key];
    const bool lost = found.outcome == RunFinding::Outcome::Lost || !mending.restored;
    found.outcome = lost ? RunFinding::Outcome::Lost : RunFinding::Outcome::Restored;
    found.aside = aside;
    // A copy of what this run could not read would replace the last whole one.
    if (mending.registered) copiedThisRun.insert(key);
    if (mending.registered && !mending.restored && notice) untold.insert(key);
}

void Tell(const QString& fileName, const QString& log, const QString& user) {
    Lib_Public::TraceLog(-1, -1, -1, log, true);
    if (notice && !Program.ProgramClosing) notice(fileName, user);
}

void NoteSound(const QString& fileName, const QString& nativePath) {
    QHash<QString, QString>& problems = Program.IniProblems;
    if (!problems.isEmpty()) problems.remove(fileName.toCaseFolded());
    if (!keptAside.isEmpty()) keptAside.remove(nativePath.toCaseFolded());
}

}  // namespace

bool IsText(QChar c) {
    const char16_t u = c.unicode();
    if (u == u'\t') return true;
    return !(u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F));
}

bool HoldsNotText(const QString& line) {
    for (const QChar c : line) {
        if (!IsText(c)) return true;
    }
    return false;
}

QString Cleaned(const QString& line) {
    if (!HoldsNotText(line)) return line;
    QString text;
    text.reserve(line.size());
    for (const QChar c : line) {
        if (IsText(c)) text += c;
    }
    return text;
}

void KeepWholeCopies(const QString& fileName) {
    wholeCopies.insert(fileName.toCaseFolded());
}

void FoundWhole(const QString& fileName, const QString& nativePath, const QByteArray& bytes) {
    NoteSound(fileName, nativePath);
    // Most reads come once every settings file has been seen to.
    if (copiedThisRun.size() == wholeCopies.size()) return;
    const QString key = fileName.toCaseFolded();
    if (!wholeCopies.contains(key) || copiedThisRun.contains(key)) return;
    copiedThisRun.insert(key);
    KeepWholeCopy(fileName, nativePath, bytes);
}

bool FoundDamaged(const QString& fileName, const QString& nativePath, const Finding& finding) {
    if (!FirstTimeFound(fileName, FindingKey(finding))) return false;
    QString error;
    QString aside;
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        aside = KeepAsideNamed(fileName, nativePath, file.readAll(), &error);
    }
    file.close();
    Mending mending;
    if (Registered(fileName)) {
        // What the file held is kept before its copy takes its place, never after.
        if (!aside.isEmpty()) {
            mending = PutWholeCopyBack(fileName, nativePath);
        } else {
            mending.registered = true;
            mending.copy = WholeCopyOf(fileName, nativePath);
        }
    }
    Remember(fileName, aside, mending);
    const auto [log, user] = DamageTexts(fileName, finding, aside, error, mending);
    Tell(fileName, log, user);
    return mending.restored;
}

bool FoundUnreadable(const QString& fileName, const QString& nativePath, const QString& reason) {
    if (!FirstTimeFound(fileName, QStringLiteral("unreadable ") + reason)) return false;
    QString log = QStringLiteral("Err: INI file unreadable: ") + fileName + QStringLiteral(" (") +
                  reason + u')';
    QString user = QStringLiteral("Le fichier de réglages ") + fileName +
                   QStringLiteral(" ne peut pas être lu (") + reason + QStringLiteral(").");
    Mending mending;
    QString aside;
    QString asideError;
    if (Registered(fileName)) {
        mending.registered = true;
        mending.copy = WholeCopyOf(fileName, nativePath);
        if (!mending.copy.missing && mending.copy.unusable.isEmpty()) {
            aside = MoveAside(fileName, nativePath, &asideError);
            if (!aside.isEmpty()) mending = PutWholeCopyBack(fileName, nativePath);
        }
    }
    if (!mending.restored) {
        log += QStringLiteral(": every value takes its default");
        user += QStringLiteral(" Tous ses réglages prennent leur valeur par défaut.");
    }
    if (!aside.isEmpty()) {
        log += QStringLiteral("; set aside as ") + aside;
    } else if (!asideError.isEmpty()) {
        log += QStringLiteral("; it could not be set aside (") + asideError + u')';
    }
    const auto [mendingLog, mendingUser] = MendingTexts(mending);
    log += mendingLog;
    if (!mendingUser.isEmpty()) user += kCrLf2 + mendingUser;
    if (!aside.isEmpty()) {
        user += kCrLf2 + QStringLiteral("Le fichier illisible est mis de côté sous le nom ") +
                aside + u'.';
    } else if (!asideError.isEmpty()) {
        user += kCrLf2 + QStringLiteral("Il n'a pas pu être mis de côté (") + asideError +
                QStringLiteral(").");
    }
    Remember(fileName, aside, mending);
    Tell(fileName, log, user);
    return mending.restored;
}

bool KeepAside(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
               QString* error) {
    return !KeepAsideNamed(fileName, nativePath, bytes, error).isEmpty();
}

bool WaitsForItsNotice(const QString& fileName) {
    return !untold.isEmpty() && untold.contains(fileName.toCaseFolded());
}

RunFinding FoundThisRun(const QString& fileName) {
    return runFindings.value(fileName.toCaseFolded());
}

Notice SetNotice(Notice replacement) {
    return std::exchange(notice, std::move(replacement));
}

void Shown(const QString& fileName) {
    if (!untold.isEmpty()) untold.remove(fileName.toCaseFolded());
}

void Remind(const QString& fileName, const QString& log, const QString& text) {
    Lib_Public::TraceLog(-1, -1, -1, log, true);
    if (notice && !Program.ProgramClosing) notice(fileName, text);
}

}  // namespace Lib_Systeme::IniDamage
