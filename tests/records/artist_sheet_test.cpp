// The artist sheet built from the artist edit record on a real empty base: what a cleared record
// shows, the duplicate and rule states, the picture and note files, the code lists, the grey of
// the read-only lines and the scroll position kept across rebuilds.
#include "records/artist_sheet.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QToolButton>
#include <QTreeWidget>

#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/sheet_look.h"
#include "state/site_state.h"
#include "support/empty_base_site.h"
#include "support/screenshot.h"
#include "support/station_records.h"

namespace {

using PropertyGrid::Item;
using namespace Lib_PropertyGrid;

// The grey tests compare line backgrounds with exactly this shade, so it has to stay equal to the
// one ReadOnly2Grey paints.
const QColor kGrey(200, 200, 200);

// GoogleTest makes a new fixture for each test, so the base, the record and the grid start afresh.
// Site is not a member: SetUp sets its folders again before each test.
class ArtistSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no sheet is built on a base
        // that could not be made.
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        base_.Open({DbFile::Artists, DbFile::Codes});
        // Both folders end with a backslash because file paths are made by plain joining: the
        // picture of code 00001 is this text + "00001" + ".jpg".
        Site.Bases[0].ArtistImageFolder = QStringLiteral("C:\\Partage\\Image\\Artiste\\");
        Site.Bases[0].NotesFolder = QStringLiteral("C:\\Notes\\");
        // Clearing gives the fixed-width codes their blanks and the quota its "N", so a test only
        // sets the fields it is about.
        Lib_Records::ClearArtist(artist_);
        grid_.resize(500, 900);
    }

    // Hidden lines are found too, which lets the tests ask for their Hidden() state. A missing id
    // is reported with its number.
    Item* Line(int16_t id) const {
        Item* line = grid_.FindItem(id);
        EXPECT_NE(line, nullptr) << id;
        return line;
    }
    // Looks through the top-level categories for an exact caption. Null is a normal answer here,
    // unlike in Line: it is how a test checks that a category is absent.
    Item* Category(const QString& caption) const {
        for (Item* category : grid_.Categories()) {
            if (category->Caption() == caption) return category;
        }
        return nullptr;
    }
    // Building works in both directions: it fills the grid from artist_ and also writes ImageFile,
    // NoteFile and an unconfirmed PlayCount back into artist_. Calling it again replaces the
    // earlier sheet, so a test changes artist_ and then builds.
    void Build() { BuildArtistSheet(grid_, artist_, 0, 1); }
    void WriteFile(const QString& windowsPath, const QByteArray& bytes) {
        WriteBytes(base_.site.Native(windowsPath), bytes);
    }
    // Writes a real JPEG that can be decoded, where WriteFile stores raw bytes. The folder is
    // created first because QImage::save does not create missing directories.
    void StorePicture(const QString& code) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString native =
            base_.site.Native(Site.Bases[0].ArtistImageFolder + code + QStringLiteral(".jpg"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(native).absolutePath()));
        ASSERT_TRUE(image.save(native, "JPG"));
    }

    // Members are destroyed in reverse order, so the grid goes before the record and the base it
    // was built from.
    EmptyBaseSite base_{1};
    ArtistEditData artist_;
    PropertyGrid::Grid grid_;
};

TEST_F(ArtistSheet, ShowsAClearedRecordSafely) {
    artist_.PlayCount = 12;  // not confirmed by the station: shown and kept as none
    Build();

    // The Duplication category exists only in duplicate mode; without it the sheet opens with
    // Artiste.
    EXPECT_EQ(Category(QStringLiteral("Duplication")), nullptr);
    EXPECT_EQ(grid_.Categories().first()->Caption(), QStringLiteral("Artiste"));
    EXPECT_TRUE(artist_.ImageFile.isEmpty());
    EXPECT_TRUE(Line(2046)->PicturePath().isEmpty());
    EXPECT_TRUE(Line(2046)->Picture().isNull());
    // A blank code gives no picture path at all, but still a note path: the five blanks add
    // nothing to the name, leaving "Artiste\.rtf". No such file exists, so the note line below is
    // hidden.
    EXPECT_TRUE(artist_.NoteFile.endsWith(QStringLiteral("Artiste\\.rtf")));
    EXPECT_TRUE(Line(2044)->Hidden());
    for (const char* caption :
         {"Artistes interdits", "Sonorités par défaut", "Voix par défaut", "Groupes"}) {
        // Category may return null, so this assertion has to come before the line that uses its
        // result.
        ASSERT_NE(Category(QString::fromUtf8(caption)), nullptr) << caption;
        EXPECT_FALSE(Category(QString::fromUtf8(caption))->Expanded()) << caption;
    }
    // These are the detail lines of the protection and forbidden-artist rules, both off in a
    // cleared record.
    for (int16_t id : {2024, 2025, 2026, 2029, 2030, 2031, 2033}) EXPECT_TRUE(Line(id)->Hidden());
    // The label lines of the sonorities, voices and groups stay visible even when there is no code
    // to show.
    for (int16_t id : {2036, 2039, 2042}) EXPECT_FALSE(Line(id)->Hidden());
    EXPECT_EQ(Line(2010)->Value(), QStringLiteral("0"));
    EXPECT_EQ(artist_.PlayCount, 0);
    // The cleared quota is none of the choices: the line shows no choice and keeps the value.
    EXPECT_EQ(Line(2006)->Data().toString(), QStringLiteral("N"));
    // The upper bounds are set although both lines are hidden at this point, so they already hold
    // when a rule is switched on.
    EXPECT_EQ(Line(2026)->Upper(), 58);
    EXPECT_EQ(Line(2031)->Upper(), 58);
}

