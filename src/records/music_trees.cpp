// The artist and title trees: their letter nodes, the key range of a letter, the read of a letter
// node's artists or titles on its first click, and the pick of an artist or a title, put into
// the search bar and loaded into its edit record and its sheet.
#include "records/music_trees.h"

#include <QCheckBox>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "records/artist_edit_buffer.h"
#include "records/artist_sheet.h"
#include "records/label_lookups.h"
#include "records/record_view.h"
#include "records/records_setup.h"
#include "records/track_edit_buffer.h"
#include "records/track_sheet.h"
#include "records/unsaved_edits.h"
#include "shell/please_wait.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace MusicTrees {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kMarkRole = Qt::UserRole + 3;

// The strip's icons by id from 1; empty when the program folder has no strip.
std::vector<QIcon>& Icons() {
    static std::vector<QIcon> icons;
    return icons;
}

}  // namespace

QString LetterKey(int number) {
    return QStringLiteral("L") + QString::number(number).rightJustified(2, u'0');
}

QString LetterText(int number) {
    if (number == 0) return QStringLiteral("0");
    if (number == kLetterNodes - 1) return QStringLiteral("W, X, Y, Z");
    return QString(QChar(64 + number));
}

int LetterNumberOf(const QString& label) {
    if (label.isEmpty()) return 0;
    const char16_t initial = label.at(0).toUpper().unicode();
    if (initial >= u'A' && initial < u'W') return initial - u'A' + 1;
    if (initial >= u'W' && initial <= u'Z') return kLetterNodes - 1;
    return 0;
}

QString NodeKey(const QTreeWidgetItem* node) {
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QString NodeTag(const QTreeWidgetItem* node) {
    return node ? node->data(0, kTagRole).toString() : QString();
}

void SetNodeTag(QTreeWidgetItem* node, const QString& tag) {
    node->setData(0, kTagRole, tag);
}

int16_t NodeImage(const QTreeWidgetItem* node) {
    return node ? int16_t(node->data(0, kImageRole).toInt()) : int16_t(0);
}

void SetNodeImage(QTreeWidgetItem* node, int16_t image) {
    node->setData(0, kImageRole, image);
    const std::vector<QIcon>& icons = Icons();
    node->setIcon(0,
                  image >= 1 && size_t(image) <= icons.size() ? icons[size_t(image - 1)] : QIcon());
}

int16_t ArtistImage(const QString& musicStoryId) {
    return BlankText::IsBlank(musicStoryId) ? kImageArtistWithoutId : kImageArtistWithId;
}

QTreeWidgetItem* FindNode(const QTreeWidget& tree, const QString& key) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* letter = tree.topLevelItem(i);
        if (NodeKey(letter) == key) return letter;
        for (int j = 0; j < letter->childCount(); ++j) {
            if (NodeKey(letter->child(j)) == key) return letter->child(j);
        }
    }
    return nullptr;
}

namespace {

QTreeWidgetItem* AddChild(QTreeWidgetItem* letter, const QString& key, const QString& text) {
    auto* node = new QTreeWidgetItem(letter, QStringList{text});
    node->setData(0, kKeyRole, key);
    node->setForeground(0, kItemText);
    return node;
}

// Every key of the tree, so that a load tests each record against them without a walk.
QSet<QString> NodeKeys(const QTreeWidget& tree) {
    QSet<QString> keys;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* letter = tree.topLevelItem(i);
        keys.insert(NodeKey(letter));
        for (int j = 0; j < letter->childCount(); ++j) keys.insert(NodeKey(letter->child(j)));
    }
    return keys;
}

}  // namespace

QTreeWidgetItem* AddChildNode(QTreeWidget& tree, QTreeWidgetItem* letter, const QString& key,
                              const QString& text) {
    if (!letter || FindNode(tree, key)) return nullptr;
    return AddChild(letter, key, text);
}

bool NodeMarked(const QTreeWidgetItem* node) {
    return node && node->data(0, kMarkRole).toBool();
}

void HighlightNode(QTreeWidget& tree, QTreeWidgetItem* node) {
    node->setData(0, kMarkRole, true);
    node->setForeground(0, tree.palette().color(QPalette::HighlightedText));
    node->setBackground(0, tree.palette().color(QPalette::Highlight));
}

