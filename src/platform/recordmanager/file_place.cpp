// The look at an open file's names (file_place.h). A name is removed, moved or replaced only by a
// change of its folder's entries, which sets the folder's change times. So once every name was
// found as it was, a folder found later with the same times stands for the names, provided those
// times were already older than any time stamp step when they were found: a write, which looks
// at every call, then looks at the folder alone.
#include "platform/recordmanager/file_place.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>

#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/file_names.h"

namespace RecordManager {

namespace {

constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};

// How old the folder's change times must be for a look at it to stand for its names: longer than
// the coarsest time stamp step of a file system, so that no change after the look can leave the
// times it found.
constexpr int64_t kSettledNs = int64_t(kFolderSettledMs) * 1'000'000;

int64_t Ns(const timespec& t) {
    return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FilePlace::FolderLook::SameAs(const FolderLook& other) const {
    return identity == other.identity && SameTime(modified, other.modified) &&
           SameTime(changed, other.changed);
}

FilePlace::Identity FilePlace::IdentityAt(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino, true};
}

FilePlace::FolderLook FilePlace::LookAtFolder() const {
    struct stat st;
    if (::stat(folder_.c_str(), &st) != 0) return {};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const int64_t latest = std::max(Ns(st.st_mtim), Ns(st.st_ctim));
    return {{st.st_dev, st.st_ino, true}, st.st_mtim, st.st_ctim, Ns(now) - latest >= kSettledNs};
}

bool FilePlace::StillNamed(Name name) const {
    return !identities_[name].present || IdentityAt(names_[name]) == identities_[name];
}

bool FilePlace::Remember(const std::string& path) {
    folder_ = FolderOf(path);
    for (size_t i = 0; i < names_.size(); ++i) {
        names_[i] = path + kSuffixes[i];
        identities_[i] = IdentityAt(names_[i]);
    }
    looked_ = {};
    return identities_[kFile].present;
}

bool FilePlace::Kept() {
    // The folder is looked at before the names, so that a change between the two looks leaves
    // it with other times than the ones kept.
    const FolderLook folder = LookAtFolder();
    if (looked_.settled && folder.SameAs(looked_)) return true;
    if (!StillNamed(kFile) || !StillNamed(kJournal) || !StillNamed(kIndex)) return false;
    looked_ = folder;
    return true;
}

}  // namespace RecordManager
