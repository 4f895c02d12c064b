// The INI reader and writer of ini.h, with the private-profile rules of the suite's Windows
// programs, and the read-only flag that a write clears when it stands in the way. The file is
// parsed into lines that keep their own text and line end, so that a write changes one line and
// leaves comments, blank lines and foreign lines exactly as they were. A read looks its value up in
// the file's parsed form, which the cache keeps while the file stays the same.
#include "system/ini.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/text_cleaning.h"
#include "platform/paths/file_stamp.h"
#include "platform/paths/path_mapper.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ini_cache.h"
#include "system/ini_coding.h"
#include "system/ini_damage.h"
#include "system/whole_file.h"

namespace Lib_Systeme {

namespace {

const QString kReadLabel = QStringLiteral("Lib_Systeme:LectureIni");
const QString kWriteLabel = QStringLiteral("Lib_Systeme:EcritureIni");
const QString kRemoveFlagLabel = QStringLiteral("Lib_Systeme:File_RemoveFlag");
const QString kSectionLabel = QStringLiteral("Lib_Systeme:SectionIni");

// The suite's programs read values into a buffer of 255 characters, one of which holds the
// terminating zero.
constexpr qsizetype kValueMax = 254;

constexpr int32_t kReadOnly = 1;

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

using IniCoding::IniLine;

// Every line ends, the last one too: a settings file that does not was cut.
QByteArray JoinLines(const QList<IniLine>& lines) {
    return IniCoding::EncodeLines(lines);
}

// True the first time a name (without case) is seen.
bool Once(QSet<QString>& seen, const QString& name) {
    const QString folded = name.toCaseFolded();
    if (seen.contains(folded)) return false;
    seen.insert(folded);
    return true;
}

bool SameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// "[name]" (blanks around the line and the name ignored).
bool IsSectionLine(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return false;
    if (name != nullptr) {
        const qsizetype close = t.indexOf(u']');
        *name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
    }
    return true;
}

// "key=value"; comments (";") and lines without "=" are not keys.
bool IsKeyLine(const QString& line, QString* key = nullptr, QString* value = nullptr) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    const qsizetype equals = t.indexOf(u'=');
    if (equals < 0) return false;
    if (key != nullptr) *key = t.left(equals).trimmed();
    if (value != nullptr) *value = t.mid(equals + 1).trimmed();
    return true;
}

// Where a key stands (or would go) in a parsed file.
struct KeyPlace {
    qsizetype sectionLine = -1;  // the first section of that name
    qsizetype keyLine = -1;      // the first line of the key in it
    qsizetype lastKeyLine = -1;  // the section's last key line, where a new key follows
};

KeyPlace FindKey(const QList<IniLine>& lines, const QString& section, const QString& key) {
    KeyPlace place;
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsSectionLine(lines[i].text, &name)) {
            if (place.sectionLine >= 0) break;
            if (SameName(name, section)) place.sectionLine = i;
            continue;
        }
        if (place.sectionLine < 0 || !IsKeyLine(lines[i].text, &name)) continue;
        place.lastKeyLine = i;
        if (place.keyLine < 0 && SameName(name, key)) place.keyLine = i;
    }
    return place;
}

