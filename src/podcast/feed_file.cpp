// The feed file of feed_file.h.
#include "podcast/feed_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "platform/paths/path_mapper.h"
#include "podcast/one_file_name.h"
#include "state/site_state.h"
#include "system/folders.h"
#include "system/whole_file.h"

namespace Podcast {

// An empty result is the caller's one sign that there is no folder. It comes after the report, so
// LocalFeedPath passes it on without a second one. Bases count from 0: with three of them, 3 is
// refused.
QString FeedFolder(int16_t base, const QString& label) {
    if (base < 0 || size_t(base) >= Site.Bases.size()) {
        Lib_Public::ReportError(label, ErrNo::OutOfRange,
                                QStringLiteral("Feed not written: no base %1").arg(base));
        return {};
    }
    const QString dataFolder = Site.Bases[size_t(base)].DataFolder;
    if (BlankText::IsBlank(dataFolder)) {
        Lib_Public::ReportError(
            label, ErrNo::PathNotFound,
            QStringLiteral("Feed not written: base %1 has no data folder").arg(base));
        return {};
    }
    const QString folder = dataFolder + QStringLiteral("PodCast\\XML\\");
    Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
    return folder;
}

// The name is checked before the folder is asked for, so an id that is refused neither makes a
// folder nor reports a missing one.
QString LocalFeedPath(int16_t base, const QString& emissionId, const QString& label) {
    const QString name = emissionId + QStringLiteral(".xml");
    if (!CheckedFileName(QStringLiteral("Local feed"), name)) return {};
    const QString folder = FeedFolder(base, label);
    return folder.isEmpty() ? QString() : folder + name;
}

namespace {

// The staged feeds' ends, after the feed's own ".xml".
const QString kStagedEnd = QStringLiteral(".new");

// The declaration of line, naming UTF-8; any other line as it is. A declaration without an
// encoding says UTF-8 already.
QString InUtf8(const QString& line) {
    // The blank required after xml keeps other instructions, such as xml-stylesheet, from passing
    // for the declaration.
    static const QRegularExpression declaration(QStringLiteral(R"(^<\?xml\s)"));
    // The first group keeps the spacing up to the equals sign, and the second takes the value in
    // either kind of quotes: encoding='ISO-8859-1' becomes encoding="UTF-8".
    static const QRegularExpression encoding(
        QStringLiteral(R"((\sencoding\s*=\s*)("[^"]*"|'[^']*'))"));
    if (!declaration.match(line).hasMatch()) return line;
    QString declared = line;
    return declared.replace(encoding, QStringLiteral(R"(\1"UTF-8")"));
}

}  // namespace

bool SaveFeedLines(const QString& nativePath, const QStringList& lines, QString& error) {
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first line can hold the declaration, so a later line that looks like one stays
        // as it is.
        bytes += (i == 0 ? InUtf8(lines[i]) : lines[i]).toUtf8();
        bytes += "\r\n";
    }
    return Lib_Systeme::SaveWholeFile(nativePath, bytes, &error);
}

QString StagedFeedPath(const QString& feed) {
    return feed + kStagedEnd;
}

void KeepStagedFeed(const QString& feed, bool placed, const QString& label) {
    // std::rename takes the system's own paths, so both names are mapped first. QFile's rename
    // would not do here: it refuses a target that exists.
    const QString staged = Paths::ToNative(StagedFeedPath(feed));
    if (!placed) {
        // A removal that fails is not reported here: RemoveLeftStagedFeeds looks for the file left
        // behind at a later start.
        QFile::remove(staged);
        return;
    }
    // The system's rename replaces the old feed in one step.
    if (std::rename(QFile::encodeName(staged).constData(),
                    QFile::encodeName(Paths::ToNative(feed)).constData()) == 0) {
        return;
    }
    // The server announces the article, the local feed does not: the next publication would
    // rebuild the server's feed without it.
    Lib_Public::ReportError(label, ErrNo::PathAccess,
                            QStringLiteral("Feed sent, but not renamed over the local one: ") +
                                StagedFeedPath(feed) + QStringLiteral(": ") +
                                QString::fromLocal8Bit(std::strerror(errno)));
}

void RemoveLeftStagedFeeds(const QString& label) {
    for (const BaseDescriptor& base : Site.Bases) {
        if (BlankText::IsBlank(base.DataFolder)) continue;
        const QString folder = base.DataFolder + QStringLiteral("PodCast\\XML\\");
        // The folder is not made here, unlike in FeedFolder: a missing one simply lists no file.
        const QDir native(Paths::ToNative(folder));
        // Only the program's own staging names: an emission's feed and ".new".
        const QStringList staged =
            native.entryList({QStringLiteral("*.xml") + kStagedEnd},
                             QDir::Files | QDir::Hidden | QDir::CaseSensitive);
        for (const QString& name : staged) {
            // The file is declared in the condition so that the else branch can still ask it why
            // the removal failed.
            if (QFile file(native.filePath(name)); file.remove()) {
                Lib_Public::TraceLog(
                    QStringLiteral("Podcast: XML: Removed a feed an earlier run left staged: ") +
                    folder + name);
            } else {
                Lib_Public::ReportError(label, ErrNo::PathAccess,
                                        QStringLiteral("Staged feed left by an earlier run not "
                                                       "removed: ") +
                                            folder + name + QStringLiteral(": ") +
                                            file.errorString());
            }
        }
    }
}

}  // namespace Podcast
