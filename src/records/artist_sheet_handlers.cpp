// The artist sheet's edit handlers: each changed line is written back into ArtistEditBuffer and
// each in-place button runs its action. The view's artist sheet is handed down and its lines are
// found by id, so a rebuild in the middle of an action (the artist dialog lets events run) never
// leaves a handler holding a line that is gone.
#include "records/artist_sheet_handlers.h"

#include <QApplication>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "dialogs/frm_selectartistes.h"
#include "dialogs/frm_selectdata.h"
#include "dialogs/frm_selectsvfcn.h"
#include "musicstory/ms_answer.h"
#include "options/frm_setup.h"
#include "options/music_labels.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/artist_sheet_pictures.h"
#include "records/label_lookups.h"
#include "records/note_opening.h"
#include "records/record_view.h"
#include "state/program_state.h"
#include "system/processes.h"

namespace Lib_Records {

namespace ArtistSheet {

PropertyGrid::Item* Line(PropertyGrid::Grid* sheet, int16_t id) {
    return sheet ? sheet->FindItem(id) : nullptr;
}

QWidget* MainWindow(PropertyGrid::Grid* sheet) {
    return sheet ? sheet->window() : nullptr;
}

bool AskYes(const QString& text) {
    return Lib_Public::ShowMessageBox(text, MsgBox::Buttons::YesNo, MsgBox::Icon::Question,
                                      Program.Caption) == MsgBox::Answer::Yes;
}

void Warn(const QString& text) {
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                               Program.Caption);
}

}  // namespace ArtistSheet