void RestoreNode(QTreeWidgetItem* node) {
    node->setData(0, kMarkRole, false);
    node->setForeground(0, kItemText);
    node->setBackground(0, kTreeBack);
}

}  // namespace MusicTrees

namespace Lib_Records {

namespace {

using namespace MusicTrees;

const QString kBuildLabel = QStringLiteral("Frm_Main:InitGeneralMSTV");
const QString kRangeLabel = QStringLiteral("Frm_Main:TreeViewDetermineCleInfCleSup");
const QString kMouseLabel = QStringLiteral("Frm_Main:TreeViewMS_MouseDown");
const QString kIconStrip = QStringLiteral("KX7_Zunder_Icones_TV.bmp");
constexpr int kStripIcons = 8;
constexpr int kKeyFill = 39;
constexpr int kArtistCodeWidth = 5;
constexpr int kTitleWidth = 40;
constexpr int kTrackCodeWidth = 8;
// The record kinds of the panel commands that a pick loads.
constexpr int16_t kArtistKind = 0;
constexpr int16_t kTrackKind = 1;

// Code series of the station's non-music sounds (jingles, liners, news...): never titles.
constexpr const char* kNonMusicSeries[] = {"PRE", "VER", "BKN", "JIN", "LIN", "RUB", "INF"};

// The artist and the title tree.
constexpr int16_t kTrees = 2;
// Both reset by the fresh run below.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
// Raised at each rebuild of a tree: a load that let events run finds out that its node is gone.
std::array<uint64_t, kTrees> generation{};
// A title load lets events run; a press on a tree meanwhile is dropped.
bool loadRunning = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] {
    generation = {};
    loadRunning = false;
});

class LoadScope {
public:
    LoadScope() {
        loadRunning = true;
        Lib_Main::AfficherFrmMsg(-1, kMouseLabel);
    }
    ~LoadScope() {
        Lib_Public::TrapStep(kMouseLabel, [] { Lib_Main::AfficherFrmMsg(0, kMouseLabel); });
        loadRunning = false;
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;
};

void LoadIconStrip() {
    std::vector<QIcon>& icons = Icons();
    icons.clear();
    const QString file = Program.RootFolder + kIconStrip;
    if (!Lib_Systeme::File_Exist(file, kBuildLabel, false)) return;
    const QImage strip(Paths::ToNative(file));
    const int width = strip.width() / kStripIcons;
    if (strip.isNull() || width <= 0) return;
    for (int i = 0; i < kStripIcons; ++i) {
        icons.emplace_back(QPixmap::fromImage(strip.copy(i * width, 0, width, strip.height())));
    }
}

void StyleTree(QTreeWidget& tree) {
    QPalette palette = tree.palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, kTreeBack);
    palette.setColor(QPalette::HighlightedText, kHighlightText);
    palette.setColor(QPalette::Highlight, kHighlightBack);
    tree.setPalette(palette);
    // The window's look dresses tree views in its own colours; the tree's own sheet wins over it.
    tree.setStyleSheet(
        QStringLiteral("QTreeView { color: black; background-color: %1; selection-color: %2; "
                       "selection-background-color: %3; }")
            .arg(kTreeBack.name(), kHighlightText.name(), kHighlightBack.name()));
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(false);
    tree.setFont(font);
    tree.setHeaderHidden(true);
    tree.setRootIsDecorated(true);
    // Every click goes through the press handler, which opens and closes the letters itself.
    tree.setExpandsOnDoubleClick(false);
    tree.setSelectionMode(QAbstractItemView::SingleSelection);
}

void AddLetterNodes(QTreeWidget& tree) {
    for (int number = 0; number < kLetterNodes; ++number) {
        Lib_Public::TrapStep(kBuildLabel, [&] {
            auto* letter = new QTreeWidgetItem(&tree, QStringList{LetterText(number)});
            letter->setData(0, kKeyRole, LetterKey(number));
            SetNodeImage(letter, kImageLetterNotLoaded);
            SetNodeTag(letter, kTagNotLoaded);
        });
    }
}

bool NonMusic(const QString& code) {
    const QString series = code.left(3);
    return std::any_of(std::begin(kNonMusicSeries), std::end(kNonMusicSeries),
                       [&](const char* prefix) { return series == QLatin1String(prefix); });
}

