// The artist and title trees on a real empty base with a few artists and titles: the letter
// nodes, the key ranges, the read of a letter on its first click, the artist and title picks
// into the search bar, the edit record and the sheet, the highlight, and the rebuild.
#include "records/music_trees.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <vector>

#include "core/message_box.h"
#include "database/file_numbers.h"
#include "platform/propertygrid/property_grid.h"
#include "records/artist_edit_buffer.h"
#include "records/records_setup.h"
#include "records/track_edit_buffer.h"
#include "state/program_state.h"
#include "support/empty_base_site.h"
#include "support/fake_record_view.h"
#include "support/hook_scope.h"
#include "support/screenshot.h"
#include "support/station_records.h"

namespace {

using namespace MusicTrees;
namespace Op = RecordManager::Op;

const QString kLabel = QStringLiteral("Test:MusicTrees");
// A Windows path as the program knows it; a test that needs a real file under it has to translate
// it with base_.site.Native first.
const QString kRoot = QStringLiteral("C:\\KX7\\");

// An artist with a Music Story id, on the given station of base 0.
void StoreArtistOn(int16_t station, const QString& code, const QString& name,
                   const QString& musicStoryId = {}) {
    // The image writes into the shared buffer of the artists file, and the insert below stores
    // what that buffer holds. Clear removes what an earlier record or read left there.
    RecordImage image(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
    image.Clear();
    image.SetText(ArtistRecord::Code, code);
    image.SetText(ArtistRecord::Label, name);
    image.SetText(ArtistRecord::MusicStoryId, musicStoryId);
    QString key;
    ASSERT_EQ(
        Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, DbFile::Artists, station, kLabel),
        0);
}

// Sets only code and title and leaves the rest of the record cleared, which is enough for the tree
// and for a pick.
void StoreTrackOn(int16_t station, const QString& code, const QString& title) {
    RecordImage image(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]);
    image.Clear();
    image.SetText(TrackRecord::Code, code);
    image.SetText(TrackRecord::Title, title);
    QString key;
    ASSERT_EQ(
        Lib_Data_BTrieve::BTRieveStatus(0, Op::Insert, key, 0, DbFile::Tracks, station, kLabel), 0);
}

// Gives the texts in the order shown, so comparing the list checks the sorting and the absence of
// doubles as well.
QStringList ChildTexts(const QTreeWidgetItem* letter) {
    QStringList texts;
    for (int i = 0; i < letter->childCount(); ++i) texts << letter->child(i)->text(0);
    return texts;
}

// The key of a child node is the code of its artist or track, which tells apart two nodes with the
// same text.
QStringList ChildKeys(const QTreeWidgetItem* letter) {
    QStringList keys;
    for (int i = 0; i < letter->childCount(); ++i) keys << NodeKey(letter->child(i));
    return keys;
}

class MusicTreesTest : public ::testing::Test {
protected:
    // The edit buffers and Program are global, so each test starts by setting them. A Changed flag
    // left from an earlier test would make the first pick ask about saving.
    void SetUp() override {
        ASSERT_TRUE(base_.outcome.Ok) << base_.outcome.Error.toStdString();
        base_.Open({DbFile::Artists, DbFile::Codes, DbFile::Tracks});
        savedStation_ = Program.BaseCurrentStation[0];
        savedRoot_ = Program.RootFolder;
        Program.RootFolder = kRoot;
        Program.CurrentBase = 0;
        Program.BaseCurrentStation[0] = 1;
        ArtistEditBuffer = ArtistEditData{};
        TrackEditBuffer = TrackEditData{};
        // Press works with the positions of the nodes, so the trees need a size and must be shown.
        // The height leaves free space below the letters, which the right-click test uses.
        for (QTreeWidget& tree : trees_) {
            tree.resize(300, 700);
            tree.show();
        }
        // An enabled search button stands for a connected program: a picked artist then starts a
        // search.
        search_.setEnabled(true);
        // The view only gets pointers; the widgets stay members of the fixture.
        for (size_t i = 0; i < trees_.size(); ++i) view_.trees[i] = &trees_[i];
        for (size_t i = 0; i < texts_.size(); ++i) view_.searchTexts[i] = &texts_[i];
        for (size_t i = 0; i < checks_.size(); ++i) view_.searchChecks[i] = &checks_[i];
        view_.artistId = &artistId_;
        view_.searchButton = &search_;
        view_.sheets[0] = &sheet_;
    }
    void TearDown() override {
        Program.BaseCurrentStation[0] = savedStation_;
        Program.RootFolder = savedRoot_;
    }

