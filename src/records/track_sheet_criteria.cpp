// The track sheet's categories from the musical criteria to the association: the criteria lists,
// the music-only credits and codes of "Divers", the separation and forbidden tracks, the header
// and footer tracks, the free classifications, and the association with the label it computes.
#include <QStringList>
#include <QVariant>
#include <array>
#include <stdexcept>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "options/music_labels.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/label_lookups.h"
#include "records/sheet_code_lists.h"
#include "records/sheet_look.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "state/db_state.h"

namespace Lib_PropertyGrid {

namespace {

using PropertyGrid::Item;
using PropertyGrid::ItemKind;

// Passed to each TrapStep, ReportError and BTRieveStatus call below, so a failure in any step here
// is reported under this one name.
const QString kLabel = QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_01_Morceau");

// The captions hold accented characters, so the literals are decoded explicitly as UTF-8. Table
// fields that are nullptr belong to the other row shape and are not passed here.
QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A row whose category or line could not be made: every step that needs it is reported and
// skipped, the others still run.
Item& Need(Item* row) {
    // The exception is meant for the enclosing TrapStep, so call Need, and AddLine which relies on
    // it, only from inside a trapped step.
    if (row == nullptr) throw std::invalid_argument("Object variable not set");
    return *row;
}

// A null parent, left by a category that failed, throws here before anything is added. The line is
// returned so that the caller can finish it within the same step.
Item* AddLine(Item* parent, ItemKind kind, const QString& caption, const QVariant& value,
              int16_t id) {
    Item* line = Need(parent).AddLine(kind, caption, value);
    line->SetId(id);
    return line;
}

// Traps its own failure and returns null when the grid could not add the category. If only SetId
// fails, the pointer is already stored and the category is still returned and usable.
Item* AddCategory(PropertyGrid::Grid& grid, const char* caption, int16_t id) {
    Item* category = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        category = grid.AddCategory(Text(caption));
        category->SetId(id);
    });
    return category;
}

// Called at the end of each category, once its lines exist. It has its own step, so a line that
// failed earlier doesn't stop the category from being opened or closed.
void SetExpanded(Item* category, bool expanded) {
    Lib_Public::TrapStep(kLabel, [&] { Need(category).SetExpanded(expanded); });
}

// The taller read-only line of a code list's labels.
void MakeLabelList(Item* line, const QString& description) {
    line->SetDescription(description);
    line->SetRowHeight(40);
    line->SetTextLines(4);
    line->SetReadOnly(true);
}

// --- "Couleur, Puissance, Style, Type, Tempo" ---

struct CriterionRow {
    // One row of the criteria table. The member pointer says which field of the track record the
    // line shows, so a single loop serves all the criteria.
    int16_t id;
    const char* caption;
    int32_t TrackEditData::*value;
    MusicLabels::Group labels;
};
// The three power rows share one label group, and so do the three tempo rows. The ids follow the
// category's own id, 1200.
constexpr std::array<CriterionRow, 9> kCriteria{{
    {1201, "Couleur", &TrackEditData::Colour, MusicLabels::Colour},
    {1202, "Puissance début", &TrackEditData::PowerStart, MusicLabels::Power},
    {1203, "Puissance milieu", &TrackEditData::PowerMiddle, MusicLabels::Power},
    {1204, "Puissance fin", &TrackEditData::PowerEnd, MusicLabels::Power},
    {1205, "Style", &TrackEditData::Style, MusicLabels::Style},
    {1206, "Type", &TrackEditData::TrackType, MusicLabels::Type},
    {1207, "Tempo début", &TrackEditData::TempoStart, MusicLabels::Tempo},
    {1208, "Tempo milieu", &TrackEditData::TempoMiddle, MusicLabels::Tempo},
    {1209, "Tempo fin", &TrackEditData::TempoEnd, MusicLabels::Tempo},
}};