// What makes a file damaged, found over its lines: lines holding bytes that are not text, text
// without any [section] line (comments and blank lines aside), from which nothing can be read, and
// nothing at all: the program never leaves a file without a value (comments alone are someone's).
// A last line without its line end is noted, for the files that the program alone writes; and so
// are the encoding the file was saved in, the characters the program's own cannot hold, and the
// sections and keys given again, which no read takes.
IniDamage::Finding FindDamage(const QList<IniLine>& lines, const IniCoding::Coding& coding) {
    IniDamage::Finding finding;
    finding.lineCount = int(lines.size());
    finding.coding = coding;
    bool section = false;
    bool content = false;
    bool comment = false;
    int textLines = 0;
    // Where each section (by folded name) and each key of the section being read is first given;
    // the section given again whose keys are being counted, or -1.
    QHash<QString, int> sectionLines;
    QHash<QString, int> keyLines;
    QString sectionName;
    qsizetype repeated = -1;
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i + 1);
        if (IniDamage::HoldsNotText(lines[i].text) && finding.notTextLines++ == 0) {
            finding.firstNotText = lineNo;
        }
        if (!lines[i].text.trimmed().isEmpty()) ++textLines;
        const QString text = IniDamage::Cleaned(lines[i].text).trimmed();
        QString setting;
        if (IsSectionLine(text, &name)) {
            section = true;
            sectionName = name;
            keyLines.clear();
            const QString folded = name.toCaseFolded();
            if (const auto first = sectionLines.constFind(folded); first != sectionLines.cend()) {
                finding.repeats.append({lineNo, *first, name, {}, 0});
                repeated = finding.repeats.size() - 1;
            } else {
                sectionLines.insert(folded, lineNo);
                repeated = -1;
            }
        } else if (text.startsWith(u';')) {
            comment = true;
        } else if (!text.isEmpty()) {
            content = true;
            if (section && IsKeyLine(text, &name)) {
                setting = u'[' + sectionName + QStringLiteral("] ") + name;
                if (repeated >= 0) {
                    ++finding.repeats[repeated].keys;
                } else if (const auto first = keyLines.constFind(name.toCaseFolded());
                           first != keyLines.cend()) {
                    finding.repeats.append({lineNo, *first, sectionName, name, 0});
                } else {
                    keyLines.insert(name.toCaseFolded(), lineNo);
                }
            }
        }
        for (const QString& character : IniCoding::Unheld(lines[i].text)) {
            const bool known =
                std::any_of(finding.unheld.cbegin(), finding.unheld.cend(),
                            [&](const IniDamage::Unheld& u) { return u.character == character; });
            if (!known) finding.unheld.append({character, lineNo, setting});
        }
    }
    finding.noSection = !section && content;
    finding.empty = finding.notTextLines == 0 && !section && !content && !comment;
    finding.mostlyNotText = finding.notTextLines * 2 > textLines;
    finding.unended =
        !lines.isEmpty() && lines.last().ending.isEmpty() && !lines.last().text.trimmed().isEmpty();
    return finding;
}

// The lines as a read takes them, for a write to start from: each without what is not text in
// it, none of a file that leaves nothing to read (nothing true was read from it: it is kept
// aside), and no unended last line when withoutLastLine.
QList<IniLine> ReadableLines(QList<IniLine> lines, const IniDamage::Finding& finding,
                             bool withoutLastLine) {
    if (!finding.Damaged() && !(withoutLastLine && finding.unended)) return lines;
    if (finding.NothingToRead()) return {};
    if (withoutLastLine && finding.unended) lines.removeLast();
    for (IniLine& line : lines) line.text = IniDamage::Cleaned(line.text);
    return lines;
}

// Gives key of section the value, where a read finds it: its line, else a new line after the
// section's last key, else a new section at the end.
void PutValue(QList<IniLine>& lines, const QString& section, const QString& key,
              const QString& value) {
    const KeyPlace place = FindKey(lines, section, key);
    if (place.keyLine >= 0) {
        QString name;
        IsKeyLine(lines[place.keyLine].text, &name);
        lines[place.keyLine] = {name + u'=' + value, kCrLf};
    } else if (place.sectionLine >= 0) {
        const qsizetype after = place.lastKeyLine >= 0 ? place.lastKeyLine : place.sectionLine;
        lines.insert(after + 1, {key.trimmed() + u'=' + value, kCrLf});
    } else {
        lines.append({u'[' + section.trimmed() + u']', kCrLf});
        lines.append({key.trimmed() + u'=' + value, kCrLf});
    }
}

}  // namespace

// A file as a read sees it: its sections in file order (a later one of the same name is never
// read), each with its keys in order, names and values without their surrounding blanks.
struct ParsedIni {
    struct Key {
        QString name;
        QString value;
        bool unended = false;  // read from a last line without its line end
    };
    struct Section {
        QString name;
        QList<Key> keys;
    };
    QList<Section> sections;
    IniDamage::Finding damage;
    QByteArray bytes;  // the file as read, for the whole copy of a settings file
};

