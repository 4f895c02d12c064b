// The track sheet's edit handlers: each changed line is written back into TrackEditBuffer and each
// in-place button runs the action its line names. As on the artist sheet, lines are found by id on
// the view's sheet after a dialog has let events run, so a rebuild meanwhile never leaves a
// handler holding a line that is gone.
#include "records/track_sheet_handlers.h"

#include <QPointer>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "dialogs/frm_picture.h"
#include "dialogs/frm_selectartistes.h"
#include "dialogs/frm_selectdata.h"
#include "dialogs/frm_selectsvfcn.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_sheet_pictures.h"
#include "records/label_lookups.h"
#include "records/note_opening.h"
#include "records/record_view.h"
#include "records/track_edit_buffer.h"
#include "state/program_state.h"

namespace Lib_Records {

namespace {

using ArtistSheet::AskYes;
using ArtistSheet::Line;
using ArtistSheet::MainWindow;
using BlankText::IsBlank;
using PropertyGrid::Item;
using Sheet = QPointer<PropertyGrid::Grid>;

const QString kValueLabel = QStringLiteral("Frm_Main:PropertyGridMS_ValueChanged");
const QString kButtonLabel = QStringLiteral("Frm_Main:PropertyGridMS_InplaceButtonDown");

const QString kAskNoExclusion =
    QStringLiteral("Voulez-vous supprimer l'exclusion pour ce morceau ?");

// Lines whose value goes straight into a field.
struct TextLine {
    int16_t id;
    QString TrackEditData::*field;
};
constexpr TextLine kTextLines[] = {
    {1005, &TrackEditData::Label},     {1006, &TrackEditData::ExportLabel},
    {1007, &TrackEditData::Version},   {1234, &TrackEditData::Year},
    {1301, &TrackEditData::GoogleId},  {1302, &TrackEditData::WebAddress},
    {1401, &TrackEditData::SoundFile}, {1402, &TrackEditData::ImportedFile},
};
struct FlagLine {
    int16_t id;
    bool TrackEditData::*field;
};
constexpr FlagLine kFlagLines[] = {
    {1230, &TrackEditData::Live},
    {1231, &TrackEditData::OpenAir},
    {1236, &TrackEditData::CutProtected},
    {1059, &TrackEditData::PitchToTheoretical},
    {1303, &TrackEditData::PodcastActive},
    {1900, &TrackEditData::DuplicateImage},
    {1901, &TrackEditData::DuplicateNote},
    {1902, &TrackEditData::DuplicateSound},
    {1903, &TrackEditData::DuplicatePodcast},
};
// Numbers; a list counted from 1 over a field counted from 0 has a shift of 1.
struct NumberLine {
    int16_t id;
    int32_t TrackEditData::*field;
    int32_t shift;
};
constexpr NumberLine kNumberLines[] = {
    {1002, &TrackEditData::Nature, 1},
    {1014, &TrackEditData::SubCategory, 1},
    {1092, &TrackEditData::PeriodKind, 1},
    {1232, &TrackEditData::Quota, 0},
    {1235, &TrackEditData::Bpm, 0},
    {1237, &TrackEditData::Coefficient, 0},
    {1201, &TrackEditData::Colour, 0},
    {1202, &TrackEditData::PowerStart, 0},
    {1203, &TrackEditData::PowerMiddle, 0},
    {1204, &TrackEditData::PowerEnd, 0},
    {1205, &TrackEditData::Style, 0},
    {1206, &TrackEditData::TrackType, 0},
    {1207, &TrackEditData::TempoStart, 0},
    {1208, &TrackEditData::TempoMiddle, 0},
    {1209, &TrackEditData::TempoEnd, 0},
    {1222, &TrackEditData::ProtectDays, 0},
    {1223, &TrackEditData::ProtectHours, 0},
    {1224, &TrackEditData::ProtectMinutes, 0},
    {1271, &TrackEditData::AssociationKind, 0},
    {1310, &TrackEditData::PodcastProgram, 0},
    {1311, &TrackEditData::PodcastArticle, 0},
    {1352, &TrackEditData::MaxPlays, 0},
    {1353, &TrackEditData::PlaysDone, 0},
};
// Durations typed as minutes and seconds, with the hidden line of their seconds.
struct DurationLine {
    int16_t id;
    int16_t secondsLine;
    int32_t TrackEditData::*seconds;
    QString TrackEditData::*text;
};
constexpr DurationLine kDurationLines[] = {
    {1051, 1052, &TrackEditData::PlayDuration, &TrackEditData::PlayDurationText},
    {1053, 1054, &TrackEditData::IntroDuration, &TrackEditData::IntroDurationText},
    {1056, 1058, &TrackEditData::TheoreticalDuration, &TrackEditData::TheoreticalDurationText},
};
// Packed "O"/"N" fields shown as one yes/no line per place: place i (from 0) is line first + i.
struct PlaceLines {
    int16_t first;
    int places;
    QString TrackEditData::*flags;
};
constexpr PlaceLines kPlaceLines[] = {
    {1072, 10, &TrackEditData::ActiveStations},
    {1083, 9, &TrackEditData::ActiveSlots},
};
// Switches and the lines they show when on (0: no line).
struct SwitchLine {
    int16_t id;
    bool TrackEditData::*field;
    std::array<int16_t, 4> lines;
};
constexpr SwitchLine kSwitchLines[] = {
    {1055, &TrackEditData::TheoreticalDurationActive, {1056, 1059}},
    {1221, &TrackEditData::Protected, {1222, 1223, 1224, 1226}},
    {1351, &TrackEditData::PlayLimitActive, {1352, 1353}},
};

// A code and its label chosen in the code selection dialog, one code of a table.
struct CodeChoice {
    int16_t id;  // the label line, whose buttons are 1 "RAZ" (when it has one) and 2 "..."
    int16_t idLine;
    const char* table;
    QString TrackEditData::*code;
    QString TrackEditData::*label;
};
constexpr CodeChoice kCodeChoices[] = {
    {1013, 1012, "CATEG", &TrackEditData::CategoryCode, &TrackEditData::CategoryLabel},
    {1016, 1015, "ALBUM", &TrackEditData::AlbumCode, &TrackEditData::AlbumLabel},
    {1102, 1101, "PAQUE", &TrackEditData::BatchCode, &TrackEditData::BatchLabel},
    {1104, 1103, "CODEI", &TrackEditData::StartCode, &TrackEditData::StartLabel},
    {1106, 1105, "CODEO", &TrackEditData::EndCode, &TrackEditData::EndLabel},
    {1117, 1116, "LABEL", &TrackEditData::RecordLabelCode, &TrackEditData::RecordLabelName},
    {1119, 1118, "DISTR", &TrackEditData::DistributorCode, &TrackEditData::DistributorName},
};
constexpr int kCodeWidth = 5;

// A packed list of codes chosen in the code selection dialog: codes of one character, or of
// five for the subjects and the credits.
struct CodeListChoice {
    int16_t id;  // the category or line that owns the "Saisie" button
    int16_t idLine;
    int16_t listLine;
    const char* table;
    QString TrackEditData::*codes;
    int32_t most;
    int codeWidth;
};
constexpr CodeListChoice kCodeListChoices[] = {
    {1020, 1021, 1022, "SONOR", &TrackEditData::Sonorities, 5, 1},
    {1023, 1024, 1025, "VOIX ", &TrackEditData::Voices, 5, 1},
    {1026, 1027, 1028, "LIB01", &TrackEditData::FreeList1, 15, 1},
    {1029, 1030, 1031, "LIB02", &TrackEditData::FreeList2, 15, 1},
    {1032, 1033, 1034, "LIB03", &TrackEditData::FreeList3, 15, 1},
    {1035, 1036, 1037, "THEME", &TrackEditData::Subjects, 15, 5},
    {1108, 1107, 1109, "AUTEU", &TrackEditData::Authors, 10, 5},
    {1111, 1110, 1112, "COMPO", &TrackEditData::Composers, 10, 5},
    {1114, 1113, 1115, "INTER", &TrackEditData::Performers, 10, 5},
};

// The artists: the label line and its hidden code line.
struct ArtistChoice {
    int16_t id;
    int16_t idLine;
    QString TrackEditData::*code;
    QString TrackEditData::*label;
};
constexpr ArtistChoice kArtistChoices[] = {
    {1009, 1008, &TrackEditData::MainArtistCode, &TrackEditData::MainArtistLabel},
    {1011, 1010, &TrackEditData::SecondArtistCode, &TrackEditData::SecondArtistLabel},
};

// The header and footer tracks: the title line and its hidden code line.
struct LinkedTrack {
    int16_t id;
    int16_t idLine;
    QString TrackEditData::*code;
};
constexpr LinkedTrack kLinkedTracks[] = {
    {1252, 1251, &TrackEditData::HeaderTrackCode},
    {1254, 1253, &TrackEditData::FooterTrackCode},
};
constexpr int kTrackCodeWidth = 8;

QString Fixed(const QString& text, int width) {
    return text.left(width).leftJustified(width, u' ');
}
void Show(const Sheet& sheet, int16_t id, const QVariant& value) {
    if (Item* line = Line(sheet, id)) line->SetValue(value);
}
template <class Ids>
void ShowLines(const Sheet& sheet, const Ids& ids, bool shown) {
    for (int16_t id : ids) {
        if (id == 0) continue;
        if (Item* line = Line(sheet, id)) line->SetHidden(!shown);
    }
}
int32_t Whole(double number) {
    if (!std::isfinite(number)) return 0;
    return int32_t(std::nearbyint(std::clamp(number, double(INT32_MIN), double(INT32_MAX))));
}

// "mmm:ss" as typed in a masked line (blanks of the mask read as nothing) to seconds.
int32_t SecondsOf(const QString& text) {
    QString typed = text;
    typed.replace(u'_', u' ').replace(u'.', u':');
    const qsizetype colon = typed.indexOf(u':');
    if (colon < 0) return Whole(Lib_Public::Val(typed));
    return Whole(Lib_Public::Val(typed.left(colon)) * 60 + Lib_Public::Val(typed.mid(colon + 1)));
}
QString DurationText(int32_t seconds, int16_t minuteWidth) {
    const QString zero = QStringLiteral("0");
    return Lib_Public::N2S(seconds / 60, minuteWidth, 0, zero) + u':' +
           Lib_Public::N2S(seconds % 60, 2, 0, zero);
}

// The period lines a period kind shows: dates for kinds 1 and 3, weeks for kind 2.
void ShowPeriodLines(const Sheet& sheet, int32_t kind) {
    if (kind < 0 || kind > 3) return;
    ShowLines(sheet, std::initializer_list<int16_t>{1093, 1094}, kind == 1 || kind == 3);
    ShowLines(sheet, std::initializer_list<int16_t>{1095}, kind == 2);
}

// The flags with one place ticked or cleared. Every other place is written as the sheet shows it:
// "O" stays, anything else (a blank among them) becomes "N", since a blank station place would
// move the places after it in the packed station field.
QString FlagsTicked(const QString& flags, int places, int place, bool ticked) {
    QString written(places, u'N');
    for (int i = 0; i < places && i < flags.size(); ++i) {
        if (flags.at(i) == u'O') written[i] = u'O';
    }
    written[place] = ticked ? u'O' : u'N';
    return written;
}

QString WeeksText(const QString& flags) {
    QString text;
    for (int week = 1; week <= flags.size(); ++week) {
        if (flags.at(week - 1) == u'O')
            text += Lib_Public::N2S(week, 2, 0, QStringLiteral("0")) + u',';
    }
    return text;
}

// Whether the line's value was one a table names; false for a line no table names.
bool ApplyTableValue(const Sheet& sheet, const Item& line, TrackEditData& track) {
    const int16_t id = line.Id();
    const QVariant value = line.Data();
    for (const TextLine& entry : kTextLines) {
        if (entry.id != id) continue;
        track.*entry.field = value.toString();
        return true;
    }
    for (const FlagLine& entry : kFlagLines) {
        if (entry.id != id) continue;
        track.*entry.field = value.toBool();
        return true;
    }
    for (const NumberLine& entry : kNumberLines) {
        if (entry.id != id) continue;
        track.*entry.field = value.toInt() - entry.shift;
        if (id == 1092) ShowPeriodLines(sheet, track.PeriodKind);
        if (id == 1271)
            ShowLines(sheet, std::initializer_list<int16_t>{1273}, track.AssociationKind != 0);
        return true;
    }
    for (const DurationLine& entry : kDurationLines) {
        if (entry.id != id) continue;
        track.*entry.seconds = SecondsOf(line.Value());
        track.*entry.text = DurationText(track.*entry.seconds, id == 1053 ? 2 : 3);
        Show(sheet, entry.secondsLine, track.*entry.seconds);
        return true;
    }
    for (const PlaceLines& entry : kPlaceLines) {
        if (id < entry.first || id >= entry.first + entry.places) continue;
        track.*entry.flags =
            FlagsTicked(track.*entry.flags, entry.places, id - entry.first, value.toBool());
        return true;
    }
    for (const SwitchLine& entry : kSwitchLines) {
        if (entry.id != id) continue;
        track.*entry.field = value.toBool();
        ShowLines(sheet, entry.lines, track.*entry.field);
        return true;
    }
    return false;
}

void ApplyValue(const Sheet& sheet, Item& line, TrackEditData& track) {
    if (ApplyTableValue(sheet, line, track)) return;
    const int16_t id = line.Id();
    switch (id) {
        case 1238: track.PlayCount = Whole(Lib_Public::Val(line.Value())); break;
        case 1093: track.ValidFrom = line.Data().toDate(); break;
        case 1094: track.ValidTo = line.Data().toDate(); break;
        case 1261:
        case 1262:
        case 1263: track.Classifications[size_t(id - 1261)] = line.Value(); break;
        // The save files the picture under the track's code.
        case 1042: track.ImageFile = line.PicturePath(); break;
        default: break;
    }
}

// --- Buttons ---

// The code selection dialog on one list of the station's codes; true when the user validated.
bool ChooseInCodeDialog(const Sheet& sheet, const QString& table, const QString& codes,
                        const QString& caption, int32_t most) {
    FrmSelectSVFCN& dialog = FrmSelectSVFCN::Instance();
    const int16_t base = Program.CurrentBase;
    QString last;
    dialog.InitSVFCN(base, MusicRecordStation(base), table, codes, caption, most, last);
    return dialog.ShowModal(MainWindow(sheet)) == 1;
}

void CodeChoiceButton(const Sheet& sheet, const CodeChoice& choice, int16_t pressed,
                      TrackEditData& track) {
    if (pressed == 1) {
        track.*choice.code = Fixed({}, kCodeWidth);
        (track.*choice.label).clear();
        Show(sheet, choice.idLine, QString());
        Show(sheet, choice.id, QString());
        track.Changed = true;
        return;
    }
    if (pressed != 2) return;
    Item* line = Line(sheet, choice.id);
    const QString caption = line ? line->Caption() : QString();
    if (!ChooseInCodeDialog(sheet, QString::fromLatin1(choice.table), track.*choice.code, caption,
                            1))
        return;
    const FrmSelectSVFCN& dialog = FrmSelectSVFCN::Instance();
    track.*choice.code = Fixed(dialog.PbSIdSelectionne, kCodeWidth);
    track.*choice.label = dialog.PbSLibSelectionne;
    Show(sheet, choice.idLine, track.*choice.code);
    Show(sheet, choice.id, track.*choice.label);
    track.Changed = true;
}

void CodeListButton(const Sheet& sheet, const CodeListChoice& choice, TrackEditData& track) {
    Item* owner = Line(sheet, choice.id);
    const QString caption = owner ? owner->Caption() : QString();
    if (!ChooseInCodeDialog(sheet, QString::fromLatin1(choice.table), track.*choice.codes, caption,
                            choice.most))
        return;
    const FrmSelectSVFCN& dialog = FrmSelectSVFCN::Instance();
    track.*choice.codes = Fixed(dialog.PbSIdSelectionne, choice.most * choice.codeWidth);
    Show(sheet, choice.idLine, dialog.PbSIdSelectionne);
    Show(sheet, choice.listLine, dialog.PbSLibSelectionne);
    if (Item* category = Line(sheet, choice.id))
        category->SetExpanded(!IsBlank(dialog.PbSLibSelectionne));
    track.Changed = true;
}

void WeeksButton(const Sheet& sheet, TrackEditData& track) {
    if (!ChooseInCodeDialog(sheet, QStringLiteral("SEMAI"), track.ActiveWeeks,
                            QStringLiteral("Semaines"), 53))
        return;
    track.ActiveWeeks = FrmSelectSVFCN::Instance().PbSIdSelectionne;
    Show(sheet, 1096, track.ActiveWeeks);
    Show(sheet, 1095, WeeksText(track.ActiveWeeks));
    track.Changed = true;
}

// Which track the sheet holds: what tells a wait's answer it still belongs to it.
QString HolderOf(const TrackEditData& track) {
    return IsBlank(track.Code) ? track.Label : track.Code;
}

void ArtistButton(const Sheet& sheet, const ArtistChoice& choice, int16_t pressed,
                  TrackEditData& track) {
    if (pressed == 1) {
        track.*choice.code = Fixed({}, kCodeWidth);
        (track.*choice.label).clear();
        Show(sheet, choice.idLine, QString());
        Show(sheet, choice.id, QString());
        track.Changed = true;
        return;
    }
    if (pressed != 2) return;
    const int16_t base = Program.CurrentBase;
    const QString before = HolderOf(track);
    if (FrmSelectArtistes::ShowAndWait(MainWindow(sheet), base, MusicRecordStation(base),
                                       track.*choice.code, 1) != 1)
        return;
    // The wait let the user pick another title: the choice was made for the one that is gone.
    FrmSelectArtistes* dialog = FrmSelectArtistes::Loaded();
    if (dialog == nullptr || HolderOf(track) != before) return;
    track.*choice.code = Fixed(dialog->PbSIdSelectionne, kCodeWidth);
    track.*choice.label = dialog->PbSLibSelectionne;
    Show(sheet, choice.idLine, track.*choice.code);
    Show(sheet, choice.id, track.*choice.label);
    track.Changed = true;
}

// A choice in the picker of exclusions or of titles: the picker after a validation, else null.
FrmSelectData* ChooseInDataPicker(const Sheet& sheet,
                                  const std::function<void(FrmSelectData&)>& init) {
    FrmSelectData* dialog = FrmSelectData::Load();
    if (dialog == nullptr) return nullptr;
    init(*dialog);
    dialog->ShowModal(MainWindow(sheet));
    return dialog->PbIUserResponse == 1 ? dialog : nullptr;
}

void ExclusionButton(const Sheet& sheet, int16_t pressed, TrackEditData& track) {
    if (pressed == 1) {
        if (!AskYes(kAskNoExclusion)) return;
        track.ExclusionCode = Fixed({}, kCodeWidth);
        track.ExclusionLabel.clear();
        Show(sheet, 1018, QString());
        track.Changed = true;
        return;
    }
    if (pressed != 2) return;
    Item* idLine = Line(sheet, 1017);
    const QString current = idLine ? idLine->Value() : QString();
    FrmSelectData* dialog =
        ChooseInDataPicker(sheet, [&](FrmSelectData& d) { d.InitExclusion(current); });
    if (dialog == nullptr) return;
    track.ExclusionCode = Fixed(dialog->PbSIdSelectionne, kCodeWidth);
    track.ExclusionLabel = dialog->PbSLibSelectionne;
    Show(sheet, 1017, dialog->PbSIdSelectionne);
    Show(sheet, 1018, dialog->PbSLibSelectionne);
    track.Changed = true;
}

void LinkedTrackButton(const Sheet& sheet, const LinkedTrack& link, int16_t pressed,
                       TrackEditData& track) {
    if (pressed == 1) {
        track.*link.code = Fixed({}, kTrackCodeWidth);
        Show(sheet, link.idLine, QString());
        Show(sheet, link.id, QString());
        track.Changed = true;
        return;
    }
    if (pressed != 2) return;
    const QString current = track.*link.code;
    FrmSelectData* dialog =
        ChooseInDataPicker(sheet, [&](FrmSelectData& d) { d.InitMorceau(current, QString()); });
    if (dialog == nullptr) return;
    track.*link.code = Fixed(dialog->PbSIdSelectionne, kTrackCodeWidth);
    Show(sheet, link.idLine, track.*link.code);
    Show(sheet, link.id, dialog->PbSLibSelectionne);
    track.Changed = true;
}

void ResetPlayCount(const Sheet& sheet, TrackEditData& track) {
    track.PlayCount = 0;
    Show(sheet, 1238, QStringLiteral("0"));
    track.Changed = true;
}

void ShowPicture(const Sheet& sheet, const TrackEditData& track) {
    FrmPicture* window = FrmPicture::Load(MainWindow(sheet));
    if (window == nullptr) return;
    window->ChargerImage(track.ImageFile);
    window->show();
    window->raise();
}

void OpenTrackNote(const Sheet& sheet, const TrackEditData& track) {
    if (IsBlank(track.Code)) return;
    AfficherNote(MainWindow(sheet), track.Label, track.NoteFile, true, {},
                 Fixed(track.Code, kTrackCodeWidth));
}

void RunButton(const Sheet& sheet, int16_t id, int16_t pressed, TrackEditData& track) {
    for (const CodeChoice& choice : kCodeChoices) {
        if (choice.id == id) return CodeChoiceButton(sheet, choice, pressed, track);
    }
    for (const CodeListChoice& choice : kCodeListChoices) {
        if (choice.id == id) return CodeListButton(sheet, choice, track);
    }
    for (const ArtistChoice& choice : kArtistChoices) {
        if (choice.id == id) return ArtistButton(sheet, choice, pressed, track);
    }
    for (const LinkedTrack& link : kLinkedTracks) {
        if (link.id == id) return LinkedTrackButton(sheet, link, pressed, track);
    }
    switch (id) {
        case 1018: ExclusionButton(sheet, pressed, track); break;
        case 1095: WeeksButton(sheet, track); break;
        case 1238: ResetPlayCount(sheet, track); break;
        case 1041: ShowPicture(sheet, track); break;
        case 1046: OpenTrackNote(sheet, track); break;
        default: break;
    }
}

}  // namespace

void TrackSheet_ValueChanged(RecordView& view, PropertyGrid::Item* item) {
    Lib_Public::EntryTrace(kValueLabel);
    if (item == nullptr) return;
    const Sheet sheet = view.RecordSheet(1);
    Lib_Public::TrapStep(kValueLabel, [&] { ApplyValue(sheet, *item, TrackEditBuffer); });
    TrackEditBuffer.Changed = true;
}

void TrackSheet_InplaceButtonDown(RecordView& view, PropertyGrid::Button* button) {
    Lib_Public::EntryTrace(kButtonLabel);
    if (button == nullptr || button->Line() == nullptr) return;
    const Sheet sheet = view.RecordSheet(1);
    const int16_t id = button->Line()->Id();
    const int16_t pressed = button->Id();
    Lib_Public::TrapStep(kButtonLabel, [&] { RunButton(sheet, id, pressed, TrackEditBuffer); });
}

}  // namespace Lib_Records