void AddCriteria(TrackSheetBuild& build) {
    Item* category = AddCategory(build.grid, "Couleur, Puissance, Style, Type, Tempo", 1200);
    for (const CriterionRow& row : kCriteria) {
        // One step per criterion: if reading a group's labels fails, that line is cut short and
        // the next criterion is still built.
        Lib_Public::TrapStep(kLabel, [&] {
            Item* line = AddLine(category, ItemKind::List, Text(row.caption),
                                 int(build.track.*row.value), row.id);
            // Value 0 is the blank choice, meaning no criterion set, which is why the labels start
            // at 1.
            line->AddChoice(QString(), 0);
            for (int i = 0; i < build.labels.Count(row.labels); ++i) {
                // The record stores the label's index plus one. For i = 2 the label Name(group, 2)
                // gets value 3, so a record holding 3 shows the third label. SetCriterionLabel
                // undoes the same shift.
                line->AddChoice(build.labels.Name(row.labels, i), i + 1);
            }
            SetUpFirstButton(line);
        });
    }
    SetExpanded(category, false);
}

// --- "Divers" ---

enum class Shape { CodeAndLabel, Credits };

// A code and label pair (ids id, id + 1) or a credits triple (ids id to id + 2), shown while box
// of the music tabs is ticked.
struct DiversRow {
    // Decides which of the two builders reads the row, and so which of the fields below may be
    // nullptr.
    Shape shape;
    int16_t id;
    const char* caption;
    const char* listCaption;  // credits: the labels line
    // For a pair this is the code shown as it stands on the hidden line; for credits it is the
    // text that the lookup splits into ids and labels.
    QString TrackEditData::*codes;
    QString TrackEditData::*label;  // pairs only
    const char* resetTooltip;       // pairs only
    const char* chooseTooltip;      // pairs only
    const char* table;              // credits only
    // Handed to CheckMusTabVisible; the lines are shown only when it answers 1.
    int box;
};
// The ids are spaced by shape: a pair uses two and a triple three. "Auteur" at 1107 therefore
// takes 1107 to 1109 and "Compositeur" starts at 1110. A new row has to keep clear of its
// neighbours' ids in the same way.
constexpr std::array<DiversRow, 8> kDivers{{
    {Shape::CodeAndLabel, 1101, "Lot", nullptr, &TrackEditData::BatchCode,
     &TrackEditData::BatchLabel, "Remise à zéro du Lot", "Sélectionner un Lot", nullptr, 13},
    {Shape::CodeAndLabel, 1103, "Début", nullptr, &TrackEditData::StartCode,
     &TrackEditData::StartLabel, "Remise à zéro du Début", "Sélectionner un Début", nullptr, 14},
    {Shape::CodeAndLabel, 1105, "Fin", nullptr, &TrackEditData::EndCode, &TrackEditData::EndLabel,
     "Remise à zéro de la Fin", "Sélectionner une Fin", nullptr, 15},
    {Shape::Credits, 1107, "Auteur", "Liste des Auteurs", &TrackEditData::Authors, nullptr, nullptr,
     nullptr, "AUTEU", 16},
    {Shape::Credits, 1110, "Compositeur", "Liste des Compositeurs", &TrackEditData::Composers,
     nullptr, nullptr, nullptr, "COMPO", 17},
    {Shape::Credits, 1113, "Interprète", "Liste des Interprètes", &TrackEditData::Performers,
     nullptr, nullptr, nullptr, "INTER", 18},
    {Shape::CodeAndLabel, 1116, "Label", nullptr, &TrackEditData::RecordLabelCode,
     &TrackEditData::RecordLabelName, "Remise à zéro du Label", "Sélectionner un Label", nullptr,
     19},
    {Shape::CodeAndLabel, 1118, "Distributeur", nullptr, &TrackEditData::DistributorCode,
     &TrackEditData::DistributorName, "Remise à zéro du Distributeur",
     "Sélectionner un Distributeur", nullptr, 20},
}};
// Limit given to the credits lookup. The "Maximum 10" description in AddCredits states the same
// number and has to change with it.
constexpr int16_t kLargestCredits = 10;

