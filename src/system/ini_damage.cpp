// The damaged INI files of ini_damage.h: what is done with them, their copies kept aside, and the
// whole copies of the program's own settings files that give them what they lost. What is said
// of them is in ini_damage_account.cpp.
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
#include "system/ini_damage_account.h"
#include "system/whole_file.h"

namespace Lib_Systeme::IniDamage {

namespace {

// A few copies of the same name within one second are told apart by a number.
constexpr int kMaxSameSecond = 100;

// What reads take in place of a settings file whose mend the disk did not take: the file's bytes
// it stands for (none for a file that cannot be opened), and what the mend would have written.
struct InMemory {
    bool unreadable = false;
    QByteArray fileBytes;
    QByteArray readBytes;
};

// Each by case-folded name: the files kept aside in this run (native path), with the name of
// their copy in the callers' form; the settings files that have whole copies (callers' form);
// the other files held to line ends; those whose whole copy this run has seen to; what this run
// found of each; the damaged settings files whose notice the user has not been shown yet; the
// settings files read in memory (native path); what was said once of a file (its name, a line
// end and what). Reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
QHash<QString, QString> keptAside;
QSet<QString> wholeCopies;
QSet<QString> heldFiles;
QSet<QString> copiedThisRun;
QHash<QString, RunFinding> runFindings;
QSet<QString> untold;
QHash<QString, InMemory> inMemory;
QSet<QString> saidOnce;
Notice notice;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    keptAside.clear();
    wholeCopies.clear();
    heldFiles.clear();
    copiedThisRun.clear();
    runFindings.clear();
    untold.clear();
    inMemory.clear();
    saidOnce.clear();
    notice = nullptr;
});

// The characters of a finding that the program's encoding cannot hold, as said of the file.
QString UnheldKey(const Finding& finding) {
    QString key;
    for (const Unheld& unheld : finding.unheld) key += unheld.character;
    return key;
}

// True the first time this run says what of the file.
bool FirstTimeSaid(const QString& fileName, const QString& what) {
    const QString key = fileName.toCaseFolded() + u'\n' + what;
    if (saidOnce.contains(key)) return false;
    saidOnce.insert(key);
    return true;
}

// What was found, as the problems list remembers it: the same finding is said once.
QString FindingKey(const Finding& finding, bool cut, bool lacking) {
    QString key = finding.empty              ? QStringLiteral("empty")
                  : finding.noSection        ? QStringLiteral("no section")
                  : finding.notTextLines > 0 ? QStringLiteral("not text %1/%2/%3")
                                                   .arg(finding.notTextLines)
                                                   .arg(finding.lineCount)
                                                   .arg(finding.firstNotText)
                                             : QString();
    if (cut) key += QStringLiteral(" cut");
    if (lacking) key += QStringLiteral(" lacking");
    if (finding.Foreign()) {
        key += QStringLiteral(" saved in %1").arg(int(finding.coding.savedIn));
        for (const int line : finding.coding.utf8Lines) key += u' ' + QString::number(line);
    }
    return key;
}

// True when this finding is new for the file: it is remembered.
bool FirstTimeFound(const QString& fileName, const QString& key) {
    QHash<QString, QString>& problems = Program.IniProblems;
    const QString name = fileName.toCaseFolded();
    if (problems.value(name) == key) return false;
    problems.insert(name, key);
    return true;
}

// A free name beside nativePath for the file as found: its suffix (mark), stamped with the present
// time.
QString AsideSuffix(const QString& nativePath, const char* mark) {
    const QString stamp =
        QLatin1String(mark) + Lib_Public::Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString suffix = stamp;
    for (int n = 2; QFileInfo::exists(nativePath + suffix) && n <= kMaxSameSecond; ++n) {
        suffix = stamp + u'-' + QString::number(n);
    }
    return suffix;
}

// The native paths of the files kept aside beside nativePath, by name.
QStringList AsideCopies(const QString& nativePath) {
    const QFileInfo info(nativePath);
    const QDir folder = info.dir();
    QStringList paths;
    for (const QString& copy :
         folder.entryList({info.fileName() + QLatin1String(kAsideMark) + u'*',
                           info.fileName() + QLatin1String(kOriginalMark) + u'*'},
                          QDir::Files, QDir::Name)) {
        paths << folder.filePath(copy);
    }
    return paths;
}

