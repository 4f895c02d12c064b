// The export of bya_export.h and the Bya timer's export step. The title under way lives in
// ByaState, so that the step the timer runs inside the export's wait works on that title; every
// download is forgotten once its wait is over, so that a late answer cannot ready the files of
// the next title.
#include "bya/bya_export.h"

#include <QLineEdit>
#include <QPointer>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "bya/bya_answer_xml.h"
#include "bya/bya_detail_sheet.h"
#include "bya/bya_files.h"
#include "bya/bya_grid_events.h"
#include "bya/bya_grid_layout.h"
#include "bya/bya_session.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "options/box_values.h"
#include "options/frm_setup.h"
#include "options/udp_pages.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/http_client.h"
#include "platform/propertygrid/property_grid.h"
#include "shell/please_wait.h"
#include "state/bya_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ini.h"
#include "system/ini_writes.h"
#include "udp/udp_hub.h"

namespace Lib_Bya {

namespace {

namespace Col = Lib_Tableur::ByaCol;

const QString kLabel = QStringLiteral("Lib_Bya:ImportFromByaExport2Production");
const QString kStepLabel = QStringLiteral("Frm_Main:TimerBya_Timer");
const QString kNameLabel = QStringLiteral("Lib_Bya:NomFichierExport");
const QString kPurgeLabel = QStringLiteral("Lib_Bya:PurgeSelection");

constexpr int32_t kDefaultWaitMs = 60000;
// A test hook (SetExportWaitMs), reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int32_t waitMs = kDefaultWaitMs;

const QString kSection = QStringLiteral("Export");

// What became of a title, worst last: a title not exported is not in the INI; an incomplete one
// is, without some of its detail, cover or news.
enum class Trouble { None, Incomplete, NotExported };
struct TroubleText {
    Trouble trouble;
    const char* text;
};
constexpr std::array<TroubleText, 2> kTroubleTexts{{
    {Trouble::Incomplete, "incomplet"},
    {Trouble::NotExported, "non exporté"},
}};

// The messages of the export.
struct Texts {
    const char* notConnected;
    const char* running;
    const char* requestRunning;
    const char* done;
    const char* doneWithErrors;
    const char* forProduction;
    const char* troubleHeading;
};
constexpr Texts kTexts{
    "Vous devez être connecté au serveur Bya",
    "Veuillez attendre que l'import en cours soit terminé.",
    "Veuillez attendre que la requête en cours soit terminée.",
    "Import des données sélectionnées terminé.",
    "Import des données sélectionnées terminé avec des erreurs.",
    " Fichier pour le Production:",
    "Titres en erreur:",
};

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
bool running = false;

// The export under way. Its folder is fixed at the start, so that every copy lands beside the
// INI that lists it. The client and the window it was started with may go while it waits (the
// window closing): then nothing more is asked or reported to them.
struct ExportRun {
    QPointer<Net::HttpClient> http;
    QPointer<QWidget> owner;
    QString folder;
    QString workFolder;
    QString iniFile;
    Trouble stepTrouble = Trouble::None;  // what the timer's step met with the title under way
};
// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
ExportRun run;

// A fresh run has no export under way and waits the full time.
const FreshRun::Registration kFreshRun([] {
    waitMs = kDefaultWaitMs;
    running = false;
    run = ExportRun();
});

void Raise(Trouble& trouble, Trouble met) {
    if (int(met) > int(trouble)) trouble = met;
}

MsgBox::Answer Box(const QString& text, MsgBox::Icon icon) {
    return Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, icon, Program.Caption);
}

QString Row3(int row) {
    return Lib_Public::N2S(double(row), 3, 0, QStringLiteral("0"));
}

// A name the answer gives, as a bare file name of safe characters; empty when nothing is left.
QString SafeExportName(const QString& name) {
    QString bare = name;
    const qsizetype cut = std::max(bare.lastIndexOf(u'\\'), bare.lastIndexOf(u'/'));
    if (cut >= 0) bare = bare.mid(cut + 1);
    bare = ByaFileName(bare.trimmed());
    for (QChar c : bare) {
        if (c != u'.') return bare;
    }
    return QString();
}

// Sends a GET or INFOS of the export into file, with the please-wait window shown until its
// answer; the caller has set the kind's pending flag. 0 when nothing went out.
quint64 Fetch(ByaAnswer kind, const char* path, const QString& id, const QString& file,
              const QString& label) {
    Lib_Main::AfficherFrmMsg(-1, label);
    const quint64 request =
        run.http ? SendByaRequest(*run.http, kind, ByaRequestUrl(QLatin1String(path), {{"id", id}}),
                                  file)
                 : 0;
    if (request == 0) {
        ClearPending(kind);
        Lib_Main::AfficherFrmMsg(0, label);
    }
    return request;
}

// Waits for the flag; a request still unanswered then is forgotten and no longer awaited.
void Await(bool ByaStateRecord::*flag, quint64 request, const QString& label) {
    if (request == 0) return;
    AttenteImport(flag, waitMs);
    if (const std::optional<ByaAnswer> kind = RequestKind(request, true)) {
        Lib_Public::TraceLog(QStringLiteral("Err: Bya: Export: no answer in time"));
        ClearPending(*kind);
        Lib_Main::AfficherFrmMsg(0, label);
    }
}

// Copies a work file of the title under way into the export folder under its export name.
bool CopyOut(const QString& source, const QString& extension) {
    const QString target = run.folder + ByaState.ByaExportName + extension;
    if (!Lib_Systeme::File_Copy(source, target, Lib_Systeme::FileOp::CopyDefault,
                                reinterpret_cast<intptr_t>(run.owner.data()))) {
        return false;
    }
    Lib_Public::TraceLog(QStringLiteral("Bya: Export: ") + target);
    return true;
}

bool Present(const QString& file, const QString& label) {
    return Lib_Systeme::File_Exist(file, label, false);
}

// The cover or the news of the title under way: ready at once when in the work folder, else
// asked for and waited for (its arrival readies it).
void FollowUp(ByaAnswer kind, const QString& id, const char* suffix, QString ByaStateRecord::*file,
              bool ByaStateRecord::*ready) {
    if (id.trimmed().isEmpty()) return;
    ByaState.*ready = false;
    ByaState.*file = ByaWorkFile(run.workFolder, id, QLatin1String(suffix));
    if (Present(ByaState.*file, kStepLabel)) {
        ByaState.*ready = true;
        return;
    }
    ByaState.ByaExportFilePending = true;
    Await(&ByaStateRecord::ByaExportFilePending,
          Fetch(kind, "/GET", id, ByaState.*file, kStepLabel), kStepLabel);
    if (!(ByaState.*ready)) Raise(run.stepTrouble, Trouble::Incomplete);
}

void CopyReady(bool ByaStateRecord::*ready, QString ByaStateRecord::*file, const char* extension) {
    if (!(ByaState.*ready)) return;
    ByaState.*ready = false;
    if (!CopyOut(ByaState.*file, QLatin1String(extension))) {
        Raise(run.stepTrouble, Trouble::Incomplete);
    }
}

// The sound of the row into the work folder (when missing), and its file; what the export needs
// of the row is read first, as the grid may change during the waits.
struct RowTitle {
    QString soundId, format, localSound, detailId, coverId, newsId, title;
};

RowTitle ReadRow(const Grid::SpreadModel& selection, int row) {
    RowTitle t;
    t.soundId = selection.CellText(Col::SoundId, row);
    t.format = selection.CellText(Col::Format, row);
    t.localSound = selection.CellText(Col::SoundFile, row).trimmed();
    t.detailId = selection.CellText(Col::DetailId, row).trimmed();
    t.coverId = selection.CellText(Col::CoverId, row);
    t.newsId = selection.CellText(Col::NewsId, row);
    t.title = selection.CellText(Col::Title, row).trimmed();
    if (t.title.isEmpty()) t.title = t.soundId.trimmed();
    return t;
}

// One title: its sound, its export name and INI lines, then its detail, cover and news through
// the timer's step. Nothing when the row is skipped.
std::optional<Trouble> ExportTitle(const RowTitle& t, int row) {
    if (t.soundId.trimmed().isEmpty()) return std::nullopt;
    const QString soundFile = t.localSound.isEmpty()
                                  ? ByaSoundWorkFile(run.workFolder, t.soundId, t.format)
                                  : t.localSound;
    ByaState.ByaExportSoundFile = soundFile;
    ByaState.ByaImportWait = true;
    if (Present(soundFile, kLabel)) {
        ByaState.ByaImportWait = false;
    } else {
        ByaState.ByaImportArrived = false;
        ByaState.ByaImportPending = true;
        Await(&ByaStateRecord::ByaImportWait,
              Fetch(ByaAnswer::ExportSound, "/GET", t.soundId, soundFile, kLabel), kLabel);
    }
    if (Program.ProgramClosing || t.detailId.isEmpty()) return std::nullopt;
    // Its other files would be of no use without it.
    if (!Present(soundFile, kLabel)) return Trouble::NotExported;

    ByaState.ByaExportId = t.detailId;
    ByaState.ByaExportCoverId = t.coverId;
    ByaState.ByaExportNewsId = t.newsId;
    const QString detailFile =
        ByaWorkFile(run.workFolder, t.detailId, QLatin1String(kDetailSuffix));
    ByaState.ByaExportDetailFile = detailFile;
    // The name comes from the detail: it is fetched first when missing.
    if (!Present(detailFile, kLabel)) {
        ByaState.ByaExportFilePending = true;
        Await(&ByaStateRecord::ByaExportFilePending,
              Fetch(ByaAnswer::ExportDetail, "/INFOS", t.detailId, detailFile, kLabel), kLabel);
        if (Program.ProgramClosing) return std::nullopt;
    }
    const QString name = NomFichierExport(detailFile);
    ByaState.ByaExportName = name;

    Lib_Public::EclateRepFicExt(soundFile);
    const QString soundExtension = Program.PathParts.Ext;
    // Only a title whose sound was copied is listed.
    if (!CopyOut(soundFile, soundExtension)) return Trouble::NotExported;
    Lib_Systeme::IniWrites writes;
    const bool listed =
        writes.Write(run.iniFile, kSection, QStringLiteral("File_Nb"), Row3(row)) &&
        writes.Write(run.iniFile, kSection, QStringLiteral("File_") + Row3(row), name);
    if (!listed) {
        writes.Log();
        return Trouble::NotExported;
    }

    Trouble trouble = Trouble::None;
    run.stepTrouble = Trouble::None;
    ByaState.ByaExportCoverReady = false;
    ByaState.ByaExportNewsReady = false;
    ByaState.ByaExportDetailReady = false;
    if (!Present(detailFile, kLabel)) {
        Raise(trouble, Trouble::Incomplete);
        return trouble;
    }
    ByaState.ByaExportWait = true;
    ByaState.ByaExportDetailReady = true;
    AttenteImport(&ByaStateRecord::ByaExportWait, waitMs);
    if (ByaState.ByaExportWait || ByaState.ByaExportDetailReady) {
        // The timer did not come round to it (the session ended, or the program closes).
        ByaState.ByaExportWait = false;
        ByaState.ByaExportDetailReady = false;
        Raise(trouble, Trouble::Incomplete);
    }
    Raise(trouble, run.stepTrouble);
    return trouble;
}

void SendNotices(int& sent) {
    FrmSetup* setup = FrmSetup::Instance();
    if (setup == nullptr) return;
    const QString notice = QStringLiteral("<Do:Import><Bya:") + run.iniFile + u'>';
    for (int16_t i = 0; i < UdpHub::kRowCount; ++i) {
        // The options may unload while a send lets events run.
        setup = FrmSetup::Instance();
        if (setup == nullptr || Program.ProgramClosing) return;
        UdpPages& rows = setup->Reseau();
        if (BoxValues::Value(rows.CheckUDPOutActif(i)) != 1) continue;
        if (rows.TexteUDPIPCible(i)->text().trimmed().isEmpty()) continue;
        setup->SendMessageUDP(i, notice);
        ++sent;
    }
}

void ShowEnd(int sent, const QStringList& troubles) {
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    QString text = Text(troubles.isEmpty() ? kTexts.done : kTexts.doneWithErrors);
    if (sent == 0) text += Text(kTexts.forProduction) + crlf2 + run.iniFile;
    if (!troubles.isEmpty()) {
        text += crlf2 + Text(kTexts.troubleHeading) + QStringLiteral("\r\n") +
                troubles.join(QStringLiteral("\r\n"));
    }
    Box(text, troubles.isEmpty() ? MsgBox::Icon::Information : MsgBox::Icon::Exclamation);
}

}  // namespace

