// The last three categories of the track sheet: "Internet" with the podcast lines of the sheet's
// variant, "Diffusion du son" and "Fichier son". In variant 3 the track's podcast programme and
// article are found again in the article file on every rebuild, as nothing else keeps them.
#include <QString>
#include <array>

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/sheet_look.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "state/db_state.h"

namespace Lib_PropertyGrid {

namespace {

namespace Program = PodcastEmissionRecord;
namespace Article = PodcastArticleRecord;
using PropertyGrid::Item;
using PropertyGrid::ItemKind;

// One label goes to all the error traps and database calls below, so it does not tell which step
// of the build a report comes from.
const QString kLabel = QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_01_Morceau");

constexpr int16_t kCodeKey = 0;
constexpr int16_t kProgramTitleKey = 1;  // file 43: the title
constexpr int16_t kArticleKey = 1;       // file 44: programme, sequence, track
constexpr int kArticleKeyLength = 21;
// A programme code is 3 letters and 5 digits, and 8 + 13 gives the 21 characters of the full key.
// A change to one of these lengths must be carried through to the others.
constexpr int kArticleKeyTail = 13;  // sequence and track, after the programme code
constexpr int kTitleLength = 60;
constexpr int kTrackCodeLength = 8;

// Both prefixes must stay three characters long: CodeNumber skips the length of this one for
// article codes too. ReadAgain also uses them to tell a real code from an empty buffer.
const QString kProgramPrefix = QStringLiteral("POD");
const QString kArticlePrefix = QStringLiteral("ART");

// The podcast line of variants 1 and 2: a text line whose only action is its button.
struct PodcastActionLine {
    int variant;
    int16_t id;
    const char16_t* caption;
    const char16_t* tooltip;
};
// The captions are UTF-16 literals, so the table can be constexpr and the QStrings are made only
// when a line is added. A variant without an entry here gets no action line.
constexpr std::array<PodcastActionLine, 2> kPodcastActionLines{{
    {1, 1304, u"Paramètres", u"Paramétrer le Podcast du morceau"},
    {2, 1305, u"Envoi", u"Envoyer le morceau sur le site"},
}};
constexpr int kSearchVariant = 3;

// The number of a programme or article: its code from the fourth character on.
int32_t CodeNumber(const QString& code) {
    // "POD00012" and "ART00012" both give 12. This number, not the code, is what the list choices
    // and the track's podcast fields hold.
    return int32_t(Lib_Public::Val(code.mid(kProgramPrefix.size())));
}

// The part of key 1 of the article file that one programme's articles cover, or every article.
Lib_Data_BTrieve::KeyRange ArticleRange(const TrackSheetBuild& build, int32_t program) {
    // Programme 12 gives the head "POD00012", then 13 characters of 0 for the low bound and 13 of
    // 0xFF for the high one, which takes in any sequence and track. Programme 0 has no head, so
    // the bounds are 21 such characters and cover the whole key.
    QString head;
    if (program != 0) head = kProgramPrefix + Lib_Public::N2S(program, 5, 0, QStringLiteral("0"));
    const int tail = program == 0 ? kArticleKeyLength : kArticleKeyTail;
    return {.base = build.base,
            .station = build.station,
            .fileNo = DbFile::PodcastArticles,
            .keyNo = kArticleKey,
            .low = head + QString(tail, QChar(0)),
            .high = head + QString(tail, QChar(0xFF)),
            .label = kLabel};
}

// Built afresh at each use, because the walks and reads below replace what the shared buffer
// holds.
RecordImage ProgramBuffer() {
    return RecordImage(Program::Layout, Db.DbRecordBuffer[size_t(DbFile::PodcastEmissions)]);
}
RecordImage ArticleBuffer() {
    return RecordImage(Article::Layout, Db.DbRecordBuffer[size_t(DbFile::PodcastArticles)]);
}

// Reads the record a buffer held before the scans again, by its code on key 0.
void ReadAgain(const TrackSheetBuild& build, int16_t fileNo, const QString& code,
               const QString& prefix) {
    // A buffer that held no record gives a code without the prefix, and so does a code that could
    // not be saved. There is then nothing to go back to, and the buffer stays where the scan left
    // it.
    if (!code.startsWith(prefix)) return;
    QString key = code;
    Lib_Data_BTrieve::BTRieveStatus(build.base, RecordManager::Op::GetEqual, key, kCodeKey, fileNo,
                                    build.station, kLabel);
}

// The last article, in key order, that carries the track: within PodcastProgram, or over every
// programme when it is 0.
void FindTrackArticle(TrackSheetBuild& build) {
    // Writes the two Found fields on a match only, so the caller must set them to 0 first.
    // PodcastProgram must still hold its earlier value here, since it limits the search.
    TrackEditData& track = build.track;
    // Padded or cut to exactly 8 characters, because the comparison below is made on the whole
    // SongId field, trailing blanks included.
    const QString trackCode = track.Code.leftJustified(kTrackCodeLength, u' ', true);
    Lib_Data_BTrieve::WalkKeyRangeDown(
        ArticleRange(build, track.PodcastProgram), [&](const QString&) {
            const RecordImage article = ArticleBuffer();
            // Returning true moves on to the next lower key and false ends the walk. The key
            // starts with the programme, so over every programme the highest programme code wins,
            // then the highest sequence: a match in POD00012 is taken before one in POD00003.
            if (article.Text(Article::SongId) != trackCode) {
                return true;
            }
            track.FoundPodcastProgram = CodeNumber(article.Text(Article::EmissionCode));
            track.FoundPodcastArticle = CodeNumber(article.Text(Article::ArticleCode));
            return false;
        });
}

// Walks up the title key, so the programmes are listed by title. The value of each choice is the
// programme's number, as in PodcastProgram, and 0 is the choice shown when no programme was found.
void AddProgramChoices(const TrackSheetBuild& build, Item* line) {
    line->AddChoice(QStringLiteral("Nouvelle émission"), 0);
    Lib_Data_BTrieve::WalkKeyRange(
        {build.base, build.station, DbFile::PodcastEmissions, kProgramTitleKey,
         QString(kTitleLength, QChar(0)), QString(kTitleLength, QChar(0xFF)), kLabel},
        [&](const QString&) {
            const RecordImage program = ProgramBuffer();
            line->AddChoice(program.Text(Program::EmissionLabel).trimmed(),
                            CodeNumber(program.Text(Program::EmissionCode)));
            return true;
        });
}

void AddArticleChoices(const TrackSheetBuild& build, Item* line) {
    line->AddChoice(QStringLiteral("Nouvel article"), 0);
    // This test is needed: ArticleRange reads programme 0 as every programme, and the list would
    // fill with articles of them all.
    if (build.track.FoundPodcastProgram <= 0) return;
    // Walking down puts the article with the highest sequence first, just below "Nouvel article".
    Lib_Data_BTrieve::WalkKeyRangeDown(
        ArticleRange(build, build.track.FoundPodcastProgram), [&](const QString&) {
            const RecordImage article = ArticleBuffer();
            line->AddChoice(article.Text(Article::ArticleLabel).trimmed(),
                            CodeNumber(article.Text(Article::ArticleCode)));
            return true;
        });
}

// Variant 3: the programme and article lines, with the track's programme and article found in
// the article file and the buffers of files 43 and 44 left on the records they held.
void AddPodcastSearchLines(TrackSheetBuild& build, Item* podcastActive) {
    // The order matters: keep the codes of both buffers, search, copy the result, fill the lists,
    // then read the kept records again. The steps are trapped separately, so a failure in one need
    // not cost the sheet the others.
    TrackEditData& track = build.track;
    QString keptProgram;
    QString keptArticle;
    Lib_Public::TrapStep(kLabel, [&] {
        keptProgram = ProgramBuffer().Text(Program::EmissionCode);
        keptArticle = ArticleBuffer().Text(Article::ArticleCode);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        // Cleared first so that a track without an article ends at 0 and not on an older result. A
        // blank track code is not searched, as its 8 blanks would match any article whose SongId
        // is blank.
        track.FoundPodcastProgram = 0;
        track.FoundPodcastArticle = 0;
        if (track.PodcastActive && !track.Code.trimmed().isEmpty()) FindTrackArticle(build);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        track.PodcastProgram = track.FoundPodcastProgram;
        track.PodcastArticle = track.FoundPodcastArticle;
    });

    Item* program = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        program = podcastActive->AddLine(ItemKind::List, QStringLiteral("Emission"),
                                         track.PodcastProgram);
        program->SetId(1310);
        program->SetDescription(QStringLiteral("Choisissez une émission pour le Podcast"));
        SetUpFirstButton(program);
        program->ClearChoices();
        // An inactive podcast skips the scan, so the buffer of file 43 has not moved and needs no
        // second read. The list stays empty and its line is hidden below.
        if (track.PodcastActive) {
            AddProgramChoices(build, program);
            ReadAgain(build, DbFile::PodcastEmissions, keptProgram, kProgramPrefix);
        }
    });
    Lib_Public::TrapStep(kLabel, [&] {
        // A separate step, so the line is still hidden or shown when filling its choices failed;
        // the pointer is null only if the line was never added.
        if (program) program->SetHidden(!track.PodcastActive);
    });

