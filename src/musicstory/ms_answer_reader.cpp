// The one reader of Music Story answer files (ms_answer_reader.h), on pugixml: the file is parsed
// on a worker of the XML layer, the items are read here. Walks are iterative, so a deeply nested
// answer cannot exhaust the stack.
#include "musicstory/ms_answer_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/error_reporter.h"
#include "core/message_box.h"
#include "core/number_text.h"
#include "musicstory/ms_data_copy.h"
#include "musicstory/ms_error_texts.h"
#include "musicstory/ms_text_filters.h"
#include "platform/paths/path_mapper.h"
#include "platform/xml/xml_file_load.h"
#include "platform/xml/xml_walk.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace {

// Made at the first call of MsAnswers() and kept for the whole run, at the same address.
// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::unique_ptr<MusicStoryAnswers> answers;

const FreshRun::Registration kFreshRun([] {
    if (answers != nullptr) *answers = MusicStoryAnswers();
});

}  // namespace

MusicStoryAnswers& MsAnswers() {
    if (answers == nullptr) answers = std::make_unique<MusicStoryAnswers>();
    return *answers;
}

namespace Lib_MusicStory {

namespace {

const QString kBreaks = QStringLiteral("\r\n\r\n");

// --- Numbers -------------------------------------------------------------------------------

template <class Whole>
Whole NearestWhole(const QString& text) {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    const double rounded = std::nearbyint(Lib_Public::Val(text));
    if (!(rounded >= double(std::numeric_limits<Whole>::min()) &&
          rounded <= double(std::numeric_limits<Whole>::max()))) {
        throw std::overflow_error("Overflow");
    }
    return static_cast<Whole>(rounded);
}

// --- XML lookups ---------------------------------------------------------------------------

using XmlWalk::FirstElementNamed;
using XmlWalk::ForEachElementNamed;
using XmlWalk::NameIs;
using XmlWalk::WholeText;

// --- The file ------------------------------------------------------------------------------

// The file is read and parsed on a worker, the window's events running meanwhile: an answer of
// megabytes takes a while, and would otherwise hold the window for all of it. The wait looks at
// the worker every millisecond, so a small answer costs no more than before; a local file that
// is not read in two minutes counts as unreadable.
constexpr int64_t kLoadBoundMs = 120000;
constexpr int kLoadPollMs = 1;

// Abandoned: the program began to close while the file was read.
enum class Loaded { Read, NotXml, Abandoned };

// The service's answers carry no document type declaration: a document with one is a web page
// (an error page of the relay or of a proxy), refused like a text that does not parse. bytes are
// the file's.
Loaded LoadAnswer(const QString& label, const QString& path, QByteArray& bytes,
                  pugi::xml_document& doc) {
    XmlFile::Load load(Paths::ToNative(path.trimmed()), pugi::parse_default | pugi::parse_doctype);
    if (!Lib_Systeme::PumpUntil([&] { return load.Done(); }, kLoadBoundMs, kLoadPollMs)) {
        if (Program.ProgramClosing) return Loaded::Abandoned;
        Lib_Public::ReportError(label, ErrNo::PathAccess,
                                QStringLiteral("The file was not read in time: ") + path);
        return Loaded::NotXml;
    }
    XmlFile::Loaded& loaded = load.Result();
    bytes = std::move(loaded.bytes);
    if (loaded.outcome != XmlFile::Outcome::Parsed) return Loaded::NotXml;
    for (const pugi::xml_node& n : loaded.doc.children()) {
        if (n.type() == pugi::node_doctype) return Loaded::NotXml;
    }
    doc = std::move(loaded.doc);
    return Loaded::Read;
}

// A line of the file holds the text, letter case ignored. The text holds no line break, so a
// line holds it exactly when the file does: the file is searched whole, without splitting it.
bool HoldsWebPageLine(const QByteArray& bytes) {
    static constexpr std::string_view kText = "doctype html public";
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::search(bytes.cbegin(), bytes.cend(), kText.cbegin(), kText.cend(),
                       [&](char a, char b) { return lower(a) == b; }) != bytes.cend();
}

void ShowReaderBox(const QString& text) {
    Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                               Program.Caption);
}

// --- The steps -----------------------------------------------------------------------------

void ResetHeader(MusicStoryAnswer& answer) {
    answer.Version = 0;
    answer.Code = 0;
    answer.Type.clear();
    answer.Message.clear();
    answer.ErrorCode.clear();
    answer.Count = 0;
    answer.PageCount = 0;
    answer.CurrentPage = 0;
    answer.NbItems = 0;
}

struct HeaderField {
    const char* element;
    void (*store)(MusicStoryAnswer& answer, const QString& text);
};
constexpr HeaderField kHeaderFields[] = {
    {"version", [](MusicStoryAnswer& a, const QString& t) { a.Version = AnswerSingle(t); }},
    {"code", [](MusicStoryAnswer& a, const QString& t) { a.Code = AnswerInt32(t); }},
    {"count", [](MusicStoryAnswer& a, const QString& t) { a.Count = AnswerInt16(t); }},
    {"pageCount", [](MusicStoryAnswer& a, const QString& t) { a.PageCount = AnswerInt16(t); }},
    {"currentPage", [](MusicStoryAnswer& a, const QString& t) { a.CurrentPage = AnswerInt16(t); }},
};

void ReadHeader(const AnswerTable& table, const pugi::xml_document& doc, MusicStoryAnswer& answer) {
    const QString label = QString::fromUtf8(table.label);
    for (const HeaderField& field : kHeaderFields) {
        Lib_Public::TrapStep(label, [&] {
            const pugi::xml_node node = FirstElementNamed(doc, field.element);
            if (node) field.store(answer, WholeText(node));
        });
    }
}

void ReadErrorBlock(const AnswerTable& table, const QString& path, const pugi::xml_document& doc,
                    MusicStoryAnswer& answer) {
    ForEachElementNamed(doc, "error", [&](const pugi::xml_node& error) {
        for (const pugi::xml_node& child : error.children()) {
            if (NameIs(child, "type")) answer.Type = WholeText(child);
            if (NameIs(child, "message")) answer.Message = WholeText(child);
            if (NameIs(child, "errorcode")) answer.ErrorCode = WholeText(child);
        }
    });
    ShowReaderBox(QString::fromUtf8(table.prefix) +
                  LibRetourErr(path, answer.Code, answer.ErrorCode));
}

const ItemField* FieldOf(const AnswerTable& table, const pugi::xml_node& child) {
    for (const ItemField& field : table.fields) {
        if (NameIs(child, field.element)) return &field;
    }
    return nullptr;
}

// Stores one child of the item in slot; false when it drops the item (an ISRC already kept).
bool ReadItemChild(const AnswerTable& table, const pugi::xml_node& child, MusicStoryAnswer& answer,
                   int slot) {
    bool kept = true;
    Lib_Public::TrapStep(QString::fromUtf8(table.label), [&] {
        const ItemField* field = FieldOf(table, child);
        if (field == nullptr) return;
        const QString text = WholeText(child);
        if (field->check == FieldCheck::RepeatIsrc && !text.isEmpty()) {
            const QString key = text.toUpper();
            if (MsAnswers().MsIsrcList.contains(key)) {
                kept = false;
                return;
            }
            MsAnswers().MsIsrcList.insert(key);
        }
        field->store(answer.Items.at(size_t(slot)), text);
    });
    return kept;
}

// The items of every "data" element, in document order, into one array. The slot index is kept
// here rather than re-read from the record, so an event handled during a yield that reads into
// the same record cannot send a store outside it. An item past the last slot is reported once and
// ends the reading: an answer of thousands of items would otherwise cost a report and a yield
// each, for nothing that can be kept.
void ReadItems(const AnswerTable& table, const pugi::xml_document& doc, MusicStoryAnswer& answer) {
    int count = 0;
    bool full = false;
    ForEachElementNamed(doc, "data", [&](const pugi::xml_node& data) {
        for (const pugi::xml_node& node : data.children()) {
            if (full) return;
            if (NameIs(node, "item") && count >= answer.Capacity()) {
                Lib_Public::ReportError(QString::fromUtf8(table.label), ErrNo::OutOfRange,
                                        QStringLiteral("Subscript out of range"));
                full = true;
                return;
            }
            if (NameIs(node, "item")) {
                const int slot = count++;
                answer.NbItems = int16_t(count);
                // A slot is emptied before reuse, so no field of an earlier item (of this read or,
                // for the networks and shops, of the previous one) shows through.
                answer.Items[size_t(slot)] = MusicStoryItem{};
                bool kept = true;
                for (const pugi::xml_node& child : node.children()) {
                    kept = ReadItemChild(table, child, answer, slot);
                    if (!kept) break;
                    if (table.pump == EventPump::AfterItemChild) Lib_Systeme::PumpPending();
                }
                if (kept && table.keep != nullptr) {
                    kept = table.keep(answer.Items.at(size_t(slot)));
                }
                if (!kept) {
                    answer.Items[size_t(slot)] = MusicStoryItem{};
                    answer.NbItems = int16_t(--count);
                }
            }
            if (table.pump == EventPump::AfterDataChild) Lib_Systeme::PumpPending();
        }
    });
}

}  // namespace

