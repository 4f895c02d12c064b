// The track sheet's frame and its first categories: the nature of the track, the duplication
// choices, identity and programming lines, dates, code lists, picture, note, durations and
// validity, and the hiding of the lines the options switch off once every category is built.
#include "records/track_sheet.h"

#include <QImage>
#include <QListWidget>
#include <QVariant>
#include <array>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "dialogs/frm_picture.h"
#include "options/frm_setup.h"
#include "options/music_labels.h"
#include "platform/paths/path_mapper.h"
#include "platform/propertygrid/property_grid.h"
#include "records/label_lookups.h"
#include "records/record_view.h"
#include "records/sheet_code_lists.h"
#include "records/sheet_line_widths.h"
#include "records/sheet_look.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet_lines.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "state/viewers_state.h"
#include "system/files.h"

namespace Lib_PropertyGrid {

namespace {

using PropertyGrid::Item;
using PropertyGrid::ItemKind;
using namespace TrackLines;

// Handed to the traps, the entry trace and the file checks below, so a failure is reported under
// this one name whichever method it came from.
const QString kLabel = QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_01_Morceau");

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool IsBlank(const QString& text) {
    return BlankText::IsBlank(text);
}

// A yes/no flag of a packed "O"/"N" field, place from 0.
bool FlagAt(const QString& flags, int place) {
    // A place past the end of the field reads as an empty string, so a short or empty field counts
    // as "no" for the places it lacks.
    return flags.mid(place, 1) == QStringLiteral("O");
}

QString Padded(int32_t number, int16_t width) {
    return Lib_Public::N2S(number, width, 0, QStringLiteral("0"));
}

// Minutes are not carried into hours, and minuteWidth only sets the zero padding: 245 seconds at
// width 3 gives 245 / 60 = 4 and 245 % 60 = 5, so "004:05", while 4000 seconds at width 2 gives
// "66:40".
QString DurationText(int32_t seconds, int16_t minuteWidth) {
    return Padded(seconds / 60, minuteWidth) + u':' + Padded(seconds % 60, 2);
}

// Compares the first three characters, case included, with the prefix table. A blank code and a
// prefix the table lacks both give 0, the one nature for which AddLine leaves the kMusic lines
// visible.
int32_t NatureOfCode(const QString& code) {
    if (IsBlank(code)) return 0;
    for (const NaturePrefix& entry : kNaturePrefixes) {
        if (code.left(3) == QLatin1String(entry.prefix)) return entry.nature;
    }
    return 0;
}

// An index outside the configured bases gives null instead of a bad reference; the picture and
// note steps test for it when they form their paths.
const BaseDescriptor* BaseOf(int16_t base) {
    return base >= 0 && size_t(base) < Site.Bases.size() ? &Site.Bases[size_t(base)] : nullptr;
}

// One rebuild's state: the build, the track's nature and the step guard.
class TrackSheetBuilder {
public:
    // Only references are kept, so the build and its edit record must outlive the builder, and
    // whatever the steps write to track_ lands directly in the caller's record.
    explicit TrackSheetBuilder(TrackSheetBuild& build) : b_(build), track_(build.track) {}

    void DeriveNature();
    void WriteDurationTexts();
    void AddDuplication();
    void AddLines(Item* category, const LineSpec* first, const LineSpec* last);
    void AddTrack();
    void AddDates();
    void AddCodeList(const CodeListCategory& spec);
    void AddPicture();
    void AddNote();
    void AddDurations();
    void AddValidity();
    void HideSwitchedOffLines();

private:
    // Runs one step under its own trap. Results leave a step through captured variables, which
    // keep their initial value if it stops early; that is why callers test pointers for null
    // afterwards. A return inside a step leaves that step alone, not the method around it.
    template <class Step>
    void Guarded(Step&& step) {
        Lib_Public::TrapStep(kLabel, std::forward<Step>(step));
    }
    Item* AddCategory(const char* caption, int16_t id);
    Item* AddLine(Item* parent, const LineSpec& spec);
    void AddChoices(Item* line, Choices choices);

