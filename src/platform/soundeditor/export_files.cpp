// The temporary files of an export and the removal of the ones a killed process left, as
// export_files.h says. A name reads ".<target>.<process id>-<count>[.<segment>].part".
#include "platform/soundeditor/export_files.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "platform/files/whole_file.h"
#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor {
namespace Engine {
namespace {

// Whether no process runs under pid any more: none has it, or the one that had it has ended and
// only waits for its parent to take its end (a process killed a moment ago).
bool ProcessGone(qint64 pid) {
    if (pid <= 0 || pid > INT_MAX) return false;
    if (::kill(pid_t(pid), 0) != 0) return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // The state follows the program's name, which may itself hold ") ".
    const QByteArray line = stat.readAll();
    const qsizetype after = line.lastIndexOf(") ");
    const char state = after >= 0 && after + 2 < line.size() ? line[after + 2] : '?';
    return state == 'Z' || state == 'X';
}

}  // namespace

TemporaryFile::TemporaryFile(const QString& target, const QString& tag) {
    static std::atomic<int> counter{0};
    const QFileInfo info(target);
    path_ = QStringLiteral("%1/.%2.%3-%4%5.part")
                .arg(info.absolutePath(), info.fileName())
                .arg(QCoreApplication::applicationPid())
                .arg(counter++)
                .arg(tag);
}

TemporaryFile::~TemporaryFile() {
    if (!kept_) QFile::remove(path_);
}

bool TemporaryFile::RenameTo(const QString& target, QString& reason) {
    kept_ = std::rename(QFile::encodeName(path_).constData(),
                        QFile::encodeName(target).constData()) == 0;
    if (!kept_) reason = Files::ErrorText(errno);
    return kept_;
}

QStringList RemoveLeftovers(const QString& nativeFolder) {
    static const QRegularExpression kName(QStringLiteral("^\\..+\\.(\\d+)-\\d+(\\.\\d+)?\\.part$"));
    QStringList removed;
    const QDir folder(nativeFolder);
    for (const QString& name : folder.entryList({QStringLiteral(".*.part")},
                                                QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch parts = kName.match(name);
        if (parts.hasMatch() && ProcessGone(parts.captured(1).toLongLong()) &&
            QFile::remove(folder.filePath(name))) {
            removed << folder.filePath(name);
        }
    }
    return removed;
}

}  // namespace Engine

QStringList RemoveUnfinishedExports(const QString& nativeFolder) {
    QStringList removed = Engine::RemoveLeftovers(nativeFolder);
    for (const QString& sub :
         QDir(nativeFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        removed += Engine::RemoveLeftovers(QDir(nativeFolder).filePath(sub));
    }
    return removed;
}

}  // namespace SoundEditor
