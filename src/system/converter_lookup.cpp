// The look for the outside converter of converter_lookup.h: the "ffmpeg" program on the PATH,
// searched again at each call.
#include "system/converter_lookup.h"

#include <QStandardPaths>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "state/program_state.h"

namespace Lib_Convert {

namespace {

const QString kLabel = QStringLiteral("Lib_Convert:ConvertSonDetermineVersion");
const QString kConverterProgram = QStringLiteral("ffmpeg");
const QString kNotInstalled =
    QStringLiteral("ffmpeg n'est pas installé sur ce poste. Le Converter ne peut fonctionner");

}  // namespace

bool ConvertSonDetermineVersion(int16_t& kind, QString& path, bool showMessage) {
    Lib_Public::EntryTrace(kLabel);
    // Stays false unless the step below reaches its success branch, so a step that ends early is
    // answered as no converter.
    bool found = false;
    Lib_Public::TrapStep(kLabel, [&] {
        // Gives an absolute path, or an empty string when no folder on the PATH holds an
        // executable file of that name; a file without execute permission counts as absent.
        const QString program = QStandardPaths::findExecutable(kConverterProgram);
        if (!program.isEmpty()) {
            kind = CommandLineConverter;
            path = program;
            found = true;
            // Leaves only the lambda, skipping the message box; the function itself still goes on
            // to return found.
            return;
        }
        if (showMessage) {
            Lib_Public::ShowMessageBox(kNotInstalled, MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                                       Program.Caption);
        }
    });
    return found;
}

}  // namespace Lib_Convert
