// The delete of an artist on every station of a base: its broadcast-history code record and its
// artist records first, then its note and picture files, its entry in the artist selection
// dialog and its node in the artist tree.
#pragma once

#include <QString>
#include <cstdint>

namespace Lib_Records {
class RecordView;
}

namespace Lib_MusicStory {

enum class ArtistDeleteResult {
    Ok,
    // A station's record could not be read or deleted: the user has been told once, and the files,
    // the dialog's entry and the tree node are left so that deleting again finishes the work.
    Failed,
};

// Deletes the artist artistCode (5 characters, as the edit record holds it) of NoBase, with the
// please-wait window already shown, and its node from the view's artist tree; callerLabel goes
// into the log lines.
ArtistDeleteResult CommandButton_01_Supprimer_01_Action_02_Artiste(Lib_Records::RecordView& view,
                                                                   int16_t NoBase,
                                                                   const QString& artistCode,
                                                                   const QString& callerLabel);

}  // namespace Lib_MusicStory
