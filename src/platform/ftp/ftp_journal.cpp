// The journal of ftp_journal.h as a JSON file: one object per entry, its step by name. Each write
// is the platform's whole-file write (a temporary file beside it, every write and the sync
// checked, renamed over the old one), so that a cut at any moment leaves the previous journal or
// the new one whole, and a full disk is a failure, never an empty journal; the copy follows with
// the same bytes.
#include "platform/ftp/ftp_journal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <utility>

#include "platform/files/whole_file.h"

namespace Net {

namespace {

constexpr int kVersion = 1;

// Each state by its name in the file, and by the step that the journals of earlier versions
// wrote for it (with the flags asideDone and seenWhole, which tell the states apart there); both
// are written, so that an earlier version still reads the journal.
struct StateName {
    FtpState state;
    const char* name;
    const char* step;
};
constexpr std::array<StateName, 7> kStates{{
    {FtpState::Sending, "sending", "sending"},
    {FtpState::Staged, "staged", "sending"},
    {FtpState::SettingAside, "setting-aside", "setting-aside"},
    {FtpState::SetAside, "set-aside", "setting-aside"},
    {FtpState::Placing, "placing", "placing"},
    {FtpState::Placed, "placed", "placed"},
    {FtpState::Kept, "kept", "kept"},
}};

const StateName* NameOf(FtpState state) {
    for (const StateName& known : kStates) {
        if (known.state == state) return &known;
    }
    return nullptr;
}

// The state of a name in the file; step: the name is an earlier version's step.
bool StateOf(const QString& name, bool step, FtpState& state) {
    for (const StateName& known : kStates) {
        if (name == QLatin1String(step ? known.step : known.name)) {
            state = known.state;
            return true;
        }
    }
    return false;
}

QJsonObject ToJson(const FtpJournalEntry& e) {
    return {{QStringLiteral("server"), e.server},
            {QStringLiteral("set"), QString::number(e.set)},
            {QStringLiteral("final"), e.final},
            {QStringLiteral("temporary"), e.temporary},
            {QStringLiteral("aside"), e.aside},
            {QStringLiteral("moving"), e.moving},
            {QStringLiteral("publishes"), e.publishes},
            {QStringLiteral("earlierSize"), QString::number(e.earlierSize)},
            {QStringLiteral("newSize"), QString::number(e.newSize)},
            {QStringLiteral("newId"), e.newId},
            {QStringLiteral("state"), QString::fromLatin1(NameOf(e.step)->name)},
            {QStringLiteral("step"), QString::fromLatin1(NameOf(e.step)->step)},
            {QStringLiteral("asideDone"), e.asideDone},
            {QStringLiteral("seenWhole"), e.seenWhole},
            {QStringLiteral("closesSet"), e.closesSet},
            {QStringLiteral("cutSize"), QString::number(e.cutSize)}};
}

bool FromJson(const QJsonObject& o, FtpJournalEntry& e) {
    bool setOk = false;
    bool earlierOk = false;
    bool newOk = false;
    e.server = o.value(QStringLiteral("server")).toString();
    e.set = o.value(QStringLiteral("set")).toString().toLongLong(&setOk);
    e.final = o.value(QStringLiteral("final")).toString();
    e.temporary = o.value(QStringLiteral("temporary")).toString();
    e.aside = o.value(QStringLiteral("aside")).toString();
    // Missing from the journals of earlier versions, as the flags below.
    e.moving = o.value(QStringLiteral("moving")).toString();
    e.publishes = o.value(QStringLiteral("publishes")).toString();
    e.newId = o.value(QStringLiteral("newId")).toString();
    e.earlierSize = o.value(QStringLiteral("earlierSize")).toString().toLongLong(&earlierOk);
    e.newSize = o.value(QStringLiteral("newSize")).toString().toLongLong(&newOk);
    // Missing from the journals of earlier versions: their entries are judged by a look.
    e.asideDone = o.value(QStringLiteral("asideDone")).toBool(false);
    e.seenWhole = o.value(QStringLiteral("seenWhole")).toBool(false);
    e.closesSet = o.value(QStringLiteral("closesSet")).toBool(false);
    bool cutOk = false;
    e.cutSize = o.value(QStringLiteral("cutSize")).toString().toLongLong(&cutOk);
    if (!cutOk) e.cutSize = -1;
    // The state where it is written; in the journals of earlier versions, the step and its flags.
    bool stateOk = false;
    if (o.contains(QStringLiteral("state"))) {
        stateOk = StateOf(o.value(QStringLiteral("state")).toString(), false, e.step);
    } else {
        stateOk = StateOf(o.value(QStringLiteral("step")).toString(), true, e.step);
    }
    e = Settled(e);
    return stateOk && setOk && earlierOk && newOk && !e.server.isEmpty() &&
           e.final.startsWith(QLatin1Char('/'));
}

const QString kUnreadable =
    QStringLiteral("The journal of the files left on FTP servers could not be read: ");

QString CopyOf(const QString& path) {
    return path + QStringLiteral(".copy");
}

// What a journal file was found to be.
enum class Found { Absent, Whole, Damaged };

// The entries of the journal file at path; of a damaged one, those that could still be read, and
// why in why.
Found ReadJournalFile(const QString& path, std::vector<FtpJournalEntry>& entries, QString& why) {
    entries.clear();
    QFile file(path);
    if (!file.exists()) return Found::Absent;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return Found::Damaged;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        why = file.errorString();
        return Found::Damaged;
    }
    // What a save that a full disk stopped leaves behind it, where the save does not check.
    if (bytes.trimmed().isEmpty()) {
        why = QStringLiteral("the file is empty");
        return Found::Damaged;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        why = error.errorString();
        return Found::Damaged;
    }
    if (!document.isObject() ||
        document.object().value(QStringLiteral("version")).toInt() != kVersion) {
        why = QStringLiteral("not a journal");
        return Found::Damaged;
    }
    bool whole = true;
    for (const QJsonValue& value : document.object().value(QStringLiteral("entries")).toArray()) {
        FtpJournalEntry entry;
        if (FromJson(value.toObject(), entry)) {
            entries.push_back(entry);
        } else {
            whole = false;
        }
    }
    if (whole) return Found::Whole;
    why = QStringLiteral("some entries are damaged");
    return Found::Damaged;
}

// Moves a damaged file out of the way of the next write, to be looked at; says where it went.
QString SetAside(const QString& path) {
    const QString kept = path + QStringLiteral(".unreadable");
    QFile::remove(kept);
    return QFile::rename(path, kept) ? QStringLiteral(" (kept as ") + kept + QLatin1Char(')')
                                     : QStringLiteral(" (and could not be moved aside)");
}

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<QString, std::weak_ptr<FtpJournal>>& Registry() {
    static std::map<QString, std::weak_ptr<FtpJournal>> journals;
    return journals;
}

}  // namespace