// The quota in the record is a choice index, not the stored character: a stored "O" is loaded as
// "0" and shown as "Français", a stored "1" is loaded as "3". "N" is what ClearArtist leaves and
// matches no choice, so the value column stays empty.
TEST_F(ArtistSheet, QuotaShowsTheNameOfItsChoiceAndNothingForNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Français"}, {"1", "Etranger"}, {"2", "Instrumental"}, {"3", "Nouveau Talent/Prod."},
        {"N", ""},
    };
    for (const auto& [quota, shown] : cases) {
        artist_.Quota = QString::fromLatin1(quota);
        Build();
        EXPECT_EQ(Line(2006)->text(1), QString::fromUtf8(shown)) << quota;
    }
}

TEST_F(ArtistSheet, PutsTheDuplicationFirstInDuplicateMode) {
    artist_.DuplicateMode = true;
    // Only one of the two options is set, so swapped lines would show: 2901 must be on while 2900
    // stays off.
    artist_.DuplicateNote = true;
    Build();
    Item* first = grid_.Categories().first();
    EXPECT_EQ(first->Caption(), QStringLiteral("Duplication"));
    EXPECT_TRUE(first->Expanded());
    EXPECT_FALSE(Line(2900)->Data().toBool());
    EXPECT_TRUE(Line(2901)->Data().toBool());
}

TEST_F(ArtistSheet, ShowsTheRulesLinesOnlyWhileTheirRuleIsActive) {
    artist_.Protected = true;
    artist_.ProtectMinutes = 30;
    // "O" confirms the play count, so the 7 is shown and kept; without it the count falls to 0, as
    // for the cleared record.
    artist_.PlayCountValid = QStringLiteral("O");
    artist_.PlayCount = 7;
    Build();
    for (int16_t id : {2024, 2025, 2026}) EXPECT_FALSE(Line(id)->Hidden());
    // With protection on and the forbidden rule off, these lines must stay hidden: each rule opens
    // its own lines only.
    for (int16_t id : {2029, 2030, 2031, 2033}) EXPECT_TRUE(Line(id)->Hidden());
    EXPECT_EQ(Line(2026)->Data().toInt(), 30);
    EXPECT_EQ(Line(2010)->Value(), QStringLiteral("7"));

    artist_.ForbiddenActive = true;
    Build();
    for (int16_t id : {2029, 2030, 2031, 2033}) EXPECT_FALSE(Line(id)->Hidden());
}

