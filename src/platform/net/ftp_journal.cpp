// The journal of ftp_journal.h as a JSON file: one object per entry, its step by name. A write
// goes to a temporary file beside it, synced and renamed over the old one, so that a cut at any
// moment leaves the previous journal or the new one whole.
#include "platform/net/ftp_journal.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace Net {

namespace {

// Keeps the journal's entries in memory and rewrites the whole file after each change. Open hands
// out one shared object per path through a process-wide registry and has Load fill it by way of
// FromJson; Change edits the list under mutex_ and ends in Save, which writes through ToJson. Load
// and Save take no lock themselves: Save relies on the one Change holds, Load on running before
// Open has handed the object out. A file with a version other than this constant is moved aside,
// not read.
constexpr int kVersion = 1;

// Read in both directions, by StepName and StepOf. The texts are what existing files hold:
// changing one makes FromJson reject the entries written with it.
constexpr std::array<std::pair<FtpStep, const char*>, 5> kSteps{{
    {FtpStep::Sending, "sending"},
    {FtpStep::SettingAside, "setting-aside"},
    {FtpStep::Placing, "placing"},
    {FtpStep::Placed, "placed"},
    {FtpStep::Kept, "kept"},
}};

QString StepName(FtpStep step) {
    for (const auto& [value, name] : kSteps) {
        if (value == step) return QString::fromLatin1(name);
    }
    return {};
}

bool StepOf(const QString& name, FtpStep& step) {
    for (const auto& [value, text] : kSteps) {
        if (name == QLatin1String(text)) {
            step = value;
            return true;
        }
    }
    return false;
}

// The 64-bit values go out as text, because a JSON number handled as a double is exact only up to
// 2^53. FromJson expects text too and rejects an entry that holds plain numbers there.
QJsonObject ToJson(const FtpJournalEntry& e) {
    return {{QStringLiteral("server"), e.server},
            {QStringLiteral("set"), QString::number(e.set)},
            {QStringLiteral("final"), e.final},
            {QStringLiteral("temporary"), e.temporary},
            {QStringLiteral("aside"), e.aside},
            {QStringLiteral("earlierSize"), QString::number(e.earlierSize)},
            {QStringLiteral("newSize"), QString::number(e.newSize)},
            {QStringLiteral("step"), StepName(e.step)},
            {QStringLiteral("asideDone"), e.asideDone}};
}

// A missing or wrongly typed field reads as an empty string, which fails the number conversion, so
// damage shows in the flags. The temporary and aside names may be empty. On false, e may be partly
// filled and must be discarded.
bool FromJson(const QJsonObject& o, FtpJournalEntry& e) {
    bool setOk = false;
    bool earlierOk = false;
    bool newOk = false;
    e.server = o.value(QStringLiteral("server")).toString();
    e.set = o.value(QStringLiteral("set")).toString().toLongLong(&setOk);
    e.final = o.value(QStringLiteral("final")).toString();
    e.temporary = o.value(QStringLiteral("temporary")).toString();
    e.aside = o.value(QStringLiteral("aside")).toString();
    e.earlierSize = o.value(QStringLiteral("earlierSize")).toString().toLongLong(&earlierOk);
    e.newSize = o.value(QStringLiteral("newSize")).toString().toLongLong(&newOk);
    // Missing from the journals of earlier versions: their entries are judged by a look.
    e.asideDone = o.value(QStringLiteral("asideDone")).toBool(false);
    return setOk && earlierOk && newOk && !e.server.isEmpty() &&
           e.final.startsWith(QLatin1Char('/')) &&
           StepOf(o.value(QStringLiteral("step")).toString(), e.step);
}

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Use only while holding RegistryMutex. The weak pointers let a journal die with its last user;
// its slot then stays, expired, until the path is opened again.
std::map<QString, std::weak_ptr<FtpJournal>>& Registry() {
    static std::map<QString, std::weak_ptr<FtpJournal>> journals;
    return journals;
}

}  // namespace

// The result is never null, even when fault is set: the journal then holds whatever could be read.
// Only the call that loads the file reports a fault; a later one that finds the journal open
// returns it with fault empty.
std::shared_ptr<FtpJournal> FtpJournal::Open(const QString& nativePath, QString& fault) {
    fault.clear();
    // Without a path, each call gets its own unshared journal, which lives in memory only.
    if (nativePath.isEmpty()) return std::shared_ptr<FtpJournal>(new FtpJournal(QString()));
    // Held through Load, so that two threads opening the same path cannot end up with two journals
    // overwriting each other's file.
    std::lock_guard lock(RegistryMutex());
    std::weak_ptr<FtpJournal>& slot = Registry()[nativePath];
    if (std::shared_ptr<FtpJournal> open = slot.lock()) return open;
    std::shared_ptr<FtpJournal> journal(new FtpJournal(nativePath));
    journal->Load(fault);
    slot = journal;
    return journal;
}

// A missing file counts as an empty journal. On false, the entries that could be read are still in
// entries_.
bool FtpJournal::Load(QString& fault) {
    QFile file(path_);
    if (!file.exists()) return true;
    QString why;
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        file.close();
        if (error.error == QJsonParseError::NoError && document.isObject() &&
            document.object().value(QStringLiteral("version")).toInt() == kVersion) {
            const QJsonArray list = document.object().value(QStringLiteral("entries")).toArray();
            bool whole = true;
            for (const QJsonValue& value : list) {
                FtpJournalEntry entry;
                if (!FromJson(value.toObject(), entry)) {
                    // One damaged entry does not cost the others: reading goes on, and the file is
                    // moved aside afterwards so that the damaged text survives the next Save.
                    whole = false;
                    continue;
                }
                lastSet_ = std::max(lastSet_, entry.set);
                entries_.push_back(entry);
            }
            if (whole) return true;
            why = QStringLiteral("some entries are damaged");
        } else {
            why = error.error != QJsonParseError::NoError ? error.errorString()
                                                          : QStringLiteral("not a journal");
        }
    } else {
        why = file.errorString();
    }
    const QString kept = path_ + QStringLiteral(".unreadable");
    // QFile::rename does not overwrite, so an earlier kept file has to go first; only the latest
    // is kept.
    QFile::remove(kept);
    const bool moved = QFile::rename(path_, kept);
    fault = QStringLiteral("The journal of the files left on FTP servers could not be read: ") +
            path_ + QStringLiteral(": ") + why +
            (moved ? QStringLiteral(" (kept as ") + kept + QLatin1Char(')')
                   : QStringLiteral(" (and could not be moved aside)"));
    return false;
}

// An empty server selects all entries. The result is a copy, so a caller can go through it while
// calling Change.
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

// Drops come before puts, so an entry given in both stays, with its new content. If Save fails,
// the change still stands in memory and goes out with the next Save that succeeds.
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
            *at = entry;
        } else {
            entries_.push_back(entry);
        }
        lastSet_ = std::max(lastSet_, entry.set);
    }
    return Save(fault);
}

bool FtpJournal::Save(QString& fault) const {
    fault.clear();
    if (path_.isEmpty()) return true;
    QJsonArray list;
    for (const FtpJournalEntry& e : entries_) list.append(ToJson(e));
    const QJsonObject root{{QStringLiteral("version"), kVersion},
                           {QStringLiteral("entries"), list}};
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
        // A short write skips commit, and QSaveFile then discards its temporary file and leaves
        // the old journal untouched.
        if (file.write(bytes) == bytes.size() && file.commit()) return true;
    }
    fault = QStringLiteral("The journal of the files left on FTP servers could not be written: ") +
            path_ + QStringLiteral(": ") + file.errorString();
    return false;
}

}  // namespace Net