// Adds the code on a line that stays hidden whatever the options say, then the label on the next
// id, which carries the reset and choose buttons. The two steps are separate, so losing one line
// leaves the other.
void AddCodeAndLabel(Item* category, const TrackSheetBuild& build, const DiversRow& row,
                     bool shown) {
    const QString caption = Text(row.caption);
    Lib_Public::TrapStep(kLabel, [&] {
        AddLine(category, ItemKind::Text, caption + QStringLiteral(" Id"), build.track.*row.codes,
                row.id)
            ->SetHidden(true);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        Item* line =
            AddLine(category, ItemKind::Text, caption, build.track.*row.label, int16_t(row.id + 1));
        // Flags are set to none before the two buttons are added, unlike the credits line, which
        // takes kFlagButton.
        line->SetFlags(0);
        AddSheetButton(line, 1, QStringLiteral("RAZ"), Text(row.resetTooltip));
        AddSheetButton(line, 2, QStringLiteral("..."), Text(row.chooseTooltip));
        line->SetHidden(!shown);
    });
}

// Builds three lines from one lookup: hidden ids, an empty line with the entry button, and the
// read-only list of labels. The order of the steps matters, as the lookup fills ids and labels for
// the lines after it.
void AddCredits(Item* category, const TrackSheetBuild& build, const DiversRow& row, bool shown) {
    const QString caption = Text(row.caption);
    QString ids;
    QString labels;
    // Trapped apart from the lines: if the lookup throws, the three lines are still made, with
    // whatever ids and labels hold by then, empty at the start.
    Lib_Public::TrapStep(kLabel, [&] {
        InitGeneralPropertyGridMusique_01_Morceau_IdLib_SujAutComInt(
            build.base, build.station, build.track.*row.codes, Text(row.table), kLargestCredits,
            ids, labels);
    });
    Lib_Public::TrapStep(
        kLabel, [&] { AddLine(category, ItemKind::Text, caption, ids, row.id)->SetHidden(true); });
    Lib_Public::TrapStep(kLabel, [&] {
        // The value is left empty because the names go on the list line below; this line exists
        // for its "Saisie" button.
        Item* line = AddLine(category, ItemKind::Text, caption, QString(), int16_t(row.id + 1));
        line->SetFlags(PropertyGrid::kFlagButton);
        SetUpFirstButton(line, QStringLiteral("Saisie"), QStringLiteral("Saisie / Modification"));
        line->SetHidden(!shown);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        Item* line =
            AddLine(category, ItemKind::Text, Text(row.listCaption), labels, int16_t(row.id + 2));
        MakeLabelList(line, QStringLiteral("Maximum 10"));
        line->SetHidden(!shown);
    });
}

void AddDivers(TrackSheetBuild& build) {
    Item* category = AddCategory(build.grid, "Divers", 1100);
    // For any Nature other than 0 the category is hidden, not left out: its lines are still built
    // under their usual ids.
    Lib_Public::TrapStep(kLabel, [&] { Need(category).SetHidden(build.track.Nature != 0); });
    for (const DiversRow& row : kDivers) {
        // Starts false so that a failed options check leaves the row's lines present but hidden.
        bool shown = false;
        Lib_Public::TrapStep(kLabel,
                             [&] { shown = build.labels.CheckMusTabVisible(row.box) == 1; });
        if (row.shape == Shape::Credits) {
            AddCredits(category, build, row, shown);
        } else {
            AddCodeAndLabel(category, build, row, shown);
        }
    }
    SetExpanded(category, false);
}

// --- "Morceaux interdits" ---