namespace {

std::shared_ptr<const ParsedIni> ParseIni(const QByteArray& bytes) {
    auto parsed = std::make_shared<ParsedIni>();
    IniCoding::Coding coding;
    const QList<IniLine> lines = IniCoding::DecodeLines(bytes, &coding);
    parsed->damage = FindDamage(lines, coding);
    parsed->bytes = bytes;
    // What is left of garbage is no setting.
    if (parsed->damage.NothingToRead()) return parsed;
    QString name;
    QString value;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A damaged line is read without what is not text in it.
        const QString text = IniDamage::Cleaned(lines[i].text);
        if (IsSectionLine(text, &name)) {
            parsed->sections.append({name, {}});
        } else if (!parsed->sections.isEmpty() && IsKeyLine(text, &name, &value)) {
            parsed->sections.last().keys.append(
                {name, value, i + 1 == lines.size() && parsed->damage.unended});
        }
    }
    return parsed;
}

// Names without case are the same only at the same length (the comparison folds each UTF-16 unit
// on its own): a read looks at many names, most of another length.
bool EqualWithoutCase(const QString& a, const QString& b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value of the first key of the first section of those names, as FindKey places it; none
// from an unended last line when withoutLastLine.
const QString* FindValue(const ParsedIni& ini, const QString& section, const QString& key,
                         bool withoutLastLine) {
    const QString sectionName = section.trimmed();
    for (const ParsedIni::Section& s : ini.sections) {
        if (!EqualWithoutCase(s.name, sectionName)) continue;
        const QString keyName = key.trimmed();
        for (const ParsedIni::Key& k : s.keys) {
            if (!EqualWithoutCase(k.name, keyName)) continue;
            return withoutLastLine && k.unended ? nullptr : &k.value;
        }
        return nullptr;
    }
    return nullptr;
}

// The parsed form of what reads take in place of a settings file that could not be mended on
// disk (IniDamage::Verdict::readInstead), by native path, kept while it is the same.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QHash<QString, std::shared_ptr<const ParsedIni>> readInstead;

const FreshRun::Registration kFreshRun([] { readInstead.clear(); });

std::shared_ptr<const ParsedIni> ParsedInstead(const QString& nativePath, const QByteArray& bytes) {
    std::shared_ptr<const ParsedIni>& parsed = readInstead[nativePath];
    if (parsed == nullptr || parsed->bytes != bytes) parsed = ParseIni(bytes);
    return parsed;
}

QString Unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// The lines of the file at nativePath, or false with *error.
bool ReadLines(const QString& nativePath, QList<IniLine>* lines, QString* error) {
    QFile in(nativePath);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    *lines = IniCoding::DecodeLines(in.readAll());
    return true;
}

bool IsReadOnly(const QString& nativePath) {
    struct stat st;
    return ::stat(QFile::encodeName(nativePath).constData(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// One write of one value, as the system's profile call makes it: the whole file is rewritten.
// Fails on a missing folder and on a read-only file; the permission bit is checked here since a
// rename over the file would not see it (nor would any write made by root). A damaged file is
// kept aside first, and written as a read takes it (ReadableLines); one that cannot be kept aside
// is not written. A settings file takes the value into what its whole copy gave it; one whose
// settings were lost is not written before the user was shown its notice. *error says why a
// write failed.
bool WriteValue(const QString& fileName, const QString& section, const QString& key,
                const QString& value, QString* error) {
    const QString native = Paths::ToNative(fileName);
    const QFileInfo info(native);
    QList<IniLine> lines;
    if (info.exists()) {
        if (!info.isFile()) {
            *error = SystemErrorText(EISDIR);
            return false;
        }
        if (IsReadOnly(native)) {
            *error = SystemErrorText(EACCES) + QStringLiteral(" (read-only file)");
            return false;
        }
        QFile in(native);
        if (!in.open(QIODevice::ReadOnly)) {
            *error = in.errorString();
            // A settings file whose whole copy took its place takes the value.
            if (!IniDamage::FoundUnreadable(fileName, native, *error).readAgain) return false;
            if (!in.open(QIODevice::ReadOnly)) {
                *error = in.errorString();
                return false;
            }
        }
        const QByteArray bytes = in.readAll();
        in.close();
        IniCoding::Coding coding;
        lines = IniCoding::DecodeLines(bytes, &coding);
        const IniDamage::Finding damage = FindDamage(lines, coding);
        const IniDamage::Verdict verdict = IniDamage::Look(fileName, native, bytes, damage);
        if (verdict.readAgain) {
            // What its whole copy gave took its place: the value goes into that.
            if (!ReadLines(native, &lines, error)) return false;
        } else if (verdict.damaged) {
            if (IniDamage::WaitsForItsNotice(fileName)) {
                *error = QStringLiteral(
                    "the damaged file is not written into before the user is told of it");
                return false;
            }
            QString reason;
            if (!IniDamage::KeepAside(fileName, native, bytes, &reason)) {
                *error = QStringLiteral("the damaged file could not be kept aside: ") + reason;
                return false;
            }
            // What reads take in memory is what the file holds from now on.
            lines = verdict.readInstead.isEmpty()
                        ? ReadableLines(std::move(lines), damage, verdict.withoutLastLine)
                        : IniCoding::DecodeLines(verdict.readInstead);
        }
    }

    PutValue(lines, section, key, value);

    // A reader sees the old file or the new one, never a part of it; the permissions stay.
    const QByteArray bytes = JoinLines(lines);
    const bool saved = SaveWholeFile(native, bytes, error);
    // Whatever came of it, the next read takes the file as it is now.
    IniCache::Forget(native);
    if (saved) IniDamage::Written(fileName, native, bytes);
    return saved;
}

}  // namespace

namespace IniDamage {

Finding FindingOf(const QByteArray& bytes) {
    IniCoding::Coding coding;
    const QList<IniLine> lines = IniCoding::DecodeLines(bytes, &coding);
    return FindDamage(lines, coding);
}

QList<Setting> SettingsOf(const QByteArray& bytes, bool withoutLastLine) {
    QList<Setting> settings;
    const std::shared_ptr<const ParsedIni> parsed = ParseIni(bytes);
    // What a read finds: the first section of each name, the first key of each name in it.
    QSet<QString> sections;
    for (const ParsedIni::Section& s : parsed->sections) {
        if (!Once(sections, s.name)) continue;
        QSet<QString> keys;
        for (const ParsedIni::Key& k : s.keys) {
            if (!Once(keys, k.name)) continue;
            if (!(withoutLastLine && k.unended)) settings.append({s.name, k.name, k.value});
        }
    }
    return settings;
}

QByteArray Rewritten(const QByteArray& bytes, bool withoutLastLine, const QList<Setting>& added) {
    IniCoding::Coding coding;
    QList<IniLine> lines = IniCoding::DecodeLines(bytes, &coding);
    const Finding finding = FindDamage(lines, coding);
    lines = ReadableLines(std::move(lines), finding, withoutLastLine);
    for (const Setting& setting : added)
        PutValue(lines, setting.section, setting.key, setting.value);
    return JoinLines(lines);
}

}  // namespace IniDamage

QString LectureIni(const QString& fileName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QString result = defaultValue;
    Lib_Public::TrapStep(kReadLabel, [&] {
        if (!Lib_Public::NomFichierCorrect(fileName)) return;
        // A read fills the value's buffer, with the default when nothing is found.
        result = defaultValue.left(kValueMax);
        // The mapping's own stat of the file serves the cache: one stat a read.
        const qint64 now = Paths::StampClockNs();
        Paths::MappedState state;
        const QString native = Paths::ToNative(fileName, &state);
        IniCache::ReadResult read = IniCache::Read(native, ParseIni, state, now);
        // A missing file is the usual way to say "all defaults"; one that is there is not.
        IniDamage::Verdict verdict;
        if (read.parsed == nullptr) {
            if (read.exists) verdict = IniDamage::FoundUnreadable(fileName, native, read.error);
        } else {
            verdict = IniDamage::Look(fileName, native, read.parsed->bytes, read.parsed->damage);
        }
        bool withoutLastLine = verdict.withoutLastLine;
        if (verdict.readAgain) {
            // What the whole copy of a settings file gave took its place, or the file was
            // written back in the program's encoding: the value is read from that.
            read = IniCache::Read(native, ParseIni, {}, Paths::StampClockNs());
            withoutLastLine = false;
        } else if (!verdict.readInstead.isEmpty()) {
            // What its mend would have written, had the disk taken it.
            read.parsed = ParsedInstead(native, verdict.readInstead);
            withoutLastLine = false;
        }
        if (read.parsed == nullptr) return;
        const QString* value = FindValue(*read.parsed, section, key, withoutLastLine);
        if (value != nullptr) result = Unquoted(*value).left(kValueMax);
    });
    return result;
}

bool EcritureIni(const QString& fileName, const QString& section, const QString& key,
                 const QString& value, QString* error) {
    bool written = false;
    QString reason = QStringLiteral("unexpected failure");
    Lib_Public::TrapStep(kWriteLabel, [&] {
        if (BlankText::IsBlank(section) || BlankText::IsBlank(key)) {
            reason = QStringLiteral("blank section or key");
            return;
        }
        if (!Lib_Public::NomFichierCorrect(fileName)) {
            reason = QStringLiteral("invalid file name");
            return;
        }
        written = WriteValue(fileName, section, key, value, &reason);
        if (written) return;

        // The two usual causes of a failed write: a missing folder, then a read-only file.
        const qsizetype lastBackslash = fileName.lastIndexOf(u'\\');
        if (lastBackslash >= 0) {
            VerificationEtCreationRepertoire(fileName.left(lastBackslash + 1), true);
            written = WriteValue(fileName, section, key, value, &reason);
            if (written) return;
        }
        File_RemoveFlag(fileName, kReadOnly);
        written = WriteValue(fileName, section, key, value, &reason);
    });
    if (!written && error != nullptr) *error = reason;
    return written;
}

IniSection SectionIni(const QString& fileName, const QString& section, QString* error) {
    IniSection result = IniSection::NoFile;
    Lib_Public::TrapStep(kSectionLabel, [&] {
        if (!Lib_Public::NomFichierCorrect(fileName)) return;
        const QString native = Paths::ToNative(fileName);
        if (!QFileInfo::exists(native)) return;
        QFile in(native);
        if (!QFileInfo(native).isFile() || !in.open(QIODevice::ReadOnly)) {
            result = IniSection::Unreadable;
            if (error != nullptr) {
                *error =
                    QFileInfo(native).isFile() ? in.errorString() : QStringLiteral("not a file");
            }
            return;
        }
        result = IniSection::Missing;
        QString name;
        for (const IniLine& line : IniCoding::DecodeLines(in.readAll())) {
            if (IsSectionLine(line.text, &name) && SameName(name, section)) {
                result = IniSection::Present;
                return;
            }
        }
    });
    return result;
}

void File_RemoveFlag(const QString& path, int32_t flags) {
    if (BlankText::IsBlank(path)) return;
    if (!File_Exist(path, kRemoveFlagLabel, true)) {
        Lib_Public::TraceLog(QStringLiteral("Warning: File_RemoveFlag: File not found: ") + path);
        return;
    }
    // Of the Windows attribute bits only read-only has a counterpart here, the write permission
    // bits; hidden (2), system (4), archive (32) and the others have no meaning on this file
    // system and are left alone. Failures are ignored, as the callers only try again.
    if (!(flags & kReadOnly)) return;
    const QByteArray native = QFile::encodeName(Paths::ToNative(path));
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (st.st_mode & S_IWUSR) return;  // not read-only: nothing is written
    ::chmod(native.constData(), (st.st_mode | S_IWUSR) & 07777);
}

}  // namespace Lib_Systeme
