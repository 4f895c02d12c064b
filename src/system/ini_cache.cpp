// The kept INI files of ini_cache.h. A stat is trusted to tell a file changed only where it can:
// on a local file system (a network one may answer from a stale copy of the attributes), and for
// a file last touched before the moments that a clock tick blurs (a rewrite of the same size in
// the same tick keeps size and times). Any other file is read again on every read, as without the
// cache, and only its parse is spared when its bytes are the same.
#include "system/ini_cache.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <list>
#include <mutex>
#include <utility>

#include "platform/paths/file_stamp.h"
#include "state/fresh_run.h"

namespace Lib_Systeme::IniCache {

namespace {

// The program reads a handful of files; the least recently read goes first.
constexpr std::size_t kMaxEntries = 8;
// A larger file (not an INI file the suite writes) is not kept.
constexpr qint64 kMaxBytes = 1 << 20;
// A file whose modification or change time is not this much older than the read is not trusted
// to its stat: file times follow a coarse clock, whose tick is a few milliseconds.
constexpr qint64 kDefaultSettleMs = 100;

struct Entry {
    QString path;
    Paths::FileStamp stamp;
    QByteArray bytes;
    std::shared_ptr<const ParsedIni> parsed;
    bool trusted = false;  // its stat alone says whether the file is still the same
};

// Any thread may read a file (the reads are the GUI thread's today; nothing costs to be sure).
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::mutex mutex;
std::list<Entry> entries;  // the most recently read first
qint64 settleMs = kDefaultSettleMs;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    const std::lock_guard lock(mutex);
    entries.clear();
    settleMs = kDefaultSettleMs;
});

// The stamp of a regular file (false for anything else or a failed stat; missing tells a file
// that is not there at all).
bool StampOfFile(const char* path, Paths::FileStamp* stamp, bool* missing) {
    const bool stamped = Paths::StampOf(path, stamp);
    *missing = !stamped && errno == ENOENT;
    return stamped && S_ISREG(stamp->mode);
}

std::list<Entry>::iterator Find(const QString& path) {
    auto it = entries.begin();
    while (it != entries.end() && it->path != path) ++it;
    return it;
}

}  // namespace

ReadResult Read(const QString& nativePath, Parser parse, const Paths::MappedState& state,
                qint64 takenNs) {
    Paths::FileStamp stamp;
    bool missing = false;
    bool regular = false;
    switch (state.kind) {
        case Paths::MappedState::Kind::Stamped:
            stamp = state.stamp;
            regular = S_ISREG(stamp.mode);
            break;
        case Paths::MappedState::Kind::Missing: missing = true; break;
        case Paths::MappedState::Kind::Unknown:
            regular = StampOfFile(Paths::NativeName(nativePath).Bytes(), &stamp, &missing);
            break;
    }

    const std::lock_guard lock(mutex);
    auto it = Find(nativePath);
    // The usual "all defaults": no need to try opening it to learn that.
    if (missing) {
        if (it != entries.end()) entries.erase(it);
        return {};
    }
    if (it != entries.end() && regular && it->trusted && it->stamp == stamp) {
        entries.splice(entries.begin(), entries, it);
        return {it->parsed, true, {}};
    }

    QFile in(nativePath);
    if (!in.open(QIODevice::ReadOnly)) {
        if (it != entries.end()) entries.erase(it);
        return {nullptr, in.exists(), in.errorString()};
    }
    const QByteArray bytes = in.readAll();
    in.close();

    ReadResult result{nullptr, true, {}};
    result.parsed = (it != entries.end() && it->bytes == bytes) ? it->parsed : parse(bytes);
    if (it != entries.end()) entries.erase(it);
    // What was read is the file the stat saw only if nothing changed its size in between; a
    // change that kept it is caught by the times, on the next read, or by the bytes.
    if (!regular || bytes.size() != stamp.size || bytes.size() > kMaxBytes) return result;
    const bool trusted = Paths::StampTrusted(stamp, Paths::NativeName(nativePath).Bytes(), takenNs,
                                             settleMs * 1'000'000);
    entries.push_front({nativePath, stamp, bytes, result.parsed, trusted});
    if (entries.size() > kMaxEntries) entries.pop_back();
    return result;
}

void Forget(const QString& nativePath) {
    const std::lock_guard lock(mutex);
    auto it = Find(nativePath);
    if (it != entries.end()) entries.erase(it);
}

qint64 SetSettleMs(qint64 ms) {
    const std::lock_guard lock(mutex);
    return std::exchange(settleMs, ms);
}

}  // namespace Lib_Systeme::IniCache