struct SeparationRow {
    // One part of the separation time, with the upper bound its number line accepts; the lower
    // bound is 0 for all of them.
    int16_t id;
    const char* caption;
    int32_t TrackEditData::*value;
    int16_t upper;
    const char* description;
};
// Minutes stop at 58, as on the artist sheet.
constexpr std::array<SeparationRow, 3> kSeparation{{
    {1222, "Jour", &TrackEditData::ProtectDays, 99, "Séparation en Jour"},
    {1223, "Heure", &TrackEditData::ProtectHours, 23, "Séparation en Heure"},
    {1224, "Minute", &TrackEditData::ProtectMinutes, 58, "Séparation en Minute"},
}};

// Here the entry button sits on the category row itself. Protected governs which lines are
// visible, while the category opens or closes on the list of titles.
void AddForbiddenTracks(TrackSheetBuild& build) {
    const TrackEditData& track = build.track;
    Item* category = AddCategory(build.grid, "Morceaux interdits", 1220);
    Lib_Public::TrapStep(kLabel, [&] {
        Need(category).SetFlags(PropertyGrid::kFlagButton);
        SetUpFirstButton(category, QStringLiteral("Saisie"),
                         QStringLiteral("Saisie / Modification"));
    });
    Lib_Public::TrapStep(kLabel, [&] {
        // Shows the flag that the separation lines and the title list depend on: when it is false
        // they are added hidden.
        Item* line =
            AddLine(category, ItemKind::YesNo, QStringLiteral("Actif"), track.Protected, 1221);
        line->SetDescription(Text("Morceau protégé"));
        SetUpFirstButton(line);
    });
    for (const SeparationRow& row : kSeparation) {
        Lib_Public::TrapStep(kLabel, [&] {
            Item* line = AddLine(category, ItemKind::Number, Text(row.caption),
                                 int(track.*row.value), row.id);
            line->SetRange(0, row.upper);
            line->SetDescription(Text(row.description));
            line->SetHidden(!track.Protected);
        });
    }
    // Declared outside the steps because the lookup fills them in one step, two others show them,
    // and the titles are read again at the end to choose the expanded state.
    QString ids;
    QString titles;
    Lib_Public::TrapStep(kLabel, [&] {
        InitGeneralPropertyGridMusique_01_Morceau_Morceaux_Interdits(
            build.base, build.station, track.ForbiddenTracks, ids, titles);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        AddLine(category, ItemKind::Text, QStringLiteral("Id"), ids, 1225)->SetHidden(true);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        Item* line = AddLine(category, ItemKind::Text, QStringLiteral("Liste"), titles, 1226);
        MakeLabelList(line, QStringLiteral("Maximum 5"));
        line->SetHidden(!track.Protected);
    });
    // Opened when at least one title was found, whatever Protected says. A lookup that failed
    // before filling titles leaves the category closed.
    SetExpanded(category, !BlankText::IsBlank(titles));
}

// --- "Entête et Pied de morceau" ---

struct LinkedTrackRow {
    // The record supplies only the linked track's code; the title is looked up at each build. The
    // hidden code line takes id and the title line id + 1.
    int16_t id;
    const char* caption;
    QString TrackEditData::*code;
    const char* resetTooltip;
    const char* chooseTooltip;
};
constexpr std::array<LinkedTrackRow, 2> kLinkedTracks{{
    {1251, "Entête", &TrackEditData::HeaderTrackCode, "Remise à zéro de l'entête",
     "Sélectionner un entête"},
    {1253, "Pied", &TrackEditData::FooterTrackCode, "Remise à zéro du pied",
     "Sélectionner un pied"},
}};

