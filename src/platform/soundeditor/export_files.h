// The files an export writes beside its target before the MP3 takes its name (the muxer's output
// and the segments' streams), named after the process that writes them, and the removal of those
// that an export which never ended left behind: a process killed in the middle of its export
// cleans nothing up, and its segments weigh megabytes.
#pragma once

#include <QString>
#include <QStringList>

namespace SoundEditor::Engine {

// A file beside the target, removed unless it became the target. tag tells apart the files of one
// export (empty, or "." and a segment's number).
class TemporaryFile {
public:
    TemporaryFile(const QString& target, const QString& tag);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const QString& Path() const { return path_; }
    // False, with the system's reason, when the rename failed.
    bool RenameTo(const QString& target, QString& reason);

private:
    QString path_;
    bool kept_ = false;
};

// Removes from nativeFolder the temporary files of exports whose process has ended; those of a
// process still running, this one among them, stay. Returns the files removed.
QStringList RemoveLeftovers(const QString& nativeFolder);

}  // namespace SoundEditor::Engine
