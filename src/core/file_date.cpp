// The file date of file_date.h. The times are read with stat(), which needs no handle on the
// file: a file that another program holds open or that is read-only is read as it is, so no work
// copy is made and no attribute is changed. Each moment is converted by the time zone's rules for
// that moment, so a file written before a daylight-saving change still shows its own local time.
#include "core/file_date.h"

#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"

namespace Lib_Public {

QDateTime DateModificationFichier(int16_t /*zone*/, const QString& fileName,
                                  int16_t useAccessTime) {
    const QString label = QStringLiteral("Lib_Public:DateModificationFichier");
    EntryTraceScreen(label);
    const QDateTime now = QDateTime::currentDateTime();
    if (BlankText::IsBlank(fileName)) return now;
    QDateTime result = now;
    TrapStep(label, [&] {
        struct stat info {};
        if (::stat(QFile::encodeName(Paths::ToNative(fileName)).constData(), &info) != 0) {
            const int err = errno;
            Program.LastFileSize = 0;
            if (err == ENOENT || err == ENOTDIR) {
                ReportError(label, ErrNo::FileNotFound,
                            QStringLiteral("File not found: ") + fileName);
            } else {
                ReportError(label, ErrNo::PathAccess,
                            QStringLiteral("Path/File access error: ") + fileName +
                                QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) +
                                u')');
            }
            return;
        }
        Program.LastFileSize = static_cast<int32_t>(static_cast<uint32_t>(info.st_size));
        const time_t seconds = useAccessTime == -1 ? info.st_atim.tv_sec : info.st_mtim.tv_sec;
        result = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
    });
    return result;
}

}  // namespace Lib_Public