    // The number is the node's place in the tree: 0 for "0", 1 to 22 for A to V, 23 for the last
    // four letters.
    QTreeWidgetItem* Letter(int tree, int number) { return trees_[tree].topLevelItem(number); }
    // Calls the mouse handler directly with the middle of the node, so the handler has to find the
    // node from the position as it does for a real click. An item under a closed letter has no
    // rectangle, so its letter must be open before it can be pressed.
    void Press(int tree, QTreeWidgetItem* node, int16_t button = 1) {
        const QPoint at = trees_[tree].visualItemRect(node).center();
        Lib_Records::TreeViewMS_MouseDown(view_, int16_t(tree), button, 0, at.x(), at.y());
    }

    EmptyBaseSite base_{2};
    std::array<QTreeWidget, 2> trees_;
    std::array<QLineEdit, 2> texts_;
    std::array<QCheckBox, 3> checks_;
    QLabel artistId_;
    QPushButton search_;
    PropertyGrid::Grid sheet_;
    // Declared after the widgets it points to, so it is destroyed before them.
    FakeRecordView view_;
    int32_t savedStation_ = 0;
    QString savedRoot_;
};

TEST_F(MusicTreesTest, BuildsTheSameTwentyFourLetterNodesInBothTrees) {
    Lib_Records::InitGeneralMSTV(view_);
    for (QTreeWidget& tree : trees_) {
        ASSERT_EQ(tree.topLevelItemCount(), kLetterNodes);
        for (int n = 0; n < kLetterNodes; ++n) {
            const QTreeWidgetItem* letter = tree.topLevelItem(n);
            // The number is padded to two digits, for example "L05" for n = 5; the key ranges are
            // asked for with the same two digits.
            EXPECT_EQ(NodeKey(letter), QStringLiteral("L%1").arg(n, 2, 10, QChar(u'0')));
            // Building reads no records: each letter starts empty and marked as not loaded, and
            // its first click fills it.
            EXPECT_EQ(NodeTag(letter), kTagNotLoaded);
            EXPECT_EQ(NodeImage(letter), kImageLetterNotLoaded);
            EXPECT_EQ(letter->childCount(), 0);
        }
        EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("0"));
        EXPECT_EQ(tree.topLevelItem(1)->text(0), QStringLiteral("A"));
        EXPECT_EQ(tree.topLevelItem(22)->text(0), QStringLiteral("V"));
        EXPECT_EQ(tree.topLevelItem(23)->text(0), QStringLiteral("W, X, Y, Z"));
        EXPECT_EQ(tree.palette().color(QPalette::Base), kTreeBack);
        EXPECT_EQ(tree.font().family(), QStringLiteral("Arial"));
    }
}

