// The damaged INI files of ini_damage.h: what is said of them, and their copies kept aside.
#include "system/ini_damage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <utility>

#include "core/log_writer.h"
#include "core/now.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/whole_file.h"

namespace Lib_Systeme::IniDamage {

namespace {

// A few copies of the same name within one second are told apart by a number.
constexpr int kMaxSameSecond = 100;

// The files kept aside in this run (case-folded native path), with the name of their copy in the
// callers' form; and the notice. Reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
QHash<QString, QString> keptAside;
Notice notice;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    keptAside.clear();
    notice = nullptr;
});

// What was found, as the problems list remembers it: the same finding is said once.
QString FindingKey(const Finding& finding) {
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
        const QString stamp = QLatin1String(kAsideMark) +
                              Lib_Public::Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        suffix = stamp;
        for (int n = 2; QFileInfo::exists(nativePath + suffix) && n <= kMaxSameSecond; ++n) {
            suffix = stamp + u'-' + QString::number(n);
        }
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

QString Lines(int count) {
    return count == 1 ? QStringLiteral("line") : QStringLiteral("lines");
}

// The log's account and the user's, of a damaged file and what became of its copy.
std::pair<QString, QString> DamageTexts(const QString& fileName, const Finding& finding,
                                        const QString& aside, const QString& asideError) {
    QString log = QStringLiteral("Err: INI file damaged: ") + fileName + QStringLiteral(": ");
    QString user =
        QStringLiteral("Le fichier de réglages ") + fileName + QStringLiteral(" est endommagé : ");
    if (finding.noSection) {
        log += QStringLiteral(
            "no [section] line, nothing is read from it and every value takes "
            "its default");
        user += QStringLiteral(
            "il ne contient aucune ligne [section]. Rien n'en est lu : tous "
            "ses réglages prennent leur valeur par défaut.");
    } else {
        const bool one = finding.notTextLines == 1;
        log += QStringLiteral(
                   "%1 of its %2 %3 %4 bytes that are not text (the first: line %5), "
                   "read without them; what it no longer holds takes its default")
                   .arg(finding.notTextLines)
                   .arg(finding.lineCount)
                   .arg(Lines(finding.lineCount),
                        one ? QStringLiteral("holds") : QStringLiteral("hold"))
                   .arg(finding.firstNotText);
        user += one ? QStringLiteral(
                          "sa ligne %1 (sur %2) contient des octets qui ne sont pas "
                          "du texte ; elle est lue sans eux.")
                          .arg(finding.firstNotText)
                          .arg(finding.lineCount)
                    : QStringLiteral(
                          "%1 de ses %2 lignes contiennent des octets qui ne sont pas "
                          "du texte (la première : ligne %3) ; elles sont lues sans "
                          "eux.")
                          .arg(finding.notTextLines)
                          .arg(finding.lineCount)
                          .arg(finding.firstNotText);
        user += QStringLiteral(
            " Les réglages qu'il ne contient plus prennent leur valeur par "
            "défaut.");
    }
    if (!aside.isEmpty()) {
        log += QStringLiteral("; kept aside as ") + aside;
        user += QStringLiteral("\r\n\r\nLe fichier tel qu'il était est gardé sous le nom ") +
                aside + u'.';
    } else {
        log += QStringLiteral("; it could not be kept aside (") + asideError +
               QStringLiteral("), so nothing is written into it until it is");
        user += QStringLiteral("\r\n\r\nIl n'a pas pu être mis de côté (") + asideError +
                QStringLiteral(
                    ") : le programme n'y écrit rien tant qu'il ne l'est pas, et les "
                    "réglages qu'il devrait y enregistrer ne le sont pas.");
    }
    return {log, user};
}

void Tell(const QString& log, const QString& user) {
    Lib_Public::TraceLog(-1, -1, -1, log, true);
    if (notice && !Program.ProgramClosing) notice(user);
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

void Note(const QString& fileName, const QString& nativePath, const Finding& finding) {
    if (!finding.Damaged()) {
        NoteSound(fileName, nativePath);
        return;
    }
    if (!FirstTimeFound(fileName, FindingKey(finding))) return;
    QString error;
    QString aside;
    QFile file(nativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else {
        aside = KeepAsideNamed(fileName, nativePath, file.readAll(), &error);
    }
    const auto [log, user] = DamageTexts(fileName, finding, aside, error);
    Tell(log, user);
}

void NoteUnreadable(const QString& fileName, const QString& reason) {
    if (!FirstTimeFound(fileName, QStringLiteral("unreadable ") + reason)) return;
    Tell(QStringLiteral("Err: INI file unreadable: ") + fileName + QStringLiteral(" (") + reason +
             QStringLiteral("): every value takes its default"),
         QStringLiteral("Le fichier de réglages ") + fileName +
             QStringLiteral(" ne peut pas être lu (") + reason +
             QStringLiteral(") : tous ses réglages prennent leur valeur par défaut."));
}

void NoteSound(const QString& fileName, const QString& nativePath) {
    QHash<QString, QString>& problems = Program.IniProblems;
    if (!problems.isEmpty()) problems.remove(fileName.toCaseFolded());
    if (!keptAside.isEmpty()) keptAside.remove(nativePath.toCaseFolded());
}

bool KeepAside(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
               QString* error) {
    return !KeepAsideNamed(fileName, nativePath, bytes, error).isEmpty();
}

Notice SetNotice(Notice replacement) {
    return std::exchange(notice, std::move(replacement));
}

}  // namespace Lib_Systeme::IniDamage
