// Showing and hiding the please-wait window, and writing its step text. A window that is not modal
// is not shown while a modal one is open (it could not be used): that refusal is only logged, as
// it happens in normal work whenever a long operation starts from a dialog box.
#include "shell/please_wait.h"

#include <QApplication>
#include <QLabel>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "shell/frm_msg.h"
#include "state/shell_state.h"
#include "system/ticks.h"

namespace {

const QString kLabel = QStringLiteral("Lib_Main:AfficherFrmMsg");

constexpr int32_t kModalShownError = 401;
const QString kModalShownText = QStringLiteral(
    "Impossible d'afficher une feuille non modale lorsqu'une feuille modale est affichée");

void LogRefusedShow(const QString& caller, int line) {
    Lib_Public::TraceLog(QStringLiteral("Err: ") + QString::number(kModalShownError) +
                         QStringLiteral(": ") + kModalShownText + QStringLiteral(" |Sub: ") +
                         caller + u':' + kLabel + u':' + QString::number(line));
}

}  // namespace

namespace Lib_Main {

void AfficherFrmMsg(int16_t show, const QString& caller) {
    Lib_Public::EntryTrace(kLabel);
    if (show != -1) {
        if (Shell.FrmMsgLoaded) Lib_Public::TrapStep(kLabel, [] { FrmMsg::Unload(); });
        return;
    }
    if (Shell.FrmMsgLoaded) return;
    Lib_Public::TrapStep(kLabel, [&] {
        FrmMsg* window = FrmMsg::Load();
        if (QApplication::activeModalWidget() != nullptr) {
            LogRefusedShow(caller, __LINE__);
            return;
        }
        window->show();
    });
    Lib_Public::TrapStep(kLabel, [] { Lib_Systeme::PumpPending(); });
}

void SetFrmMsgText(const QString& text) {
    FrmMsg* window = FrmMsg::Loaded();
    if (window == nullptr) return;
    window->LabelMsgInit->setText(text);
    Lib_Systeme::PumpPending();
}

}  // namespace Lib_Main
