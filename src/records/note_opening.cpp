// The note windows' opener: the main window's public entry and the sheets' note buttons open a
// note file through here, so that a file has one window however often it is asked for.
#include "records/note_opening.h"

#include <QFile>
#include <QLabel>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "dialogs/frm_note.h"
#include "platform/paths/path_mapper.h"
#include "system/files.h"

namespace Lib_Records {

namespace {
const QString kNoteLabel = QStringLiteral("Frm_Main:AfficherNote");
}  // namespace

FrmNote* AfficherNote(QWidget* owner, const QString& title, const QString& file, bool openIfMissing,
                      const QString& artistId, const QString& trackId) {
    Lib_Public::EntryTrace(kNoteLabel);
    FrmNote* shown = nullptr;
    Lib_Public::TrapStep(kNoteLabel, [&] {
        if (BlankText::IsBlank(file)) return;
        const bool exists = Lib_Systeme::File_Exist(file, kNoteLabel, false);
        if (!exists && !openIfMissing) return;
        bool created = false;
        FrmNote* window = FrmNote::ForNoteFile(owner, file, &created);
        if (window == nullptr) return;
        if (created) {
            window->setWindowTitle(title);
            window->LabelArtisteId->setText(artistId);
            window->LabelMorceauId->setText(trackId);
            // The window opens all the same, empty, so that the user sees which note it is.
            if (exists && !QFile(Paths::ToNative(file)).open(QIODevice::ReadOnly)) {
                Lib_Public::ReportError(kNoteLabel, ErrNo::PathAccess,
                                        QStringLiteral("Path/File access error: ") + file);
            }
        }
        window->show();
        window->raise();
        window->activateWindow();
        shown = window;
    });
    return shown;
}

}  // namespace Lib_Records
