// The copy into the station data folder (ms_data_copy.h).
#include "musicstory/ms_data_copy.h"

#include "core/error_reporter.h"
#include "core/text_cleaning.h"
#include "state/program_state.h"
#include "system/files.h"

namespace Lib_MusicStory {

void CopierFichier2KXData(const QString& path) {
    const QString label = QStringLiteral("Lib_MusicStory:CopierFichier2KXData");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        if (!Lib_Systeme::File_Exist(path, label, false)) return;
        // Without its folder the target would be a bare name, resolved against whatever folder
        // the program runs in.
        if (Program.MsDataFolder.trimmed().isEmpty()) return;
        Lib_Public::EclateRepFicExt(path);
        const QString target = Program.MsDataFolder + Program.PathParts.Fic + Program.PathParts.Ext;
        Lib_Systeme::File_Copy(path, target, Lib_Systeme::FileOp::CopyDefault, 0);
    });
}

}  // namespace Lib_MusicStory
