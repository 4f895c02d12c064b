// The artist sheet: every category and line of the artist edit record, the picture and note files
// named after the artist's code, and the four code lists read on the station when it is rebuilt.
#include "records/artist_sheet.h"

#include <QImage>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "dialogs/frm_picture.h"
#include "platform/paths/path_mapper.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/label_lookups.h"
#include "records/record_view.h"
#include "records/sheet_code_lists.h"
#include "records/sheet_line_widths.h"
#include "records/sheet_look.h"
#include "state/program_state.h"
#include "state/site_state.h"
#include "state/viewers_state.h"
#include "system/files.h"

namespace Lib_PropertyGrid {

namespace {

using PropertyGrid::Item;
using PropertyGrid::ItemKind;

// Trace, trapped steps, file checks and error reports of the sheet build all carry this label;
// clearing the edit record is traced under its own.
const QString kLabel = QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_02_Artiste");
const QString kClearLabel = QStringLiteral("Lib_PropertyGrid:InitStructureData");
const QString kEntry = QStringLiteral("Saisie");
const QString kEntryTip = QStringLiteral("Saisie / Modification");
const QString kReset = QStringLiteral("RAZ");
const QString kMaximum5 = QStringLiteral("Maximum 5");

// The index travels with its caption because the edit record holds the index, not the position in
// the table.
struct Choice {
    const char* caption;
    int index;
};
// Rows may change place, but a caption must keep its index: a saved "2" has to go on meaning
// "Instrumental". The "N" of a cleared artist matches no row.
constexpr Choice kQuotaChoices[] = {
    {"Français", 0}, {"Etranger", 1}, {"Instrumental", 2}, {"Nouveau Talent/Prod.", 3}};

// Captions come in as UTF-8 bytes and are converted here, which keeps the accents of "Libellé" or
// "Français". The line is returned so that a caller can go on to hide it, lock it or give it a
// range.
Item* Line(Item* parent, ItemKind kind, const char* caption, const QVariant& value, int16_t id,
           const QString& description = {}) {
    Item* line = parent->AddLine(kind, QString::fromUtf8(caption), value);
    line->SetId(id);
    if (!description.isEmpty()) line->SetDescription(description);
    return line;
}

Item* YesNo(Item* parent, const char* caption, bool value, int16_t id,
            const QString& description = {}) {
    Item* line = Line(parent, ItemKind::YesNo, caption, value, id, description);
    SetUpFirstButton(line);
    return line;
}

// "Jour", "Heure" and "Minute" of a separation rule, shown while its "Actif" line is ticked.
void Separation(Item* category, bool active, int16_t firstId, int days, int hours, int minutes) {
    struct Part {
        const char* caption;
        const char* description;
        int value;
        int16_t upper;
    };
    // The order of the rows is part of the id scheme, since ids are handed out while walking them.
    const Part parts[] = {{"Jour", "Séparation en Jour", days, 99},
                          {"Heure", "Séparation en Heure", hours, 23},
                          {"Minute", "Séparation en Minute", minutes, 58}};
    // Ids run on from firstId: 2024 gives days 2024, hours 2025 and minutes 2026, and 2029 gives
    // 2029 to 2031, just below the 2032 of the forbidden artists' hidden codes. A fourth part
    // would collide with that line.
    int16_t id = firstId;
    for (const Part& part : parts) {
        Item* line = Line(category, ItemKind::Number, part.caption, part.value, id++,
                          QString::fromUtf8(part.description));
        // An inactive rule still gets its three lines with their values; they are only hidden, so
        // ticking "Actif" can reveal them without a rebuild.
        line->SetHidden(!active);
        line->SetRange(0, part.upper);
    }
}

// A code list category: its button, the hidden codes and the read-only labels; open when some
// label was found.
Item* CodeList(PropertyGrid::Grid& grid, const char* caption, int16_t id, const QString& ids,
               const QString& labels, int16_t textLines) {
    Item* category = grid.AddCategory(QString::fromUtf8(caption));
    category->SetId(id);
    category->SetFlags(PropertyGrid::kFlagButton);
    SetUpFirstButton(category, kEntry, kEntryTip);
    // Each list takes three ids in a row: 2034 for the category, 2035 for the codes and 2036 for
    // the labels. The next lists start at 2037 and 2040, and the last one ends at 2042, right
    // before the note's 2043, so there is no gap for a fourth.
    Line(category, ItemKind::Text, "Id", ids, int16_t(id + 1))->SetHidden(true);
    Item* list = Line(category, ItemKind::Text, "Liste", labels, int16_t(id + 2), kMaximum5);
    list->SetReadOnly(true);
    list->SetRowHeight(40);
    list->SetTextLines(textLines);
    // The labels decide, not the codes: a list whose codes found no label stays closed.
    category->SetExpanded(!BlankText::IsBlank(labels));
    return category;
}

// The category lasts as long as DuplicateMode. The step after the artist save switches that mode
// off, so the next rebuild no longer shows it.
void AddDuplication(PropertyGrid::Grid& grid, const ArtistEditData& artist) {
    if (!artist.DuplicateMode) return;
    Item* category = grid.AddCategory(QStringLiteral("Duplication"));
    YesNo(category, "Image", artist.DuplicateImage, 2900);
    YesNo(category, "Bloc-Notes", artist.DuplicateNote, 2901);
    category->SetExpanded(true);
}

// The artist is not const here because a play count that is not confirmed is set to zero in the
// record itself, not just on the sheet.
void AddArtist(PropertyGrid::Grid& grid, ArtistEditData& artist) {
    Item* category = grid.AddCategory(QStringLiteral("Artiste"));
    // The code is locked because the station records are looked up by it and the picture and note
    // files are named after it. It stays blank until the first save assigns one.
    Line(category, ItemKind::Text, "Id", artist.Code, 2000, QStringLiteral("N° d'identification"))
        ->SetReadOnly(true);
    Line(category, ItemKind::Text, "Libellé", artist.Label, 2002);
    Line(category, ItemKind::Text, "Tri / Libellé", artist.SortLabel, 2001);
    Line(category, ItemKind::Text, "Libellé d'export", artist.ExportLabel, 2003);
    Item* site = Line(category, ItemKind::Text, "Site Web", artist.WebSite, 2004);
    site->SetFlags(PropertyGrid::kFlagEdit | PropertyGrid::kFlagButton);
    SetUpFirstButton(site, {}, QStringLiteral("Visualiser le site..."));
    // The value is the index as text, so "0" stands for "Français" and "3" for "Nouveau
    // Talent/Prod.".
    Item* quota = Line(category, ItemKind::List, "Quota", artist.Quota, 2006,
                       QStringLiteral("Quota de musique française"));
    for (const Choice& choice : kQuotaChoices)
        quota->AddChoice(QString::fromUtf8(choice.caption), choice.index);
    SetUpFirstButton(quota);
    Line(category, ItemKind::Number, "Nombre maximum", artist.MaxPlaysPerDay, 2008,
         QStringLiteral("Nombre maximum de passages par jour"))
        ->SetRange(0, 99);
    // Three lines of the sheet are captioned "Actif": this one, the protection (2023) and the
    // forbidden artists (2028). Only the id tells them apart.
    YesNo(category, "Actif", artist.ExcludeFromReport, 2009,
          QStringLiteral("Exclure du relevé SACEM"));
    // A count the station did not confirm is shown, and kept, as none.
    if (artist.PlayCountValid != QLatin1String("O")) artist.PlayCount = 0;
    // This must follow the reset above: a count of 120 with PlayCountValid at "N" is shown as 0.
    Item* count = Line(category, ItemKind::Text, "Diffusion", QString::number(artist.PlayCount),
                       2010, QStringLiteral("Nombre de diffusion pour cet artiste"));
    AddSheetButton(count, 1, kReset, QStringLiteral("Remise à zéro du nombre de diffusion"));
    // The exclusion is a pair of lines: the code in this hidden one, its label in the visible one.
    // Code that changes one has to change the other.
    Item* exclusionId = Line(category, ItemKind::Text, "IdExclusion", artist.ExclusionCode, 2021);
    exclusionId->SetReadOnly(true);
    exclusionId->SetHidden(true);
    Item* exclusion = Line(category, ItemKind::Text, "Exclusion", artist.ExclusionLabel, 2022,
                           QStringLiteral("Exclusion sur l'Artiste"));
    exclusion->SetFlags(0);
    AddSheetButton(exclusion, 1, kReset, QStringLiteral("Remise à zéro de l'exclusion"));
    AddSheetButton(exclusion, 2, QStringLiteral("..."),
                   QStringLiteral("Sélectionner une exclusion"));
    category->SetExpanded(true);
}

void AddInternet(PropertyGrid::Grid& grid, const ArtistEditData& artist) {
    Item* category = grid.AddCategory(QStringLiteral("Internet"));
    Item* story = Line(category, ItemKind::Text, "Music Story", artist.MusicStoryId, 2011);
    AddSheetButton(story, 1, QStringLiteral("Attacher"),
                   QStringLiteral("Attacher cet artiste KX à l'artiste Music Story..."));
    AddSheetButton(story, 2, kReset,
                   QStringLiteral("Détacher cet artiste KX à l'artiste Music Story..."));
    // The same id is put in twice, in the visible line with the buttons and in this hidden one, so
    // both start out equal at each rebuild.
    Line(category, ItemKind::Text, "Music Story Id", artist.MusicStoryId, 2012)->SetHidden(true);
    // No field stands behind this line; it is there to carry the search button.
    Item* google = Line(category, ItemKind::Text, "Google", QString(), 2005);
    AddSheetButton(google, 1, QStringLiteral("..."), QStringLiteral("Recherche Google..."));
    category->SetExpanded(true);
}

// The picture named after the code; none for a blank code, a missing or empty file, or a file
// that is no picture (reported). An open picture window follows the sheet.
void AddPicture(PropertyGrid::Grid& grid, ArtistEditData& artist, int16_t base) {
    Item* category = grid.AddCategory(QStringLiteral("Image"));
    category->SetId(2045);
    AddSheetButton(category, 1, kReset, {});
    AddSheetButton(category, 2, QStringLiteral("Visualiser"), QStringLiteral("Visualiser l'image"));
    AddSheetButton(category, 3, QStringLiteral("Importer"),
                   QStringLiteral("Importer l'image de Music Story..."));
    const QString code = artist.Code.trimmed();
    // The path is rebuilt from the code and written back into the record before anyone checks that
    // the file exists. Any other path held in ImageFile is lost at a rebuild, and a blank code
    // empties it.
    artist.ImageFile =
        code.isEmpty() ? QString() : Site.Bases[size_t(base)].ArtistImageFolder + code + ".jpg";
    Item* picture = Line(category, ItemKind::Picture, "Image", artist.ImageFile, 2046);
    picture->SetPicturePath(artist.ImageFile);
    // The file is read in a step of its own, so a failure here costs only the picture: the button,
    // the picture window and the expansion below still follow.
    Lib_Public::TrapStep(kLabel, [&] {
        // This return leaves the trapped step only, not AddPicture.
        if (code.isEmpty() || !Lib_Systeme::File_Exist(artist.ImageFile, kLabel, true)) return;
        // The record keeps the path in the program's own form; it is converted just for Qt's read.
        const QImage image(Paths::ToNative(artist.ImageFile));
        if (image.isNull()) {
            Lib_Public::ReportError(kLabel, ErrNo::InvalidPicture,
                                    QStringLiteral("Invalid picture: ") + artist.ImageFile);
            return;
        }
        picture->SetPicture(image);
    });
    SetUpFirstButton(picture);
    Lib_Public::TrapStep(kLabel, [&] {
        if (Viewers.FrmPictureLoaded) {
            // The path is handed over even when empty, so that the window does not stay on the
            // previous artist. The loaded flag alone is not relied on, as Loaded() can still give
            // null.
            if (FrmPicture* window = FrmPicture::Loaded()) window->ChargerImage(artist.ImageFile);
        }
    });
    category->SetExpanded(true);
}

void AddNote(PropertyGrid::Grid& grid, ArtistEditData& artist, int16_t base) {
    Item* category = grid.AddCategory(QStringLiteral("Bloc-Note"));
    category->SetId(2043);
    category->SetFlags(PropertyGrid::kFlagButton);
    SetUpFirstButton(category, kEntry, kEntryTip);
    const QString code = artist.Code.trimmed();
    artist.NoteFile = Site.Bases[size_t(base)].NotesFolder + QStringLiteral("Artiste\\") + code +
                      QStringLiteral(".rtf");
    // The code is tested first because, unlike ImageFile, NoteFile is never empty: a blank code
    // gives a path ending in "Artiste\.rtf", which names no artist's note.
    const bool exists = !code.isEmpty() && Lib_Systeme::File_Exist(artist.NoteFile, kLabel, false);
    Item* note = Line(category, ItemKind::Text, "Fichier Bloc-Note", artist.NoteFile, 2044,
                      QStringLiteral("Bloc note lié à l'artiste"));
    note->SetReadOnly(true);
    note->SetHidden(!exists);
    category->SetExpanded(true);
}

void AddProtection(PropertyGrid::Grid& grid, const ArtistEditData& artist) {
    Item* category = grid.AddCategory(QStringLiteral("Artiste protégé"));
    YesNo(category, "Actif", artist.Protected, 2023, QStringLiteral("Artiste protégé"));
    Separation(category, artist.Protected, 2024, artist.ProtectDays, artist.ProtectHours,
               artist.ProtectMinutes);
    category->SetExpanded(true);
}

void AddForbidden(PropertyGrid::Grid& grid, const ArtistEditData& artist, int16_t base,
                  int16_t station) {
    QString ids;
    QString labels;
    // The lookup runs before the category is made, so if it throws, no half-filled category is
    // left on the sheet.
    InitGeneralPropertyGridMuSique_02_Artiste_Artistes_Interdits(
        base, station, artist.ForbiddenArtists, ids, labels);
    // The rule's lines come before the lists, so the category is made here and the list after.
    Item* category = grid.AddCategory(QStringLiteral("Artistes interdits"));
    category->SetId(2027);
    category->SetFlags(PropertyGrid::kFlagButton);
    SetUpFirstButton(category, kEntry, kEntryTip);
    YesNo(category, "Actif", artist.ForbiddenActive, 2028,
          QStringLiteral("Artiste interdit actif"));
    Separation(category, artist.ForbiddenActive, 2029, artist.ForbiddenDays, artist.ForbiddenHours,
               artist.ForbiddenMinutes);
    Line(category, ItemKind::Text, "Id", ids, 2032)->SetHidden(true);
    Item* list = Line(category, ItemKind::Text, "Liste", labels, 2033, kMaximum5);
    list->SetReadOnly(true);
    // Unlike the lists made by CodeList, this one follows its rule's tick and is hidden with the
    // separation lines.
    list->SetHidden(!artist.ForbiddenActive);
    list->SetRowHeight(40);
    list->SetTextLines(4);
    // Labels open the category even while the rule is inactive and the list itself is hidden.
    category->SetExpanded(!BlankText::IsBlank(labels));
}

void AddCodeLists(PropertyGrid::Grid& grid, const ArtistEditData& artist, int16_t base,
                  int16_t station) {
    // Both strings serve all three lists in turn, so each CodeList call has to come before the
    // next lookup.
    QString ids;
    QString labels;
    InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN(
        base, station, artist.DefaultSonorities, QStringLiteral("SONOR"), ids, labels);
    CodeList(grid, "Sonorités par défaut", 2034, ids, labels, 4);
    // The trailing blank of "VOIX " is deliberate: it brings the name to five characters, the
    // length of "SONOR".
    InitGeneralPropertyGridMuSique_04_Horloge_Squelette_IdLib_SVFCN(
        base, station, artist.DefaultVoices, QStringLiteral("VOIX "), ids, labels);
    CodeList(grid, "Voix par défaut", 2037, ids, labels, 4);
    InitGeneralPropertyGridMuSique_02_Artiste_Groupes(base, station, artist.Groups, ids, labels);
    CodeList(grid, "Groupes", 2040, ids, labels, 8);
}

}  // namespace

// Only index 0 has an effect. The sheet is not redrawn here, so the caller has to rebuild it to
// show the cleared artist.
void InitStructureData(int16_t /*unused*/, int16_t index) {
    Lib_Public::EntryTrace(kClearLabel);
    if (index == 0) Lib_Records::ClearArtist(ArtistEditBuffer);
}

void BuildArtistSheet(PropertyGrid::Grid& grid, ArtistEditData& artist, int16_t base,
                      int16_t station) {
    // AddPicture and AddNote index Site.Bases without a check and count on this one. It comes
    // before the rebuild starts, so a wrong base leaves the sheet as it was.
    if (base < 0 || base >= int16_t(Site.Bases.size())) {
        Lib_Public::ReportError(kLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: base %1").arg(base));
        return;
    }
    // This has to be a named local: it lives until the function returns and so spans all the steps
    // below.
    SheetRebuild rebuild(grid);
    // Each category is trapped separately, so one that fails does not keep the later ones off the
    // sheet. The order of the calls is the order of the categories.
    auto step = [](auto&& work) { Lib_Public::TrapStep(kLabel, work); };
    step([&] { AddDuplication(grid, artist); });
    step([&] { AddArtist(grid, artist); });
    step([&] { AddInternet(grid, artist); });
    step([&] { AddPicture(grid, artist, base); });
    step([&] { AddNote(grid, artist, base); });
    step([&] { AddProtection(grid, artist); });
    step([&] { AddForbidden(grid, artist, base, station); });
    step([&] { AddCodeLists(grid, artist, base, station); });
    // This goes last because it works on the lines already in the grid.
    step([&] { LimitLineLengths(grid, kArtistLineWidths); });
}

void InitGeneralPropertyGridMuSique_02_Artiste(Lib_Records::RecordView& view) {
    Lib_Public::EntryTrace(kLabel);
    PropertyGrid::Grid* grid = view.RecordSheet(0);
    if (!grid) return;
    const int16_t base = Program.CurrentBase;
    // The shared edit record is passed itself, not a copy, so the picture path, note path and play
    // count set during the build are what a later save finds.
    BuildArtistSheet(*grid, ArtistEditBuffer, base, Lib_Records::MusicRecordStation(base));
}

}  // namespace Lib_PropertyGrid