// Pass 1 covers the capitals, pass 2 the small letters, and any further pass has no range. An
// unknown letter number has none either.
TEST_F(MusicTreesTest, GivesEachLetterItsKeyRangePerPass) {
    // With one initial in front, 39 filling characters make a bound of 40. The lowest and highest
    // fill characters enclose every label with that initial: letter "01" runs from "A" and 39
    // zeros to "A" and 39 times 0xFF.
    const QString p0(39, QChar(0));
    const QString p255(39, QChar(0xFF));
    struct Case {
        const char* number;
        int16_t pass;
        bool set;
        QString low;
        QString high;
    };
    // Letter "00" takes what lies around the alphabet. Pass 1 ends at "@", the character just
    // before "A", and pass 2 starts at "[", the one just after "Z". Its lowest bound is the bare
    // fill without an initial.
    const Case cases[] = {
        {"00", 1, true, p0, QStringLiteral("@") + p255},
        {"01", 1, true, QStringLiteral("A") + p0, QStringLiteral("A") + p255},
        {"22", 1, true, QStringLiteral("V") + p0, QStringLiteral("V") + p255},
        {"23", 1, true, QStringLiteral("W") + p0, QStringLiteral("Z") + p255},
        {"01", 2, true, QStringLiteral("a") + p0, QStringLiteral("a") + p255},
        {"23", 2, true, QStringLiteral("w") + p0, QStringLiteral("z") + p255},
        {"00", 2, true, QStringLiteral("[") + p0, QString(40, QChar(0xFF))},
        {"00", 3, false, {}, {}},
        {"05", 3, false, {}, {}},
        {"24", 1, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Both start empty for each case, so a case without a range also proves that the bounds
        // are left alone.
        QString low;
        QString high;
        EXPECT_EQ(Lib_Records::TreeViewDetermineCleInfCleSup(QString::fromLatin1(c.number), low,
                                                             high, c.pass),
                  c.set)
            << c.number << " pass " << c.pass;
        EXPECT_EQ(low, c.low) << c.number << " pass " << c.pass;
        EXPECT_EQ(high, c.high) << c.number << " pass " << c.pass;
    }
}

TEST_F(MusicTreesTest, ReadsALetterOnItsFirstClickOnly) {
    // The codes run in another order than the names, and the A names mix capitals and small
    // letters, so sorting by code or by case would give a different list.
    StoreArtistOn(1, QStringLiteral("A0001"), QStringLiteral("Alpha"), QStringLiteral("MS42"));
    StoreArtistOn(1, QStringLiteral("A0002"), QStringLiteral("abba"));
    StoreArtistOn(1, QStringLiteral("A0003"), QStringLiteral("ACDC"));
    StoreArtistOn(1, QStringLiteral("B0001"), QStringLiteral("Bach"));
    StoreArtistOn(1, QStringLiteral("D0001"), QStringLiteral("2Pac"));
    StoreArtistOn(1, QStringLiteral("D0002"), QStringLiteral("  "));
    StoreArtistOn(1, QStringLiteral("E0001"), QStringLiteral("Édith"));
    StoreArtistOn(1, QStringLiteral("E0002"), QStringLiteral("_Under"));
    StoreArtistOn(1, QStringLiteral("Z0001"), QStringLiteral("zappa"));
    Lib_Records::InitGeneralMSTV(view_);

    QTreeWidgetItem* a = Letter(kArtistTree, 1);
    Press(kArtistTree, a);
    // Both passes meet the same records (the key ignores case): each artist once, in key order.
    EXPECT_EQ(ChildTexts(a), (QStringList{"abba", "ACDC", "Alpha"}));
    EXPECT_EQ(ChildKeys(a), (QStringList{"A0002", "A0003", "A0001"}));
    // The picture tells whether the artist has a Music Story id: "abba" was stored without one,
    // "Alpha" with MS42.
    EXPECT_EQ(NodeImage(a->child(0)), kImageArtistWithoutId);
    EXPECT_EQ(NodeImage(a->child(2)), kImageArtistWithId);
    EXPECT_EQ(a->child(0)->foreground(0).color(), kItemText);
    EXPECT_EQ(NodeTag(a), kTagLoaded);
    EXPECT_EQ(NodeImage(a), kImageLetterLoaded);
    EXPECT_TRUE(a->isExpanded());

    // Loaded once: a later click only closes and opens it.
    StoreArtistOn(1, QStringLiteral("A0004"), QStringLiteral("Aardvark"));
    Press(kArtistTree, a);
    EXPECT_FALSE(a->isExpanded());
    Press(kArtistTree, a);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(a->childCount(), 3);

    // Under "0" what no letter takes, but not a blank label; an accented capital is no "E".
    Press(kArtistTree, Letter(kArtistTree, 0));
    // "2Pac" lies in the first range of "0", the other two in the second, after "Z". The artist
    // stored with two blanks also falls into the first range but is left out.
    EXPECT_EQ(ChildTexts(Letter(kArtistTree, 0)), (QStringList{"2Pac", "_Under", "Édith"}));
    Press(kArtistTree, Letter(kArtistTree, 5));
    EXPECT_EQ(Letter(kArtistTree, 5)->childCount(), 0);
    // A letter without any artist still counts as loaded, so it is not read again at each click.
    EXPECT_EQ(NodeTag(Letter(kArtistTree, 5)), kTagLoaded);
    Press(kArtistTree, Letter(kArtistTree, 23));
    // The last node takes four initials, and a small one is found as well.
    EXPECT_EQ(ChildTexts(Letter(kArtistTree, 23)), QStringList{"zappa"});
}

// Labels that begin before "A" or after "Z" in the key's order are all listed under "0", in both
// trees, so that each can be picked.
TEST_F(MusicTreesTest, ListsUnderZeroTheLabelsNoLetterTakes) {
    const QStringList labels = {"Émile", "_Under", "2Pac", "ça va", "[Crochets]", "Zoé"};
    // There are fewer than ten labels, so one digit keeps the artist codes at five characters and
    // the track codes at eight.
    for (int i = 0; i < labels.size(); ++i) {
        const QString number = QString::number(i + 1);
        StoreArtistOn(1, QStringLiteral("A000") + number, labels[i]);
        StoreTrackOn(1, QStringLiteral("0000000") + number, labels[i]);
    }
    Lib_Records::InitGeneralMSTV(view_);
    // The order follows the key, which ignores case. By their plain Latin-1 codes "É" (0xC9) would
    // come before "ç" (0xE7), but as a capital "ç" is 0xC7 and comes first.
    const QStringList underZero = {"2Pac", "[Crochets]", "_Under", "ça va", "Émile"};
    for (int tree : {kArtistTree, kTitleTree}) {
        SCOPED_TRACE(tree);
        Press(tree, Letter(tree, 0));
        EXPECT_EQ(ChildTexts(Letter(tree, 0)), underZero);
        Press(tree, Letter(tree, 5));
        EXPECT_EQ(Letter(tree, 5)->childCount(), 0);
        Press(tree, Letter(tree, 23));
        // Only the initial decides: the accent at the end of the name does not move it to "0".
        EXPECT_EQ(ChildTexts(Letter(tree, 23)), QStringList{"Zoé"});
    }
}

TEST_F(MusicTreesTest, LeavesAnArtistAlreadyInTheTreeWhereItIs) {
    StoreArtistOn(1, QStringLiteral("A0001"), QStringLiteral("Alpha"));
    Lib_Records::InitGeneralMSTV(view_);
    Press(kArtistTree, Letter(kArtistTree, 1));
    // Renamed to another initial after its letter was read.
    QString key = QStringLiteral("A0001");
    // The read makes the record current and fills the buffer, so that the update changes nothing
    // but the label.
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::Artists, 1, kLabel),
              0);
    RecordImage(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists])
        .SetText(ArtistRecord::Label, QStringLiteral("Beta"));
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Update, key, 0, DbFile::Artists, 1, kLabel),
              0);
    Press(kArtistTree, Letter(kArtistTree, 2));
    // The file now lists the artist under B, but a node with the key A0001 already stands under A.
    // No second node is added, and the old one keeps its old text.
    EXPECT_EQ(Letter(kArtistTree, 2)->childCount(), 0);
    EXPECT_EQ(ChildTexts(Letter(kArtistTree, 1)), QStringList{"Alpha"});
}