TEST_F(ArtistSheet, ShowsThePictureAndTheNoteOfTheCode) {
    struct Case {
        const char* name;
        // Null and empty are different here: {} gives a null QByteArray and no file is written,
        // while "" gives an empty one that is not null and writes a file of zero bytes.
        QByteArray picture;  // "jpg" for a real picture, else the file's bytes; null: no file
        QByteArray note;     // null: no file
        bool pictureShown;
        bool noteShown;
    };
    const std::vector<Case> cases = {
        {"both files", "jpg", "{\\rtf1 }", true, true},
        {"no files", {}, {}, false, false},
        {"an empty picture is missing, an empty note is there", "", "", false, true},
        {"a file that is no picture", "not a picture", {}, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pads the counter to five digits, so the cases use 00001 to 00004. A code of its own
        // keeps each case from seeing the files of the one before.
        const QString code = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0'));
        if (c.picture == "jpg") {
            StorePicture(code);
        } else if (!c.picture.isNull()) {
            WriteFile(Site.Bases[0].ArtistImageFolder + code + ".jpg", c.picture);
        }
        if (!c.note.isNull()) WriteFile("C:\\Notes\\Artiste\\" + code + ".rtf", c.note);
        artist_.Code = code;
        Build();
        // For a code that is not blank the path is set whether or not the file exists or can be
        // decoded; only the picture itself tells the cases apart.
        EXPECT_EQ(artist_.ImageFile, Site.Bases[0].ArtistImageFolder + code + ".jpg");
        EXPECT_EQ(Line(2046)->PicturePath(), artist_.ImageFile);
        EXPECT_EQ(!Line(2046)->Picture().isNull(), c.pictureShown);
        EXPECT_EQ(artist_.NoteFile, "C:\\Notes\\Artiste\\" + code + ".rtf");
        // The note line depends on the file being there, not on its content: a note of zero bytes
        // still shows it.
        EXPECT_EQ(!Line(2044)->Hidden(), c.noteShown);
    }
}

TEST_F(ArtistSheet, ListsTheCodesWithTheirLabels) {
    // Kinds and codes are stored at a width of five, hence "VOIX " and "R    " with their blanks.
    // The sheet shows the codes without the padding.
    StationRecords::StoreCode(QStringLiteral("SONOR"), QStringLiteral("R    "),
                              QStringLiteral("Rock"));
    StationRecords::StoreCode(QStringLiteral("VOIX "), QStringLiteral("F    "),
                              QStringLiteral("Féminine"));
    StationRecords::StoreCode(QStringLiteral("GROUP"), QStringLiteral("00012"),
                              QStringLiteral("Les Amis"));
    artist_.DefaultSonorities = QStringLiteral("R    ");
    artist_.DefaultVoices = QStringLiteral("XF   ");
    // The groups field holds five codes of five characters, 25 in all; the unused places are
    // blanks.
    artist_.Groups = QStringLiteral("00012").leftJustified(25);
    Build();
    EXPECT_EQ(Line(2035)->Value(), QStringLiteral("R"));
    EXPECT_EQ(Line(2036)->Value(), QStringLiteral("Rock"));
    EXPECT_EQ(Line(2038)->Value(), QStringLiteral("F"));
    EXPECT_EQ(Line(2039)->Value(), QStringLiteral("Féminine"));
    EXPECT_EQ(Line(2041)->Value(), QStringLiteral("00012"));
    EXPECT_EQ(Line(2042)->Value(), QStringLiteral("Les Amis"));
    // The code line is hidden and carries the value, while the label line beside it is the one the
    // user sees.
    EXPECT_TRUE(Line(2035)->Hidden());
    // A category opens when it has a code to show. The forbidden artists have none here, so theirs
    // stays closed.
    for (const char* caption : {"Sonorités par défaut", "Voix par défaut", "Groupes"})
        EXPECT_TRUE(Category(QString::fromUtf8(caption))->Expanded()) << caption;
    EXPECT_FALSE(Category(QStringLiteral("Artistes interdits"))->Expanded());
}

TEST_F(ArtistSheet, GreysTheReadOnlyLinesOfTheFirstThreeLevelsOnly) {
    Build();
    Item* category = grid_.Categories().first();
    // The category is made read-only as well, to show that the grey goes to lines and not to the
    // category row itself.
    category->SetReadOnly(true);
    // Each line is added under the previous one, which gives four levels below the category: one
    // more than the grey reaches.
    Item* first = category->AddLine(PropertyGrid::ItemKind::Text, "1", QString());
    Item* second = first->AddLine(PropertyGrid::ItemKind::Text, "2", QString());
    Item* third = second->AddLine(PropertyGrid::ItemKind::Text, "3", QString());
    Item* fourth = third->AddLine(PropertyGrid::ItemKind::Text, "4", QString());
    for (Item* line : {first, second, third, fourth}) line->SetReadOnly(true);
    // The nested lines were added after the build, so the grey has to be applied once more to
    // reach them.
    ReadOnly2Grey(grid_);
    for (Item* line : {first, second, third}) EXPECT_EQ(line->background(1).color(), kGrey);
    EXPECT_NE(fourth->background(1).color(), kGrey);
    EXPECT_NE(category->background(0).color(), kGrey);
    // The built sheet's own read-only lines, hidden ones too, are grey.
    for (int16_t id : {2000, 2021, 2044}) EXPECT_EQ(Line(id)->background(0).color(), kGrey) << id;
    EXPECT_NE(Line(2002)->background(1).color(), kGrey);
}

TEST_F(ArtistSheet, KeepsTheScrollPositionAcrossRebuilds) {
    // The small height makes the content taller than the view; without that there is nothing to
    // scroll.
    grid_.resize(400, 200);
    grid_.show();
    artist_.DuplicateMode = true;
    Build();
    grid_.SetScrollPosition(12);
    // The position is read back because the scroll range may limit the requested 12. The assertion
    // below makes sure it is not 0, where the final comparison would prove nothing.
    const int32_t kept = grid_.ScrollPosition();
    ASSERT_GT(kept, 0);
    // Leaving duplicate mode removes the first category, so the second build yields a different
    // sheet and the position still has to hold.
    artist_.DuplicateMode = false;
    artist_.Code = QStringLiteral("00042");
    Build();
    EXPECT_EQ(grid_.ScrollPosition(), kept);
}

TEST_F(ArtistSheet, TakesAPicture) {
    StorePicture(QStringLiteral("00007"));
    StationRecords::StoreCode(QStringLiteral("SONOR"), QStringLiteral("R    "),
                              QStringLiteral("Rock"));
    StationRecords::StoreCode(QStringLiteral("GROUP"), QStringLiteral("00012"),
                              QStringLiteral("Les Amis"));
    artist_.Code = QStringLiteral("00007");
    artist_.Label = QStringLiteral("Les Zéphyrs");
    artist_.SortLabel = QStringLiteral("ZEPHYRS");
    artist_.Quota = QStringLiteral("0");
    artist_.DefaultSonorities = QStringLiteral("R    ");
    artist_.Groups = QStringLiteral("00012").leftJustified(25);
    artist_.MusicStoryId = QStringLiteral("12345");
    InitPropertyGridGeneral(grid_);
    grid_.resize(340, 700);
    Build();
    grid_.show();
    // Lets the pending layout and paint events run, so the screenshot shows the finished sheet.
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        SaveScreenshot(grid_, QStringLiteral(KX7_SCREENSHOT_DIR), QStringLiteral("ArtistSheet")));
}

