// Which files the name of an open database file, and the names of its journal and shared index,
// stood for when it was opened, and the look that tells whether they still do: a file removed,
// moved or replaced under its connection must not be written on as if it were still the one at
// its name.
#pragma once

#include <sys/types.h>

#include <array>
#include <ctime>
#include <string>

namespace RecordManager {

class FilePlace {
public:
    // Notes what the names of the file at path (canonical) stand for now. False when it names no
    // file.
    bool Remember(const std::string& path);
    // Whether every name still stands for the file it stood for (a name that stood for none is
    // not looked at).
    bool Kept();
    // Whether the shared index's name still stands for the index of the open.
    bool IndexKept() const { return StillNamed(kIndex); }
    // Whether the file itself (not its journal or shared index) is the one other stood for.
    bool SameFileAs(const FilePlace& other) const {
        return identities_[kFile] == other.identities_[kFile];
    }

private:
    // The file a name stands for: its device and inode, as the name gave them.
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        bool present = false;
        bool operator==(const Identity&) const = default;
    };
    // The folder as a look found it. settled: its entries had not changed for a while by then.
    struct FolderLook {
        Identity identity;
        timespec modified{};
        timespec changed{};
        bool settled = false;
        bool SameAs(const FolderLook& other) const;
    };
    enum Name { kFile, kJournal, kIndex };

    static Identity IdentityAt(const std::string& path);
    FolderLook LookAtFolder() const;
    bool StillNamed(Name name) const;

    std::string folder_;
    std::array<std::string, 3> names_;
    std::array<Identity, 3> identities_;
    // The folder as the last look at every name left it.
    FolderLook looked_;
};

}  // namespace RecordManager
