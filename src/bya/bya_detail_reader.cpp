// The Bya detail answer reader (bya_detail_reader.h). Each "file" element with a name gives its
// categories in document order; the parution part of a title gives a collapsed heading and its
// own title, dates, persons and items, always in that order.
#include "bya/bya_detail_reader.h"

#include <cmath>
#include <limits>

#include "bya/bya_files.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "system/files.h"

namespace Lib_Bya {

namespace {

// Turns a title's detail XML into a flat, ordered list of categories with their lines, and works
// out which cover and news files go with a title. ReadDetailAnswer loads the document and hands
// the "file" elements that have a name to a single DetailReading, which appends to its sheet as it
// walks, so the order of appending is the order of the result. The numbering of dates and persons
// lives in that object too and runs on from a title's own lists into its parution and into a later
// "file" element.
const QString kLabel = QStringLiteral("Lib_Bya:FileXMLParse");

// First ids of the line kinds; dates and persons add a running number, the others the position
// of the attribute the line comes from.
namespace LineId {
constexpr int File = 1000;
constexpr int Title = 1001;
constexpr int ParutionTitle = 1002;
constexpr int Duration = 1003;
// The counter is raised before it is added, so the first date gets 1011 and the first person 1051;
// 1010 and 1050 themselves go unused.
constexpr int Date = 1010;
constexpr int Genre = 1030;
constexpr int Person = 1050;
// Ids taken from a position can repeat: two codes that both have "type" as their first attribute
// both get 1070.
constexpr int Code = 1070;
constexpr int Item = 1090;
constexpr int Point = 1111;
}  // namespace LineId

const QString kParutionHeading = QStringLiteral("=============== Parution ===============");

class DetailReading {
public:
    std::vector<DetailCategory> sheet;

    void File(const pugi::xml_node& file, const QString& name);

private:
    // The reference points into the sheet vector and holds only until the next Category call,
    // which may move the elements. Add all lines of a category before opening another.
    DetailCategory& Category(const QString& caption, bool expanded = true) {
        sheet.push_back({caption, expanded, {}});
        return sheet.back();
    }
    void Line(DetailCategory& category, const QString& caption, const QString& value, int id) {
        category.lines.push_back({caption, value, int16_t(id), QString()});
    }
    // One line per attribute "type" of each child named childName: caption the attribute's
    // value, value the child's text; id from the running number (counter) or the position.
    void TypedLines(const pugi::xml_node& parent, const char* categoryCaption,
                    const char* childName, int firstId, int* counter);
    void Duration(const pugi::xml_node& duration);
    void Points(const pugi::xml_node& points);
    void Parution(const pugi::xml_node& parution);

