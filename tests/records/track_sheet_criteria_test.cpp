// The track sheet's categories from the criteria to the association, built on an empty grid from a
// track and the options' music labels over a real empty base: what each line shows, which lines
// and categories hide or open, and the association label with its failures.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "options/music_labels.h"
#include "platform/propertygrid/property_grid.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "support/empty_base_site.h"
#include "support/station_records.h"

namespace {

using Lib_PropertyGrid::AddTrackCriteriaCategories;
using Lib_PropertyGrid::TrackSheetBuild;
using StationRecords::StoreArtist;
using StationRecords::StoreCode;
using StationRecords::StoreTrack;

// Incidents raised while the sheet is built carry this text, which is how SheetReports tells them
// from others.
const QString kSheetLabel =
    QStringLiteral("Lib_PropertyGrid:InitGeneralPropertyGridMuSique_01_Morceau");
constexpr int kValueColumn = 1;

using Change = std::function<void(TrackEditData& track, MusicLabels& labels)>;

// Build makes a new grid and a new track for each case, but the labels stay from one case to the
// next within a test. A case that changes a label or a visibility box therefore leaves it changed
// until something sets it back.
class TrackSheetCriteria : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        // Only the files that the lookups of these categories read are opened.
        base_.Open({DbFile::Artists, DbFile::Codes, DbFile::Tracks});
        // The blanks around the name are deliberate: the credits line must show it trimmed. Code
        // kinds and short codes are padded to five characters, as with "VOIX " below.
        StoreCode(QStringLiteral("AUTEU"), QStringLiteral("00001"), QStringLiteral(" Hugo "));
        StoreCode(QStringLiteral("VOIX "), QStringLiteral("A    "), QStringLiteral("Aigu"));
        StoreCode(QStringLiteral("LIB01"), QStringLiteral("1    "), QStringLiteral("Libre un"));
        StoreArtist(QStringLiteral("00001"), QStringLiteral("Alpha"));
        StoreTrack(QStringLiteral("T0000001"), QStringLiteral("Titre un"));
        StoreTrack(QStringLiteral("T0000002"), QStringLiteral("Titre deux"));
        const QStringList colours{"Rouge", "Orange", "Jaune", "Vert", "Bleu"};
        const QStringList tempos{"Lent", "Posé", "Moyen", "Vif", "Rapide"};
        // Labels are numbered from 0 while the track's criteria count from 1, with 0 for no
        // choice. Criterion 3 thus shows label 2: "Jaune", "P3" or "Moyen".
        for (int i = 0; i < 5; ++i) {
            labels_.SetName(MusicLabels::Colour, i, colours[i]);
            labels_.SetName(MusicLabels::Power, i, QStringLiteral("P%1").arg(i + 1));
            labels_.SetName(MusicLabels::Tempo, i, tempos[i]);
        }
    }
    // Applies to each test here: building the sheet must raise no message box, not even for an
    // unknown code.
    void TearDown() override { EXPECT_TRUE(base_.boxes.empty()); }

    // Builds the categories for a fresh track and the labels, as change leaves them.
    void Build(const Change& change = {}) {
        grid_ = std::make_unique<PropertyGrid::Grid>();
        track_ = TrackEditData();
        // The change comes after the reset, so it works on an empty track, and before the build,
        // which reads what it leaves.
        if (change) change(track_, labels_);
        // Emptied for each build, so SheetReports counts only the incidents of the latest one.
        Program.ListeIncidents.assign(1, QStringList());
        // The build works on the fixture's own grid and track by reference, so a label it writes
        // into the track can be read from track_ afterwards.
        TrackSheetBuild build{*grid_, track_, labels_, 1, 0, 1};
        AddTrackCriteriaCategories(build);
    }
    // A missing line is recorded as a failure but still returned as null, so callers test the
    // pointer before using it.
    PropertyGrid::Item* Line(int16_t id) {
        PropertyGrid::Item* line = grid_->FindItem(id);
        EXPECT_NE(line, nullptr) << id;
        return line;
    }
    // A missing line gives an empty text, so a case that expects "" relies on the failure recorded
    // by Line to tell the two apart.
    QString Shown(int16_t id) {
        PropertyGrid::Item* line = Line(id);
        return line != nullptr ? line->text(kValueColumn) : QString();
    }
    int SheetReports() const {
        int reports = 0;
        for (const QString& incident : Program.ListeIncidents[0]) {
            if (incident.contains(kSheetLabel)) ++reports;
        }
        return reports;
    }

    EmptyBaseSite base_{1};
    MusicLabels labels_{nullptr};
    std::unique_ptr<PropertyGrid::Grid> grid_;
    TrackEditData track_;
};

TEST_F(TrackSheetCriteria, TheCategoriesComeInSheetOrder) {
    Build();
    QStringList captions;
    // Joined into one string, the captions are checked for order, number and wording in a single
    // comparison.
    for (const PropertyGrid::Item* category : grid_->Categories()) captions << category->Caption();
    EXPECT_EQ(captions.join(u'|'),
              QStringLiteral("Couleur, Puissance, Style, Type, Tempo|Divers|Morceaux interdits|"
                             "Entête et Pied de morceau|Classifications diverses|Association"));
}