void AddHeaderAndFooter(TrackSheetBuild& build) {
    const TrackEditData& track = build.track;
    Item* category = AddCategory(build.grid, "Entête et Pied de morceau", 1250);
    for (const LinkedTrackRow& row : kLinkedTracks) {
        const QString caption = Text(row.caption);
        Lib_Public::TrapStep(kLabel, [&] {
            AddLine(category, ItemKind::Text, caption + QStringLiteral("Id"), track.*row.code,
                    row.id)
                ->SetHidden(true);
        });
        Lib_Public::TrapStep(kLabel, [&] {
            // The title is read before the line is added, in the same step, so if LibMorceau
            // throws there is no title line, while the hidden code line from the previous step
            // remains.
            const QString title =
                Lib_MusicStory::LibMorceau(build.base, build.station, track.*row.code);
            Item* line = AddLine(category, ItemKind::Text, caption, title, int16_t(row.id + 1));
            AddSheetButton(line, 1, QStringLiteral("RAZ"), Text(row.resetTooltip));
            AddSheetButton(line, 2, QStringLiteral("..."), Text(row.chooseTooltip));
        });
    }
    // Joining the two codes tests both at once: the category opens as soon as either is not blank.
    SetExpanded(category, !BlankText::IsBlank(track.HeaderTrackCode + track.FooterTrackCode));
}

// --- "Classifications diverses" ---

void AddClassifications(TrackSheetBuild& build) {
    const TrackEditData& track = build.track;
    Item* category = AddCategory(build.grid, "Classifications diverses", 1260);
    for (size_t i = 0; i < track.Classifications.size(); ++i) {
        Lib_Public::TrapStep(kLabel, [&] {
            // Captions count from 1 and ids from 1261, so i = 0 gives "Classification 1" with id
            // 1261. The next category has id 1270, which leaves room for nine classifications
            // before the ids collide.
            AddLine(category, ItemKind::Text, QStringLiteral("Classification %1").arg(i + 1),
                    track.Classifications[i], int16_t(1261 + i));
        });
    }
    // Built only for the blank test below: one filled classification is enough to open the
    // category.
    QString joined;
    for (const QString& text : track.Classifications) joined += text;
    SetExpanded(category, !BlankText::IsBlank(joined));
}

// --- "Association" ---

struct KindChoice {
    // A choice of the association list; index is the value kept in AssociationKind, so renumbering
    // one would change what existing records mean.
    const char* caption;
    int index;
};
constexpr std::array<KindChoice, 5> kKindsBeforeFreeLists{
    {{"Aucune", 0}, {"Morceau", 1}, {"Artiste", 2}, {"Voix", 3}, {"Sonorité", 4}}};
// The free lists take kinds 5 to 7, between the two fixed tables: the first ends at 4 and the
// second starts at 8. A fourth free list would collide with "Couleur".
constexpr int kFirstFreeListKind = 5;
constexpr int kFreeLists = 3;
constexpr std::array<KindChoice, 8> kKindsAfterFreeLists{{{"Couleur", 8},
                                                          {"Puissance", 9},
                                                          {"Style", 10},
                                                          {"Type", 11},
                                                          {"Tempo", 12},
                                                          {"Quotas", 13},
                                                          {"Année", 14},
                                                          {"Catégorie", 15}}};

// The kinds whose label is read in the station database, by key 0 built from a table name and
// the code; fallback is the text put before the code when the read finds nothing (empty for the
// free lists, which use their own name).
struct AssociationRead {
    // Matches AssociationKind. The key is table followed by the code fitted to width, so "VOIX "
    // keeps its trailing blank to fill the five characters the other table names have.
    int kind;
    int16_t fileNo;
    const char* table;
    int width;
    const char* fallback;
};
// Tracks and artists have files of their own and need no table name. The other kinds share the
// codes file, where the table name tells one list from another.
constexpr std::array<AssociationRead, 8> kAssociationReads{{
    {1, DbFile::Tracks, "", 8, "Morceau: "},
    {2, DbFile::Artists, "", 5, "Artiste: "},
    {3, DbFile::Codes, "VOIX ", 5, "Voix: "},
    {4, DbFile::Codes, "SONOR", 5, "Sonorité: "},
    {5, DbFile::Codes, "LIB01", 5, ""},
    {6, DbFile::Codes, "LIB02", 5, ""},
    {7, DbFile::Codes, "LIB03", 5, ""},
    {15, DbFile::Codes, "CATEG", 5, "Catégorie: "},
}};