float AnswerSingle(const QString& text) {
    return float(Lib_Public::Val(text));
}

int16_t AnswerInt16(const QString& text) {
    return NearestWhole<int16_t>(text);
}

int32_t AnswerInt32(const QString& text) {
    return NearestWhole<int32_t>(text);
}

void StoreCoeffActu(MusicStoryItem& item, const QString& text) {
    item.CoeffActu = AnswerSingle(text);
}

void StoreMain(MusicStoryItem& item, const QString& text) {
    item.Main = AnswerInt16(text);
}

namespace {
// Fields past the last word keep their text, so a second element is written from the first on.
void StoreFirstFourWords(QString* const (&fields)[4], const QString& text) {
    const QStringList words = SplitCapitalWords(text);
    for (qsizetype i = 0; i < words.size() && i < 4; ++i) *fields[i] = words[i];
}
}  // namespace

void StoreRoles(MusicStoryItem& item, const QString& text) {
    StoreFirstFourWords({&item.Role1, &item.Role2, &item.Role3, &item.Role4}, text);
}

void StoreLinks(MusicStoryItem& item, const QString& text) {
    StoreFirstFourWords({&item.Link1, &item.Link2, &item.Link3, &item.Link4}, text);
}

void ReadAnswer(const AnswerTable& table, const QString& path, int16_t page,
                MusicStoryAnswer& answer, bool& errOut) {
    const QString label = QString::fromUtf8(table.label);
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        ResetHeader(answer);
        if (table.clearing == ItemClearing::EveryRead || page == 1) {
            for (MusicStoryItem& item : answer.Items) item = MusicStoryItem{};
        }

        if (!Lib_Systeme::File_Exist(path, label, true)) {
            ShowReaderBox(QStringLiteral("Fichier non trouvé:") + kBreaks + path);
            errOut = true;
            return;
        }
        QByteArray bytes;
        pugi::xml_document doc;
        const Loaded loaded = LoadAnswer(label, path, bytes, doc);
        if (loaded == Loaded::Abandoned) {
            errOut = true;
            return;
        }
        if (loaded != Loaded::Read) {
            if (!table.silentWebPage || !HoldsWebPageLine(bytes)) {
                ShowReaderBox(QStringLiteral("Erreur de lecture du fichier XML:") + kBreaks + path);
            }
            errOut = true;
            return;
        }
        ReadHeader(table, doc, answer);
        if (answer.Code != 0) {
            ReadErrorBlock(table, path, doc, answer);
            errOut = true;
            return;
        }
        ReadItems(table, doc, answer);
    });
    if (!errOut) CopierFichier2KXData(path);
}

MusicStoryAnswer* TabRecord(std::span<const TabReader> readers, int tab) {
    return tab >= 0 && tab < int(readers.size()) ? &(MsAnswers().*readers[size_t(tab)].record)
                                                 : nullptr;
}

void ReadTab(std::span<const TabReader> readers, int tab, const QString& path, int16_t page,
             bool& errOut) {
    if (MusicStoryAnswer* record = TabRecord(readers, tab)) {
        ReadAnswer(readers[size_t(tab)].table, path, page, *record, errOut);
    }
}

}  // namespace Lib_MusicStory