// A copy left by an earlier run (or earlier in this one) with the same bytes: its native path.
QString SameCopyBeside(const QString& nativePath, const QByteArray& bytes) {
    for (const QString& path : AsideCopies(nativePath)) {
        if (QFileInfo(path).size() != bytes.size()) continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes) return path;
    }
    return {};
}

// Writes again, with the file's mode and owner, each file kept aside beside nativePath that holds
// its bytes less privately than the file does now: one kept while the file could be read by all
// would stay so after the file was made private. One made more private stays as it is; one that
// cannot be written again is said in the log, and stays.
void KeepAsidePrivate(const QString& fileName, const QString& nativePath) {
    const QFileInfo info(nativePath);
    for (const QString& path : AsideCopies(nativePath)) {
        const QFileInfo kept(path);
        if ((kept.permissions() & ~info.permissions()) == 0 && kept.ownerId() == info.ownerId() &&
            kept.groupId() == info.groupId()) {
            continue;
        }
        QFile file(path);
        QString reason;
        if (!file.open(QIODevice::ReadOnly)) {
            reason = file.errorString();
        } else if (const QByteArray bytes = file.readAll(); file.error() != QFileDevice::NoError) {
            reason = file.errorString();
        } else if (SaveWholeCopy(path, bytes, nativePath, &reason)) {
            continue;
        }
        Lib_Public::TraceLog(QStringLiteral("Warning: INI file: ") + fileName +
                             kept.fileName().mid(info.fileName().size()) +
                             QStringLiteral(", kept aside, could not be made as private as ") +
                             fileName + QStringLiteral(": ") + reason);
    }
}

// The mark of the name under which a file holding what finding found is kept aside: a damaged one
// as damaged, a sound one as found in another encoding.
const char* AsideMark(const Finding& finding) {
    return finding.Foreign() && !finding.Damaged() ? kOriginalMark : kAsideMark;
}

// Keeps bytes aside, as private as the file they come from; the copy's name in the callers' form,
// or empty with *error.
QString KeepAsideNamed(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
                       const char* mark, QString* error) {
    const QString key = nativePath.toCaseFolded();
    if (const auto it = keptAside.constFind(key); it != keptAside.constEnd()) return *it;
    const QString same = SameCopyBeside(nativePath, bytes);
    const QString suffix =
        same.isEmpty() ? AsideSuffix(nativePath, mark) : same.mid(nativePath.size());
    // An earlier copy of the same bytes is written again where it is less private than the file.
    if (QString reason; !IsWholeCopy(nativePath + suffix, bytes, nativePath) &&
                        !SaveWholeCopy(nativePath + suffix, bytes, nativePath, &reason)) {
        if (error != nullptr) *error = reason;
        return {};
    }
    const QString aside = fileName + suffix;
    keptAside.insert(key, aside);
    return aside;
}

