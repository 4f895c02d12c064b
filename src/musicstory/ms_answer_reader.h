// The one reader of Music Story answer files. Every kind of answer is read by the same steps
// (reset, file check, parse, header, error block or items, copy into the station data folder);
// a kind is only a table: its label, its error prefix and the elements its items are made of.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "musicstory/ms_answer.h"

namespace Lib_MusicStory {

// Stores an item element's text into its field.
using StoreField = void (*)(MusicStoryItem& item, const QString& text);

// What is checked before a field is stored. RepeatIsrc: an ISRC already kept in this run of the
// detail driver (MsAnswers.MsIsrcList) drops the whole item; a new one is added to the list.
enum class FieldCheck { None, RepeatIsrc };

// One item element (matched without letter case) and how it is stored.
struct ItemField {
    const char* element;
    StoreField store;
    FieldCheck check = FieldCheck::None;
};

// When the item slots are emptied. FirstPageOnly: the social and shop readers, called once per
// network or shop with its ordinal as page, empty them on ordinal 1 only. Every slot is emptied
// anyway just before an item is stored into it.
enum class ItemClearing { EveryRead, FirstPageOnly };

// Where the reader lets pending window events run: after each child of an item, or (the search)
// after each child of a "data" element.
enum class EventPump { AfterItemChild, AfterDataChild };

// Decides after an item's last child whether the item is kept; a taken-back item is not counted
// and its slot is emptied for the next one.
using KeepItem = bool (*)(const MusicStoryItem& item);

struct AnswerTable {
    const char* label;   // "Lib_MusicStory:LectureFichierXMLRequete_04_News"
    const char* prefix;  // of the error answer's message ("News: "), UTF-8
    std::span<const ItemField> fields;
    ItemClearing clearing = ItemClearing::EveryRead;
    EventPump pump = EventPump::AfterItemChild;
    // A web page where an answer was expected (the relay's or a proxy's page) fails without a
    // message: the search reader's way.
    bool silentWebPage = false;
    KeepItem keep = nullptr;  // null: every item is kept
};

// Reads the answer file path (Windows form) into answer by table. errOut is the caller's: it is
// set when the file is missing or empty, is not an XML answer (no root element included) or
// carries an error code, each with its message shown, and is never cleared. page is the page
// number, or the network or shop ordinal. When errOut is still false at the end the file is
// copied into the station data folder. The file is read and parsed off the window's thread, with
// the window's events running meanwhile; a close of the program that begins then ends the reading
// with errOut set and no message.
void ReadAnswer(const AnswerTable& table, const QString& path, int16_t page,
                MusicStoryAnswer& answer, bool& errOut);

// The reader of a detail tab: its table and the record of MsAnswers it fills. A strip's readers
// are an array in tab order.
struct TabReader {
    AnswerTable table;
    MusicStoryAnswer MusicStoryAnswers::*record;
};
// The record of the strip's tab; null outside the strip.
MusicStoryAnswer* TabRecord(std::span<const TabReader> readers, int tab);
// Reads one answer page of the strip's tab into its record; a tab outside the strip reads nothing.
void ReadTab(std::span<const TabReader> readers, int tab, const QString& path, int16_t page,
             bool& errOut);

// Stores of the tables.
template <QString MusicStoryItem::*Field>
void StoreText(MusicStoryItem& item, const QString& text) {
    item.*Field = text;
}
void StoreCoeffActu(MusicStoryItem& item, const QString& text);
void StoreMain(MusicStoryItem& item, const QString& text);  // reported when beyond 16 bits
void StoreRoles(MusicStoryItem& item, const QString& text);
void StoreLinks(MusicStoryItem& item, const QString& text);  // as the roles, into Link1-Link4

// The numbers of the answers, read from the start of the text as Lib_Public::Val reads it (only
// its leading blanks skipped): a single, and the nearest whole number, halves to the even
// neighbour. The whole forms throw std::overflow_error beyond their range, so the reading step
// reports the failure and leaves the field at 0.
float AnswerSingle(const QString& text);
int16_t AnswerInt16(const QString& text);
int32_t AnswerInt32(const QString& text);

}  // namespace Lib_MusicStory
