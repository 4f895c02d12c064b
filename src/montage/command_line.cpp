// Reading the command line's tokens.
#include "montage/command_line.h"

#include <cmath>
#include <limits>

#include "core/blank_text.h"
#include "core/message_tags.h"
#include "core/number_text.h"

namespace Lib_Zunder_Montage {
namespace {

// The words of a true Boolean, compared without case; "False", "Faux" and any other word are false.
constexpr const char16_t* kTrueWords[] = {u"True", u"Vrai"};

bool IsTrueWord(const QString& value) {
    for (const char16_t* word : kTrueWords) {
        if (value.compare(QStringView(word), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

int32_t WholeNumberOf(const QString& text) {
    // nearbyint follows the current rounding mode, which by default takes halves to even: "2.5"
    // gives 2 and "3.5" gives 4.
    const double rounded = std::nearbyint(Lib_Public::ValWithoutExponent(text));
    // Written as a negated range test so that a NaN fails it too; casting a NaN, or a value
    // outside int32_t such as 2147483648, would be undefined behaviour.
    if (!(rounded >= double(std::numeric_limits<int32_t>::min()) &&
          rounded <= double(std::numeric_limits<int32_t>::max()))) {
        return 0;
    }
    return int32_t(rounded);
}

bool ShowFlagOf(const QString& value) {
    const QString trimmed = value.trimmed();
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    if (isNumber) return number != 0;
    return IsTrueWord(trimmed);
}

MontageCommandLine ReadCommandLine(const QString& text) {
    MontageCommandLine line;
    // Blank is still true here, which makes Form_Load take the reply address and port from the
    // window's own boxes.
    if (BlankText::IsBlank(text)) return line;
    line.Blank = false;
    line.ReplyAddress = Lib_Public::ExtraireBalise(text, QStringLiteral("<IP:"));
    line.ReplyPort = WholeNumberOf(Lib_Public::ExtraireBalise(text, QStringLiteral("<Port:")));
    line.Show = ShowFlagOf(Lib_Public::ExtraireBalise(text, QStringLiteral("<Show:")));
    line.WorkFolder = Lib_Public::ExtraireBalise(text, QStringLiteral("<Folder:"));
    return line;
}

}  // namespace Lib_Zunder_Montage