// The kinds named by a criterion's value, 1 to the number of its labels.
constexpr int kFirstCriterionKind = 8;
// Indexed by kind minus 8, so kind 10 gives index 2, Style. The order has to follow the first five
// entries of kKindsAfterFreeLists.
constexpr std::array<MusicLabels::Group, 5> kCriterionKinds{MusicLabels::Colour, MusicLabels::Power,
                                                            MusicLabels::Style, MusicLabels::Type,
                                                            MusicLabels::Tempo};

// Only the first character of the association code is compared with first.
struct QuotaName {
    char16_t first;
    const char* name;
};
constexpr int kQuotaKind = 13;
constexpr std::array<QuotaName, 4> kQuotaNames{
    {{u'O', "Français"}, {u'N', "Etranger"}, {u'-', "Instrumental"}, {u'1', "Nouveaux Talents"}}};

constexpr int kYearKind = 14;
constexpr int kYearWidth = 4;

QString Calibrated(const QString& text, int width) {
    QString fill = QStringLiteral(" ");
    return Lib_Public::Calibre(text, fill, width);
}

// Reads the shared record buffer of the file, so it is valid only straight after a successful read
// of that same file. Any file other than tracks and artists is decoded as a code record; a new
// kind of file needs its own case.
QString StoredLabel(int16_t fileNo) {
    QByteArray& buffer = Db.DbRecordBuffer[size_t(fileNo)];
    switch (fileNo) {
        case DbFile::Tracks:
            return RecordImage(TrackRecord::Layout, buffer).Text(TrackRecord::Title);
        case DbFile::Artists:
            return RecordImage(ArtistRecord::Layout, buffer).Text(ArtistRecord::Label);
        default: return RecordImage(CodeRecord::Layout, buffer).Text(CodeRecord::Label);
    }
}

// The label of a kind read in the database, found or not.
QString ReadAssociationLabel(const TrackSheetBuild& build, const AssociationRead& read) {
    const QString& code = build.track.AssociationCode;
    // For kind 3 the key is "VOIX " followed by the code fitted to 5; for kind 1 it is just the
    // code fitted to 8.
    QString key = Text(read.table) + Calibrated(code, read.width);
    const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
        build.base, RecordManager::Op::GetEqual, key, 0, read.fileNo, build.station, kLabel);
    // Status 0 means the record was found and now sits in the buffer. Any other status, not only a
    // missing key, falls through to a text made from the code, so the line still shows something.
    if (status == 0) return BlankText::Trim(StoredLabel(read.fileNo));
    // Free lists are named by the options, not by the table. Kind 6 with an unread code gives
    // TexteMusFCN(1), then ": " and the code.
    if (read.kind >= kFirstFreeListKind && read.kind < kFirstFreeListKind + kFreeLists) {
        return build.labels.TexteMusFCN(read.kind - kFirstFreeListKind) + QStringLiteral(": ") +
               code;
    }
    return Text(read.fallback) + code;
}