TEST_F(MusicTreesTest, ListsTitlesByTitleThenCodeWithoutNonMusic) {
    // The codes are stored out of order and "Same" appears twice, so only a sort by title and then
    // by code gives the expected list.
    StoreTrackOn(1, QStringLiteral("00000004"), QStringLiteral("Sun"));
    StoreTrackOn(1, QStringLiteral("00000002"), QStringLiteral("Same"));
    StoreTrackOn(1, QStringLiteral("00000003"), QStringLiteral("sea"));
    StoreTrackOn(1, QStringLiteral("00000001"), QStringLiteral("Same"));
    // The titles of these two begin with S like the others. What keeps them out of the tree is
    // their code, which begins with JIN or INF.
    StoreTrackOn(1, QStringLiteral("JIN00001"), QStringLiteral("Station jingle"));
    StoreTrackOn(1, QStringLiteral("INF00001"), QStringLiteral("Sports news"));
    Lib_Records::InitGeneralMSTV(view_);
    // A is node 1, so S, the nineteenth letter, is node 19.
    QTreeWidgetItem* s = Letter(kTitleTree, 19);
    ASSERT_EQ(s->text(0), QStringLiteral("S"));
    Press(kTitleTree, s);
    EXPECT_EQ(ChildTexts(s), (QStringList{"Same", "Same", "sea", "Sun"}));
    EXPECT_EQ(ChildKeys(s), (QStringList{"00000001", "00000002", "00000003", "00000004"}));
    EXPECT_EQ(NodeImage(s->child(0)), 0);
    EXPECT_EQ(s->child(0)->foreground(0).color(), kItemText);
    EXPECT_TRUE(s->isExpanded());
}