// The ranges of a letter node, pass after pass.
template <class Visit>
void ForEachRange(const QString& number, Visit&& visit) {
    for (int16_t pass = 1;; ++pass) {
        QString low;
        QString high;
        if (!TreeViewDetermineCleInfCleSup(number, low, high, pass)) break;
        if (!visit(low, high)) break;
    }
}

void LoadArtists(QTreeWidget& tree, QTreeWidgetItem* letter, const QString& number) {
    const int16_t base = Program.CurrentBase;
    const LoadScope scope;
    QSet<QString> added;
    QSet<QString> keys = NodeKeys(tree);
    ForEachRange(number, [&](const QString& low, const QString& high) {
        Lib_Data_BTrieve::WalkKeyRange(
            {base, MusicRecordStation(base), DbFile::Artists, 2, low, high, kMouseLabel},
            [&](const QString&) {
                Lib_Public::TrapStep(kMouseLabel, [&] {
                    RecordImage artist(ArtistRecord::Layout, Db.DbRecordBuffer[DbFile::Artists]);
                    const QString code = artist.Text(ArtistRecord::Code);
                    const QString label = artist.Text(ArtistRecord::Label);
                    if (added.contains(code) || BlankText::IsBlank(label)) return;
                    added.insert(code);
                    // A code already in the tree (its artist listed under another initial) stays
                    // where it is.
                    if (keys.contains(code)) return;
                    keys.insert(code);
                    QTreeWidgetItem* node = AddChild(letter, code, BlankText::Trim(label));
                    SetNodeImage(node, ArtistImage(artist.Text(ArtistRecord::MusicStoryId)));
                });
                return true;
            });
        return true;
    });
    letter->setExpanded(true);
}

// The position block of the titles' file: the place of a walk in it.
QByteArray TitlePlace(int16_t base, int16_t station) {
    if (base < 0 || base >= kDbBases || station < 1 || station > kDbStations) return {};
    return Db.DbPositionBlock[size_t(base)][size_t(station)][size_t(DbFile::Tracks)];
}
void SetTitlePlace(int16_t base, int16_t station, const QByteArray& place) {
    if (base < 0 || base >= kDbBases || station < 1 || station > kDbStations) return;
    Db.DbPositionBlock[size_t(base)][size_t(station)][size_t(DbFile::Tracks)] = place;
}

void LoadTitles(QTreeWidget& tree, QTreeWidgetItem* letter, const QString& number, int index) {
    const int16_t base = Program.CurrentBase;
    const int16_t station = MusicRecordStation(base);
    const QPointer<QTreeWidget> alive(&tree);
    const uint64_t built = generation[size_t(index)];
    const auto gone = [&] { return !alive || generation[size_t(index)] != built; };
    const LoadScope scope;
    QSet<QString> added;
    // The title (40 characters as stored) followed by the code: sorted, titles then codes.
    std::vector<QString> entries;
    ForEachRange(number, [&](const QString& low, const QString& high) {
        Lib_Data_BTrieve::WalkKeyRange(
            {base, station, DbFile::Tracks, 5, low, high, kMouseLabel}, [&](const QString&) {
                // Taken before events run: a handler may read the file in the meantime.
                RecordImage track(TrackRecord::Layout, Db.DbRecordBuffer[DbFile::Tracks]);
                const QString code = track.Text(TrackRecord::Code);
                const QString title = track.Text(TrackRecord::Title);
                // The walk's place in the file is its position block: an event that reads the
                // file meanwhile would move it, and the next read would go on from there.
                const QByteArray place = TitlePlace(base, station);
                Lib_Systeme::PumpPending();
                if (gone()) return false;
                SetTitlePlace(base, station, place);
                if (added.contains(code)) return true;
                added.insert(code);
                if (NonMusic(code)) return true;
                entries.push_back(title.leftJustified(kTitleWidth, u' ', true) +
                                  code.leftJustified(kTrackCodeWidth, u' ', true));
                return true;
            });
        return !gone();
    });
    if (gone()) return;
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    QSet<QString> keys = NodeKeys(tree);
    for (const QString& entry : entries) {
        const QString code = entry.mid(kTitleWidth);
        if (keys.contains(code)) continue;
        keys.insert(code);
        AddChild(letter, code, BlankText::Trim(entry.left(kTitleWidth)));
    }
    letter->setExpanded(true);
}