TEST_F(TrackSheetCriteria, LinesShowTheRecordAndItsLookups) {
    struct Case {
        const char* name;
        Change change;
        int16_t id;
        QString shown;
    };
    // Codes lie in fixed places, five characters for an author and eight for a track. "00009
    // 00001" is an unknown author, a blank place and a known one, so only 00001 stays.
    // "T0000002T0000009T0000001" drops the middle track and keeps the order of the other two.
    const std::vector<Case> cases = {
        {"criterion 0 is the empty first choice", {}, 1201, ""},
        {"criterion 3 is its array's third label",
         [](TrackEditData& t, MusicLabels&) { t.Colour = 3; }, 1201, "Jaune"},
        {"the power lines share the power labels",
         [](TrackEditData& t, MusicLabels&) { t.PowerEnd = 3; }, 1204, "P3"},
        {"the tempo lines share the tempo labels",
         [](TrackEditData& t, MusicLabels&) { t.TempoMiddle = 5; }, 1208, "Rapide"},
        {"credits ids keep the codes found",
         [](TrackEditData& t, MusicLabels&) { t.Authors = QStringLiteral("00009     00001"); },
         1107, "00001"},
        {"credits labels are trimmed",
         [](TrackEditData& t, MusicLabels&) { t.Authors = QStringLiteral("00001"); }, 1109, "Hugo"},
        {"forbidden titles",
         [](TrackEditData& t, MusicLabels&) {
             t.ForbiddenTracks = QStringLiteral("T0000002T0000009T0000001");
         },
         1226, "Titre deux, Titre un"},
        {"a footer alone leaves the header empty",
         [](TrackEditData& t, MusicLabels&) {
             t.HeaderTrackCode = QStringLiteral("        ");
             t.FooterTrackCode = QStringLiteral("T0000001");
         },
         1252, ""},
        {"the footer's title",
         [](TrackEditData& t, MusicLabels&) { t.FooterTrackCode = QStringLiteral("T0000001"); },
         1254, "Titre un"},
        {"an unknown header is empty",
         [](TrackEditData& t, MusicLabels&) { t.HeaderTrackCode = QStringLiteral("T0000404"); },
         1252, ""},
        {"the association kinds name the free lists",
         [](TrackEditData& t, MusicLabels& l) {
             t.AssociationKind = 6;
             l.SetName(MusicLabels::FreeLists, 1, QStringLiteral("Humeur"));
         },
         1271, "Humeur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.change);
        // Compared as standard strings so that a failure prints readable text.
        EXPECT_EQ(Shown(c.id).toStdString(), c.shown.toStdString());
    }
    // Built once more without a change, because the limit below does not depend on the track.
    Build();
    ASSERT_NE(Line(1224), nullptr);
    EXPECT_EQ(Line(1224)->Upper(), 58) << "minutes stop at 58";
}

TEST_F(TrackSheetCriteria, LinesHideByNatureSwitchesProtectionAndKind) {
    struct Case {
        const char* name;
        Change change;
        std::vector<int16_t> hidden;
        std::vector<int16_t> shown;
    };
    // Lines are listed by id, and some ids appear on both sides in different cases. 1225, for one,
    // is hidden by default and also when the track is protected, whereas 1222 to 1224 and 1226
    // follow the protection.
    const std::vector<Case> cases = {
        {"music shows Divers, code lines stay hidden",
         {},
         {1101, 1107, 1110, 1113, 1116, 1118, 1225},
         {1100, 1102, 1108, 1109, 1119}},
        {"a jingle hides Divers but not the criteria",
         [](TrackEditData& t, MusicLabels&) { t.Nature = 1; },
         {1100},
         {1200, 1201}},
        {"box 16 unticked hides the authors, not the composers",
         [](TrackEditData& t, MusicLabels& l) {
             t.Protected = true;
             l.SetCheckMusTabVisible(16, 0);
         },
         {1107, 1108, 1109},
         {1111, 1112, 1114, 1115}},
        {"box 13 unticked hides the batch",
         [](TrackEditData&, MusicLabels& l) { l.SetCheckMusTabVisible(13, 0); },
         {1102},
         {1104}},
        {"not protected hides the separation and the list", {}, {1222, 1223, 1224, 1226}, {1221}},
        {"protected shows them",
         [](TrackEditData& t, MusicLabels&) { t.Protected = true; },
         {1225},
         {1221, 1222, 1223, 1224, 1226}},
        {"association kind 0 hides the label", {}, {1272, 1273}, {1271}},
        {"another kind shows it",
         [](TrackEditData& t, MusicLabels&) { t.AssociationKind = 14; },
         {1272},
         {1273}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.change);
        for (int16_t id : c.hidden) {
            PropertyGrid::Item* line = Line(id);
            // The null test keeps a missing line from ending the run; it counts as a failure for
            // that id and the loop goes on.
            EXPECT_TRUE(line != nullptr && line->Hidden()) << id;
        }
        for (int16_t id : c.shown) {
            PropertyGrid::Item* line = Line(id);
            EXPECT_TRUE(line != nullptr && !line->Hidden()) << id;
        }
        // The labels outlive the case, so both boxes are ticked again here. Otherwise the lines
        // hidden by one case would stay hidden in those after it.
        labels_.SetCheckMusTabVisible(13, 1);
        labels_.SetCheckMusTabVisible(16, 1);
    }
}

TEST_F(TrackSheetCriteria, CategoriesOpenWhenTheyHoldSomething) {
    struct Case {
        const char* name;
        Change change;
        int16_t category;
        bool expanded;
    };
    // What counts as content differs by category. Forbidden tracks open theirs only if a title is
    // found, so T0000404 leaves it closed. A footer opens its category by its code alone, so the
    // same T0000404 opens it. A classification made of blanks counts as empty.
    const std::vector<Case> cases = {
        {"criteria are collapsed", [](TrackEditData& t, MusicLabels&) { t.Colour = 2; }, 1200,
         false},
        {"Divers is collapsed",
         [](TrackEditData& t, MusicLabels&) { t.Authors = QStringLiteral("00001"); }, 1100, false},
        {"a forbidden track found opens its category even unprotected",
         [](TrackEditData& t, MusicLabels&) { t.ForbiddenTracks = QStringLiteral("T0000001"); },
         1220, true},
        {"forbidden tracks not found leave it collapsed",
         [](TrackEditData& t, MusicLabels&) { t.ForbiddenTracks = QStringLiteral("T0000404"); },
         1220, false},
        {"no header nor footer", {}, 1250, false},
        {"a footer alone opens it",
         [](TrackEditData& t, MusicLabels&) { t.FooterTrackCode = QStringLiteral("T0000404"); },
         1250, true},
        {"blank classifications",
         [](TrackEditData& t, MusicLabels&) { t.Classifications[1] = QStringLiteral("   "); }, 1260,
         false},
        {"one classification opens them",
         [](TrackEditData& t, MusicLabels&) { t.Classifications[2] = QStringLiteral("Rock"); },
         1260, true},
        {"no association", {}, 1270, false},
        {"an association opens it", [](TrackEditData& t, MusicLabels&) { t.AssociationKind = 13; },
         1270, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.change);
        PropertyGrid::Item* category = Line(c.category);
        // Expanded is called on this pointer next, so a missing category must end the test here.
        ASSERT_NE(category, nullptr);
        EXPECT_EQ(category->Expanded(), c.expanded);
    }
}

TEST_F(TrackSheetCriteria, TheAssociationLabelFollowsItsKind) {
    struct Case {
        int kind;
        QString code;
        QString label;  // expected; "before" when it is kept
        int reports;
    };
    const QString before = QStringLiteral("before");
    // For kinds 8 and 12 the code is a number counted from 1: "2" is the second colour, Orange,
    // and "5" the fifth tempo, Rapide. Blank, 0 and 7 lie outside the five names, so the label is
    // kept and one incident is reported. Kind 13 keeps the label on an unknown code without
    // reporting. Kind 14 takes four characters, so "1987xxxxxx" gives "1987" and "87" is filled up
    // to "87  ".
    const std::vector<Case> cases = {
        {1, "T0000001  ", "Titre un", 0},
        {1, "T0000404  ", "Morceau: T0000404  ", 0},
        {2, "00001     ", "Alpha", 0},
        {2, "00404     ", "Artiste: 00404     ", 0},
        {3, "A         ", "Aigu", 0},
        {4, "A         ", "Sonorité: A         ", 0},
        {5, "1         ", "Libre un", 0},
        {6, "1         ", "Climat: 1         ", 0},
        {8, "2         ", "Orange", 0},
        {12, "5", "Rapide", 0},
        {8, "          ", before, 1},
        {8, "7         ", before, 1},
        {8, "0", before, 1},
        {13, "N         ", "Etranger", 0},
        {13, "-", "Instrumental", 0},
        {13, "X         ", before, 0},
        {13, "", before, 0},
        {14, "1987xxxxxx", "1987", 0},
        {14, "87", "87  ", 0},
        {15, "ROCK      ", "Catégorie: ROCK      ", 0},
        {0, "T0000001  ", before, 0},
        {16, "T0000001  ", before, 0},
    };
    for (const Case& c : cases) {
        // The quotes make trailing blanks visible in a failure message, since several cases differ
        // only by them.
        SCOPED_TRACE(testing::Message() << c.kind << " '" << c.code.toStdString() << "'");
        // The lambda captures by reference, which holds because Build calls it before returning.
        Build([&](TrackEditData& t, MusicLabels&) {
            t.AssociationKind = c.kind;
            t.AssociationCode = c.code;
            // Starting from a known label shows whether the build replaced it or left it alone.
            t.AssociationLabel = before;
        });
        EXPECT_EQ(track_.AssociationLabel.toStdString(), c.label.toStdString());
        // The line must show the same text as the record, also when the former label was kept.
        EXPECT_EQ(Shown(1273).toStdString(), c.label.toStdString());
        EXPECT_EQ(SheetReports(), c.reports);
    }
}

}  // namespace
