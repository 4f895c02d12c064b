// The "Internet", "Diffusion du son" and "Fichier son" categories of the track sheet on a real
// grid and a real empty base holding three podcast programmes and their articles: the podcast
// lines of each variant, the programme and article found for the track, and what opens expanded.
#include <gtest/gtest.h>

#include <QString>
#include <utility>
#include <vector>

#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "options/music_labels.h"
#include "platform/propertygrid/property_grid.h"
#include "platform/recordmanager/btrcall.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "state/db_state.h"
#include "support/empty_base_site.h"
#include "support/station_records.h"

namespace {

using Lib_PropertyGrid::AddTrackInternetCategories;
using Lib_PropertyGrid::TrackSheetBuild;
using PropertyGrid::Item;
using Choices = std::vector<std::pair<QString, int>>;

// Heads the programme choices with index 0, the same number the track holds when no programme was
// found.
const QString kNewProgram = QStringLiteral("Nouvelle émission");
const QString kNewArticle = QStringLiteral("Nouvel article");
// Every programme in title order.
const Choices kAllPrograms = {{kNewProgram, 0}, {"Agenda", 3}, {"Chronique", 2}, {"Le journal", 1}};

// Keeps the order of the line's choices, so comparing the result checks the sorting as well as the
// captions and numbers. The line must not be null.
Choices ChoicesOf(const Item* line) {
    Choices choices;
    for (const PropertyGrid::Choice& choice : line->Choices()) {
        choices.emplace_back(choice.caption, choice.index);
    }
    return choices;
}

class TrackSheetInternet : public ::testing::Test {
protected:
    // The files have to be open before records are stored. A programme's number in the tests
    // matches both its code and its place in the storing order: "Le journal" is 1, "Chronique" 2,
    // "Agenda" 3.
    void SetUp() override {
        ASSERT_TRUE(base.outcome.Ok) << base.outcome.Error.toStdString();
        base.Open({DbFile::PodcastEmissions, DbFile::PodcastArticles});
        using namespace StationRecords;
        StorePodcastProgram(QStringLiteral("POD00001"), QStringLiteral("Le journal"));
        StorePodcastProgram(QStringLiteral("POD00002"), QStringLiteral("Chronique"));
        StorePodcastProgram(QStringLiteral("POD00003"), QStringLiteral("Agenda"));
        // Article numbers in the tests follow the ART code, not the rank inside the programme:
        // ART00004 has rank 00001 in programme 2, yet is expected as 4.
        StorePodcastArticle(QStringLiteral("ART00001"), QStringLiteral("POD00001"),
                            QStringLiteral("00001"), kCarried, QStringLiteral("Premier journal"));
        StorePodcastArticle(QStringLiteral("ART00002"), QStringLiteral("POD00001"),
                            QStringLiteral("00002"), kCarried, QStringLiteral("Second journal"));
        // Belongs to programme 1 but carries another track, so the last article of the programme
        // (3) differs from the last one carrying kCarried (2).
        StorePodcastArticle(QStringLiteral("ART00003"), QStringLiteral("POD00001"),
                            QStringLiteral("00003"), QStringLiteral("00000077"),
                            QStringLiteral("Troisième journal"));
        StorePodcastArticle(QStringLiteral("ART00004"), QStringLiteral("POD00002"),
                            QStringLiteral("00001"), kElsewhere, QStringLiteral("Une chronique"));
    }

    // Empties the grid first, so lines have to be looked up again after each call. The build works
    // on the fixture's own track, which is how a test reads the numbers found and how one build's
    // result feeds the next.
    void Build(int variant) {
        grid.Clear();
        TrackSheetBuild build{grid, track, labels, variant, 0, 1};
        AddTrackInternetCategories(build);
    }
    Item* Line(int16_t id) const { return grid.FindItem(id); }
    // Decodes the file's current record buffer with the matching layout. A number other than
    // PodcastEmissions is read as an article, so pass just these two files.
    QString BufferCode(int16_t fileNo, const FieldDef& field) const {
        return RecordImage(fileNo == DbFile::PodcastEmissions ? PodcastEmissionRecord::Layout
                                                              : PodcastArticleRecord::Layout,
                           Db.DbRecordBuffer[size_t(fileNo)])
            .Text(field);
    }

    // Carried by two articles of programme 1; kElsewhere by one article of programme 2.
    const QString kCarried = QStringLiteral("00000042");
    const QString kElsewhere = QStringLiteral("00000099");