TEST_F(MusicTreesTest, TitleLoadKeepsItsPlaceWhenAnEventReadsTheTitlesMeanwhile) {
    for (int i = 1; i <= 6; ++i) {
        StoreTrackOn(1, QStringLiteral("0000000%1").arg(i), QStringLiteral("Song %1").arg(i));
    }
    // The last record in order of code as well as of title. A load that went on from where the
    // reader left the file would already be behind the six songs and would miss the rest of them.
    StoreTrackOn(1, QStringLiteral("00000009"), QStringLiteral("Zulu"));
    Lib_Records::InitGeneralMSTV(view_);
    // An event handled while the load lets events run reads the same file on another key.
    QTimer reader;
    int reads = 0;
    // Reads the last track through the same file and the same shared buffer as the load, so it
    // moves the position and replaces the record in the buffer. It stops after 20 reads, so that
    // it cannot keep the load busy without end.
    QObject::connect(&reader, &QTimer::timeout, [&] {
        QString key;
        Lib_Data_BTrieve::BTRieveStatus(0, Op::GetLast, key, 0, DbFile::Tracks, 1, kLabel);
        if (++reads == 20) reader.stop();
    });
    // A timer of zero fires whenever events are handled, which here happens inside the load
    // started by Press.
    reader.start(0);
    QTreeWidgetItem* s = Letter(kTitleTree, 19);
    Press(kTitleTree, s);
    reader.stop();
    // Proves that events did run during the load; without a read in between, the list below would
    // say nothing about keeping the place.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(ChildTexts(s),
              (QStringList{"Song 1", "Song 2", "Song 3", "Song 4", "Song 5", "Song 6"}));
}

