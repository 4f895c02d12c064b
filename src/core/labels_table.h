// The rows of the label table, kept as data in labels_table.cpp; labels.cpp looks
// them up and builds the composed rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Labels {

enum class RowKind {
    Text,               // the literal text (and short form, where there is one)
    RuleWithPrecision,  // "Priorite" 59 to 68: rule N - 58, " (", ("Precision", 3), ")"
    NewBankStamp,       // "Divers08" 11: "Nouvelle banque :" and the present date and time
};

struct LabelRow {
    const char16_t* category;  // compared exactly: case and accents count
    int32_t number;
    RowKind kind;
    const char16_t* text;       // nullptr for the composed rows
    const char16_t* shortForm;  // option 3; nullptr when the row has none
};

extern const LabelRow kRows[];
extern const std::size_t kRowCount;

}  // namespace Labels
