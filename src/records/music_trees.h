// The two alphabetical trees of the Music Story tab: the station's artists and its music titles,
// one letter node per initial, each filled from the database on its first click. The node model
// (keys, tags, images, colours, the highlight) is shared with the artist save and delete, which
// add, rename and remove artist nodes the same way.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;

namespace Lib_Records {

class RecordView;

// Key range of a letter node ("00" to "23") for one pass: 1 the capitals, 2 the small letters
// (for "00": 1 what sorts before "A", 2 what sorts after "Z"); false for any other pass (which
// ends the caller's pass loop). Keys are 40 characters.
bool TreeViewDetermineCleInfCleSup(const QString& nodeNumber, QString& lowKey, QString& highKey,
                                   int16_t pass);

// A mouse press on the view's tree index (0 artists, 1 titles): button 1 left, 2 right, 4 middle;
// x and y in the tree viewport's pixels. Loads, opens or closes a letter node, or highlights and
// picks an artist or a title into the view's search bar, its edit record and its sheet.
void TreeViewMS_MouseDown(RecordView& view, int16_t index, int16_t button, int16_t shift, double x,
                          double y);

// The title tree after a track was saved under code: its node renamed to the title, or added
// under the title's letter when that letter's titles were read already (an unread letter lists
// it when first opened). Only music titles are listed.
void ShowSavedTitle(RecordView& view, const QString& code, const QString& title);
// The title tree after the track of code was deleted: its node removed.
void RemoveTitle(RecordView& view, const QString& code);

}  // namespace Lib_Records

namespace MusicTrees {

inline constexpr int kArtistTree = 0;
inline constexpr int kTitleTree = 1;
inline constexpr int kLetterNodes = 24;

// Icon ids of the trees' strip; title nodes have none.
inline constexpr int16_t kImageLetterNotLoaded = 1;
inline constexpr int16_t kImageArtistWithoutId = 2;
inline constexpr int16_t kImageArtistWithId = 4;
inline constexpr int16_t kImageLetterLoaded = 8;

// The tag of a letter node whose children were never read, and of one read.
inline const QString kTagNotLoaded = QStringLiteral("+");
inline const QString kTagLoaded = QStringLiteral("-");

inline const QColor kItemText(205, 92, 92);
inline const QColor kTreeBack(255, 239, 178);
inline const QColor kHighlightText(255, 255, 255);
inline const QColor kHighlightBack(0, 0, 0);

// "L" and the node number on two digits.
QString LetterKey(int number);
// "0", "A" to "V", "W, X, Y, Z".
QString LetterText(int number);
// The letter node of a label's initial: "A" is node 1, "V" node 22, "W" to "Z" share node 23,
// and every other initial goes to node 0.
int LetterNumberOf(const QString& label);

QString NodeKey(const QTreeWidgetItem* node);
QString NodeTag(const QTreeWidgetItem* node);
void SetNodeTag(QTreeWidgetItem* node, const QString& tag);
// The node's icon id (0: none); setting it shows the strip's icon when the strip was loaded.
int16_t NodeImage(const QTreeWidgetItem* node);
void SetNodeImage(QTreeWidgetItem* node, int16_t image);
// The icon id of an artist node for its Music Story id.
int16_t ArtistImage(const QString& musicStoryId);

// The node of the tree with key, or null.
QTreeWidgetItem* FindNode(const QTreeWidget& tree, const QString& key);
// A child of letter with key and text in the item colour; null when the tree already holds key.
QTreeWidgetItem* AddChildNode(QTreeWidget& tree, QTreeWidgetItem* letter, const QString& key,
                              const QString& text);

// The highlight of the node picked last: its mark, the tree's highlight colours; and back.
bool NodeMarked(const QTreeWidgetItem* node);
void HighlightNode(QTreeWidget& tree, QTreeWidgetItem* node);
void RestoreNode(QTreeWidgetItem* node);

}  // namespace MusicTrees