// A pick over unsaved edits asks first: Cancel keeps the artist, Yes keeps it when its save is
// refused, No lets the edits go.
TEST_F(MusicTreesTest, APickOverUnsavedEditsAsksFirst) {
    StoreArtistOn(1, QStringLiteral("S0001"), QStringLiteral("Simon"));
    StoreArtistOn(1, QStringLiteral("S0002"), QStringLiteral("Sting"));
    Lib_Records::InitGeneralMSTV(view_);
    QTreeWidgetItem* s = Letter(kArtistTree, 19);
    Press(kArtistTree, s);
    ASSERT_EQ(s->childCount(), 2);
    // Nothing is changed yet, so this pick loads S0001 without a question.
    Press(kArtistTree, s->child(0));
    ASSERT_EQ(ArtistEditBuffer.Code, QStringLiteral("S0001"));

    // The texts are the boxes expected, in their order, and the code is that of the artist in the
    // edit record afterwards.
    struct Case {
        MsgBox::Answer answer;
        QStringList texts;
        const char* code;
    };
    const QString question = QStringLiteral("Voulez-vous enregistrer les modifications ?");
    // The order counts: the first two cases leave S0001 in the edit record, which the next case
    // starts from. No comes last because it moves on to S0002.
    const std::vector<Case> cases = {
        {MsgBox::Answer::Cancel, {question}, "S0001"},
        {MsgBox::Answer::Yes, {question, QStringLiteral("Vous devez saisir un libellé")}, "S0001"},
        {MsgBox::Answer::No, {question}, "S0002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Set again for each case, so that each pick meets unsaved edits whatever the case before
        // it did.
        ArtistEditBuffer.Changed = true;
        ArtistEditBuffer.Label.clear();  // a save is refused
        QStringList texts;
        // Only the question gets the answer of the case. The box about the missing label, which
        // follows a Yes, is closed with Ok.
        BoxAnswererScope answerer([&](const MsgBox::Request& request) {
            texts << request.text;
            return request.text == question ? c.answer : MsgBox::Answer::Ok;
        });
        Press(kArtistTree, s->child(1));
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(ArtistEditBuffer.Code, QString::fromLatin1(c.code));
    }
}

TEST_F(MusicTreesTest, PicksAnArtistIntoTheEditRecordTheSheetAndTheSearch) {
    StoreArtistOn(1, QStringLiteral("S0001"), QStringLiteral("Simon & Garfunkel"),
                  QStringLiteral("MS7"));
    StoreArtistOn(1, QStringLiteral("S0002"), QStringLiteral("Sting"));
    Lib_Records::InitGeneralMSTV(view_);
    // The title box starts ticked, so the test sees the pick untick it and tick the artist box
    // instead.
    checks_[1].setChecked(true);
    QTreeWidgetItem* s = Letter(kArtistTree, 19);
    Press(kArtistTree, s);
    ASSERT_EQ(s->childCount(), 2);

    Press(kArtistTree, s->child(0));
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("S0001"));
    EXPECT_EQ(ArtistEditBuffer.Label, QStringLiteral("Simon & Garfunkel"));
    EXPECT_EQ(ArtistEditBuffer.MusicStoryId, QStringLiteral("MS7"));
    // A missing item ends the test here, before the next line would use a null pointer.
    ASSERT_NE(sheet_.FindItem(2002), nullptr);
    EXPECT_EQ(sheet_.FindItem(2002)->Value(), QStringLiteral("Simon & Garfunkel"));
    // In the search text the "&" becomes a blank, which together with the blanks around it makes
    // three. The edit record and the sheet keep the name as stored.
    EXPECT_EQ(texts_[0].text(), QStringLiteral("Simon   Garfunkel"));
    // A name longer than the box shows its start, not its end.
    EXPECT_EQ(texts_[0].cursorPosition(), 0);
    EXPECT_EQ(artistId_.text(), QStringLiteral("S0001"));
    EXPECT_TRUE(checks_[0].isChecked());
    EXPECT_FALSE(checks_[1].isChecked());
    EXPECT_EQ(view_.searchClicks, 1);
    EXPECT_TRUE(NodeMarked(s->child(0)));
    EXPECT_EQ(s->child(0)->foreground(0).color(), kHighlightText);
    EXPECT_EQ(s->child(0)->background(0).color(), kHighlightBack);

    // Not connected: the artist and its sheet load, no search starts; the highlight moves.
    search_.setEnabled(false);
    Press(kArtistTree, s->child(1));
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("S0002"));
    // Still the one click from the first pick.
    EXPECT_EQ(view_.searchClicks, 1);
    EXPECT_FALSE(NodeMarked(s->child(0)));
    // The node that loses the highlight gets its normal colours back, both for the text and for
    // the background.
    EXPECT_EQ(s->child(0)->foreground(0).color(), kItemText);
    EXPECT_EQ(s->child(0)->background(0).color(), kTreeBack);
    EXPECT_TRUE(NodeMarked(s->child(1)));
}

TEST_F(MusicTreesTest, PickedArtistGoneLeavesTheEditRecordAsItWas) {
    StoreArtistOn(1, QStringLiteral("S0001"), QStringLiteral("Sting"));
    Lib_Records::InitGeneralMSTV(view_);
    QTreeWidgetItem* s = Letter(kArtistTree, 19);
    Press(kArtistTree, s);
    // Deletes the record behind the tree's back: the node stays and can still be picked.
    QString key = QStringLiteral("S0001");
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::GetEqual, key, 0, DbFile::Artists, 1, kLabel),
              0);
    ASSERT_EQ(Lib_Data_BTrieve::BTRieveStatus(0, Op::Delete, key, 0, DbFile::Artists, 1, kLabel),
              0);
    // A code that belongs to no stored artist, so any write to the edit record would show.
    ArtistEditBuffer.Code = QStringLiteral("X0001");
    Press(kArtistTree, s->child(0));
    // The name still reaches the search bar, but without its record the pick neither loads an
    // artist nor starts a search.
    EXPECT_EQ(texts_[0].text(), QStringLiteral("Sting"));
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("X0001"));
    EXPECT_EQ(view_.searchClicks, 0);
}