namespace {

// Eight letters of a digest of what makes a copy of the program: the computer and the journal's
// place; a journal kept in memory has no place, and gets one of its own in this process.
QString MarkOf(const QString& nativePath) {
    static std::atomic<qint64> unplaced{0};
    QByteArray made = QSysInfo::machineHostName().toUtf8() + '\n';
    made += nativePath.isEmpty() ? QByteArray::number(QCoreApplication::applicationPid()) + '#' +
                                       QByteArray::number(++unplaced)
                                 : nativePath.toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(made, QCryptographicHash::Sha1).toHex().left(8));
}

}  // namespace

FtpJournalEntry Settled(FtpJournalEntry e) {
    if (e.step == FtpState::Sending && e.seenWhole) e.step = FtpState::Staged;
    if (e.step == FtpState::SettingAside && e.asideDone) e.step = FtpState::SetAside;
    if (e.step == FtpState::Staged) e.seenWhole = true;
    if (e.step == FtpState::SetAside) e.asideDone = true;
    return e;
}

FtpJournal::FtpJournal(const QString& nativePath) : path_(nativePath), mark_(MarkOf(nativePath)) {}

std::shared_ptr<FtpJournal> FtpJournal::Open(const QString& nativePath, QString& fault) {
    fault.clear();
    if (nativePath.isEmpty()) return std::shared_ptr<FtpJournal>(new FtpJournal(QString()));
    std::lock_guard lock(RegistryMutex());
    std::weak_ptr<FtpJournal>& slot = Registry()[nativePath];
    if (std::shared_ptr<FtpJournal> open = slot.lock()) return open;
    std::shared_ptr<FtpJournal> journal(new FtpJournal(nativePath));
    journal->Load(fault);
    slot = journal;
    return journal;
}

