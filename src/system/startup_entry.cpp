// The start-up entry of processes.h: the session's autostart entry "Ondivox - Zunder.desktop",
// which starts the program with its start delay. The entry is a desktop-entry file; the program's
// path is quoted and escaped by that format's rules, so that no folder name can change the
// command it runs.
#include <QDir>
#include <QFileInfo>

#include "core/error_reporter.h"
#include "core/text_cleaning.h"
#include "platform/paths/path_mapper.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/processes.h"
#include "system/versions.h"
#include "system/whole_file.h"

namespace Lib_Systeme {

namespace {

const QString kLabel = QStringLiteral("Lib_Systeme:CreateShortCutStartUp");
const QString kEntryName = QStringLiteral("Ondivox - Zunder.desktop");

constexpr int32_t kMinDelay = 1000;
constexpr int32_t kMaxDelay = 120000;

// A value of a desktop entry: backslashes and line breaks escaped, a leading blank kept.
QString EntryValue(const QString& text) {
    QString value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            value += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            value += QStringLiteral("\\n");
        } else if (c == u'\r') {
            value += QStringLiteral("\\r");
        } else if (c == u'\t') {
            value += QStringLiteral("\\t");
        } else if (c == u' ' && i == 0) {
            value += QStringLiteral("\\s");
        } else {
            value += c;
        }
    }
    return value;
}

// One argument of the entry's command line, quoted, with the characters that the quoting rule
// reserves escaped and "%" doubled (it would start a field code).
QString ExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    return quoted + u'"';
}

QByteArray EntryText(int32_t startDelay) {
    const QString program = Paths::ToNative(Program.RootFolder + QStringLiteral("KX7_Zunder"));
    const QString folder = QDir::cleanPath(Paths::ToNative(Program.RootFolder));
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=Ondivox - Zunder"),
        QStringLiteral("Comment=Lancer le Zunder Ondivox"),
        QStringLiteral("Exec=") + EntryValue(ExecArgument(program)) + QStringLiteral(" /Wait=") +
            QString::number(startDelay),
        QStringLiteral("Path=") + EntryValue(folder),
        QStringLiteral("Icon=") + EntryValue(program),
    };
    return (lines.join(u'\n') + u'\n').toUtf8();
}

void WriteEntry(const QString& entry, int32_t startDelay, const QString& label) {
    const QString native = Paths::ToNative(entry);
    QDir().mkpath(QFileInfo(native).absolutePath());
    QString error;
    if (SaveWholeFile(native, EntryText(startDelay), &error)) return;
    Lib_Public::ReportError(
        label, ErrNo::PathAccess,
        QStringLiteral("Unable to write ") + entry + QStringLiteral(": ") + error);
}

}  // namespace

void CreateShortCutStartUp(bool create, int32_t& startDelay, const QString& callerLabel) {
    if (Program.DevEnvironmentRun) return;
    const QString label = callerLabel + u'>' + kLabel;
    Lib_Public::TrapStep(label, [&] {
        const QString folder = Lib_Public::CheckRep(GetSpecialFolderLocation(Csidl::Startup));
        startDelay = qBound(kMinDelay, startDelay, kMaxDelay);
        if (folder.isEmpty()) {
            Lib_Public::ReportError(label, ErrNo::PathNotFound,
                                    QStringLiteral("Startup folder not found"));
            return;
        }
        const QString entry = folder + kEntryName;
        if (create) {
            WriteEntry(entry, startDelay, label);
        } else if (File_Exist(entry, kLabel, false)) {
            File_Delete(entry, kLabel, 0, 0);
        }
    });
}

}  // namespace Lib_Systeme