    Item* article = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        article =
            podcastActive->AddLine(ItemKind::List, QStringLiteral("Article"), track.PodcastArticle);
        article->SetId(1311);
        article->SetDescription(QStringLiteral("Choisissez un article pour l'émission"));
        SetUpFirstButton(article);
        article->ClearChoices();
        if (track.PodcastActive) AddArticleChoices(build, article);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        if (article) article->SetHidden(!track.PodcastActive);
    });
    // Comes last because both FindTrackArticle and AddArticleChoices move the buffer of file 44.
    Lib_Public::TrapStep(
        kLabel, [&] { ReadAgain(build, DbFile::PodcastArticles, keptArticle, kArticlePrefix); });
}

// Adds at most one line, under "Podcast actif". Its button has number 2, as "..." has on the
// sheet's other lines, where 1 is "RAZ".
void AddPodcastActionLine(const TrackSheetBuild& build, Item* podcastActive) {
    for (const PodcastActionLine& action : kPodcastActionLines) {
        if (action.variant != build.variant) continue;
        Item* line =
            podcastActive->AddLine(ItemKind::Text, QString::fromUtf16(action.caption), QString());
        line->SetId(action.id);
        line->SetFlags(0);
        AddSheetButton(line, 2, QStringLiteral("..."), QString::fromUtf16(action.tooltip));
        line->SetHidden(!build.track.PodcastActive);
    }
}

