// The montage program's command line, as its driver writes it: "<IP:" and "<Port:" where the
// announce and every reply go, "<Show:" for the window, and "<Folder:" the podcast work folder,
// the only place a mix may be saved. Keys are found without case.
#pragma once

#include <QString>
#include <cstdint>

struct MontageCommandLine {
    bool Blank = true;  // nothing but blanks: started by hand
    QString ReplyAddress;
    int32_t ReplyPort = 0;
    bool Show = false;
    QString WorkFolder;  // Windows form; empty when none was named
};

namespace Lib_Zunder_Montage {

MontageCommandLine ReadCommandLine(const QString& text);

// A "<Show:" value: a number (0 false, any other true) or a Boolean word; anything else false.
bool ShowFlagOf(const QString& value);

// A text's leading number (sign, digits, "." and decimals; no exponent: the driver writes none) as
// the nearest whole number, halves to even; 0 when it does not fit.
int32_t WholeNumberOf(const QString& text);

}  // namespace Lib_Zunder_Montage
