// The expansion of the placeholder groups of a podcast file name or link (placeholders.h): the
// token table, the values one call gives them, and the left-to-right walk over the name's groups.
#include "podcast/placeholders.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringView>
#include <array>
#include <cstring>

#include "core/error_reporter.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/regional_settings.h"
#include "core/text_cleaning.h"
#include "state/program_state.h"

namespace {

const QString kLabel = QStringLiteral("FrmSetup:ReplaceBalisePodcast");

enum class Value {
    Year,
    MonthName,
    MonthShort,
    Month,
    DayName,
    DayShort,
    Day,
    Hour,
    Minute,
    EmissionId,
    EmissionLabel,
    ArticleId,
    ArticleLabel,
    Zone,
    Count
};

struct Token {
    const char* text;
    Value value;
};

// Tried in this order at each place of a group, letter case ignored: a longer form comes before
// the shorter one it begins with ("MMMM" before "MM"), so the first match is the right one.
constexpr Token kTokens[] = {
    {"YYYY", Value::Year},
    {"MMMM", Value::MonthName},
    {"MMM", Value::MonthShort},
    {"MM", Value::Month},
    {"DDDD", Value::DayName},
    {"DDD", Value::DayShort},
    {"DD", Value::Day},
    {"HH", Value::Hour},
    {"NN", Value::Minute},
    {"POD_ID", Value::EmissionId},
    {"Emission_Id", Value::EmissionId},
    {"Id_Emission", Value::EmissionId},
    {"POD_LIB", Value::EmissionLabel},
    {"Emission_Lib", Value::EmissionLabel},
    {"Lib_Emission", Value::EmissionLabel},
    {"ART_ID", Value::ArticleId},
    {"Article_Id", Value::ArticleId},
    {"Id_Article", Value::ArticleId},
    {"ART_LIB", Value::ArticleLabel},
    {"Article_Lib", Value::ArticleLabel},
    {"Lib_Article", Value::ArticleLabel},
    {"ZZ", Value::Zone},
};

using Values = std::array<QString, size_t(Value::Count)>;

QString TwoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Ids and labels come from the station's articles: without folder separators and "..", a
// published file cannot land outside the folder its link names.
QString FileNamePart(QString text) {
    text.remove(u'\\');
    text.remove(u'/');
    // Separators go first: "./." must not leave a ".." behind.
    return text.remove(QStringLiteral(".."));
}

// Every value of one call. The clock is read once, so that a name holding the date twice, or the
// date and the time, never straddles a change of minute or day.
Values ValuesOf(const QString& emissionId, const QString& emissionLabel, const QString& articleId,
                const QString& articleLabel, int16_t zone) {
    const QDateTime now = Lib_Public::Now();
    const QDate date = now.date();
    const QTime time = now.time();
    // Each token stands on its own in the name, so the names are the stand-alone forms.
    const QLocale locale = Lib_Public::RegionalSettings();
    Values v;
    v[size_t(Value::Year)] = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    v[size_t(Value::MonthName)] = locale.standaloneMonthName(date.month(), QLocale::LongFormat);
    v[size_t(Value::MonthShort)] = locale.standaloneMonthName(date.month(), QLocale::ShortFormat);
    v[size_t(Value::Month)] = TwoDigits(date.month());
    v[size_t(Value::DayName)] = locale.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat);
    v[size_t(Value::DayShort)] =
        locale.standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat).remove(u'.');
    v[size_t(Value::Day)] = TwoDigits(date.day());
    v[size_t(Value::Hour)] = TwoDigits(time.hour());
    v[size_t(Value::Minute)] = TwoDigits(time.minute());
    v[size_t(Value::EmissionId)] = FileNamePart(emissionId);
    v[size_t(Value::EmissionLabel)] = FileNamePart(emissionLabel);
    v[size_t(Value::ArticleId)] = FileNamePart(articleId);
    v[size_t(Value::ArticleLabel)] = FileNamePart(articleLabel);
    v[size_t(Value::Zone)] = Lib_Public::N2S(zone + 1.0, 2, 0, QStringLiteral("0"));
    return v;
}

// content with its tokens replaced in one pass. What a token inserts is never looked at again:
// an emission label "Jazz" keeps its "zz", a label holding "Article_Id" stays as it is.
QString ExpandTokens(QStringView content, const Values& values) {
    QString out;
    qsizetype at = 0;
    while (at < content.size()) {
        const QStringView rest = content.mid(at);
        const Token* found = nullptr;
        for (const Token& token : kTokens) {
            if (rest.startsWith(QLatin1StringView(token.text), Qt::CaseInsensitive)) {
                found = &token;
                break;
            }
        }
        if (found == nullptr) {
            out += content[at];
            ++at;
        } else {
            out += values[size_t(found->value)];
            at += qsizetype(std::strlen(found->text));
        }
    }
    return out;
}

// name with its groups expanded from left to right, the walk going on after each inserted text:
// a label that holds a group of its own, even the one that inserted it, is not expanded again.
// A group met again, in any letter case, takes the expansion of its first copy.
QString ExpandGroups(QString name, const Values& values) {
    QHash<QString, QString> expanded;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = name.indexOf(u'<', from);
        if (start < 0) break;
        const qsizetype end = name.indexOf(u'>', start);
        // An unclosed group leaves itself and everything after it as written.
        if (end < 0) break;
        const QString group = name.mid(start, end - start + 1);
        const QString key = group.toCaseFolded();
        auto it = expanded.constFind(key);
        if (it == expanded.cend()) {
            QString content = group;
            content.remove(u'<');
            content.remove(u'>');
            it = expanded.insert(key, ExpandTokens(content, values));
        }
        name.replace(start, group.size(), *it);
        from = start + it->size();
    }
    return name;
}

}  // namespace

namespace Podcast {

QString ReplaceBalisePodcast(const QString& text, const QString& emissionId,
                             const QString& emissionLabel, const QString& articleId,
                             const QString& articleLabel, int16_t zone) {
    Lib_Public::EntryTrace(kLabel);
    QString result = text;
    Lib_Public::TrapStep(kLabel, [&] {
        Lib_Public::EclateRepFicExt(text);
        const PathPartsRecord parts = Program.PathParts;
        // A text without a backslash that starts with a dot (".xml") comes back from the split
        // whole as its folder: it has no name to expand.
        if (!parts.Rep.isEmpty() && !parts.Rep.endsWith(u'\\')) {
            result = parts.Rep;
            return;
        }
        result = parts.Rep + parts.Fic + parts.Ext;
        if (!parts.Fic.contains(u'<')) return;
        const Values values = ValuesOf(emissionId, emissionLabel, articleId, articleLabel, zone);
        result = parts.Rep + ExpandGroups(parts.Fic, values) + parts.Ext;
    });
    return result;
}

}  // namespace Podcast