// The line ids set here are the ones the edit handlers look up in their tables, so an id changed
// on one side only would lose the user's edit.
void AddInternetCategory(TrackSheetBuild& build) {
    PropertyGrid::Grid& grid = build.grid;
    TrackEditData& track = build.track;
    Item* internet = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        internet = grid.AddCategory(QStringLiteral("Internet"));
        internet->SetId(1300);
    });
    // The pointer stays null when the category could not be added, and there is then nothing to
    // hang the lines on.
    if (!internet) return;
    Lib_Public::TrapStep(kLabel, [&] {
        internet->AddLine(ItemKind::Text, QStringLiteral("Adresse web"), track.WebAddress)
            ->SetId(1302);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        internet->AddLine(ItemKind::Text, QStringLiteral("Id Google"), track.GoogleId)->SetId(1301);
    });
    Item* podcastActive = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        podcastActive = internet->AddLine(ItemKind::YesNo, QStringLiteral("Podcast actif"),
                                          track.PodcastActive);
        podcastActive->SetId(1303);
        podcastActive->SetDescription(
            QStringLiteral("Précise si ce morceau va déclencher un upload automatique lors de sa "
                           "diffusion vers votre Podcast"));
        SetUpFirstButton(podcastActive);
    });
    if (podcastActive) {
        if (build.variant == kSearchVariant) {
            AddPodcastSearchLines(build, podcastActive);
        } else {
            Lib_Public::TrapStep(kLabel, [&] { AddPodcastActionLine(build, podcastActive); });
        }
        // Opened whatever the podcast's state; the lines beneath it are kept out of sight by their
        // own hidden flag.
        Lib_Public::TrapStep(kLabel, [&] { podcastActive->SetExpanded(true); });
    }
    Lib_Public::TrapStep(kLabel, [&] {
        // Open when the track has an association kind or an active podcast. The second call runs
        // only if the first left the category closed, so an inactive podcast cannot close it
        // again.
        internet->SetExpanded(track.AssociationKind != 0);
        if (!internet->Expanded()) internet->SetExpanded(track.PodcastActive);
    });
}