    // Declared before the grid, the labels and the track, so it is destroyed after them.
    EmptyBaseSite base{1};
    PropertyGrid::Grid grid;
    MusicLabels labels{nullptr};
    TrackEditData track;
};

// The first four fields feed the track; program, article and articles are what the build must
// leave in the track and on the lines.
struct SearchCase {
    const char* name;
    bool active;
    QString code;
    int32_t programBefore;
    int32_t program;
    int32_t article;
    Choices articles;
};

TEST_F(TrackSheetInternet, Variant3FindsTheLastArticleCarryingTheTrackAndListsTheChoices) {
    // Articles run from the highest number down, after the entry for a new one.
    const Choices programOneArticles = {
        {kNewArticle, 0}, {"Troisième journal", 3}, {"Second journal", 2}, {"Premier journal", 1}};
    // An article list is expected only once a programme is found. In the last case kElsewhere sits
    // in programme 2 while programme 1 is named: the search stays inside programme 1, gives 0 and
    // 0, and leaves the new article as the sole choice.
    const std::vector<SearchCase> cases = {
        {"podcast inactive", false, kCarried, 1, 0, 0, {}},
        {"a new track without a code", true, QString(8, u' '), 1, 0, 0, {{kNewArticle, 0}}},
        {"two articles of one programme, every programme searched", true, kCarried, 0, 1, 2,
         programOneArticles},
        {"two articles of the programme named", true, kCarried, 1, 1, 2, programOneArticles},
        {"the programme named does not carry the track",
         true,
         kElsewhere,
         1,
         0,
         0,
         {{kNewArticle, 0}}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        track = TrackEditData();
        track.PodcastActive = c.active;
        track.Code = c.code;
        track.PodcastProgram = c.programBefore;
        // No stored article has number 5, so a value left over from before the build shows up as a
        // failure in every case.
        track.PodcastArticle = 5;
        Build(3);

        EXPECT_EQ(track.PodcastProgram, c.program);
        EXPECT_EQ(track.PodcastArticle, c.article);
        // The found pair must equal the edited pair right after a build, including 0 and 0 when
        // nothing matches.
        EXPECT_EQ(track.FoundPodcastProgram, c.program);
        EXPECT_EQ(track.FoundPodcastArticle, c.article);
        Item* program = Line(1310);
        Item* article = Line(1311);
        // Stops the test before a missing line is dereferenced below.
        ASSERT_TRUE(program && article);
        EXPECT_EQ(program->Caption(), QStringLiteral("Emission"));
        EXPECT_EQ(article->Caption(), QStringLiteral("Article"));
        EXPECT_EQ(program->Data().toInt(), c.program);
        EXPECT_EQ(article->Data().toInt(), c.article);
        // With the podcast inactive both lines still exist, but hidden and without choices.
        EXPECT_EQ(program->Hidden(), !c.active);
        EXPECT_EQ(article->Hidden(), !c.active);
        // The programme list depends on the active flag alone: it is complete even when the code
        // is blank or the search misses.
        EXPECT_EQ(ChoicesOf(program), c.active ? kAllPrograms : Choices{});
        EXPECT_EQ(ChoicesOf(article), c.articles);
        EXPECT_EQ(Line(1303)->Childs().size(), 2);
    }
    EXPECT_TRUE(base.boxes.empty());
}

// A miss writes 0 into the track, and 0 means no programme is named. The second build therefore
// looks through all of them and finds article 4 of programme 2.
TEST_F(TrackSheetInternet, TheRebuildAfterAProgrammeThatMissedSearchesEveryProgramme) {
    track.PodcastActive = true;
    track.Code = kElsewhere;
    track.PodcastProgram = 1;
    Build(3);
    // The second build only tests the wide search if the first one really reset the programme to
    // 0.
    ASSERT_EQ(track.PodcastProgram, 0);

    Build(3);
    EXPECT_EQ(track.PodcastProgram, 2);
    EXPECT_EQ(track.PodcastArticle, 4);
    EXPECT_EQ(ChoicesOf(Line(1311)), (Choices{{kNewArticle, 0}, {"Une chronique", 4}}));
}

TEST_F(TrackSheetInternet, Variant3LeavesTheProgrammeAndArticleBuffersAsTheyWere) {
    // Loads records other than the ones the search ends on (programme 1, article 2), so a buffer
    // that was not put back would show a different code.
    for (auto [fileNo, code] : {std::pair{DbFile::PodcastEmissions, QStringLiteral("POD00002")},
                                std::pair{DbFile::PodcastArticles, QStringLiteral("ART00004")}}) {
        QString key = code;
        ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, RecordManager::Op::GetEqual, key, 0, fileNo, 1,
                                                  QStringLiteral("Test:Read")),
                  0);
    }
    track.PodcastActive = true;
    track.Code = kCarried;
    Build(3);

    // Proves that the search ran; otherwise unchanged buffers would mean nothing.
    ASSERT_EQ(track.PodcastArticle, 2);
    EXPECT_EQ(BufferCode(DbFile::PodcastEmissions, PodcastEmissionRecord::EmissionCode),
              QStringLiteral("POD00002"));
    EXPECT_EQ(BufferCode(DbFile::PodcastArticles, PodcastArticleRecord::ArticleCode),
              QStringLiteral("ART00004"));
}