TEST_F(MusicTreesTest, PicksATitleIntoTheSearchBarAndTheTrackRecord) {
    StoreTrackOn(1, QStringLiteral("00000001"), QStringLiteral("Rock & Roll"));
    StoreTrackOn(1, QStringLiteral("00000002"), QStringLiteral("Roxanne"));
    Lib_Records::InitGeneralMSTV(view_);
    // The artist box starts ticked, so the pick has to move the tick to the title box.
    checks_[0].setChecked(true);
    // A marker: picking a title must leave the artist's edit record alone.
    ArtistEditBuffer.Code = QStringLiteral("X0001");
    QTreeWidgetItem* r = Letter(kTitleTree, 18);
    Press(kTitleTree, r);
    ASSERT_EQ(r->childCount(), 2);
    Press(kTitleTree, r->child(0));
    EXPECT_EQ(texts_[1].text(), QStringLiteral("Rock   Roll"));
    EXPECT_FALSE(checks_[0].isChecked());
    EXPECT_TRUE(checks_[1].isChecked());
    EXPECT_EQ(TrackEditBuffer.Code, QStringLiteral("00000001"));
    EXPECT_EQ(TrackEditBuffer.Label, QStringLiteral("Rock & Roll"));
    EXPECT_FALSE(TrackEditBuffer.Changed);
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("X0001"));
    // The search button is enabled here, so it is the title pick itself that starts no search,
    // unlike the pick of an artist.
    EXPECT_EQ(view_.searchClicks, 0);
    EXPECT_TRUE(NodeMarked(r->child(0)));

    // Unsaved edits of the track: Cancel keeps it, No lets them go.
    const QString question = QStringLiteral("Voulez-vous enregistrer les modifications ?");
    // Cancel has to come first, as it leaves track 00000001 in place for the second round; No then
    // replaces it.
    for (const MsgBox::Answer answer : {MsgBox::Answer::Cancel, MsgBox::Answer::No}) {
        TrackEditBuffer.Changed = true;
        QStringList texts;
        BoxAnswererScope answerer([&](const MsgBox::Request& request) {
            texts << request.text;
            return answer;
        });
        Press(kTitleTree, r->child(1));
        // One question and no second box: neither answer tries to save.
        EXPECT_EQ(texts, QStringList{question});
        EXPECT_EQ(TrackEditBuffer.Code, answer == MsgBox::Answer::No ? QStringLiteral("00000002")
                                                                     : QStringLiteral("00000001"));
    }
}

TEST_F(MusicTreesTest, RightClickOnlyMovesTheSelection) {
    StoreArtistOn(1, QStringLiteral("A0001"), QStringLiteral("Alpha"));
    Lib_Records::InitGeneralMSTV(view_);
    QTreeWidgetItem* a = Letter(kArtistTree, 1);
    // Button 2 is the right one. It makes the letter current but neither loads nor opens it.
    Press(kArtistTree, a, 2);
    EXPECT_EQ(trees_[kArtistTree].currentItem(), a);
    EXPECT_EQ(NodeTag(a), kTagNotLoaded);
    EXPECT_EQ(a->childCount(), 0);
    // Below the last node: nothing happens.
    Lib_Records::TreeViewMS_MouseDown(view_, kArtistTree, 1, 0, 5, 690);
    // The letter is still the current item, so a handler that fell back on the selection when no
    // node lies under the pointer would have loaded it.
    EXPECT_EQ(NodeTag(a), kTagNotLoaded);
}