namespace {

using namespace ArtistSheet;

using BlankText::IsBlank;
using BlankText::Trim;
using PropertyGrid::Item;

const QString kValueLabel = QStringLiteral("Frm_Main:PropertyGridMS_ValueChanged");
const QString kButtonLabel = QStringLiteral("Frm_Main:PropertyGridMS_InplaceButtonDown");

// The boxes of the sheet's actions.
const QString kAskExportLabel = QStringLiteral("Voulez-vous modifier le libellé d'export ?");
const QString kAskDetach = QStringLiteral("Voulez-vous supprimer le lien avec Music Story ?");
const QString kAskNoExclusion =
    QStringLiteral("Voulez-vous supprimer l'exclusion pour cet artiste ?");
const QString kNoArtistChosen =
    QStringLiteral("Vous devez d'abord sélectionner un artiste Music Story.");

// Line ids of the artist sheet.
enum : int16_t {
    kDuplicateImage = 2900,
    kDuplicateNote = 2901,
    kCode = 2000,
    kSortLabel = 2001,
    kLabel = 2002,
    kExportLabel = 2003,
    kWebSite = 2004,
    kWebSearch = 2005,
    kQuota = 2006,
    kMaxPlays = 2008,
    kExcludeFromReport = 2009,
    kPlayCount = 2010,
    kMusicStory = 2011,
    kMusicStoryId = 2012,
    kExclusionId = 2021,
    kExclusion = 2022,
    kProtected = 2023,
    kProtectDays = 2024,
    kForbidden = 2027,
    kForbiddenActive = 2028,
    kForbiddenDays = 2029,
    kForbiddenIds = 2032,
    kForbiddenList = 2033,
    kSonorities = 2034,
    kVoices = 2037,
    kGroups = 2040,
    kNote = 2043,
    kPictureCategory = 2045,
    kPicture = 2046,
};

// The code lists chosen in the code selection dialog.
struct CodeList {
    int16_t id;
    const char* table;
    QString ArtistEditData::*field;
    int width;
    const char* caption;
};
const CodeList kCodeLists[] = {
    {kSonorities, "SONOR", &ArtistEditData::DefaultSonorities, 5, "Sonorités par défaut"},
    {kVoices, "VOIX ", &ArtistEditData::DefaultVoices, 5, "Voix par défaut"},
    {kGroups, "GROUP", &ArtistEditData::Groups, 25, "Groupes"},
};
constexpr int32_t kMostCodes = 5;
constexpr int32_t kMostForbiddenArtists = 5;

// The settings the sheet reads; the options dialog's when it is loaded.
struct SheetSettings {
    bool sortFromEnd = false;
    QString searchPage = FrmSetup::kWebSearchPage;
};
SheetSettings ReadSheetSettings() {
    SheetSettings settings;
    if (FrmSetup* setup = FrmSetup::Instance()) {
        settings.sortFromEnd = setup->MusLabels().CheckMusDivers(0) == 1;
        settings.searchPage = setup->WebSearchPage();
    }
    while (settings.searchPage.endsWith(u'/')) settings.searchPage.chop(1);
    return settings;
}

void Show(const Sheet& sheet, int16_t id, const QVariant& value) {
    if (Item* line = Line(sheet, id)) line->SetValue(value);
}
void Hide(const Sheet& sheet, std::initializer_list<int16_t> ids, bool hidden) {
    for (int16_t id : ids) {
        if (Item* line = Line(sheet, id)) line->SetHidden(hidden);
    }
}

// A text for a field of width characters: left-aligned, cut or blank-padded.
QString Fixed(const QString& text, int width) {
    return text.left(width).leftJustified(width, u' ');
}
int16_t Int16(const QVariant& value) {
    return int16_t(std::clamp(value.toInt(), int(INT16_MIN), int(INT16_MAX)));
}
// The leading number of a play count, to the nearest whole number (halves to even), no higher
// than the station's 16-bit count field holds.
int32_t PlayCountOf(const QString& text) {
    const double number = Lib_Public::Val(text);
    if (!std::isfinite(number)) return 0;
    return int32_t(std::nearbyint(std::clamp(number, double(INT32_MIN), 32767.0)));
}

void OpenAddress(const QString& address) {
    Lib_Systeme::ExecuterProgrammeExterne(QApplication::activeWindow(), QStringLiteral("Open"),
                                          address, {}, {}, 1);
}

// --- Label ---

// The sort label of a label: its first word, or its last one when the setting asks, at most 10
// characters in upper case. Positions go by the label as it stands up to the trimmed length.
QString SortLabelOf(const QString& label, bool fromEnd) {
    const qsizetype length = Trim(label).size();
    QString word;
    if (fromEnd) {
        for (qsizetype i = length - 1; i >= 0 && label[i] != u' '; --i) word.prepend(label[i]);
    } else {
        for (qsizetype i = 0; i < length && label[i] != u' '; ++i) word.append(label[i]);
    }
    return word.left(10).toUpper();
}

void LabelChanged(const Sheet& sheet, ArtistEditData& artist) {
    Lib_Public::TrapStep(kValueLabel, [&] {
        if (IsBlank(artist.ExportLabel) || !AskYes(kAskExportLabel)) return;
        artist.ExportLabel = artist.Label;
        Show(sheet, kExportLabel, artist.Label);
    });
    Lib_Public::TrapStep(kValueLabel, [&] {
        if (!IsBlank(artist.SortLabel)) return;
        artist.SortLabel = SortLabelOf(artist.Label, ReadSheetSettings().sortFromEnd);
        Show(sheet, kSortLabel, artist.SortLabel);
    });
}

void ApplyValue(const Sheet& sheet, Item& line, ArtistEditData& artist) {
    const QVariant value = line.Data();
    const int16_t id = line.Id();
    switch (id) {
        case kDuplicateImage: artist.DuplicateImage = value.toBool(); break;
        case kDuplicateNote: artist.DuplicateNote = value.toBool(); break;
        case kCode: artist.Code = Fixed(value.toString(), 5); break;
        case kSortLabel:
            artist.SortLabel = value.toString().toUpper();
            line.SetValue(artist.SortLabel);
            break;
        case kLabel:
            artist.Label = value.toString();
            LabelChanged(sheet, artist);
            break;
        case kExportLabel: artist.ExportLabel = value.toString(); break;
        case kWebSite: artist.WebSite = value.toString(); break;
        case kQuota: artist.Quota = Fixed(value.toString(), 1); break;
        case kMaxPlays: artist.MaxPlaysPerDay = Int16(value); break;
        case kExcludeFromReport: artist.ExcludeFromReport = value.toBool(); break;
        case kPlayCount:
            artist.PlayCountValid = QStringLiteral("O");
            artist.PlayCount = PlayCountOf(value.toString());
            break;
        case kMusicStory: line.SetValue(artist.MusicStoryId); break;
        case kProtected:
            artist.Protected = value.toBool();
            Hide(sheet, {2024, 2025, 2026}, !artist.Protected);
            break;
        case kProtectDays: artist.ProtectDays = Int16(value); break;
        case 2025: artist.ProtectHours = Int16(value); break;
        case 2026: artist.ProtectMinutes = Int16(value); break;
        case kForbiddenActive:
            artist.ForbiddenActive = value.toBool();
            Hide(sheet, {2029, 2030, 2031, kForbiddenList}, !artist.ForbiddenActive);
            break;
        case kForbiddenDays: artist.ForbiddenDays = Int16(value); break;
        case 2030: artist.ForbiddenHours = Int16(value); break;
        case 2031: artist.ForbiddenMinutes = Int16(value); break;
        case kPicture: PictureChanged(line, artist); break;
        default: break;
    }
}

// --- Buttons ---

// A site is often typed without its scheme ("www.example.org"); it is a web address all the
// same, never a file of this computer.
QString WebAddress(const QString& site) {
    const QString address = Trim(site);
    return address.contains(QStringLiteral("://")) ? address : QStringLiteral("http://") + address;
}

void OpenWebSite(const ArtistEditData& artist, const SheetSettings& settings) {
    OpenAddress(IsBlank(artist.WebSite) ? settings.searchPage : WebAddress(artist.WebSite));
}

// The label goes into the query percent-encoded: blanks, "&", "#" or accented letters typed in a
// name must not cut or change the address.
void OpenWebSearch(const ArtistEditData& artist, const SheetSettings& settings) {
    if (IsBlank(artist.Label)) {
        OpenAddress(settings.searchPage);
        return;
    }
    OpenAddress(settings.searchPage + QStringLiteral("/search?hl=fr&q=musics%3A") +
                QString::fromLatin1(QUrl::toPercentEncoding(Trim(artist.Label))) +
                QStringLiteral("+&meta="));
}

void ResetPlayCount(const Sheet& sheet, ArtistEditData& artist) {
    artist.PlayCount = 0;
    Show(sheet, kPlayCount, QStringLiteral("0"));
    artist.Changed = true;
}

void MusicStoryButton(const Sheet& sheet, int16_t button, ArtistEditData& artist) {
    if (button == 1) {
        // Attaching nothing would silently cut the link the artist had.
        const QString id = Trim(MsAnswers().MsSearchAnswer.SelId);
        if (id.isEmpty()) {
            Warn(kNoArtistChosen);
            return;
        }
        Show(sheet, kMusicStory, id);
        Show(sheet, kMusicStoryId, id);
        artist.MusicStoryId = id;
        artist.Changed = true;
    } else if (button == 2) {
        if (!AskYes(kAskDetach)) return;
        Show(sheet, kMusicStory, QString());
        Show(sheet, kMusicStoryId, QString());
        artist.MusicStoryId.clear();
        // A link cut is a change the save must write like any other.
        artist.Changed = true;
    }
}

void ExclusionButton(const Sheet& sheet, int16_t button, ArtistEditData& artist) {
    if (button == 1) {
        if (!AskYes(kAskNoExclusion)) return;
        artist.ExclusionCode = Fixed({}, 5);
        artist.ExclusionLabel.clear();
        Show(sheet, kExclusion, QString());
        artist.Changed = true;
    } else if (button == 2) {
        FrmSelectData* dialog = FrmSelectData::Load();
        if (dialog == nullptr) return;
        Item* idLine = Line(sheet, kExclusionId);
        dialog->InitExclusion(idLine ? idLine->Value() : QString());
        dialog->ShowModal(MainWindow(sheet));
        if (dialog->PbIUserResponse != 1) return;
        // The code goes with its line: the hidden id line is what a later "..." opens on.
        if (Item* line = Line(sheet, kExclusionId)) {
            line->SetValue(dialog->PbSIdSelectionne);
            artist.ExclusionCode = Fixed(dialog->PbSIdSelectionne, 5);
        }
        Show(sheet, kExclusion, dialog->PbSLibSelectionne);
        artist.ExclusionLabel = dialog->PbSLibSelectionne;
        artist.Changed = true;
    }
}

void ChooseCodes(const Sheet& sheet, const CodeList& list, ArtistEditData& artist) {
    FrmSelectSVFCN& dialog = FrmSelectSVFCN::Instance();
    const int16_t base = Program.CurrentBase;
    QString last;
    dialog.InitSVFCN(base, MusicRecordStation(base), QString::fromLatin1(list.table),
                     artist.*list.field, QString::fromUtf8(list.caption), kMostCodes, last);
    if (dialog.ShowModal(MainWindow(sheet)) != 1) return;
    if (Item* idLine = Line(sheet, int16_t(list.id + 1))) {
        idLine->SetValue(dialog.PbSIdSelectionne);
        artist.*list.field = Fixed(dialog.PbSIdSelectionne, list.width);
    }
    if (Item* listLine = Line(sheet, int16_t(list.id + 2)))
        listLine->SetValue(dialog.PbSLibSelectionne);
    if (Item* category = Line(sheet, list.id))
        category->SetExpanded(!IsBlank(dialog.PbSLibSelectionne));
    artist.Changed = true;
}

// Which artist the sheet holds: what tells a wait's answer it still belongs to it.
struct Holder {
    QString code;
    QString label;  // an artist never saved has no code to tell it by
    bool operator==(const Holder&) const = default;
};
Holder HolderOf(const ArtistEditData& artist) {
    return {artist.Code, IsBlank(artist.Code) ? artist.Label : QString()};
}

void ChooseForbiddenArtists(const Sheet& sheet) {
    const int16_t base = Program.CurrentBase;
    const Holder before = HolderOf(ArtistEditBuffer);
    const int32_t answer =
        FrmSelectArtistes::ShowAndWait(MainWindow(sheet), base, MusicRecordStation(base),
                                       ArtistEditBuffer.ForbiddenArtists, kMostForbiddenArtists);
    if (answer != 1) return;
    // The wait let the user pick another artist: the choice was made for the one that is gone.
    if (!(HolderOf(ArtistEditBuffer) == before)) {
        Lib_Public::TraceLog(QStringLiteral(
            "PropertyGridMS_InplaceButtonDown: forbidden artists chosen for an artist no longer "
            "loaded, dropped"));
        return;
    }
    FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
    if (dialog == nullptr) return;
    ArtistEditData& artist = ArtistEditBuffer;
    if (Item* idLine = Line(sheet, kForbiddenIds)) {
        idLine->SetValue(dialog->PbSIdSelectionne);
        artist.ForbiddenArtists = Fixed(dialog->PbSIdSelectionne, 25);
    }
    if (Item* listLine = Line(sheet, kForbiddenList)) listLine->SetValue(dialog->PbSLibSelectionne);
    if (Item* category = Line(sheet, kForbidden)) {
        category->SetExpanded(artist.ForbiddenActive || !IsBlank(dialog->PbSLibSelectionne));
    }
    artist.Changed = true;
}

void OpenArtistNote(const Sheet& sheet, const ArtistEditData& artist) {
    if (IsBlank(artist.Code)) return;
    AfficherNote(MainWindow(sheet), artist.Label, artist.NoteFile, true, Fixed(artist.Code, 5), {});
}

}  // namespace