struct ActionCase {
    int variant;
    int16_t id;
    QString caption;
    QString tooltip;
};

// The track's code is carried by articles of programme 1, so a search would replace 7 and 9 with 1
// and 2. Finding 7, 9 and 3 intact shows that these variants leave the numbers alone.
TEST_F(TrackSheetInternet, Variants1And2HaveOneActionLineAndKeepTheNumbers) {
    for (const ActionCase& c : {ActionCase{1, 1304, QStringLiteral("Paramètres"),
                                           QStringLiteral("Paramétrer le Podcast du morceau")},
                                ActionCase{2, 1305, QStringLiteral("Envoi"),
                                           QStringLiteral("Envoyer le morceau sur le site")}}) {
        for (bool active : {true, false}) {
            // Gives a distinct number per combination: variant 1 active traces as 11, variant 2
            // inactive as 20.
            SCOPED_TRACE(c.variant * 10 + int(active));
            track = TrackEditData();
            track.PodcastActive = active;
            track.Code = kCarried;
            track.PodcastProgram = 7;
            track.PodcastArticle = 9;
            track.FoundPodcastProgram = 3;
            Build(c.variant);

            const QList<Item*> children = Line(1303)->Childs();
            // Guards the call to front(), which needs a list that is not empty.
            ASSERT_EQ(children.size(), 1);
            Item* line = children.front();
            EXPECT_EQ(line->Id(), c.id);
            EXPECT_EQ(line->Caption(), c.caption);
            EXPECT_EQ(line->Flags(), 0);
            EXPECT_EQ(line->Hidden(), !active);
            const QList<PropertyGrid::Button*> buttons = line->Buttons();
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons.front()->Id(), 2);
            EXPECT_EQ(buttons.front()->Caption(), QStringLiteral("..."));
            EXPECT_EQ(buttons.front()->Tooltip(), c.tooltip);
            EXPECT_EQ(track.PodcastProgram, 7);
            EXPECT_EQ(track.PodcastArticle, 9);
            EXPECT_EQ(track.FoundPodcastProgram, 3);
        }
    }
}

struct ExpansionCase {
    int32_t association;
    bool podcastActive;
    bool expanded;
};

TEST_F(TrackSheetInternet, InternetOpensForAnAssociationOrAnActivePodcast) {
    // Either condition is enough: association 2 without a podcast opens the category, and so does
    // a podcast with association 0.
    for (const ExpansionCase& c : {ExpansionCase{0, false, false}, ExpansionCase{2, false, true},
                                   ExpansionCase{0, true, true}, ExpansionCase{1, true, true}}) {
        SCOPED_TRACE(c.association * 10 + int(c.podcastActive));
        track = TrackEditData();
        track.AssociationKind = c.association;
        track.PodcastActive = c.podcastActive;
        Build(1);
        EXPECT_EQ(Line(1300)->Expanded(), c.expanded);
    }
}

TEST_F(TrackSheetInternet, ThePlayLimitShowsItsCountersOnlyWhenActive) {
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        track = TrackEditData();
        track.PlayLimitActive = active;
        track.MaxPlays = 5;
        track.PlaysDone = 2;
        Build(1);
        EXPECT_EQ(Line(1350)->Expanded(), active);
        // The counters are built with their bounds of 1 to 9 and their values even when the limit
        // is off; only their visibility changes.
        for (int16_t id : {1352, 1353}) {
            EXPECT_EQ(Line(id)->Hidden(), !active) << id;
            EXPECT_EQ(Line(id)->Lower(), 1);
            EXPECT_EQ(Line(id)->Upper(), 9);
        }
        EXPECT_EQ(Line(1352)->Data().toInt(), 5);
        EXPECT_EQ(Line(1353)->Data().toInt(), 2);
    }
}

struct SoundFileCase {
    QString soundFile;
    QString importedFile;
    bool expanded;
};

// A sound file alone keeps the category closed, and an imported name made of blanks counts as
// none.
TEST_F(TrackSheetInternet, SoundFileOpensOnlyWithAnImportedFile) {
    for (const SoundFileCase& c :
         {SoundFileCase{QStringLiteral("C:\\KX_Sons\\00000042.wav"), {}, false},
          SoundFileCase{{}, QStringLiteral("   "), false},
          SoundFileCase{{}, QStringLiteral("D:\\Import\\titre.mp3"), true}}) {
        SCOPED_TRACE(c.importedFile.toStdString());
        track = TrackEditData();
        track.SoundFile = c.soundFile;
        track.ImportedFile = c.importedFile;
        Build(1);
        EXPECT_EQ(Line(1400)->Expanded(), c.expanded);
        // Both lines show the stored text untouched, so the three blanks are expected back as
        // three blanks.
        EXPECT_EQ(Line(1401)->Value(), c.soundFile);
        EXPECT_EQ(Line(1402)->Value(), c.importedFile);
    }
}

}  // namespace