TEST_F(MusicTreesTest, ReadsBothTreesOnTheCurrentStation) {
    // Set before the trees are built and read. Each station holds one M in both files, so a read
    // of the wrong station gives the other name.
    Program.BaseCurrentStation[0] = 2;
    StoreArtistOn(1, QStringLiteral("M0001"), QStringLiteral("Madonna"));
    StoreArtistOn(2, QStringLiteral("M0002"), QStringLiteral("Muse"));
    StoreTrackOn(1, QStringLiteral("00000001"), QStringLiteral("Money"));
    StoreTrackOn(2, QStringLiteral("00000002"), QStringLiteral("Madness"));
    Lib_Records::InitGeneralMSTV(view_);
    QTreeWidgetItem* artists = Letter(kArtistTree, 13);
    QTreeWidgetItem* titles = Letter(kTitleTree, 13);
    Press(kArtistTree, artists);
    Press(kTitleTree, titles);
    EXPECT_EQ(ChildTexts(artists), QStringList{"Muse"});
    EXPECT_EQ(ChildTexts(titles), QStringList{"Madness"});
    Press(kArtistTree, artists->child(0));
    // The pick reads its record on station 2 as well; M0002 does not exist on station 1.
    EXPECT_EQ(ArtistEditBuffer.Code, QStringLiteral("M0002"));
}

TEST_F(MusicTreesTest, RebuildForgetsLoadsAndTheHighlight) {
    StoreArtistOn(1, QStringLiteral("A0001"), QStringLiteral("Alpha"));
    Lib_Records::InitGeneralMSTV(view_);
    Press(kArtistTree, Letter(kArtistTree, 1));
    // Leaves a highlighted node behind, which the rebuild must let go of together with the tree's
    // items.
    Press(kArtistTree, Letter(kArtistTree, 1)->child(0));
    // This removes the items of the first build, so the lines below fetch each node again through
    // Letter and keep no pointer from before.
    Lib_Records::InitGeneralMSTV(view_);
    ASSERT_EQ(trees_[kArtistTree].topLevelItemCount(), kLetterNodes);
    EXPECT_EQ(NodeTag(Letter(kArtistTree, 1)), kTagNotLoaded);
    EXPECT_EQ(Letter(kArtistTree, 1)->childCount(), 0);
    Press(kArtistTree, Letter(kArtistTree, 1));
    // The artist is listed again under the same key: what was in the tree before the rebuild does
    // not count as already present.
    EXPECT_EQ(ChildTexts(Letter(kArtistTree, 1)), QStringList{"Alpha"});
}

TEST_F(MusicTreesTest, ShowsTheIconStripOfTheProgramFolder) {
    // The program looks for the strip under its own root path, so the test has to write it where
    // the site maps that path.
    const QString strip = base_.site.Native(kRoot + QStringLiteral("KX7_Zunder_Icones_TV.bmp"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(strip).absolutePath()));
    // Eight pictures of 16 by 16 pixels side by side, 8 * 16 = 128 wide. The red part grows by 30
    // from one to the next, from 0 to 210, so each has its own colour.
    QImage image(128, 16, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i) {
        for (int x = 0; x < 16; ++x) {
            for (int y = 0; y < 16; ++y) image.setPixel(i * 16 + x, y, qRgb(30 * i, 200, 90));
        }
    }
    ASSERT_TRUE(image.save(strip, "BMP"));
    StoreArtistOn(1, QStringLiteral("A0001"), QStringLiteral("Alpha"), QStringLiteral("MS1"));
    StoreArtistOn(1, QStringLiteral("A0002"), QStringLiteral("Abba"));
    // The strip must be in place before this call, as the letters carry their icons right after
    // it.
    Lib_Records::InitGeneralMSTV(view_);
    EXPECT_FALSE(Letter(kArtistTree, 0)->icon(0).isNull());
    Press(kArtistTree, Letter(kArtistTree, 1));
    EXPECT_FALSE(Letter(kArtistTree, 1)->child(0)->icon(0).isNull());
    // The second child in key order is "Alpha"; picking it puts a highlighted node into the
    // screenshot.
    Press(kArtistTree, Letter(kArtistTree, 1)->child(1));
    EXPECT_TRUE(SaveScreenshot(trees_[kArtistTree], QStringLiteral(KX7_SCREENSHOT_DIR),
                               QStringLiteral("artist_tree")));
    // Without the strip a rebuild still works: the nodes have no icon but keep their picture
    // number, so the state of a letter can be read either way.
    ASSERT_TRUE(QFile::remove(strip));
    Lib_Records::InitGeneralMSTV(view_);
    EXPECT_TRUE(Letter(kArtistTree, 0)->icon(0).isNull());
    EXPECT_EQ(NodeImage(Letter(kArtistTree, 0)), kImageLetterNotLoaded);
}

}  // namespace
