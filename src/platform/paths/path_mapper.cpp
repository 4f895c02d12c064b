// The drive and share mapping of path_mapper.h. ToNative runs wherever a path reaches the file
// system, so a path that exists as given costs one stat, and so does a name looked for again in a
// folder that did not have it (the folder's stat); only a first miss walks the folders and
// compares names without case. A path mapped again (the INI files are read value by value) is
// not parsed again either.
#include "platform/paths/path_mapper.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/paths/file_stamp.h"

namespace Paths {

namespace {

bool IsSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool HasDrive(const QString& path) {
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':';
}

bool HasWildcard(QStringView name) {
    for (const QChar c : name) {
        if (c == u'*' || c == u'?') return true;
    }
    return false;
}

bool Stamped(QStringView nativePath, FileStamp* stamp) {
    return StampOf(NativeName(nativePath).Bytes(), stamp);
}

bool Exists(QStringView nativePath) {
    FileStamp ignored;
    return Stamped(nativePath, &ignored);
}

// folder + "/" + name, where folder may be "" (relative) or end with "/" (the file-system root).
QString Join(QStringView folder, QStringView name) {
    if (folder.isEmpty()) return name.toString();
    QString joined;
    joined.reserve(folder.size() + 1 + name.size());
    joined.append(folder);
    if (folder.back() != u'/') joined.append(u'/');
    joined.append(name);
    return joined;
}

// Where a component of a mapped path stands in it.
struct Component {
    qsizetype begin;
    qsizetype end;
};

// The root read once from the environment, with the folders of its drives and shares, kept until
// ResetRoot: each mapping starts from one of them. Any thread may map a path.
struct RootFolders {
    QString root;                    // empty until read
    QString unc;                     // root/unc
    std::array<QString, 26> drives;  // root/a to root/z
};

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::mutex rootMutex;
RootFolders rootFolders;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// rootMutex held.
const RootFolders& ReadRootFolders() {
    if (rootFolders.root.isEmpty()) {
        QString root = qEnvironmentVariable("KX7_ROOT");
        if (root.isEmpty()) root = QDir::homePath() + QStringLiteral("/.local/share/kx7");
        rootFolders.root = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
        rootFolders.unc = Join(rootFolders.root, u"unc");
        for (std::size_t i = 0; i < rootFolders.drives.size(); ++i) {
            const QChar letter(char16_t(u'a' + i));
            rootFolders.drives[i] = Join(rootFolders.root, QStringView(&letter, 1));
        }
    }
    return rootFolders;
}

// The entry of names that equals name without case ("" when none). When several do, the first in
// sorted order wins, so the answer does not depend on the directory's order.
QString Match(const QStringList& names, QStringView name) {
    QString found;
    for (const QString& candidate : names) {
        // Names without case are the same only at the same length: the comparison folds each
        // UTF-16 unit on its own.
        if (candidate.size() == name.size() && candidate.compare(name, Qt::CaseInsensitive) == 0 &&
            (found.isEmpty() || candidate < found)) {
            found = candidate;
        }
    }
    return found;
}

// The names of a folder's entries, kept while its stat says nobody added, removed or renamed one
// (each changes the folder's times): a program that reads a missing file again and again would
// otherwise list the same folder each time. Trusted only on a local file system and once the
// folder's times are older than a few ticks of the coarse clock that stamps them.
class Listings {
public:
    // The entry of folder ("" for the current one) that matches name (see Match), in *found;
    // false when the folder cannot be listed. known is the folder's stamp when the caller has
    // just taken it, at takenNs or later.
    bool Find(QStringView folder, QStringView name, QString* found,
              const FileStamp* known = nullptr, qint64 takenNs = 0) {
        const QStringView listed = folder.isEmpty() ? QStringView(u".") : folder;
        // Encoded only for a call that needs it: a kept listing that the caller's stamp vouches
        // for needs none.
        std::optional<NativeName> native;
        auto path = [&] {
            if (!native) native.emplace(listed);
            return native->Bytes();
        };
        const qint64 now = known != nullptr ? takenNs : StampClockNs();
        FileStamp stamp;
        if (known != nullptr) stamp = *known;
        const bool stamped = (known != nullptr || StampOf(path(), &stamp)) && S_ISDIR(stamp.mode);
        {
            const std::lock_guard lock(mutex_);
            for (auto it = kept_.begin(); it != kept_.end(); ++it) {
                if (it->folder != folder) continue;
                if (!(stamped && it->stamp == stamp)) {
                    kept_.erase(it);
                    break;
                }
                *found = Match(it->names, name);
                kept_.splice(kept_.begin(), kept_, it);
                return true;
            }
        }
        DIR* dir = ::opendir(path());
        if (!dir) return false;
        QStringList names;
        while (const dirent* entry = ::readdir(dir)) names.append(QFile::decodeName(entry->d_name));
        ::closedir(dir);
        *found = Match(names, name);
        if (!stamped || !StampTrusted(stamp, path(), now, kSettleNs)) return true;
        const std::lock_guard lock(mutex_);
        kept_.push_front({folder.toString(), stamp, std::move(names)});
        if (kept_.size() > kMaxKept) kept_.pop_back();
        return true;
    }

