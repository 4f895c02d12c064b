// "Télécharger" on the Bya page: the sound of the current title goes into the Bya work folder and
// becomes the sound to pre-listen. One download at a time; the client's response event and the
// Bya timer finish it when the answer has come.
#include <QPushButton>

#include "bya/bya_answers.h"
#include "bya/bya_files.h"
#include "bya/bya_grid_events.h"
#include "bya/bya_grid_layout.h"
#include "bya/bya_session.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "pages/bya_page.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/http_client.h"
#include "shell/please_wait.h"
#include "state/bya_state.h"
#include "state/program_state.h"
#include "system/files.h"

namespace {

const QString kLabel = QStringLiteral("Frm_Main:CommandButtonETBya_Click");

namespace Col = Lib_Tableur::ByaCol;

void Inform(const QString& text) {
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Information,
                               Program.Caption);
}

}  // namespace

void ByaPage::CommandButtonETBya_Click(int index) {
    Lib_Public::EntryTrace(kLabel);
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kLabel, work); };
    Grid::SpreadGrid& results = *fpSpreadBya[0];

    if (!clHttpBya->ConnectionOpen()) {
        step([] { Inform(QStringLiteral("Vous devez être connecté au serveur Bya")); });
        return;
    }
    bool rowValid = false;
    step([&] {
        results.SetSheet(results.ActiveSheet());
        rowValid = ByaState.ByaGridRow >= 1 && ByaState.ByaGridRow <= results.RowCount();
    });
    if (!rowValid) {
        step([] { Inform(QStringLiteral("Vous devez sélectionner une ligne")); });
        return;
    }
    if (index != 0) return;
    if (ByaState.ByaSoundPending) {
        step([] { Inform(QStringLiteral("Un son est déjà en cours de téléchargement")); });
        return;
    }

    QString soundId;
    step([&] {
        ByaState.ByaSoundRow = ByaState.ByaGridRow;
        soundId = results.CellText(Col::SoundId, ByaState.ByaSoundRow);
        const QString format = results.CellText(Col::Format, ByaState.ByaSoundRow);
        const QString given = results.CellText(Col::SoundFile, ByaState.ByaSoundRow);
        if (given.trimmed().isEmpty()) {
            ByaState.ByaSoundFile =
                Lib_Bya::ByaSoundWorkFile(Lib_Bya::ByaWorkFolder(), soundId, format);
            results.SetCellText(Col::SoundFile, ByaState.ByaSoundRow, ByaState.ByaSoundFile);
        } else {
            ByaState.ByaSoundFile = given;
        }
    });
    step([&] {
        ByaState.PreListenLength =
            Lib_Bya::LengthMs(results.CellText(Col::DurationMs, ByaState.ByaSoundRow));
    });

    bool go = true;
    step([&] {
        if (!Lib_Systeme::File_Exist(ByaState.ByaSoundFile, kLabel, false)) return;
        go = Lib_Public::ShowMessageBox(QStringLiteral("Le fichier existe déjà:\r\n\r\n") +
                                            ByaState.ByaSoundFile +
                                            QStringLiteral("\r\n\r\nVoulez-vous le remplacer ?"),
                                        MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                                        Program.Caption) == MsgBox::Answer::Yes;
    });
    if (!go) return;

    step([] {
        Lib_Public::TraceLogEncadre(
            -1, -1, -1,
            QStringLiteral("Bya: Try to Download sound File: ") + ByaState.ByaSoundFile);
    });
    step([&] { results.SetCellText(Col::SoundFile, ByaState.ByaSoundRow, ByaState.ByaSoundFile); });
    step([] { Lib_Main::AfficherFrmMsg(-1, kLabel); });
    // The box and the please-wait window let events run: a click handled meanwhile may have sent
    // the sound already, and a second request would write into the same file.
    if (ByaState.ByaSoundPending) return;
    ByaState.ByaSoundArrived = false;
    ByaState.ByaSoundPending = true;
    step([&] {
        // The id goes into the query percent-encoded, as every other Bya request's fields.
        if (Lib_Bya::GetRead(*clHttpBya, Lib_Bya::ByaAnswer::Sound, soundId,
                             ByaState.ByaSoundFile) != 0) {
            return;
        }
        // Nothing went out: nothing is awaited.
        ByaState.ByaSoundPending = false;
        Lib_Main::AfficherFrmMsg(0, kLabel);
        Lib_Public::ReportError(kLabel, clHttpBya->LastError(), clHttpBya->LastErrorText());
    });
}
