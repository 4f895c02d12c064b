// The track sheet built on a real grid from a track edit record and the options' music labels, on
// an empty base whose code tables the code lists read: what each line shows and hides, what the
// rebuild keeps, and the picture of a full sheet for a look without a screen.
#include "records/track_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSet>
#include <set>
#include <vector>

#include "database/file_numbers.h"
#include "dialogs/frm_picture.h"
#include "options/music_labels.h"
#include "platform/propertygrid/property_grid.h"
#include "records/track_edit_buffer.h"
#include "state/site_state.h"
#include "state/viewers_state.h"
#include "support/empty_base_site.h"
#include "support/fake_record_view.h"
#include "support/screenshot.h"
#include "support/setup_fixture.h"
#include "support/station_records.h"

namespace {

using namespace Lib_PropertyGrid;
using PropertyGrid::Item;

// Both folders end with a separator because file names are appended directly: the picture path is
// this folder, then the code, then ".jpg".
const QString kImageFolder = QStringLiteral("C:\\Images\\Morceau\\");
const QString kNotesFolder = QStringLiteral("C:\\Notes\\");
const QString kCode = QStringLiteral("T0000042");
// The text looked for in the site's log to show that a build reported nothing under this name.
const QString kLabel = QStringLiteral("InitGeneralPropertyGridMuSique_01_Morceau");

// "O" at the given places (from 1), "N" elsewhere.
QString Flags(int width, std::initializer_list<int> on) {
    // Place 1 is index 0, so Flags(10, {1, 2}) gives "OONNNNNNNN". Places must lie between 1 and
    // width.
    QString flags(width, u'N');
    for (int place : on) flags[place - 1] = u'O';
    return flags;
}

// The caption of the choice a list line shows.
QString Shown(const Item* line) {
    // Matches the line's data against each choice's index, not its position in the list. Gives an
    // empty text when no choice has that number.
    for (const PropertyGrid::Choice& choice : line->Choices()) {
        if (choice.index == line->Data().toInt()) return choice.caption;
    }
    return {};
}

// Records each row's own hidden flag and goes on into its children, so a visible child of a hidden
// row is not added.
void CollectHidden(const Item* row, std::set<int>& hidden) {
    if (row->Hidden()) hidden.insert(row->Id());
    for (const Item* child : row->Childs()) CollectHidden(child, hidden);
}

std::set<int> HiddenIds(const PropertyGrid::Grid& grid) {
    std::set<int> hidden;
    for (const Item* category : grid.Categories()) CollectHidden(category, hidden);
    return hidden;
}

// Starting point of the fixture's tests, which then change the few fields they are about. Codes
// keep their padding with blanks, as in "POP  ", so the build has to cope with it.
TrackEditData PopulatedTrack() {
    TrackEditData track;
    track.Code = kCode;
    track.Label = QStringLiteral("Le grand large");
    track.ExportLabel = QStringLiteral("Grand large");
    track.Version = QStringLiteral("Radio edit");
    track.MainArtistCode = QStringLiteral("00001");
    track.MainArtistLabel = QStringLiteral("Alpha");
    track.SecondArtistCode = QStringLiteral("00002");
    track.SecondArtistLabel = QStringLiteral("Beta");
    track.CategoryCode = QStringLiteral("POP  ");
    track.CategoryLabel = QStringLiteral("Pop");
    track.SubCategory = 2;
    track.AlbumCode = QStringLiteral("00007");
    track.AlbumLabel = QStringLiteral("Marées");
    track.Quota = 1;
    track.Live = true;
    track.Year = QStringLiteral("1998");
    track.Bpm = 120;
    track.Coefficient = 50;
    track.PlayCount = 12;
    track.FirstPlayDate = QStringLiteral("20240105");
    track.CreatedOn = QDate(2023, 12, 1);
    track.ModifiedOn = QDate(2024, 2, 3);
    // Two one-letter codes side by side, A and B, padded to five places. The code list test
    // expects one label for each.
    track.Sonorities = QStringLiteral("AB   ");
    track.Voices = QStringLiteral("     ");
    // One five-character code in a field of 75, the remainder blank.
    track.Subjects = QStringLiteral("00001").leftJustified(75, u' ');
    track.PlayDuration = 215;
    track.IntroDuration = 12;
    // Ten stations, nine slots and 53 weeks: one flag for each line or week the sheet handles.
    // Stations 1 and 2 are on, and no week is.
    track.ActiveStations = Flags(10, {1, 2});
    track.ActiveSlots = Flags(9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    track.ActiveWeeks = Flags(53, {});
    return track;
}

class TrackSheet : public ::testing::Test {
protected:
    // Opens the code file before storing the labels that the code lists look up. The folders and
    // the viewers are global state, so they are set again for each test to keep one test from
    // leaning on another.
    void SetUp() override {
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        base_.Open({DbFile::Codes});
        StationRecords::StoreCode(QStringLiteral("SONOR"), QStringLiteral("A    "),
                                  QStringLiteral("Acoustique"));
        StationRecords::StoreCode(QStringLiteral("SONOR"), QStringLiteral("B    "),
                                  QStringLiteral("Brillant"));
        StationRecords::StoreCode(QStringLiteral("THEME"), QStringLiteral("00001"),
                                  QStringLiteral("Amour"));
        Site.Bases[0].TrackImageFolder = kImageFolder;
        Site.Bases[0].NotesFolder = kNotesFolder;
        Viewers = ViewersState();
        track_ = PopulatedTrack();
    }

    // Does not clear the grid, unlike a first build on an empty one: tests call it repeatedly and
    // count lines afterwards, so BuildTrackSheet itself must replace what was there.
    void Build(int variant = 3) {
        TrackSheetBuild build{grid_, track_, labels_, variant, 0, 1};
        BuildTrackSheet(build);
    }
    // Reports a missing line but still returns null, because GoogleTest's ASSERT macros need a
    // function returning void. A caller that dereferences the result relies on the line being
    // there.
    Item* Line(int16_t id) const {
        Item* line = grid_.FindItem(id);
        EXPECT_NE(line, nullptr) << "no line " << id;
        return line;
    }
    // False for a missing line as well as a hidden one. Looks at the line's own flag, not at its
    // parents.
    bool Visible(int16_t id) const {
        const Item* line = Line(id);
        return line != nullptr && !line->Hidden();
    }
    // Turns the Windows path used by the program into the matching place inside the test site
    // before writing.
    void WriteFile(const QString& windowsPath, const QByteArray& bytes) {
        WriteBytes(base_.site.Native(windowsPath), bytes);
    }

    // Comes first so that the base outlives the labels, grid and track at destruction.
    EmptyBaseSite base_{1};
    MusicLabels labels_{nullptr};
    PropertyGrid::Grid grid_;
    TrackEditData track_;
};

TEST_F(TrackSheet, DurationsAndWeeksShowAsTheirTexts) {
    struct Case {
        const char* name;
        int32_t play, intro, theoretical;
        bool active;
        QString weeks;
        const char *playText, *introText, *theoreticalText, *weeksText;
    };
    // Minutes are never carried into hours: 3725 seconds is 62 times 60 plus 5, hence "062:05".
    // The introduction has two digits for minutes, the other two durations three. Weeks are two
    // digits with a comma after each one, the last included.
    const Case cases[] = {
        {"long play, first and last weeks", 3725, 75, 200, true, Flags(53, {1, 53}), "062:05",
         "01:15", "003:20", "01,53,"},
        {"nothing", 0, 0, 0, false, Flags(53, {}), "000:00", "00:00", "000:00", ""},
        {"a few weeks", 59, 600, 61, false, Flags(53, {1, 5, 12}), "000:59", "10:00", "001:01",
         "01,05,12,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track_.PlayDuration = c.play;
        track_.IntroDuration = c.intro;
        track_.TheoreticalDuration = c.theoretical;
        track_.TheoreticalDurationActive = c.active;
        track_.ActiveWeeks = c.weeks;
        Build();
        // The build writes the texts back into the track as well as onto the lines, so both places
        // are checked.
        EXPECT_EQ(track_.PlayDurationText, c.playText);
        EXPECT_EQ(track_.IntroDurationText, c.introText);
        EXPECT_EQ(track_.TheoreticalDurationText, c.theoreticalText);
        EXPECT_EQ(Line(1051)->Value(), c.playText);
        EXPECT_EQ(Line(1053)->Value(), c.introText);
        EXPECT_EQ(Line(1056)->Value(), c.theoreticalText);
        EXPECT_EQ(Line(1095)->Value(), c.weeksText);
        EXPECT_EQ(Line(1096)->Value(), c.weeks);
        // The theoretical duration is worked out even when it is off, as 61 gives "001:01"; the
        // flag governs only whether its lines are visible.
        EXPECT_EQ(Visible(1056), c.active);
        EXPECT_EQ(Visible(1059), c.active);
    }
}

TEST_F(TrackSheet, QuotaShowsTheNameOfItsChoiceAndNothingForNone) {
    const std::pair<int32_t, const char*> cases[] = {
        {1, "Français"}, {2, "Etranger"}, {3, "Instrumental"}, {4, "Nouveau Talent/Prod."}, {0, ""},
    };
    for (const auto& [quota, shown] : cases) {
        track_.Quota = quota;
        Build();
        // Checks the text displayed in the second column, which must be the choice's name and not
        // its number. Quota 0 matches no name and leaves the column empty.
        EXPECT_EQ(Line(1232)->text(1), QString::fromUtf8(shown)) << quota;
    }
}

TEST_F(TrackSheet, NatureComesFromTheCodeWithItsCase) {
    struct Case {
        const char* name;
        QString code;
        bool duplicate;
        QString source;
        int albumBox;
        int32_t nature;
        const char* shown;
        bool readOnly;
        bool albumShown;
    };
    // The first letters decide, and their case matters: "JIN00001" is nature 1 while "jin00001"
    // falls back to music, 0. A duplicate has no code yet, so its source's code decides instead.
    // The nature can be edited as long as the track has no code of its own.
    const Case cases[] = {
        {"a jingle", "JIN00001", false, "", 1, 1, "Jingle", true, false},
        {"lower case is music", "jin00001", false, "", 1, 0, "Musique", true, true},
        {"a liner", "LIN00001", false, "", 1, 2, "Liner", true, false},
        {"a rubric", "RUB00001", false, "", 1, 3, "Rubrique", true, false},
        {"an information", "INF00001", false, "", 1, 4, "Information", true, false},
        {"a new track", "        ", false, "", 1, 0, "Musique", false, true},
        {"a duplicate takes its source's", "", true, "JIN00007", 1, 1, "Jingle", false, false},
        {"albums switched off", "MUS00001", false, "", 0, 0, "Musique", true, false},
    };
    // Lines that make sense for nature 0 alone; the ids in the next list stay visible for each
    // nature.
    const int16_t musicOnly[] = {1232, 1230, 1231, 1235};
    const int16_t always[] = {1236, 1234, 1237};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        track_.Code = c.code;
        track_.DuplicateMode = c.duplicate;
        track_.DuplicateSource = c.source;
        // Box 12 governs the album line, which needs both this box ticked and nature 0: with the
        // box at 0 a music track has no album line either.
        labels_.SetCheckMusTabVisible(12, c.albumBox);
        Build();
        EXPECT_EQ(track_.Nature, c.nature);
        EXPECT_EQ(Shown(Line(1002)), c.shown);
        EXPECT_EQ(Line(1002)->ReadOnly(), c.readOnly);
        EXPECT_EQ(Visible(1016), c.albumShown);
        for (int16_t id : musicOnly) EXPECT_EQ(Visible(id), c.nature == 0) << id;
        for (int16_t id : always) EXPECT_TRUE(Visible(id)) << id;
    }
}

TEST_F(TrackSheet, DuplicationComesFirstWithItsPodcastLineInTheFirstVariantOnly) {
    struct Case {
        bool duplicate;
        int variant;
        int lines;
    };
    // Variant 1 adds a fourth line, so ids run from 1900 to 1903 (1900 + 4 - 1), against 1902 for
    // the others. The case without duplication comes after builds that had the category, so it
    // also shows that the old one is gone.
    const Case cases[] = {{true, 1, 4}, {true, 2, 3}, {true, 3, 3}, {false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " duplicate " << c.duplicate);
        track_.DuplicateMode = c.duplicate;
        Build(c.variant);
        // value(0) gives null on an empty list instead of failing, which the next check then
        // reports.
        const Item* first = grid_.Categories().value(0);
        ASSERT_NE(first, nullptr);
        if (!c.duplicate) {
            EXPECT_EQ(first->Caption(), QStringLiteral("Morceau"));
            EXPECT_EQ(grid_.FindItem(1900), nullptr);
            continue;
        }
        EXPECT_EQ(first->Caption(), QStringLiteral("Duplication"));
        EXPECT_TRUE(first->Expanded());
        ASSERT_EQ(first->Childs().size(), c.lines);
        EXPECT_EQ(first->Childs().back()->Id(), 1900 + c.lines - 1);
    }
}

TEST_F(TrackSheet, PeriodKindShowsItsLines) {
    struct Case {
        int32_t kind;
        bool dates;
        bool weeks;
    };
    // The kinds are not bit flags: 1 and 3 both show the dates alone, 2 the weeks alone, and 7
    // shows both.
    const Case cases[] = {
        {0, false, false}, {1, true, false}, {2, false, true}, {3, true, false}, {7, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        track_.PeriodKind = c.kind;
        Build();
        EXPECT_EQ(Visible(1093), c.dates);
        EXPECT_EQ(Visible(1094), c.dates);
        EXPECT_EQ(Visible(1095), c.weeks);
    }
}

TEST_F(TrackSheet, StationAndSlotLinesFollowTheirCaptions) {
    // With no captions set, the lines are built but hidden, although the track has active stations
    // and slots.
    Build();
    const Item* stations = Line(1071);
    const Item* slices = Line(1082);
    ASSERT_EQ(stations->Childs().size(), 10);
    ASSERT_EQ(slices->Childs().size(), 9);
    for (const Item* line : stations->Childs()) EXPECT_TRUE(line->Hidden()) << line->Id();
    for (const Item* line : slices->Childs()) EXPECT_TRUE(line->Hidden()) << line->Id();

    labels_.SetTexteLibelleStation(1, QStringLiteral("Nord"));
    labels_.SetTexteLibelleStation(2, QStringLiteral("Sud"));
    labels_.SetTexteMusTranche(8, QStringLiteral("Nuit"));
    Build();
    EXPECT_TRUE(Visible(1073));
    EXPECT_TRUE(Line(1073)->Data().toBool());  // station 2 active
    EXPECT_TRUE(Visible(1074));
    EXPECT_FALSE(Line(1074)->Data().toBool());
    // Station 1 is active in the track but has no caption, and the caption alone decides
    // visibility.
    EXPECT_FALSE(Visible(1072));
    EXPECT_TRUE(Visible(1091));
    EXPECT_EQ(Line(1091)->Caption(), QStringLiteral("Nuit"));
}

TEST_F(TrackSheet, MainArtistLineOpensForASecondArtist) {
    for (const char* second : {"     ", "00002"}) {
        SCOPED_TRACE(second);
        track_.SecondArtistCode = QString::fromLatin1(second);
        Build();
        EXPECT_EQ(Line(1009)->Expanded(), QString::fromLatin1(second).trimmed() != "");
        ASSERT_EQ(Line(1009)->Childs().size(), 1);
        EXPECT_EQ(Line(1009)->Childs().front()->Id(), 1011);
    }
}

TEST_F(TrackSheet, CodeListsShowTheLabelsOfTheCodesFound) {
    labels_.SetCheckMusTabVisible(10, 0);
    Build();
    EXPECT_EQ(Line(1021)->Value(), QStringLiteral("AB"));
    EXPECT_EQ(Line(1022)->Value(), QStringLiteral("Acoustique, Brillant"));
    EXPECT_TRUE(Line(1020)->Expanded());
    EXPECT_FALSE(Line(1023)->Expanded());  // no voice
    EXPECT_EQ(Line(1037)->Value(), QStringLiteral("Amour"));
    EXPECT_EQ(Line(1026)->Caption(), labels_.TexteMusFCN(0));
    EXPECT_TRUE(Visible(1026));
    EXPECT_FALSE(Visible(1029));
}

TEST_F(TrackSheet, ScrollPositionSurvivesARebuild) {
    // The grid must be shown and too small for its lines, or there would be no range to scroll in
    // and the position could not reach 3.
    grid_.resize(300, 150);
    grid_.show();
    Build();
    grid_.SetScrollPosition(3);
    ASSERT_EQ(grid_.ScrollPosition(), 3);
    // Adds a category at the top of the sheet, so the rebuild keeps the scroll position as a
    // number even though the lines have moved.
    track_.DuplicateMode = true;
    Build();
    EXPECT_EQ(grid_.ScrollPosition(), 3);
}

TEST_F(TrackSheet, VisibleLinesListHidesTheUntickedIds) {
    struct Entry {
        const char* caption;
        const char* id;
        bool ticked;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::set<int> hidden;
    };
    const std::vector<Case> cases = {
        {"empty list", {}, {}},
        {"an unticked line", {{"Libellé", "1005", false}, {"Version", "1007", true}}, {1005}},
        {"an unknown id", {{"Ailleurs", "4321", false}}, {}},
        {"the leading number", {{"Année", "1234 Année", false}}, {1234}},
        {"no number names no line", {{"Duplication", "Duplication", false}}, {}},
    };
    track_.DuplicateMode = true;
    Build();
    // Some lines are hidden by rules of their own, so each case is measured against this set
    // rather than against an empty one.
    const std::set<int> before = HiddenIds(grid_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two lists read in parallel: the tick is the selection in the first, the id is the text
        // at the same row in the second. Entries must be added to both together.
        QListWidget* captions = labels_.ListeMorceauxLigVisibles(0);
        QListWidget* ids = labels_.ListeMorceauxLigVisibles(1);
        captions->clear();
        ids->clear();
        // Without this mode, selecting one entry would clear the others, and a list could hold a
        // single ticked line at most.
        captions->setSelectionMode(QAbstractItemView::MultiSelection);
        for (const Entry& entry : c.entries) {
            captions->addItem(QString::fromUtf8(entry.caption));
            captions->item(captions->count() - 1)->setSelected(entry.ticked);
            ids->addItem(QString::fromUtf8(entry.id));
        }
        Build();
        std::set<int> added;
        for (int id : HiddenIds(grid_)) {
            if (!before.count(id)) added.insert(id);
        }
        EXPECT_EQ(added, c.hidden);
        // The set of added ids cannot reveal a line that became visible; comparing the totals
        // does.
        EXPECT_EQ(HiddenIds(grid_).size(), before.size() + c.hidden.size());
    }
}

TEST_F(TrackSheet, ANewTrackHasNoPictureAndNoNote) {
    Lib_Records::ClearTrack(track_);
    // This is the path that an empty code would produce. The file exists, yet the note line must
    // stay hidden because a new track has no note.
    WriteFile(kNotesFolder + QStringLiteral("Disque\\.rtf"), "{\\rtf1 }");
    Build();
    EXPECT_EQ(Shown(Line(1002)), QStringLiteral("Musique"));
    EXPECT_FALSE(Line(1002)->ReadOnly());
    EXPECT_EQ(Line(1003)->Value(), QString());
    EXPECT_TRUE(track_.ImageFile.isEmpty());
    EXPECT_TRUE(Line(1042)->PicturePath().isEmpty());
    EXPECT_TRUE(Line(1042)->Picture().isNull());
    EXPECT_FALSE(Visible(1047));
    EXPECT_FALSE(Visible(1241));
    EXPECT_FALSE(Visible(1004));
}

TEST_F(TrackSheet, ASavedTrackShowsItsPictureAndNote) {
    const QString image = kImageFolder + kCode + QStringLiteral(".jpg");
    const QString note = kNotesFolder + QStringLiteral("Disque\\") + kCode + QStringLiteral(".rtf");
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray good;
    {
        // The inner block ends the buffer's life before the bytes are used in the cases.
        QBuffer buffer(&good);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file
        bool shown;
    };
    // The readable case holds PNG data under a ".jpg" name, so the picture has to be recognised by
    // its content.
    const Case cases[] = {
        {"readable", good, true}, {"damaged", "not a picture", false}, {"missing", {}, false}};
    WriteFile(note, "{\\rtf1 }");
    FrmPicture* window = FrmPicture::Load(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file left by the previous case, which the "missing" case depends on.
        QFile::remove(base_.site.Native(image));
        if (!c.bytes.isEmpty()) WriteFile(image, c.bytes);
        // Cleared before each build so that a title set by the previous case cannot pass for a new
        // one.
        window->setWindowTitle(QString());
        Build();
        // The path is set from the folder and the code whether or not the file can be read; only
        // the picture itself stays null.
        EXPECT_EQ(track_.ImageFile, image);
        EXPECT_EQ(Line(1042)->PicturePath(), image);
        EXPECT_EQ(!Line(1042)->Picture().isNull(), c.shown);
        EXPECT_EQ(window->windowTitle(), image);  // the open picture window follows the record
        EXPECT_EQ(track_.NoteFile, note);
        EXPECT_TRUE(Visible(1047));
    }
    window->close();
    // Neither a damaged nor a missing picture may leave a log line under the build's label.
    EXPECT_TRUE(base_.site.LogLinesWith(kLabel).isEmpty());
}

// The program's entry: the view's track sheet, the track being edited and the options.
TEST(TrackSheetEntry, RebuildsTheViewsTrackSheetWhenTheOptionsAreLoaded) {
    SetupRun setup;
    PropertyGrid::Grid grid;
    // Serves as a marker: as long as this category comes first, the sheet has not been rebuilt.
    grid.AddCategory(QStringLiteral("Avant"));
    // The edit buffer is global, so it is cleared here and again at the end to leave nothing for
    // other tests.
    Lib_Records::ClearTrack(TrackEditBuffer);
    TrackEditBuffer.DuplicateMode = true;
    TrackEditBuffer.DuplicateSource = QStringLiteral("JIN00001");

    FakeRecordView view;
    view.sheets[1] = &grid;
    InitGeneralPropertyGridMuSique_01_Morceau(view);  // no options dialog yet
    EXPECT_EQ(grid.Categories().front()->Caption(), QStringLiteral("Avant"));

    setup.Load().SetTrackSheetVariant(1);
    InitGeneralPropertyGridMuSique_01_Morceau(view);
    // The nature comes from the source "JIN00001", which shows that the entry used the global edit
    // buffer.
    EXPECT_EQ(TrackEditBuffer.Nature, 1);
    EXPECT_NE(grid.FindItem(1903), nullptr);  // the first variant's podcast line
    EXPECT_EQ(grid.Categories().front()->Caption(), QStringLiteral("Duplication"));

    view.sheets[1] = nullptr;
    TrackEditBuffer.DuplicateMode = false;
    InitGeneralPropertyGridMuSique_01_Morceau(view);  // no sheet: nothing to rebuild
    EXPECT_NE(grid.FindItem(1903), nullptr);
    Lib_Records::ClearTrack(TrackEditBuffer);
}

TEST_F(TrackSheet, PictureOfAFullSheet) {
    track_.DuplicateMode = true;
    // The code has to be copied to the source before it is cleared, since a duplicate takes its
    // nature from there.
    track_.DuplicateSource = track_.Code;
    track_.Code.clear();
    // Labels 0 and 1 are the two stations active in the track, so both appear ticked.
    labels_.SetTexteLibelleStation(0, QStringLiteral("Nord"));
    labels_.SetTexteLibelleStation(1, QStringLiteral("Sud"));
    labels_.SetTexteMusTranche(0, QStringLiteral("Matin"));
    track_.PodcastActive = true;
    track_.AssociationKind = 8;
    track_.AssociationCode = QStringLiteral("2");
    // Sized once shown: the caption column takes its share of the laid-out width.
    grid_.show();
    grid_.resize(600, 1300);
    Build(3);
    // Opened for the picture only: the sheet opens these collapsed.
    for (PropertyGrid::Item* category : grid_.Categories()) {
        const QString caption = category->Caption();
        if (caption == QStringLiteral("Morceau") || caption == QStringLiteral("Durées"))
            category->SetExpanded(true);
    }
    // Lets the pending layout and painting finish before the grid is captured.
    QApplication::processEvents();

    // Checks only that the picture could be saved; its look is left to whoever opens it.
    EXPECT_TRUE(
        SaveScreenshot(grid_, QStringLiteral(KX7_SCREENSHOT_DIR), QStringLiteral("TrackSheet")));
}

}  // namespace