    TrackSheetBuild& b_;
    TrackEditData& track_;
};

// A duplicate takes its nature from the track it is copied from, since its own code does not
// describe it yet. This must run before the lines are added, because AddLine tests Nature to hide
// the music lines. The save also picks the code prefix of a new track from Nature.
void TrackSheetBuilder::DeriveNature() {
    Guarded([&] {
        track_.Nature = NatureOfCode(track_.DuplicateMode ? track_.DuplicateSource : track_.Code);
    });
}

// Fills the text forms in the edit record before any line is built, since the lines take their
// values from that record. Each text has its own guard, so one failure does not cost the other
// two.
void TrackSheetBuilder::WriteDurationTexts() {
    Guarded([&] { track_.PlayDurationText = DurationText(track_.PlayDuration, 3); });
    Guarded([&] { track_.IntroDurationText = DurationText(track_.IntroDuration, 2); });
    Guarded([&] { track_.TheoreticalDurationText = DurationText(track_.TheoreticalDuration, 3); });
}

// Returns null when the grid did not deliver a category. AddLines may still be called with that
// null: AddLine then returns null for every line, and nothing is added.
Item* TrackSheetBuilder::AddCategory(const char* caption, int16_t id) {
    Item* category = nullptr;
    Guarded([&] {
        category = b_.grid.AddCategory(Text(caption));
        category->SetId(id);
    });
    return category;
}

// Choice values count from 1 while the tables count from 0, so the entry at index 0 gets value 1.
// A line's value must use the same numbering to select the right entry, as the period line does by
// adding 1 to PeriodKind.
void TrackSheetBuilder::AddChoices(Item* line, Choices choices) {
    switch (choices) {
        case Choices::None: return;
        case Choices::Natures:
            for (size_t i = 0; i < kNatureChoices.size(); ++i)
                line->AddChoice(Text(kNatureChoices[i]), int32_t(i + 1));
            return;
        case Choices::SubCategories:
            for (int i = 0; i < kSubCategoryChoices; ++i)
                line->AddChoice(b_.labels.TexteMusSSCat(i), i + 1);
            return;
        case Choices::Quotas:
            for (size_t i = 0; i < kQuotaChoices.size(); ++i)
                line->AddChoice(Text(kQuotaChoices[i]), int32_t(i + 1));
            return;
    }
}

// Turns one table row into a grid line. The pointer is set by the first statement of the guarded
// step, so if a later setting fails the line is still returned, with the settings made so far, and
// its child lines can still be attached to it.
Item* TrackSheetBuilder::AddLine(Item* parent, const LineSpec& spec) {
    if (parent == nullptr) return nullptr;
    Item* line = nullptr;
    Guarded([&] {
        line = parent->AddLine(spec.kind, Text(spec.caption), spec.value(track_));
        line->SetId(spec.id);
        if (spec.description) line->SetDescription(Text(spec.description));
        AddChoices(line, spec.choices);
        // An upper bound of 0 means that the row asks for no range, whatever its lower bound says.
        if (spec.upper != 0) line->SetRange(spec.lower, spec.upper);
        if (spec.mask) line->SetMask(Text(spec.mask), Text(spec.prompt));
        if ((spec.rules & kLabelOfCode) != 0) line->SetFlags(0);
        const bool builtIn = spec.kind == ItemKind::List || spec.kind == ItemKind::YesNo ||
                             spec.kind == ItemKind::Date;
        if (builtIn && (spec.rules & kNoFirstButton) == 0) SetUpFirstButton(line);
        if (spec.clearTip) {
            AddSheetButton(line, 1, QStringLiteral("RAZ"), Text(spec.clearTip));
        }
        if (spec.pickTip) AddSheetButton(line, 2, QStringLiteral("..."), Text(spec.pickTip));

        // kReadOnlyWhenCoded replaces the result of kReadOnly rather than adding to it: a row with
        // both rules is open while the track has no code and locked once it has one.
        bool readOnly = (spec.rules & kReadOnly) != 0;
        if ((spec.rules & kReadOnlyWhenCoded) != 0) readOnly = !IsBlank(track_.Code);
        line->SetReadOnly(readOnly);

        // The tests below can only turn hidden on, so one matching reason is enough and a later
        // test cannot bring a line back.
        bool hidden = (spec.rules & kHidden) != 0;
        if ((spec.rules & kAlbumTab) != 0 && b_.labels.CheckMusTabVisible(kAlbumBox) != 1)
            hidden = true;
        if ((spec.rules & kTheoretical) != 0 && !track_.TheoreticalDurationActive) hidden = true;
        if (spec.hiddenWhenBlank && IsBlank(spec.hiddenWhenBlank(track_))) hidden = true;
        // The nature is tested only on what the settings left visible.
        if (!hidden && (spec.rules & kMusic) != 0 && track_.Nature != 0) hidden = true;
        line->SetHidden(hidden);

        // Rows without this rule keep the grid's own expansion state; rows with it are opened or
        // folded explicitly on each build.
        if ((spec.rules & kOpenForSecondArtist) != 0) {
            line->SetExpanded(!IsBlank(track_.SecondArtistCode));
        }
    });
    return line;
}

// Table order carries the nesting: each kChild row goes under the nearest earlier row without that
// rule. For rows A, child, child, B, both children hang from A. Children do not replace previous,
// so there is one level only. If A could not be created, previous is null and its children are
// dropped instead of landing under an older line.
void TrackSheetBuilder::AddLines(Item* category, const LineSpec* first, const LineSpec* last) {
    Item* previous = nullptr;
    for (const LineSpec* spec = first; spec != last; ++spec) {
        if ((spec->rules & kChild) != 0) {
            AddLine(previous, *spec);
        } else {
            previous = AddLine(category, *spec);
        }
    }
}

// The category exists only while a duplicate is being prepared. Each row names a yes/no member of
// the edit record through a member pointer, so a new choice needs a table row and no code here.
void TrackSheetBuilder::AddDuplication() {
    if (!track_.DuplicateMode) return;
    Item* category = nullptr;
    Guarded([&] { category = b_.grid.AddCategory(QStringLiteral("Duplication")); });
    if (category == nullptr) return;
    for (const DuplicationLine& entry : kDuplicationLines) {
        if (entry.firstVariantOnly && b_.variant != 1) continue;
        Guarded([&] {
            Item* line =
                category->AddLine(ItemKind::YesNo, Text(entry.caption), track_.*(entry.flag));
            line->SetId(entry.id);
            SetUpFirstButton(line);
        });
    }
    Guarded([&] { category->SetExpanded(true); });
}

void TrackSheetBuilder::AddTrack() {
    Item* category = AddCategory("Morceau", 1001);
    AddLines(category, std::begin(kTrackLines), std::end(kTrackLines));
    if (category) Guarded([&] { category->SetExpanded(false); });
}

void TrackSheetBuilder::AddDates() {
    Item* category = AddCategory("Dates", 1240);
    AddLines(category, std::begin(kDateLines), std::end(kDateLines));
    if (category) Guarded([&] { category->SetExpanded(false); });
}

// Looks up the codes first, then shows the result twice: a hidden line holds the ids and a
// read-only line the labels. If the lookup fails, the category is still built so that the user can
// reach its entry button, with whatever the two strings then hold.
void TrackSheetBuilder::AddCodeList(const CodeListCategory& spec) {
    QString ids;
    QString labels;
    Guarded([&] {
        const QString& codes = track_.*(spec.codes);
        const QString table = QLatin1String(spec.table);
        // fiveCharacterCodes both chooses the lookup and is an argument of it: 0 takes the first
        // function, and another value is passed on to the second.
        if (spec.fiveCharacterCodes == 0) {
            InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN(
                b_.base, b_.station, codes, table, ids, labels);
        } else {
            InitGeneralPropertyGridMusique_01_Morceau_IdLib_SujAutComInt(
                b_.base, b_.station, codes, table, spec.fiveCharacterCodes, ids, labels);
        }
    });
    Item* category = nullptr;
    Guarded([&] {
        // A row without a fixed caption is a free list, whose title comes from the options under
        // its freeList number.
        const QString caption =
            spec.caption ? Text(spec.caption) : b_.labels.TexteMusFCN(spec.freeList);
        category = b_.grid.AddCategory(caption);
        category->SetId(spec.id);
        category->SetFlags(PropertyGrid::kFlagButton);
        SetUpFirstButton(category, QStringLiteral("Saisie"),
                         QStringLiteral("Saisie / Modification"));
    });
    if (category == nullptr) return;
    Guarded([&] {
        Item* line = category->AddLine(ItemKind::Text, QStringLiteral("Id"), ids);
        line->SetId(spec.idLine);
        line->SetHidden(true);
    });
    Guarded([&] {
        Item* line = category->AddLine(ItemKind::Text, QStringLiteral("Liste"), labels);
        line->SetId(spec.listLine);
        line->SetDescription(Text(spec.description));
        line->SetRowHeight(40);
        line->SetTextLines(4);
        line->SetReadOnly(true);
    });
    Guarded([&] { category->SetExpanded(!IsBlank(labels)); });
    // A negative freeList marks a category that no options box controls. For the others the boxes
    // follow one another, so list 2 is governed by box kFirstFreeListBox + 2, and any answer but 1
    // hides the category.
    if (spec.freeList >= 0) {
        Guarded([&] {
            category->SetHidden(b_.labels.CheckMusTabVisible(kFirstFreeListBox + spec.freeList) !=
                                1);
        });
    }
}

void TrackSheetBuilder::AddPicture() {
    Item* category = nullptr;
    Guarded([&] {
        category = b_.grid.AddCategory(QStringLiteral("Image"));
        category->SetId(1041);
        category->SetFlags(PropertyGrid::kFlagButton);
        SetUpFirstButton(category, QStringLiteral("Visualiser"),
                         QStringLiteral("Visualiser l'image"));
    });
    const BaseDescriptor* base = BaseOf(b_.base);
    Guarded([&] {
        // The path is worked out anew from the code on each build, and is emptied for a blank code
        // or an unknown base. The save files its picture from ImageFile, so a rebuild before the
        // save replaces any other path put there. It must come before the line and the picture
        // window, which both read it.
        const QString code = BlankText::Trim(track_.Code);
        track_.ImageFile = code.isEmpty() || base == nullptr
                               ? QString()
                               : base->TrackImageFolder + code + QStringLiteral(".jpg");
    });
    if (category != nullptr) {
        Item* line = nullptr;
        Guarded([&] {
            line = category->AddLine(ItemKind::Picture, QStringLiteral("Image"), track_.ImageFile);
            line->SetId(1042);
            line->SetPicturePath(track_.ImageFile);
        });
        if (line != nullptr) {
            // A file that holds no readable picture leaves the line without one, unreported.
            Guarded([&] {
                if (!IsBlank(track_.Code) &&
                    Lib_Systeme::File_Exist(track_.ImageFile, kLabel, false))
                    line->SetPicture(QImage(Paths::ToNative(track_.ImageFile)));
            });
            Guarded([&] {
                SetUpFirstButton(line, QStringLiteral("..."),
                                 QStringLiteral("Charger un fichier image"));
            });
        }
        Guarded([&] { category->SetExpanded(false); });
    }
    // Runs whether or not the category could be built, so an open picture window follows the sheet
    // to the current track, also when ImageFile is empty. Both the loaded flag and the pointer are
    // tested before the window is used.
    Guarded([&] {
        if (!Viewers.FrmPictureLoaded) return;
        if (FrmPicture* window = FrmPicture::Loaded()) window->ChargerImage(track_.ImageFile);
    });
}

void TrackSheetBuilder::AddNote() {
    Item* category = nullptr;
    Guarded([&] {
        category = b_.grid.AddCategory(QStringLiteral("Bloc-Note"));
        category->SetId(1046);
        category->SetFlags(PropertyGrid::kFlagButton);
        SetUpFirstButton(category, QStringLiteral("Saisie"),
                         QStringLiteral("Saisie / Modification"));
    });
    const BaseDescriptor* base = BaseOf(b_.base);
    // The path is formed even without a code, and then its file name is just ".rtf". The existence
    // test below therefore checks the code first, so that such a file is not taken for the note of
    // an unsaved track.
    Guarded([&] {
        track_.NoteFile = (base ? base->NotesFolder : QString()) + QStringLiteral("Disque\\") +
                          BlankText::Trim(track_.Code) + QStringLiteral(".rtf");
    });
    bool exists = false;
    Guarded([&] {
        exists = !IsBlank(track_.Code) && Lib_Systeme::File_Exist(track_.NoteFile, kLabel, false);
    });
    if (category == nullptr) return;
    Guarded([&] {
        Item* line =
            category->AddLine(ItemKind::Text, QStringLiteral("Fichier Bloc-Note"), track_.NoteFile);
        line->SetId(1047);
        line->SetDescription(QStringLiteral("Bloc note lié au morceau"));
        line->SetReadOnly(true);
        // The line is built even when there is no note file and only hidden, so the sheet still
        // holds the path under id 1047.
        line->SetHidden(!exists);
    });
    Guarded([&] { category->SetExpanded(false); });
}

void TrackSheetBuilder::AddDurations() {
    Item* category = AddCategory("Durées", 1050);
    AddLines(category, std::begin(kDurationLines), std::end(kDurationLines));
    if (category) Guarded([&] { category->SetExpanded(false); });
}

void TrackSheetBuilder::AddValidity() {
    Item* category = nullptr;
    Guarded([&] {
        category = b_.grid.AddCategory(QStringLiteral("Validité"));
        category->SetId(1070);
        category->SetFlags(0);
        AddSheetButton(category, 1, QStringLiteral("..."),
                       QStringLiteral("Gérer les périodes des validité"));
    });
    if (category == nullptr) return;

    // A parent line with one yes/no line per caption of the options; a blank caption hides its
    // line but keeps it, so that the ids stay those of the places.
    auto addFlags = [&](int16_t id, const char* caption, const char* description, int count,
                        QString (MusicLabels::*captionOf)(int) const, const QString& flags) {
        Item* parent = nullptr;
        Guarded([&] {
            parent = category->AddLine(ItemKind::Text, Text(caption), QString());
            parent->SetId(id);
            parent->SetDescription(Text(description));
        });
        if (parent == nullptr) return;
        for (int i = 0; i < count; ++i) {
            Guarded([&] {
                const QString text = (b_.labels.*captionOf)(i);
                Item* line = parent->AddLine(ItemKind::YesNo, text, FlagAt(flags, i));
                // The parent has id itself and its places follow: for the stations, place 0 is
                // 1072 and place 3 is 1075. The id therefore gives the place in the packed flags,
                // which is why places may be hidden but not skipped.
                line->SetId(int16_t(id + 1 + i));
                line->SetHidden(IsBlank(text));
            });
        }
        Guarded([&] { parent->SetExpanded(false); });
    };
    // The fixed ids bound the counts. Stations can use 1072 to 1081, ten places at most, before
    // the parent at 1082; the slots can use 1083 to 1091, nine at most, before the period at 1092.
    // A larger count would give two lines the same id.
    addFlags(1071, "Stations", "Gestion des zones actives", kStationLines,
             &MusicLabels::TexteLibelleStation, track_.ActiveStations);
    addFlags(1082, "Tranches", "Gestion des Tranches", kSlotLines, &MusicLabels::TexteMusTranche,
             track_.ActiveSlots);

    // PeriodKind counts from 0 and the choices from 1, hence the added 1: kind 0 selects the first
    // entry.
    Guarded([&] {
        Item* line =
            category->AddLine(ItemKind::List, QStringLiteral("Période"), track_.PeriodKind + 1);
        line->SetId(1092);
        line->SetDescription(QStringLiteral("Nature de la période"));
        for (size_t i = 0; i < kPeriodChoices.size(); ++i)
            line->AddChoice(Text(kPeriodChoices[i]), int32_t(i + 1));
        SetUpFirstButton(line);
    });
    Item* from = nullptr;
    Item* to = nullptr;
    // The line is handed back through the reference parameter because the period rule further down
    // needs both date lines to show or hide them.
    auto addDate = [&](Item*& line, int16_t id, const char* caption, const QDate& value,
                       const char* description) {
        Guarded([&] {
            line = category->AddLine(ItemKind::Date, Text(caption), value);
            line->SetId(id);
            line->SetDescription(Text(description));
            SetUpFirstButton(line);
        });
    };
    addDate(from, 1093, "Début", track_.ValidFrom, "Date de début de validité");
    addDate(to, 1094, "Fin", track_.ValidTo, "Date de fin de validité");

    Item* weeks = nullptr;
    Guarded([&] {
        QString text;
        for (int week = 1; week <= kWeeks; ++week) {
            // Week 1 is place 0 of the flags. Flags starting "ONO", with no other week set, give
            // "01,03,": every listed week is followed by a comma, the last one included.
            if (FlagAt(track_.ActiveWeeks, week - 1)) text += Padded(week, 2) + u',';
        }
        weeks = category->AddLine(ItemKind::Text, QStringLiteral("Semaines"), text);
        weeks->SetId(1095);
        weeks->SetFlags(0);
        AddSheetButton(weeks, 2, QStringLiteral("..."),
                       QStringLiteral("Modifier les semaines actives"));
    });
    // The hidden line carries the raw flags beside the readable week list, which is only a text
    // derived from them.
    Guarded([&] {
        Item* line = category->AddLine(ItemKind::Text, QString(), track_.ActiveWeeks);
        line->SetId(1096);
        line->SetHidden(true);
    });

    // Applied after the three lines exist, as it changes their visibility. A PeriodKind that
    // matches no table row leaves them as they were created, and a line that could not be created
    // is passed over.
    Guarded([&] {
        for (const PeriodLines& entry : kPeriodLines) {
            if (entry.kind != track_.PeriodKind) continue;
            if (from) from->SetHidden(!entry.dates);
            if (to) to->SetHidden(!entry.dates);
            if (weeks) weeks->SetHidden(!entry.weeks);
        }
    });
    Guarded([&] { category->SetExpanded(false); });
}

// The options keep two parallel lists: entry i of the first is a caption, selected when the line
// is to be shown, and entry i of the second is the id of that line. Selected entries are left
// alone rather than shown, so a line hidden for another reason stays hidden. Lines are found by id
// in the grid, so this must follow every step that adds some.
void TrackSheetBuilder::HideSwitchedOffLines() {
    QListWidget* captions = nullptr;
    QListWidget* ids = nullptr;
    Guarded([&] {
        captions = b_.labels.ListeMorceauxLigVisibles(0);
        ids = b_.labels.ListeMorceauxLigVisibles(1);
    });
    if (captions == nullptr || ids == nullptr) return;
    for (int i = 0; i < captions->count(); ++i) {
        Guarded([&] {
            if (captions->item(i)->isSelected()) return;
            QListWidgetItem* entry = ids->item(i);
            // An id entry that does not exist counts as 0, as does the text of one that holds no
            // number, and is skipped below.
            const int32_t id = entry ? int32_t(Lib_Public::Val(entry->text())) : 0;
            // Lines without an id (the "Duplication" category) are never named by the setting.
            if (id == 0) return;
            if (Item* line = b_.grid.FindItem(int16_t(id))) line->SetHidden(true);
        });
    }
}

}  // namespace

// Rebuilds the whole sheet from the edit record. The derived values come first because the lines
// read them, then the categories in the order they appear, and last the two passes that work on
// finished lines. The build also writes to the record: nature, duration texts, picture path and
// note path.
void BuildTrackSheet(TrackSheetBuild& build) {
    TrackSheetBuilder builder(build);
    builder.DeriveNature();
    builder.WriteDurationTexts();
    // Lives until the function returns, so its scope spans every addition and both final passes.
    // Creating it later would leave the first categories outside it.
    SheetRebuild rebuild(build.grid);
    builder.AddDuplication();
    builder.AddTrack();
    builder.AddDates();
    for (const CodeListCategory& spec : kCodeListCategories) builder.AddCodeList(spec);
    builder.AddPicture();
    builder.AddNote();
    builder.AddDurations();
    builder.AddValidity();
    // These two builders add to the same grid but are not methods of the class, so each gets its
    // own trap here; a failure in the criteria still lets the internet categories be built.
    Lib_Public::TrapStep(kLabel, [&] { AddTrackCriteriaCategories(build); });
    Lib_Public::TrapStep(kLabel, [&] { AddTrackInternetCategories(build); });
    builder.HideSwitchedOffLines();
    // Comes last because it can limit only the lines that are already in the grid.
    Lib_Public::TrapStep(kLabel, [&] { LimitLineLengths(build.grid, kTrackLineWidths); });
}

// Gathers what a build needs and runs it on sheet 1 of the view. Without that sheet or the options
// window nothing is built and the edit record is left untouched.
void InitGeneralPropertyGridMuSique_01_Morceau(Lib_Records::RecordView& view) {
    Lib_Public::EntryTrace(kLabel);
    Lib_Public::TrapStep(kLabel, [&] {
        PropertyGrid::Grid* grid = view.RecordSheet(1);
        FrmSetup* setup = FrmSetup::Instance();
        if (grid == nullptr || setup == nullptr) return;
        // The values are matched to the fields of TrackSheetBuild by position, so their order must
        // follow its declaration. The edit record is the shared TrackEditBuffer, the same one the
        // track save writes from.
        TrackSheetBuild build{*grid,
                              TrackEditBuffer,
                              setup->MusLabels(),
                              setup->TrackSheetVariant(),
                              Program.CurrentBase,
                              Lib_Records::MusicRecordStation(Program.CurrentBase)};
        BuildTrackSheet(build);
    });
}

}  // namespace Lib_PropertyGrid