    // Whether folder has a listing kept that lacks name as given, going by memory alone: a name
    // looked up there again is most likely still missing, which the folder's stat alone can tell.
    bool KeptWithout(QStringView folder, QStringView name) {
        const std::lock_guard lock(mutex_);
        for (const Kept& kept : kept_) {
            if (kept.folder == folder) return !kept.names.contains(name);
        }
        return false;
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        kept_.clear();
    }

private:
    static constexpr std::size_t kMaxKept = 16;
    static constexpr qint64 kSettleNs = 100'000'000;

    struct Kept {
        QString folder;
        FileStamp stamp;
        QStringList names;
    };

    std::mutex mutex_;
    std::list<Kept> kept_;  // the most recently listed first
};

// Any thread may map a path.
Listings& KeptListings() {
    static Listings listings;
    return listings;
}

// The entry of folder whose name equals name without case ("" when none), as Match picks it.
// listed tells whether the folder could be listed at all (known: as for Listings::Find).
QString FindWithoutCase(QStringView folder, QStringView name, bool* listed = nullptr,
                        const FileStamp* known = nullptr, qint64 takenNs = 0) {
    QString found;
    const bool ok = KeptListings().Find(folder, name, &found, known, takenNs);
    if (listed != nullptr) *listed = ok;
    return found;
}

// What a Windows path maps to before the file system is asked: the same at every call with the
// same path and root, so that a path mapped again and again (an INI file's, at every read) is
// parsed, written out and encoded once.
struct ParsedPath {
    QString windowsPath;
    QString base;  // the native folder the components are found in; "" for a relative path
    bool isSystemDrive = false;
    bool trailing = false;                // the path ends with a separator
    QString exact;                        // base and the components as given
    QString finished;                     // exact with the trailing slash the path asks for
    QByteArray exactBytes;                // exact for a system call
    QVarLengthArray<Component, 8> parts;  // where each component stands in exact
    // Whether the last component may be looked up in a kept listing of its folder (it names no
    // wildcard and has a folder), and that folder for a system call.
    bool lastInFolder = false;
    QByteArray folderBytes;