void FtpJournal::Load(QString& fault) {
    std::vector<FtpJournalEntry> read;
    QString why;
    const Found found = ReadJournalFile(path_, read, why);
    if (found == Found::Damaged) {
        fault = kUnreadable + path_ + QStringLiteral(": ") + why + SetAside(path_);
    }
    // Whatever was read of a damaged journal, or of its copy, is written back at once: the next
    // opening, in this run or the next, must not meet the same loss, nor find the damaged file
    // moved aside and nothing in its place.
    bool writeBack = found == Found::Damaged;
    if (found != Found::Whole) {
        // The copy holds what the last write that went through wrote. Without a journal file
        // beside a whole copy, someone removed the journal: what the copy holds is told before
        // anything is done from it.
        const QString copy = CopyOf(path_);
        std::vector<FtpJournalEntry> copied;
        QString copyWhy;
        switch (ReadJournalFile(copy, copied, copyWhy)) {
            case Found::Absent:
                if (found == Found::Damaged) fault += QStringLiteral("; it has no copy");
                break;
            case Found::Whole:
                read = std::move(copied);
                writeBack = true;
                if (found == Found::Damaged) {
                    fault += QStringLiteral("; read from its last whole copy, ") + copy;
                } else {
                    fault = QStringLiteral(
                                "The journal of the files left on FTP servers is "
                                "missing: ") +
                            path_ + QStringLiteral(", while its copy is whole: read from ") + copy;
                }
                break;
            case Found::Damaged:
                if (found == Found::Damaged) {
                    fault += QStringLiteral("; nor could its copy: ") + copyWhy;
                } else {
                    fault = kUnreadable + copy + QStringLiteral(": ") + copyWhy;
                    read = std::move(copied);
                    writeBack = true;
                }
                fault += SetAside(copy);
                break;
        }
    }
    for (const FtpJournalEntry& entry : read) {
        lastSet_ = std::max(lastSet_, entry.set);
        entries_.push_back(entry);
    }
    if (!writeBack) return;
    QString unwritten;
    if (Save(unwritten)) {
        fault += QStringLiteral("; written back as the journal");
    } else {
        fault += QStringLiteral("; ") + unwritten;
    }
}

std::vector<FtpJournalEntry> FtpJournal::Entries(const QString& server) const {
    std::lock_guard lock(mutex_);
    std::vector<FtpJournalEntry> out;
    for (const FtpJournalEntry& e : entries_) {
        if (server.isEmpty() || e.server == server) out.push_back(e);
    }
    return out;
}

QStringList FtpJournal::Servers() const {
    std::lock_guard lock(mutex_);
    QStringList servers;
    for (const FtpJournalEntry& e : entries_) {
        if (!servers.contains(e.server)) servers << e.server;
    }
    return servers;
}

qint64 FtpJournal::NewSet() {
    std::lock_guard lock(mutex_);
    // Sets of earlier runs keep their numbers: a new one is above them all, and above the clock's
    // milliseconds, so that two runs that never shared a journal file still do not meet.
    lastSet_ = std::max(lastSet_ + 1, QDateTime::currentMSecsSinceEpoch());
    return lastSet_;
}

bool FtpJournal::Change(const std::vector<FtpJournalEntry>& put,
                        const std::vector<FtpJournalEntry>& drop, QString& fault) {
    std::lock_guard lock(mutex_);
    for (const FtpJournalEntry& gone : drop) {
        std::erase_if(entries_, [&gone](const FtpJournalEntry& e) { return e.SameFile(gone); });
    }
    for (const FtpJournalEntry& entry : put) {
        const auto at =
            std::find_if(entries_.begin(), entries_.end(),
                         [&entry](const FtpJournalEntry& e) { return e.SameFile(entry); });
        if (at != entries_.end()) {
            *at = Settled(entry);
        } else {
            entries_.push_back(Settled(entry));
        }
        lastSet_ = std::max(lastSet_, entry.set);
    }
    return Save(fault);
}

QString FtpJournal::Unwritten() const {
    std::lock_guard lock(mutex_);
    return unwritten_;
}

bool FtpJournal::Save(QString& fault) {
    fault.clear();
    // Memory is no journal: what it holds goes with the program, so nothing that needs a later
    // put-back may rest on it. Nothing to tell either: the component was given no file.
    if (path_.isEmpty()) {
        unwritten_ = QStringLiteral("no journal file was given to this component");
        return false;
    }
    QJsonArray list;
    for (const FtpJournalEntry& e : entries_) list.append(ToJson(e));
    const QJsonObject root{{QStringLiteral("version"), kVersion},
                           {QStringLiteral("entries"), list}};
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
    QString why;
    QString text;
    bool written = true;
    if (!Files::SaveWhole(path_, bytes, &why)) {
        written = false;
        text =
            QStringLiteral("The journal of the files left on FTP servers could not be written: ") +
            path_ + QStringLiteral(": ") + why +
            QStringLiteral("; what it would hold is kept in memory for this run");
    } else if (const QString copy = CopyOf(path_);
               !Files::SaveWholeCopy(copy, bytes, path_, &why)) {
        // Only a damage to the journal itself would need the copy, which is as private as the
        // journal (it names the servers' users).
        text = QStringLiteral(
                   "The copy of the journal of the files left on FTP servers could not "
                   "be written: ") +
               copy + QStringLiteral(": ") + why +
               QStringLiteral("; the journal itself is written");
    }
    unwritten_ = written ? QString() : why;
    if (text.isEmpty()) {
        failing_.clear();
        return true;
    }
    if (text != failing_) fault = text;
    failing_ = text;
    return written;
}

}  // namespace Net