void AddPlayLimitCategory(TrackSheetBuild& build) {
    const TrackEditData& track = build.track;
    Item* category = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        category = build.grid.AddCategory(QStringLiteral("Diffusion du son"));
        category->SetId(1350);
    });
    if (!category) return;
    Lib_Public::TrapStep(kLabel, [&] {
        Item* line =
            category->AddLine(ItemKind::YesNo, QStringLiteral("Actif"), track.PlayLimitActive);
        line->SetId(1351);
        line->SetDescription(
            QStringLiteral("Active le compteur de diffusion avant de bloquer la diffusion du son"));
        SetUpFirstButton(line);
    });
    struct Counter {
        int16_t id;
        const char16_t* caption;
        int32_t value;
        const char16_t* description;
    };
    // The values are copied from the track at build time; later edits reach the track through the
    // line ids, not through this table.
    const Counter counters[] = {
        {1352, u"Nb diffusion max", track.MaxPlays, u"Nombre de diffusion maximum du son"},
        {1353, u"Nb diffusion", track.PlaysDone, u"Nombre de diffusion en cours"},
    };
    for (const Counter& counter : counters) {
        Lib_Public::TrapStep(kLabel, [&] {
            Item* line = category->AddLine(ItemKind::Number, QString::fromUtf16(counter.caption),
                                           counter.value);
            line->SetId(counter.id);
            line->SetDescription(QString::fromUtf16(counter.description));
            line->SetRange(1, 9);
            line->SetHidden(!track.PlayLimitActive);
        });
    }
    Lib_Public::TrapStep(kLabel, [&] { category->SetExpanded(track.PlayLimitActive); });
}

void AddSoundFileCategory(TrackSheetBuild& build) {
    const TrackEditData& track = build.track;
    Item* category = nullptr;
    Lib_Public::TrapStep(kLabel, [&] {
        category = build.grid.AddCategory(QStringLiteral("Fichier son"));
        category->SetId(1400);
    });
    if (!category) return;
    Lib_Public::TrapStep(kLabel, [&] {
        category->AddLine(ItemKind::Text, QStringLiteral("Fichier Ondivox"), track.SoundFile)
            ->SetId(1401);
    });
    Lib_Public::TrapStep(kLabel, [&] {
        category->AddLine(ItemKind::Text, QStringLiteral("Fichier importé"), track.ImportedFile)
            ->SetId(1402);
    });
    // Only an imported file opens the category; a track with just a SoundFile leaves it closed.
    Lib_Public::TrapStep(kLabel,
                         [&] { category->SetExpanded(!track.ImportedFile.trimmed().isEmpty()); });
}

}  // namespace

// Only the first call writes to the track, through the podcast search of variant 3; the other two
// read it.
void AddTrackInternetCategories(TrackSheetBuild& build) {
    AddInternetCategory(build);
    AddPlayLimitCategory(build);
    AddSoundFileCategory(build);
}

}  // namespace Lib_PropertyGrid