int32_t SetExportWaitMs(int32_t ms) {
    return std::exchange(waitMs, ms);
}

void ImportFromByaExport2Production(Net::HttpClient& http, Grid::SpreadGrid& selectionGrid,
                                    const QString& folder, QWidget* owner) {
    Lib_Public::EntryTrace(kLabel);
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kLabel, work); };
    // One export at a time: the title under way is one set of fields.
    if (running) {
        step([] { Box(Text(kTexts.running), MsgBox::Icon::Information); });
        return;
    }
    if (!ByaState.ByaConnected || !http.ConnectionOpen()) {
        step([] { Box(Text(kTexts.notConnected), MsgBox::Icon::Information); });
        return;
    }
    // A tick waiting for an answer would hold back the step that copies the detail, cover and
    // news.
    if (ByaState.ByaRequestRunning) {
        step([] { Box(Text(kTexts.requestRunning), MsgBox::Icon::Information); });
        return;
    }
    running = true;
    struct EndOfRun {
        ~EndOfRun() { running = false; }
    } endOfRun;

    // The grid may go while a title waits, as the client may.
    const QPointer<Grid::SpreadGrid> selection(&selectionGrid);
    step([&] {
        run = ExportRun{};
        run.http = &http;
        run.owner = owner;
        run.folder = Lib_Public::CheckRep(folder);
        run.workFolder = ByaWorkFolder();
        run.iniFile =
            run.folder + QStringLiteral("Bya_KX_") +
            Lib_Public::Date2StringEx(Lib_Public::Now(), QStringLiteral("YYYY-MM-DD-hh-mm-ss")) +
            QStringLiteral(".ini");
        Lib_Public::TraceLogEncadre(-1, -1, -1,
                                    QStringLiteral("Bya: Export to Folder: ") + run.folder);
        Lib_Public::TraceLog(QStringLiteral("Bya: Ini_File: ") + run.iniFile);
    });

    QStringList troubles;
    for (int row = 1; selection && row <= selection->RowCount(); ++row) {
        if (Program.ProgramClosing) return;
        std::optional<Trouble> trouble;
        QString title;
        step([&] {
            selection->SetSheet(1);
            ByaState.ByaImportRow = row;
            const RowTitle t = ReadRow(*selection, row);
            title = t.title;
            trouble = ExportTitle(t, row);
        });
        if (Program.ProgramClosing) return;
        if (!trouble || *trouble == Trouble::None) continue;
        for (const TroubleText& known : kTroubleTexts) {
            if (known.trouble == *trouble) {
                troubles << Row3(row) + u' ' + title + QStringLiteral(": ") + Text(known.text);
            }
        }
    }

    int sent = 0;
    step([&] { SendNotices(sent); });
    if (Program.ProgramClosing) return;
    step([&] { ShowEnd(sent, troubles); });
}

