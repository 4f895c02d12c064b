// The label table: lookup of the rows of labels_table.cpp and the two composed rows.
#include "core/labels.h"

#include <QHash>

#include "core/error_reporter.h"
#include "core/labels_table.h"
#include "core/now.h"
#include "core/number_text.h"
#include "state/program_state.h"

namespace Labels {
namespace {

QDateTime Now() {
    return Lib_Public::Now();
}

using CategoryRows = QHash<int32_t, const LabelRow*>;

// The row of (category, number), or nullptr when the category or the number is none.
const LabelRow* FindRow(const QString& category, int32_t number) {
    // Built once, on the first lookup. The index stores pointers into kRows, which stay valid
    // because the table lives as long as the program.
    static const QHash<QString, CategoryRows> index = [] {
        QHash<QString, CategoryRows> categories;
        for (std::size_t i = 0; i < kRowCount; ++i) {
            // The first row of a category creates its inner hash. A repeated (category, number)
            // pair would replace the earlier row, so the last one wins.
            categories[QString::fromUtf16(kRows[i].category)].insert(kRows[i].number, &kRows[i]);
        }
        return categories;
    }();
    const auto found = index.constFind(category);
    if (found == index.constEnd()) return nullptr;
    // A known category with an unknown number also ends in nullptr, so callers test for one value
    // only.
    return found->value(number, nullptr);
}

}  // namespace

std::function<QDateTime()> SetNowSource(std::function<QDateTime()> source) {
    return Lib_Public::SetNowSource(std::move(source));
}

}  // namespace Labels

namespace Lib_Public {

QString Libelle_Fra(const QString& category, int32_t number, int16_t option) {
    static const QString label = QStringLiteral("Lib_Public:Libelle_Fra");
    EntryTraceScreen(label);
    QString result = QStringLiteral("???:%1:%2:???").arg(category).arg(number);
    // A failure is reported and the text built so far is returned.
    TrapStep(label, [&] {
        const Labels::LabelRow* row = Labels::FindRow(category, number);
        // Leaves only the step, not the function; the placeholder is still returned below.
        if (row == nullptr) return;
        switch (row->kind) {
            case Labels::RowKind::Text:
                // Option 3 falls back to the long form when the row has no short one.
                result = QString::fromUtf16(
                    option == 3 && row->shortForm != nullptr ? row->shortForm : row->text);
                break;
            case Labels::RowKind::RuleWithPrecision:
                result = LibelleLangue(QStringLiteral("Priorite"), number - 58, 0) +
                         QStringLiteral(" (") + LibelleLangue(QStringLiteral("Precision"), 3, 0) +
                         u')';
                break;
            case Labels::RowKind::NewBankStamp:
                // The time is read on each call, so this text must not be cached or compared
                // between calls.
                result =
                    QStringLiteral("Nouvelle banque :") +
                    Date2StringEx(Labels::Now(), Program.DateFormat + u' ' + Program.TimeFormat);
                break;
        }
    });
    return result;
}

}  // namespace Lib_Public

QString LibelleLangue(const QString& category, int32_t number, int16_t option) {
    return Lib_Public::Libelle_Fra(category, number, option);
}
