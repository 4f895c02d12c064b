// The video window of frm_video.h, which cannot load on this platform: its load says so in the log
// once, so that a video opened in the web browser instead is explained without filling the log.
#include "dialogs/frm_video.h"

#include <QString>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "state/viewers_state.h"

namespace {

const QString kLoadLabel = QStringLiteral("FrmVideo:Form_Load");

const QString kNoPane = QStringLiteral(
    "FrmVideo: no web browser pane on this platform, the video window cannot load; videos open "
    "in the web browser");

}  // namespace

bool FrmVideo::Load(QWidget* /*owner*/) {
    Lib_Public::EntryTrace(kLoadLabel);
    Viewers.FrmVideoLoaded = false;
    if (!Viewers.FrmVideoRefusalLogged) {
        Viewers.FrmVideoRefusalLogged = true;
        Lib_Public::TrapStep(kLoadLabel, [] { Lib_Public::TraceLog(kNoPane); });
    }
    return false;
}