// An unreadable file cannot be copied: it is renamed aside, as it is. Its new name in the
// callers' form, or empty with *error.
QString MoveAside(const QString& fileName, const QString& nativePath, QString* error) {
    const QString suffix = AsideSuffix(nativePath, kAsideMark);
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

// A file the program writes as it writes its own: every line ended.
bool Held(const QString& fileName) {
    return Registered(fileName) ||
           (!heldFiles.isEmpty() && heldFiles.contains(fileName.toCaseFolded()));
}

QString WholeCopyPath(const QString& nativePath) {
    return nativePath + QLatin1String(kWholeMark);
}

WholeCopy WholeCopyOf(const QString& fileName, const QString& nativePath) {
    WholeCopy copy;
    copy.name = fileName + QLatin1String(kWholeMark);
    QFile file(WholeCopyPath(nativePath));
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
    const Finding finding = FindingOf(copy.bytes);
    if (finding.Damaged() || finding.unended) copy.unusable = QStringLiteral("it is damaged too");
    return copy;
}

// What the copy holds and the file does not (by section and key, without case), each with the
// copy's value: the program never removes a setting, so a setting gone is a setting lost.
QList<Setting> Missing(const QByteArray& copy, const QByteArray& file, bool withoutLastLine) {
    auto name = [](const Setting& s) {
        return s.section.toCaseFolded() + u'\n' + s.key.toCaseFolded();
    };
    QSet<QString> held;
    for (const Setting& s : SettingsOf(file, withoutLastLine)) held.insert(name(s));
    QList<Setting> missing;
    for (const Setting& s : SettingsOf(copy, false)) {
        const QString n = name(s);
        if (held.contains(n)) continue;
        held.insert(n);
        missing.append(s);
    }
    return missing;
}

// The settings file's copy is made of bytes, as private as the file, unless the one there already
// holds them as privately (a file made private since its copy was written has it written again).
// False when it could not be written (the log says why).
bool KeepWholeCopy(const QString& fileName, const QString& nativePath, const QByteArray& bytes) {
    const QString copyPath = WholeCopyPath(nativePath);
    if (IsWholeCopy(copyPath, bytes, nativePath)) return true;
    QString reason;
    if (SaveWholeCopy(copyPath, bytes, nativePath, &reason)) return true;
    Lib_Public::TraceLog(QStringLiteral("Warning: INI file: no whole copy of ") + fileName +
                         QStringLiteral(" could be kept beside it: ") + reason);
    return false;
}

// The whole copy takes the file's place. A file moved aside takes its copy's mode and owner, and
// the copy takes the file's where it is less private.
void PutWholeCopyBack(const QString& fileName, const QString& nativePath, Mending& mending) {
    const QString model = QFileInfo::exists(nativePath) ? nativePath : WholeCopyPath(nativePath);
    if (!SaveWholeCopy(nativePath, mending.copy.bytes, model, &mending.failure)) return;
    IniCache::Forget(nativePath);
    mending.restored = true;
    KeepWholeCopy(fileName, nativePath, mending.copy.bytes);
}

// The file is written again with what it still holds and what it lacks from its copy; what was
// written is the copy from then on.
void MendFromCopy(const QString& fileName, const QString& nativePath, const QByteArray& mended,
                  Mending& mending) {
    mending.mendTried = true;
    if (!SaveWholeFile(nativePath, mended, &mending.failure)) return;
    IniCache::Forget(nativePath);
    mending.mended = true;
    KeepWholeCopy(fileName, nativePath, mended);
}

// A file saved in another encoding is written back in the program's, as a read takes it.
void WriteBackConverted(const QString& nativePath, const QByteArray& converted, Mending& mending) {
    if (!SaveWholeFile(nativePath, converted, &mending.convertFailure)) return;
    IniCache::Forget(nativePath);
    mending.converted = true;
}

// Reads take readBytes in place of the file holding fileBytes (none: one that cannot be opened)
// until it changes.
QByteArray HoldInMemory(const QString& nativePath, bool unreadable, const QByteArray& fileBytes,
                        const QByteArray& readBytes) {
    inMemory.insert(nativePath.toCaseFolded(), {unreadable, fileBytes, readBytes});
    return readBytes;
}

// What reads take in place of the file at nativePath as it is now (unreadable, or holding bytes),
// or null; what was held for it before it changed is dropped.
const InMemory* HeldInMemory(const QString& nativePath, bool unreadable, const QByteArray& bytes) {
    if (inMemory.isEmpty()) return nullptr;
    const auto it = inMemory.constFind(nativePath.toCaseFolded());
    if (it == inMemory.cend()) return nullptr;
    if (it->unreadable == unreadable && (unreadable || it->fileBytes == bytes)) return &*it;
    inMemory.erase(it);
    return nullptr;
}

// What this run found of a file: a loss stays one for the rest of the run. A settings file whose
// settings are lost waits for its notice before anything is written into it. A settings file
// gets no copy from a later look of the run: what it holds now is not what a start read whole.
void Remember(const QString& fileName, const QString& aside, RunFinding::Outcome outcome,
              const Mending& mending, const QString& what) {
    const QString key = fileName.toCaseFolded();
    RunFinding& found = runFindings[key];
    const bool lost = found.outcome == RunFinding::Outcome::Lost;
    found.outcome = lost ? RunFinding::Outcome::Lost : outcome;
    found.aside = aside;
    if (!what.isEmpty()) found.what = what;
    if (!mending.registered) return;
    copiedThisRun.insert(key);
    if (outcome == RunFinding::Outcome::Lost && notice) untold.insert(key);
}

void Tell(const QString& fileName, const Account& account) {
    Lib_Public::TraceLog(-1, -1, -1, account.log, true);
    if (notice && !Program.ProgramClosing) notice(fileName, account.user);
}

// What a look found that is told once a run whatever else holds: the lines no read takes (in the
// log), and the characters the program's encoding cannot hold (an incident and a notice).
void SayOnce(const QString& fileName, const Finding& finding, bool unheld) {
    if (!finding.repeats.isEmpty() &&
        FirstTimeSaid(fileName,
                      QStringLiteral("repeats ") + RepeatsLog(fileName, finding.repeats))) {
        Lib_Public::TraceLog(RepeatsLog(fileName, finding.repeats));
    }
    if (unheld && !finding.unheld.isEmpty() &&
        FirstTimeSaid(fileName, QStringLiteral("unheld ") + UnheldKey(finding))) {
        Tell(fileName, UnheldAccount(fileName, finding.unheld));
    }
}

void NoteSound(const QString& fileName, const QString& nativePath) {
    QHash<QString, QString>& problems = Program.IniProblems;
    if (!problems.isEmpty()) problems.remove(fileName.toCaseFolded());
    if (!keptAside.isEmpty()) keptAside.remove(nativePath.toCaseFolded());
}

// A look found nothing wrong with the file itself. The first of a run at a settings file compares
// it with its whole copy: whole, it becomes the copy (true); lacking what the copy holds, it was
// cut after a line end (false, with the copy and what it lacks).
bool LooksWhole(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
                Mending& mending) {
    // Most reads come once every settings file has been seen to.
    if (copiedThisRun.size() != wholeCopies.size()) {
        const QString key = fileName.toCaseFolded();
        if (wholeCopies.contains(key) && !copiedThisRun.contains(key)) {
            mending.copy = WholeCopyOf(fileName, nativePath);
            if (mending.copy.Usable()) mending.missing = Missing(mending.copy.bytes, bytes, false);
            if (!mending.missing.isEmpty()) {
                mending.registered = true;
                return false;
            }
            copiedThisRun.insert(key);
            KeepWholeCopy(fileName, nativePath, bytes);
            KeepAsidePrivate(fileName, nativePath);
        }
    }
    NoteSound(fileName, nativePath);
    return true;
}

// A look found the file damaged, cut, lacking what its copy holds (mending, from LooksWhole), or
// saved in another encoding.
Verdict LookDamaged(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
                    const Finding& finding, Mending mending) {
    Verdict verdict;
    verdict.damaged = true;
    mending.registered = Registered(fileName);
    mending.held = Held(fileName);
    const bool readable = !finding.NothingToRead();
    const bool foreign = finding.Foreign();
    // Nothing is read of garbage, whatever its end; a file an editor saved may end without one.
    const bool cut = mending.held && finding.unended && readable && !foreign;
    verdict.withoutLastLine = cut;
    if (!FirstTimeFound(fileName, FindingKey(finding, cut, !mending.missing.isEmpty()))) {
        return verdict;
    }
    const bool firstLook = mending.registered && !copiedThisRun.contains(fileName.toCaseFolded());
    QString asideError;
    const QString aside =
        KeepAsideNamed(fileName, nativePath, bytes, AsideMark(finding), &asideError);
    bool replace = false;
    if (mending.registered) {
        if (mending.copy.name.isEmpty()) mending.copy = WholeCopyOf(fileName, nativePath);
        const bool usable = mending.copy.Usable();
        if (usable && readable && mending.missing.isEmpty()) {
            mending.missing = Missing(mending.copy.bytes, bytes, cut);
        }
        // What the file held is kept before anything takes its place, never after.
        replace = usable && (!readable || cut || !mending.missing.isEmpty());
        mending.needsAside = replace && aside.isEmpty();
        if (replace) {
            const QByteArray instead =
                readable ? Rewritten(bytes, cut, mending.missing) : mending.copy.bytes;
            if (!aside.isEmpty() && !readable) {
                PutWholeCopyBack(fileName, nativePath, mending);
            } else if (!aside.isEmpty()) {
                MendFromCopy(fileName, nativePath, instead, mending);
            }
            // A disk that takes neither the file aside nor its mend still lets reads have it.
            if (!mending.restored && !mending.mended) {
                verdict.readInstead = HoldInMemory(nativePath, false, bytes, instead);
                mending.inMemory = true;
                mending.replaceWhole = !readable;
            }
        }
    }
    const bool copyMayGo = firstLook && readable && !cut && mending.missing.isEmpty() &&
                           (mending.copy.Usable() || mending.copy.missing);
    if (!replace && foreign && !aside.isEmpty()) {
        const QByteArray converted = Rewritten(bytes, false, {});
        WriteBackConverted(nativePath, converted, mending);
        if (mending.converted && copyMayGo) {
            mending.copyKept = KeepWholeCopy(fileName, nativePath, converted);
        }
    } else if (!replace && copyMayGo && !foreign) {
        // Only bytes that are not text were lost: what was read of it is the copy.
        mending.copyKept = KeepWholeCopy(fileName, nativePath, Rewritten(bytes, false, {}));
    }
    verdict.readAgain = mending.restored || mending.mended || mending.converted;
    using Outcome = RunFinding::Outcome;
    Outcome outcome = Outcome::Lost;
    if (mending.restored || mending.mended || mending.inMemory) {
        outcome = Outcome::Restored;
    } else if (readable && !cut && mending.missing.isEmpty()) {
        outcome = Outcome::Cleaned;
    }
    const Account account = DamageAccount(fileName, finding, cut, aside, asideError, mending);
    Remember(fileName, aside, outcome, mending, account.what);
    Tell(fileName, account);
    // Its characters the program's encoding cannot hold are told with the rest.
    if (readable) FirstTimeSaid(fileName, QStringLiteral("unheld ") + UnheldKey(finding));
    return verdict;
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

void HoldToLineEnds(const QString& fileName) {
    heldFiles.insert(fileName.toCaseFolded());
}

void Written(const QString& fileName, const QString& nativePath, const QByteArray& bytes) {
    if (!inMemory.isEmpty()) inMemory.remove(nativePath.toCaseFolded());
    if (!Registered(fileName)) return;
    const QString key = fileName.toCaseFolded();
    // What is left of a file whose settings were lost does not tell what it should hold.
    if (runFindings.value(key).outcome == RunFinding::Outcome::Lost) return;
    copiedThisRun.insert(key);
    KeepWholeCopy(fileName, nativePath, bytes);
}

Verdict Look(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
             const Finding& finding) {
    if (const InMemory* held = HeldInMemory(nativePath, false, bytes)) {
        Verdict verdict;
        verdict.damaged = true;
        verdict.readInstead = held->readBytes;
        return verdict;
    }
    Mending mending;
    if (!finding.Damaged() && !finding.Foreign()) {
        // Another program's file may well end without a line end; one the program writes does
        // not.
        const bool whole =
            finding.unended ? !Held(fileName) : LooksWhole(fileName, nativePath, bytes, mending);
        if (whole) {
            if (finding.unended) NoteSound(fileName, nativePath);
            SayOnce(fileName, finding, true);
            return {};
        }
    }
    SayOnce(fileName, finding, false);
    return LookDamaged(fileName, nativePath, bytes, finding, std::move(mending));
}

Verdict FoundUnreadable(const QString& fileName, const QString& nativePath, const QString& reason) {
    Verdict verdict;
    if (const InMemory* held = HeldInMemory(nativePath, true, {})) {
        verdict.readInstead = held->readBytes;
        return verdict;
    }
    if (!FirstTimeFound(fileName, QStringLiteral("unreadable ") + reason)) return verdict;
    Mending mending;
    QString aside;
    QString asideError;
    mending.registered = Registered(fileName);
    mending.held = Held(fileName);
    if (mending.registered) {
        mending.copy = WholeCopyOf(fileName, nativePath);
        if (mending.copy.Usable()) {
            aside = MoveAside(fileName, nativePath, &asideError);
            if (!aside.isEmpty()) PutWholeCopyBack(fileName, nativePath, mending);
            if (!mending.restored) {
                verdict.readInstead = HoldInMemory(nativePath, true, {}, mending.copy.bytes);
                mending.inMemory = true;
                mending.replaceWhole = true;
            }
        }
    }
    const Account account = UnreadableAccount(fileName, reason, aside, asideError, mending);
    Remember(fileName, aside,
             mending.restored || mending.inMemory ? RunFinding::Outcome::Restored
                                                  : RunFinding::Outcome::Lost,
             mending, account.what);
    Tell(fileName, account);
    verdict.readAgain = mending.restored;
    return verdict;
}

bool KeepAside(const QString& fileName, const QString& nativePath, const QByteArray& bytes,
               QString* error) {
    return !KeepAsideNamed(fileName, nativePath, bytes, AsideMark(FindingOf(bytes)), error)
                .isEmpty();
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

void Say(const QString& fileName, const QString& log, const QString& text) {
    Lib_Public::TraceLog(-1, -1, -1, log, true);
    if (notice && !Program.ProgramClosing) notice(fileName, text);
}

}  // namespace Lib_Systeme::IniDamage
