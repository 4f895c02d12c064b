// The computer's regional settings: the names of months and days that the podcast file names
// take from them. They are the system's (its locale environment), not the program's own default
// locale, which is French whatever the computer's, for what the program shows.
#pragma once

#include <QLocale>
#include <optional>

namespace Lib_Public {

QLocale RegionalSettings();
// Tests stand in another computer's settings; none gives the system's back. Returns the ones
// replaced.
std::optional<QLocale> SetRegionalSettings(std::optional<QLocale> settings);

}  // namespace Lib_Public