// The label a criterion kind names, or a report when the code's value names none of the labels:
// the label is then left as it was.
void SetCriterionLabel(TrackSheetBuild& build, MusicLabels::Group group) {
    const double value = Lib_Public::Val(build.track.AssociationCode);
    const int count = build.labels.Count(group);
    // Accepts whole numbers from 1 to count: 2.5 fails because int gives 2. The range is tested
    // before the conversion to int, and the negated form also rejects a value that is not a
    // number. With no labels in the group, everything is rejected.
    if (!(value >= 1 && value <= count && value == double(int(value)))) {
        // Reported without throwing, so the step ends normally and AddAssociation goes on to show
        // the label already in the record.
        Lib_Public::ReportError(kLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range"));
        return;
    }
    // Back from the 1-based value to the 0-based label: code "3" gives Name(group, 2).
    build.track.AssociationLabel = build.labels.Name(group, int(value) - 1);
}

// Writes its result into the track record itself, not just onto the sheet. Kinds 1 to 7 and 15 are
// read from the database, 8 to 12 come from the option labels, 13 from the quota names and 14 from
// the code. Kind 0 matches no branch and leaves the label alone.
void SetAssociationLabel(TrackSheetBuild& build) {
    TrackEditData& track = build.track;
    const int kind = track.AssociationKind;
    for (const AssociationRead& read : kAssociationReads) {
        if (read.kind == kind) {
            track.AssociationLabel = ReadAssociationLabel(build, read);
            return;
        }
    }
    if (kind >= kFirstCriterionKind && kind < kFirstCriterionKind + int(kCriterionKinds.size())) {
        SetCriterionLabel(build, kCriterionKinds[size_t(kind - kFirstCriterionKind)]);
    } else if (kind == kQuotaKind) {
        // front() may not be called on an empty string. With no code, or a first character missing
        // from the table, the label stays as it was.
        if (track.AssociationCode.isEmpty()) return;
        for (const QuotaName& quota : kQuotaNames) {
            if (track.AssociationCode.front() == QChar(quota.first)) {
                track.AssociationLabel = Text(quota.name);
                return;
            }
        }
    } else if (kind == kYearKind) {
        // A year needs no lookup: the code, fitted to four characters, is its own label.
        track.AssociationLabel = Calibrated(track.AssociationCode, kYearWidth);
    }
}

void AddAssociation(TrackSheetBuild& build) {
    TrackEditData& track = build.track;
    Item* category = AddCategory(build.grid, "Association", 1270);
    Lib_Public::TrapStep(kLabel, [&] {
        // The selected value is the raw kind, so the choices added below must carry the same
        // numbers that SetAssociationLabel tests.
        Item* line = AddLine(category, ItemKind::List, QStringLiteral("Association"),
                             int(track.AssociationKind), 1271);
        line->SetDescription(Text("Type d'association du morceau"));
        for (const KindChoice& choice : kKindsBeforeFreeLists) {
            line->AddChoice(Text(choice.caption), choice.index);
        }
        // These captions come from the options. For i = 0 to 2 they get values 5 to 7, matching
        // LIB01 to LIB03 in kAssociationReads.
        for (int i = 0; i < kFreeLists; ++i) {
            line->AddChoice(build.labels.TexteMusFCN(i), kFirstFreeListKind + i);
        }
        for (const KindChoice& choice : kKindsAfterFreeLists) {
            line->AddChoice(Text(choice.caption), choice.index);
        }
        SetUpFirstButton(line);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        AddLine(category, ItemKind::Text, QStringLiteral("AssociationId"), track.AssociationCode,
                1272)
            ->SetHidden(true);
    });
    // Has to run before the next step, which shows AssociationLabel. Being trapped separately, a
    // failed computation still lets that line appear with the label the record holds.
    Lib_Public::TrapStep(kLabel, [&] { SetAssociationLabel(build); });
    Lib_Public::TrapStep(kLabel, [&] {
        Item* line =
            AddLine(category, ItemKind::Text, Text("Libellé"), track.AssociationLabel, 1273);
        line->SetFlags(0);
        // Uses number 2, which the "..." button also has on the other lines; this line gets no
        // "RAZ" button 1.
        AddSheetButton(line, 2, QStringLiteral("..."), Text("Sélectionner une association"));
        line->SetHidden(track.AssociationKind == 0);
    });
    SetExpanded(category, track.AssociationKind != 0);
}

}  // namespace

// The order of these calls is the order of the categories on the sheet. It does not follow the
// ids, as "Divers" (1100) comes after the criteria (1200). Each part traps its own steps, so a
// category that fails doesn't keep the later ones from being built.
void AddTrackCriteriaCategories(TrackSheetBuild& build) {
    AddCriteria(build);
    AddDivers(build);
    AddForbiddenTracks(build);
    AddHeaderAndFooter(build);
    AddClassifications(build);
    AddAssociation(build);
}

}  // namespace Lib_PropertyGrid