void ExportStep(PropertyGrid::Grid& detailSheet) {
    Lib_Public::EntryTrace(QStringLiteral("Lib_Bya:ExportStep"));
    auto step = [](auto&& work) { return Lib_Public::TrapStep(kStepLabel, work); };
    const bool title = ByaState.ByaExportDetailReady;
    if (title) {
        ByaState.ByaExportDetailReady = false;
        step([&] { FileXMLParse(ByaState.ByaExportDetailFile, detailSheet); });
        step([] {
            if (!CopyOut(ByaState.ByaExportDetailFile, QStringLiteral(".xml"))) {
                Raise(run.stepTrouble, Trouble::Incomplete);
            }
        });
        step([] {
            FollowUp(ByaAnswer::ExportCover, ByaState.ByaExportCoverId, kCoverSuffix,
                     &ByaStateRecord::ByaExportCoverFile, &ByaStateRecord::ByaExportCoverReady);
        });
        step([] {
            if (Program.ProgramClosing) return;
            FollowUp(ByaAnswer::ExportNews, ByaState.ByaExportNewsId, kNewsSuffix,
                     &ByaStateRecord::ByaExportNewsFile, &ByaStateRecord::ByaExportNewsReady);
        });
    }
    step([] {
        CopyReady(&ByaStateRecord::ByaExportCoverReady, &ByaStateRecord::ByaExportCoverFile,
                  ".jpg");
    });
    step([] {
        CopyReady(&ByaStateRecord::ByaExportNewsReady, &ByaStateRecord::ByaExportNewsFile, ".rtf");
    });
    if (title) ByaState.ByaExportWait = false;
}