void LoadLetter(QTreeWidget& tree, QTreeWidgetItem* letter, int index) {
    // Marked loaded before any read: a load that ends early is not tried again.
    SetNodeImage(letter, kImageLetterLoaded);
    SetNodeTag(letter, kTagLoaded);
    const QString number = NodeKey(letter).mid(1);
    if (BlankText::IsBlank(number)) return;
    if (index == kArtistTree) {
        LoadArtists(tree, letter, number);
    } else {
        LoadTitles(tree, letter, number, index);
    }
}

QString SearchText(const QTreeWidgetItem* node) {
    return node->text(0).replace(u'&', u' ');
}

void SetSearchChecks(RecordView& view, bool artist, bool title) {
    const std::array<bool, 3> states{artist, title, false};
    for (size_t i = 0; i < states.size(); ++i) {
        if (QCheckBox* check = view.SearchCheck(int(i))) check->setChecked(states[i]);
    }
}

// Reads the record of code (padded to width) on key 0 of fileNo into the file's record buffer.
bool ReadPicked(int16_t base, int16_t station, int16_t fileNo, const QString& code, int width) {
    QString fill = QStringLiteral(" ");
    QString key = Lib_Public::Calibre(code, fill, width);
    return Lib_Data_BTrieve::BTRieveStatus(base, RecordManager::Op::GetEqual, key, 0, fileNo,
                                           station, kMouseLabel) == 0;
}

// The start of a pick of the artist (kind 0) or the title (kind 1) of node: the search bar
// filled for a search by that kind alone and the stored record read into its file's buffer.
// False when the pick goes no further: the user kept the record being edited, or it is gone.
bool StartPick(RecordView& view, const QTreeWidgetItem* node, int16_t kind, int16_t base,
               int16_t station) {
    // The question lets events run, which may rebuild the tree: the node is read first.
    const QString code = NodeKey(node);
    const QString searchText = SearchText(node);
    if (!LeaveEditedRecord(view, base, station, kind)) return false;
    if (QLineEdit* text = view.SearchText(kind)) {
        text->setText(searchText);
        // A name longer than the box shows its start, as the user reads it.
        text->setCursorPosition(0);
    }
    if (QLabel* picked = view.PickedArtistId(); picked && kind == kArtistKind) {
        picked->setText(code);
    }
    SetSearchChecks(view, kind == kArtistKind, kind == kTrackKind);
    return kind == kArtistKind ? ReadPicked(base, station, DbFile::Artists, code, kArtistCodeWidth)
                               : ReadPicked(base, station, DbFile::Tracks, code, kTrackCodeWidth);
}

void PickArtist(RecordView& view, const QTreeWidgetItem* node) {
    const int16_t base = Program.CurrentBase;
    const int16_t station = MusicRecordStation(base);
    if (!StartPick(view, node, kArtistKind, base, station)) return;
    Lib_Records::ArtistFromRecord(Db.DbRecordBuffer[DbFile::Artists], base, station,
                                  ArtistEditBuffer);
    Lib_PropertyGrid::InitGeneralPropertyGridMuSique_02_Artiste(view);
    QWidget* search = view.SearchButton();
    if (search && search->isEnabled()) view.SearchClick();
}

// The stored track goes into the track edit record and the track sheet, from where it is saved,
// duplicated or deleted; no search starts.
void PickTitle(RecordView& view, const QTreeWidgetItem* node) {
    const int16_t base = Program.CurrentBase;
    const int16_t station = MusicRecordStation(base);
    if (!StartPick(view, node, kTrackKind, base, station)) return;
    Lib_Records::TrackFromRecord(Db.DbRecordBuffer[DbFile::Tracks], base, station, TrackEditBuffer);
    Lib_PropertyGrid::InitGeneralPropertyGridMuSique_01_Morceau(view);
}

void RestoreMarkedNode(QTreeWidget& tree) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (NodeMarked(*it)) {
            RestoreNode(*it);
            return;
        }
    }
}

}  // namespace

void InitGeneralMSTV(RecordView& view) {
    Lib_Public::EntryTrace(kBuildLabel);
    Lib_Public::TrapStep(kBuildLabel, [] { LoadIconStrip(); });
    for (int index = 0; index < kTrees; ++index) {
        QTreeWidget* tree = view.MusicTree(index);
        if (!tree) continue;
        ++generation[size_t(index)];
        Lib_Public::TrapStep(kBuildLabel, [&] { tree->clear(); });
        Lib_Public::TrapStep(kBuildLabel, [&] { StyleTree(*tree); });
        AddLetterNodes(*tree);
    }
}

