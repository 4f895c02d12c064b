// A folder on a full disk while an instance lives. Where the test may mount a file system, the
// folder gets a small one of its own (small_disk.h) holding what the folder held, then filled;
// elsewhere every whole-file save under the folder stops half way with "No space left on device"
// (platform/files/whole_file.h), which is all the program sees of a full disk there.
#pragma once

#include <QDirIterator>
#include <QHash>
#include <cerrno>
#include <optional>

#include "platform/files/whole_file.h"
#include "support/small_disk.h"
#include "support/temp_site.h"

class FullFolder {
public:
    explicit FullFolder(const QString& nativeFolder, int kilobytes = 256) : folder_(nativeFolder) {
        QHash<QString, QByteArray> held;
        QDirIterator it(folder_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            held.insert(path, ReadBytes(path));
        }
        disk_.emplace(folder_, kilobytes);
        if (disk_->Mounted()) {
            for (auto at = held.cbegin(); at != held.cend(); ++at) {
                QDir().mkpath(QFileInfo(at.key()).path());
                WriteBytes(at.key(), at.value());
            }
            full_ = disk_->Fill();
            return;
        }
        disk_.reset();
        const QString under = QDir::cleanPath(folder_) + u'/';
        previous_ = Files::SetWriteFault([under](const QString& path) {
            return QDir::cleanPath(path).startsWith(under) ? ENOSPC : 0;
        });
        faulted_ = true;
        full_ = true;
    }
    ~FullFolder() { Empty(); }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Whether the folder is full now.
    bool Full() const { return full_; }
    // Whether its disk is a real one, filled.
    bool Real() const { return disk_.has_value(); }
    // Space again, what was written there kept.
    void Empty() {
        if (disk_) disk_->Empty();
        if (faulted_) Files::SetWriteFault(std::move(previous_));
        faulted_ = false;
        full_ = false;
    }

private:
    QString folder_;
    std::optional<SmallDisk> disk_;
    Files::WriteFault previous_;
    bool faulted_ = false;
    bool full_ = false;
};