// At the sheet's usual width a 40-character name and a web address are shown whole, and the
// buttons stay on their rows once a picture is chosen ("Saisie" beside "Artistes interdits").
TEST_F(ArtistSheet, LongValuesShownWholeAndButtonsOnTheirRowsAfterAPicture) {
    const QString picture = base_.site.Native(QStringLiteral("C:\\Import\\nouvelle.png"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).absolutePath()));
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture, "PNG"));
    // The chooser is replaced by one that returns the prepared file at once, so the click further
    // down needs no user.
    grid_.SetPictureChooser([picture](QWidget*) { return picture; });
    artist_.Code = QStringLiteral("00008");
    artist_.Label = QStringLiteral("Marie-Christine de La Fontaine-Dupont 40");
    // Guards the test data: a shorter name might fit on one line and the height check would lose
    // its meaning.
    ASSERT_EQ(artist_.Label.size(), 40);
    artist_.WebSite = QStringLiteral("https://www.example.org/artistes/marie-christine");
    InitPropertyGridGeneral(grid_);
    grid_.resize(340, 700);
    Build();
    grid_.show();
    QCoreApplication::processEvents();
    auto* tree = grid_.findChild<QTreeWidget*>();
    const int oneLine = tree->visualItemRect(Line(2000)).height();
    for (const int16_t id : {2002, 2004})
        EXPECT_GT(tree->visualItemRect(Line(id)).height(), oneLine);
    EXPECT_TRUE(SaveScreenshot(grid_, QStringLiteral(KX7_SCREENSHOT_DIR),
                               QStringLiteral("ArtistSheet_LongValues")));

    QToolButton* chooser = tree->itemWidget(Line(2046), 0)->findChild<QToolButton*>();
    ASSERT_NE(chooser, nullptr);
    chooser->click();
    // The row checks below only mean something if the click really put a picture into the line,
    // which had none for this code before.
    ASSERT_FALSE(Line(2046)->Picture().isNull());
    // The rows and their button strips must be laid out again before their places are compared.
    QCoreApplication::processEvents();
    for (const int16_t id : {2027, 2034, 2037, 2040, 2010, 2011}) {
        Item* row = Line(id);
        const QWidget* strip = tree->itemWidget(row, 0);
        ASSERT_NE(strip, nullptr) << id;
        // This rectangle and the strip's geometry are both in viewport coordinates, so they can be
        // compared directly. The strip's centre must lie between the top and bottom of its own
        // row.
        const QRect place = tree->visualItemRect(row);
        EXPECT_GE(strip->geometry().center().y(), place.top()) << id;
        EXPECT_LE(strip->geometry().center().y(), place.bottom()) << id;
    }
    EXPECT_TRUE(SaveScreenshot(grid_, QStringLiteral(KX7_SCREENSHOT_DIR),
                               QStringLiteral("ArtistSheet_PictureChosen")));
}

}  // namespace