    // Not reset between lists: after two dates in the title, the first date of its parution gets
    // 1013.
    int dates_ = 0;
    int persons_ = 0;
};

void DetailReading::File(const pugi::xml_node& file, const QString& name) {
    DetailCategory& nameCategory = Category(QStringLiteral("Nom du fichier"));
    // Pushed directly because Line leaves the description empty, and this line carries a help
    // text.
    nameCategory.lines.push_back(
        {QStringLiteral("Fichier"), name, int16_t(LineId::File), QStringLiteral("Nom du fichier")});

    // Children with other names are passed over. A repeated child gives a further category, unlike
    // in Parution, where a later list replaces the earlier one.
    for (const pugi::xml_node& child : file.children()) {
        Lib_Public::TrapStep(kLabel, [&] {
            if (NameIs(child, "title")) {
                Line(Category(QStringLiteral("Titre")), QStringLiteral("Titre"), WholeText(child),
                     LineId::Title);
            } else if (NameIs(child, "duration")) {
                Duration(child);
            } else if (NameIs(child, "dates")) {
                TypedLines(child, "Dates", "date", LineId::Date, &dates_);
            } else if (NameIs(child, "codes")) {
                TypedLines(child, "Codes", "code", LineId::Code, nullptr);
            } else if (NameIs(child, "persons")) {
                TypedLines(child, "Personnes", "person", LineId::Person, &persons_);
            } else if (NameIs(child, "genres")) {
                TypedLines(child, "Genres", "genre", LineId::Genre, nullptr);
            } else if (NameIs(child, "points")) {
                Points(child);
            } else if (NameIs(child, "parution")) {
                Parution(child);
            }
        });
    }
}

void DetailReading::TypedLines(const pugi::xml_node& parent, const char* categoryCaption,
                               const char* childName, int firstId, int* counter) {
    // Opened before the children are looked at, so an empty list still leaves its heading on the
    // sheet.
    DetailCategory& category = Category(QString::fromUtf8(categoryCaption));
    for (const pugi::xml_node& child : parent.children()) {
        if (!NameIs(child, childName)) continue;
        int position = 0;
        for (const pugi::xml_attribute& a : child.attributes()) {
            if (NameIs(a, "type")) {
                // Without a counter the position decides: a code whose "type" is its second
                // attribute gets 1070 + 1 = 1071.
                const int id = counter ? firstId + ++*counter : firstId + position;
                Line(category, ValueOf(a), WholeText(child), id);
            }
            // Counts the other attributes as well, since the id depends on where "type" stands
            // among all of them.
            ++position;
        }
    }
}

void DetailReading::Duration(const pugi::xml_node& duration) {
    // Milliseconds, then whole seconds, each to the nearest with halves to the even number.
    const double ms = std::nearbyint(Lib_Public::Val(WholeText(duration)));
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    // The int32_t conversion below relies on this check.
    if (!(ms >= std::numeric_limits<int32_t>::min() && ms <= std::numeric_limits<int32_t>::max())) {
        Lib_Public::ReportError(
            kLabel, ErrNo::Overflow,
            QStringLiteral("Overflow: duration: ") + WholeText(duration).left(40));
        // Leaves before Category is called, so a refused duration adds no empty heading.
        return;
    }
    // The two roundings can differ from a single one: 1499.6 ms becomes 1500, then 1.5 s, which
    // goes to the even 2. Likewise 2500 ms gives 2 s.
    const auto seconds = int32_t(std::nearbyint(ms / 1000.0));
    const QString shown =
        Lib_Public::Tps2MinSec(seconds, 3, QString(), kLabel + QStringLiteral(":A"), false)
            .replace(u':', u'.');
    Line(Category(QStringLiteral("Durée")), QStringLiteral("Durée"), shown, LineId::Duration);
}

void DetailReading::Points(const pugi::xml_node& points) {
    DetailCategory& category = Category(QStringLiteral("Points"));
    for (const pugi::xml_node& point : points.children()) {
        if (!NameIs(point, "point")) continue;
        QString caption, in;
        int position = 0;
        for (const pugi::xml_attribute& a : point.attributes()) {
            if (NameIs(a, "lib")) {
                caption = ValueOf(a);
            } else if (NameIs(a, "valuein")) {
                in = ValueOf(a);
            } else if (NameIs(a, "valueout")) {
                // The line is made here, from the "lib" and "valuein" met so far, so those two
                // have to precede "valueout"; a point without "valueout" gives no line. With
                // lib="A" valuein="5" valueout="9", the line is "A", "5 / 9", id 1111 + 2 = 1113.
                const QString out = ValueOf(a);
                Line(category, caption,
                     out.trimmed().isEmpty() ? in : in + QStringLiteral(" / ") + out,
                     LineId::Point + position);
            }
            ++position;
        }
    }
}

// Titles are added during the walk while the three lists are only remembered, which puts dates,
// persons and items after the titles in a fixed order, wherever they stand in the document.
void DetailReading::Parution(const pugi::xml_node& parution) {
    Category(kParutionHeading, false);
    pugi::xml_node dates, persons, items;  // of each, the last one counts
    for (const pugi::xml_node& child : parution.children()) {
        if (NameIs(child, "title")) {
            Line(Category(QStringLiteral("Titre")), QStringLiteral("Titre"), WholeText(child),
                 LineId::ParutionTitle);
        } else if (NameIs(child, "dates")) {
            dates = child;
        } else if (NameIs(child, "persons")) {
            persons = child;
        } else if (NameIs(child, "items")) {
            items = child;
        }
    }
    // A node that was never assigned is null and tests false, so a list missing from the parution
    // gives no category.
    if (dates) TypedLines(dates, "Dates", "date", LineId::Date, &dates_);
    if (persons) TypedLines(persons, "Personnes", "person", LineId::Person, &persons_);
    if (items) TypedLines(items, "Items", "item", LineId::Item, nullptr);
}

}  // namespace

DetailRead ReadDetailAnswer(const QString& path) {
    Lib_Public::EntryTrace(kLabel);
    DetailRead read;
    pugi::xml_document doc;
    read.file = LoadAnswer(path, kLabel, doc);
    // The sheet is still empty here; the caller tells the cases apart by read.file.
    if (read.file != AnswerFile::Read) return read;

    DetailReading reading;
    ForEachElementNamed(doc, "file", [&](const pugi::xml_node& file) {
        // Tests that the attribute exists, not that it has a value: name="" is still read and
        // shows an empty file name.
        const pugi::xml_attribute name = file.attribute("name");
        if (name) Lib_Public::TrapStep(kLabel, [&] { reading.File(file, ValueOf(name)); });
    });
    read.sheet = std::move(reading.sheet);
    return read;
}

DetailFollowUp DetailFollowUpRequests(const QString& workFolder, const QString& coverId,
                                      const QString& newsId, const QString& callerLabel) {
    const auto fetch = [&](const QString& id, const char* suffix) -> std::optional<ByaFetch> {
        // Trimming serves only this test; the request and the file name get the id as it was
        // given.
        if (id.trimmed().isEmpty()) return std::nullopt;
        ByaFetch f{id, ByaWorkFile(workFolder, id, QLatin1String(suffix)), false};
        f.present = Lib_Systeme::File_Exist(f.file, callerLabel, false);
        return f;
    };
    return {fetch(coverId, kCoverSuffix), fetch(newsId, kNewsSuffix)};
}

}  // namespace Lib_Bya