    QStringView Part(qsizetype i) const {
        return QStringView(exact).mid(parts[i].begin, parts[i].end - parts[i].begin);
    }
    // The folder of the last component.
    QStringView Folder() const {
        return parts.size() > 1 ? QStringView(exact).left(parts[parts.size() - 2].end)
                                : QStringView(base);
    }
};

QByteArray BytesOf(QStringView nativePath) {
    return QByteArray(NativeName(nativePath).Bytes());
}

// windowsPath (neither empty nor native) on its drive or share folder, base.
ParsedPath Parse(const QString& windowsPath, const QString& base, qsizetype start, bool isShare,
                 bool isSystemDrive) {
    ParsedPath parsed;
    parsed.windowsPath = windowsPath;
    parsed.base = base;
    parsed.isSystemDrive = isSystemDrive;
    // "." and ".." are resolved as Windows resolves them: ".." at a drive or share root stays
    // there, so no path leaves its drive (nor the root folder of the mapping). There is room for
    // a slash before each component and for the trailing one.
    const bool rooted = !base.isEmpty();
    QString exact(base.size() + windowsPath.size() + 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(exact.data());
    std::copy_n(QStringView(base).utf16(), base.size(), out);
    qsizetype size = base.size();
    QVarLengthArray<Component, 8>& parts = parsed.parts;
    for (qsizetype i = start, from = start; i <= windowsPath.size(); ++i) {
        if (i < windowsPath.size() && !IsSeparator(windowsPath[i])) continue;
        const QStringView part = QStringView(windowsPath).mid(from, i - from);
        from = i + 1;
        if (part.isEmpty() || (rooted && part == u".")) continue;
        if (rooted && part == u"..") {
            const qsizetype keep = isShare ? 2 : 0;  // host and share stay
            if (parts.size() > keep) {
                parts.removeLast();
                size = parts.isEmpty() ? base.size() : parts.back().end;
            }
            continue;
        }
        if (size > 0 && out[size - 1] != u'/') out[size++] = u'/';
        std::copy_n(part.utf16(), part.size(), out + size);
        parts.append({size, size + part.size()});
        size += part.size();
    }
    exact.truncate(size);
    parsed.trailing = IsSeparator(windowsPath.back());
    parsed.finished = exact;
    if (parsed.trailing && (exact.isEmpty() || exact.back() != u'/')) parsed.finished += u'/';
    parsed.exact = std::move(exact);
    parsed.exactBytes = BytesOf(parsed.exact);
    parsed.lastInFolder = !parts.isEmpty() && !HasWildcard(parsed.Part(parts.size() - 1)) &&
                          (rooted || parts.size() > 1);
    if (parsed.lastInFolder) {
        const QStringView folder = parsed.Folder();
        parsed.folderBytes = BytesOf(folder.isEmpty() ? QStringView(u".") : folder);
    }
    return parsed;
}

// The paths parsed last on the root read (ResetRoot drops them); rootMutex guards them.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::list<std::shared_ptr<const ParsedPath>> parsedPaths;  // the most recently mapped first
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
constexpr std::size_t kMaxParsed = 16;

// Where the components of a Windows path (neither empty nor native) begin, and on what.
struct PathStart {
    qsizetype start = 0;
    bool isShare = false;
    bool isSystemDrive = false;
    char16_t driveLetter = 0;  // lower case; 0 for a share or a relative path
};

PathStart StartOf(const QString& windowsPath) {
    PathStart at;
    if (windowsPath.size() >= 2 && IsSeparator(windowsPath[0]) && IsSeparator(windowsPath[1])) {
        at.isShare = true;
        at.start = 2;
    } else if (HasDrive(windowsPath)) {
        at.driveLetter = windowsPath[0].unicode() | 0x20;  // an ASCII letter, lower case
        at.isSystemDrive = at.driveLetter == u'c';
        at.start = 2;
    } else if (windowsPath[0] == u'\\') {
        at.driveLetter = u'c';
        at.isSystemDrive = true;
    }
    return at;
}

// windowsPath (neither empty nor native) parsed, from those parsed before when it is among them.
std::shared_ptr<const ParsedPath> Parsed(const QString& windowsPath) {
    const auto [start, isShare, isSystemDrive, driveLetter] = StartOf(windowsPath);
    std::unique_lock lock(rootMutex);
    const RootFolders& folders = ReadRootFolders();
    if (driveLetter == u'z') {
        // Z: is the root's z folder only while there is one: asked at every call, never kept.
        QString base = folders.drives[u'z' - u'a'];
        lock.unlock();
        if (!Exists(base)) base = QStringLiteral("/");
        return std::make_shared<const ParsedPath>(
            Parse(windowsPath, base, start, isShare, isSystemDrive));
    }
    for (auto it = parsedPaths.begin(); it != parsedPaths.end(); ++it) {
        if ((*it)->windowsPath != windowsPath) continue;
        parsedPaths.splice(parsedPaths.begin(), parsedPaths, it);
        return *it;
    }
    QString base;
    if (isShare) {
        base = folders.unc;
    } else if (driveLetter != 0) {
        base = folders.drives[driveLetter - u'a'];
    }
    auto parsed =
        std::make_shared<const ParsedPath>(Parse(windowsPath, base, start, isShare, isSystemDrive));
    parsedPaths.push_front(parsed);
    if (parsedPaths.size() > kMaxParsed) parsedPaths.pop_back();
    return parsed;
}

// Whether path is folder or lies under it (both cleaned and absolute); rest gets what follows.
bool IsUnder(const QString& path, const QString& folder, QString* rest) {
    if (folder == u'/') {
        *rest = path.mid(1);
        return path.startsWith(u'/');
    }
    if (!path.startsWith(folder)) return false;
    if (path.size() == folder.size()) {
        rest->clear();
        return true;
    }
    if (path[folder.size()] != u'/') return false;
    *rest = path.mid(folder.size() + 1);
    return true;
}

QString Backslashed(QString path) {
    return path.replace(u'/', u'\\');
}

QString ShareForm(const QString& host, const QString& share) {
    return QStringLiteral("\\\\") + host + u'\\' + share;
}

// "X:\rest" or "\\host\share\rest"; a drive root is always "X:\".
QString WindowsForm(const QString& prefix, const QString& rest, bool trailing) {
    const bool isDrive = prefix.endsWith(u':');
    if (rest.isEmpty()) return (isDrive || trailing) ? prefix + u'\\' : prefix;
    return prefix + u'\\' + Backslashed(rest) + (trailing ? QStringLiteral("\\") : QString());
}

// A folder of the root that stands for a drive or a share, and its Windows prefix.
struct MappedFolder {
    QString native;
    QString prefix;
};

// The drive folders and share folders of the root, for the reverse mapping through their
// symbolic links.
QList<MappedFolder> MappedFolders(const QString& root) {
    QList<MappedFolder> folders;
    const QDir::Filters filter = QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QString& name : QDir(root).entryList(filter)) {
        if (name.size() == 1 && name[0] >= u'a' && name[0] <= u'z') {
            folders.append({Join(root, name), name.toUpper() + u':'});
        }
    }
    const QString unc = Join(root, QStringLiteral("unc"));
    for (const QString& host : QDir(unc).entryList(filter)) {
        for (const QString& share : QDir(Join(unc, host)).entryList(filter)) {
            folders.append({Join(Join(unc, host), share), ShareForm(host, share)});
        }
    }
    return folders;
}

}  // namespace

QString Root() {
    const std::lock_guard lock(rootMutex);
    return ReadRootFolders().root;
}

void ResetRoot() {
    const std::lock_guard lock(rootMutex);
    rootFolders = {};
    parsedPaths.clear();
    KeptListings().Clear();
}

QString SameFileKey(const QString& windowsPath) {
    if (windowsPath.isEmpty() || windowsPath.front() == u'/') return windowsPath;
    // The path is parsed as ToNative parses it, on a stand-in for its drive's or share's folder
    // that names nothing on disk: the key never depends on the root nor on what the disk holds.
    const PathStart at = StartOf(windowsPath);
    QString base;
    if (at.isShare) {
        base = QStringLiteral("//unc");
    } else if (at.driveLetter != 0) {
        base = QStringLiteral("//") + QChar(at.driveLetter);
    }
    return Parse(windowsPath, base, at.start, at.isShare, at.isSystemDrive).finished.toCaseFolded();
}

QString ToNative(const QString& windowsPath, MappedState* state) {
    MappedState ignored;
    MappedState& seen = state != nullptr ? *state : ignored;
    seen = {};
    // A path that is already native (a Qt path, the result of an earlier mapping) stays as it is.
    if (windowsPath.isEmpty() || windowsPath.front() == u'/') return windowsPath;

    const std::shared_ptr<const ParsedPath> parsed = Parsed(windowsPath);
    const ParsedPath& p = *parsed;
    const QString& exact = p.exact;
    auto finish = [&p, &seen](const QString& path) -> QString {
        if (!p.trailing || (!path.isEmpty() && path.back() == u'/')) return path;
        // A stat without the slash stands for one with it only for a folder.
        if (seen.kind == MappedState::Kind::Stamped && !S_ISDIR(seen.stamp.mode)) {
            seen.kind = MappedState::Kind::Unknown;
        }
        return &path == &p.exact ? p.finished : path + u'/';
    };
    // Taken before any stat, for the folder listings that a stat below may vouch for.
    const qint64 now = StampClockNs();

    // A name missing from a folder whose listing is kept (it was looked up there before) is
    // most likely still missing: the folder's stat tells it, where the name's own stat could not
    // (it would only tell that the name as given is missing, and the folder be stat'ed next).
    if (p.lastInFolder) {
        const QStringView name = p.Part(p.parts.size() - 1);
        const QStringView folder = p.Folder();
        FileStamp folderStamp;
        if (KeptListings().KeptWithout(folder, name) &&
            StampOf(p.folderBytes.constData(), &folderStamp) && S_ISDIR(folderStamp.mode)) {
            bool listed = false;
            const QString found = FindWithoutCase(folder, name, &listed, &folderStamp, now);
            if (listed) {
                if (found.isEmpty()) {
                    seen.kind = MappedState::Kind::Missing;
                    return finish(exact);
                }
                return finish(Join(folder, found));
            }
        }
    }

    if (StampOf(p.exactBytes.constData(), &seen.stamp)) {
        seen.kind = MappedState::Kind::Stamped;
        return finish(exact);
    }

    // Most misses are a new name in an existing folder: look for the deepest folder that exists
    // as given, then match the rest without case (the last component is known to be missing).
    const qsizetype count = p.parts.size();
    qsizetype i = std::max<qsizetype>(count - 1, 0);
    FileStamp folderStamp;
    bool folderStamped = false;
    while (i > 0 &&
           !(folderStamped = Stamped(QStringView(exact).left(p.parts[i - 1].end), &folderStamp))) {
        --i;
    }
    // The system drive always exists; other drives and shares only when their folder does.
    if (i == 0 && p.isSystemDrive && !Exists(p.base)) QDir().mkpath(p.base);
    QString path = i > 0 ? exact.left(p.parts[i - 1].end) : p.base;
    for (bool missing = true; i < count; ++i, missing = false) {
        seen.kind = MappedState::Kind::Unknown;
        if (HasWildcard(p.Part(i))) break;
        const QString asGiven = Join(path, p.Part(i));
        if (!missing && Stamped(asGiven, &seen.stamp)) {
            seen.kind = MappedState::Kind::Stamped;
            path = asGiven;
            continue;
        }
        bool listed = false;
        const QString found =
            FindWithoutCase(path, p.Part(i), &listed, folderStamped ? &folderStamp : nullptr, now);
        folderStamped = false;
        if (found.isEmpty()) {
            if (listed) seen.kind = MappedState::Kind::Missing;
            break;
        }
        path = Join(path, found);
    }
    for (; i < count; ++i) path = Join(path, p.Part(i));
    return finish(path);
}

QString ToWindows(const QString& nativePath) {
    if (nativePath.isEmpty()) return {};
    const bool trailing = nativePath.size() > 1 && nativePath.endsWith(u'/');
    if (!nativePath.startsWith(u'/')) return Backslashed(nativePath);

    const QString path = QDir::cleanPath(nativePath);
    const QString root = Root();
    QStringList roots{root};
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (!canonicalRoot.isEmpty() && canonicalRoot != root) roots.append(canonicalRoot);

    QString rest;
    for (const QString& r : roots) {
        if (!IsUnder(path, r, &rest) || rest.isEmpty()) continue;
        const QStringList parts = rest.split(u'/');
        const QString& first = parts[0];
        if (first.size() == 1 && first[0] >= u'a' && first[0] <= u'z') {
            return WindowsForm(first.toUpper() + u':', parts.mid(1).join(u'/'), trailing);
        }
        if (first == u"unc" && parts.size() >= 2) {
            if (parts.size() == 2) {
                return WindowsForm(QStringLiteral("\\\\") + parts[1], {}, trailing);
            }
            return WindowsForm(ShareForm(parts[1], parts[2]), parts.mid(3).join(u'/'), trailing);
        }
    }

    // A drive or share folder that is a symbolic link claims the paths under its target; the
    // deepest target wins when targets nest.
    QString bestPrefix;
    QString bestRest;
    qsizetype bestLength = -1;
    for (const MappedFolder& folder : MappedFolders(root)) {
        const QFileInfo info(folder.native);
        if (!info.isSymLink()) continue;
        for (const QString& target :
             {QDir::cleanPath(info.symLinkTarget()), info.canonicalFilePath()}) {
            if (target.isEmpty() || target.size() <= bestLength) continue;
            if (IsUnder(path, target, &rest)) {
                bestPrefix = folder.prefix;
                bestRest = rest;
                bestLength = target.size();
            }
        }
    }
    if (bestLength >= 0) return WindowsForm(bestPrefix, bestRest, trailing);

    if (Exists(Join(root, QStringLiteral("z")))) return {};
    return WindowsForm(QStringLiteral("Z:"), path.mid(1), trailing);
}

bool IsVolumeRoot(const QString& windowsPath) {
    if (HasDrive(windowsPath)) {
        return windowsPath.size() == 2 || (windowsPath.size() == 3 && IsSeparator(windowsPath[2]));
    }
    if (windowsPath.size() < 3 || !IsSeparator(windowsPath[0]) || !IsSeparator(windowsPath[1])) {
        return false;
    }
    // "\\host", "\\host\" and "\\host\share" with at most one trailing separator.
    qsizetype end = windowsPath.size();
    if (IsSeparator(windowsPath[end - 1])) --end;
    int separators = 0;
    for (qsizetype i = 2; i < end; ++i) {
        if (!IsSeparator(windowsPath[i])) continue;
        if (i == 2 || IsSeparator(windowsPath[i - 1]) || ++separators > 1) return false;
    }
    return end > 2;
}

}  // namespace Paths