void ShowSavedTitle(RecordView& view, const QString& code, const QString& title) {
    QTreeWidget* tree = view.MusicTree(kTitleTree);
    if (tree == nullptr || BlankText::IsBlank(code)) return;
    // As the title load names them: the stored code and the stored title, trimmed.
    const QString key = code.leftJustified(kTrackCodeWidth, u' ', true);
    const QString text = BlankText::Trim(title.left(kTitleWidth));
    if (QTreeWidgetItem* node = FindNode(*tree, key)) {
        node->setText(0, text);
        return;
    }
    if (NonMusic(key)) return;
    QTreeWidgetItem* letter = FindNode(*tree, LetterKey(LetterNumberOf(text)));
    if (letter == nullptr || NodeTag(letter) != kTagLoaded) return;
    AddChild(letter, key, text);
}

void RemoveTitle(RecordView& view, const QString& code) {
    QTreeWidget* tree = view.MusicTree(kTitleTree);
    if (tree == nullptr || BlankText::IsBlank(code)) return;
    QTreeWidgetItem* node = FindNode(*tree, code.leftJustified(kTrackCodeWidth, u' ', true));
    if (node == nullptr) return;
    // The tree would make a neighbour current in its place, as if that title had been picked.
    if (tree->currentItem() == node) {
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    }
    delete node;
}

bool TreeViewDetermineCleInfCleSup(const QString& nodeNumber, QString& lowKey, QString& highKey,
                                   int16_t pass) {
    Lib_Public::EntryTrace(kRangeLabel);
    bool result = false;
    Lib_Public::TrapStep(kRangeLabel, [&] {
        bool ok = false;
        const int number = nodeNumber.trimmed().toInt(&ok);
        if (!ok || number < 0 || number >= kLetterNodes || (pass != 1 && pass != 2)) return;
        const QString p0(kKeyFill, QChar(0));
        const QString p255(kKeyFill, QChar(0xFF));
        // "0" lists every label that no letter takes: what sorts before "A", and on its second
        // pass what sorts after "Z" ("[", "_", accented capitals), or no one could pick it.
        if (number == 0) {
            lowKey = pass == 1 ? p0 : QStringLiteral("[") + p0;
            highKey = (pass == 1 ? QStringLiteral("@") : QString(QChar(0xFF))) + p255;
            result = true;
            return;
        }
        QChar first(64 + number);
        QChar last = number == kLetterNodes - 1 ? QChar(u'Z') : first;
        if (number == kLetterNodes - 1) first = QChar(u'W');
        if (pass == 2) {
            first = first.toLower();
            last = last.toLower();
        }
        lowKey = first + p0;
        highKey = last + p255;
        result = true;
    });
    return result;
}

void TreeViewMS_MouseDown(RecordView& view, int16_t index, int16_t button, int16_t /*shift*/,
                          double x, double y) {
    Lib_Public::EntryTrace(kMouseLabel);
    if (index < 0 || index >= kTrees || loadRunning) return;
    const QPointer<QTreeWidget> tree = view.MusicTree(index);
    if (!tree) return;
    QTreeWidgetItem* node = tree->itemAt(QPoint(int(x), int(y)));
    // Nowhere near a node: nothing to select, load or pick.
    if (!node) return;
    Lib_Public::TrapStep(kMouseLabel, [&] { tree->setCurrentItem(node); });
    if (button != 1) return;
    Lib_Public::TrapStep(kMouseLabel, [&] { RestoreMarkedNode(*tree); });
    const QString tag = NodeTag(node);
    if (tag == kTagNotLoaded) {
        Lib_Public::TrapStep(kMouseLabel, [&] { LoadLetter(*tree, node, index); });
    } else if (tag == kTagLoaded) {
        Lib_Public::TrapStep(kMouseLabel, [&] { node->setExpanded(!node->isExpanded()); });
    } else {
        Lib_Public::TrapStep(kMouseLabel, [&] { HighlightNode(*tree, node); });
        Lib_Public::TrapStep(kMouseLabel, [&] {
            if (index == kArtistTree) {
                PickArtist(view, node);
            } else {
                PickTitle(view, node);
            }
        });
    }
    if (tree) Lib_Public::TrapStep(kMouseLabel, [&] { tree->setFocus(); });
}

}  // namespace Lib_Records