QString NomFichierExport(const QString& detailFile) {
    Lib_Public::EntryTrace(kNameLabel);
    QString result;
    Lib_Public::TrapStep(kNameLabel, [&] {
        Lib_Public::EclateRepFicExt(detailFile);
        result = Program.PathParts.Fic;
    });
    Lib_Public::TrapStep(kNameLabel, [&] {
        pugi::xml_document doc;
        if (LoadAnswer(detailFile, kNameLabel, doc) != AnswerFile::Read) return;
        std::optional<QString> named;
        ForEachElementNamed(doc, "file", [&](const pugi::xml_node& file) {
            for (const pugi::xml_attribute& attribute : file.attributes()) {
                if (NameIs(attribute, "name")) named = ValueOf(attribute);
            }
        });
        if (!named) return;
        const QString safe = SafeExportName(*named);
        if (!safe.isEmpty()) result = safe;
    });
    return result;
}

void PurgeSelection(Grid::SpreadModel& results, Grid::SpreadModel& selection) {
    Lib_Public::EntryTrace(kPurgeLabel);
    for (int row = selection.RowCount(); row >= 1; --row) {
        Lib_Public::TrapStep(kPurgeLabel, [&] { DropSelection(results, selection, row); });
    }
}

}  // namespace Lib_Bya