void PropertyGridMS_ValueChanged(RecordView& view, int16_t index, PropertyGrid::Item* item) {
    Lib_Public::EntryTrace(kValueLabel);
    if (index != 0 || item == nullptr) return;
    const int16_t id = item->Id();
    const Sheet sheet = view.RecordSheet(0);
    Lib_Public::TrapStep(kValueLabel, [&] { ApplyValue(sheet, *item, ArtistEditBuffer); });
    if (id != kPicture) ArtistEditBuffer.Changed = true;
}

void PropertyGridMS_InplaceButtonDown(RecordView& view, int16_t index,
                                      PropertyGrid::Button* button) {
    Lib_Public::EntryTrace(kButtonLabel);
    if (index != 0 || button == nullptr || button->Line() == nullptr) return;
    const Sheet sheet = view.RecordSheet(0);
    const int16_t id = button->Line()->Id();
    const int16_t pressed = button->Id();
    ArtistEditData& artist = ArtistEditBuffer;
    Lib_Public::TrapStep(kButtonLabel, [&] {
        switch (id) {
            case kWebSite: OpenWebSite(artist, ReadSheetSettings()); break;
            case kWebSearch: OpenWebSearch(artist, ReadSheetSettings()); break;
            case kPlayCount: ResetPlayCount(sheet, artist); break;
            case kMusicStory: MusicStoryButton(sheet, pressed, artist); break;
            case kExclusion: ExclusionButton(sheet, pressed, artist); break;
            case kForbidden: ChooseForbiddenArtists(sheet); break;
            case kNote: OpenArtistNote(sheet, artist); break;
            case kPictureCategory: PictureButton(sheet, pressed, artist); break;
            default:
                for (const CodeList& list : kCodeLists) {
                    if (list.id == id) ChooseCodes(sheet, list, artist);
                }
                break;
        }
    });
}

}  // namespace Lib_Records
