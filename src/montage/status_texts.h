// The texts of the montage window's status line: each running operation followed by its
// percentage and " %", and the idle text.
#pragma once

namespace StatusTexts {

inline constexpr const char16_t* kLoading = u"Chargement: ";
inline constexpr const char16_t* kAnalysis = u"Analyse: ";
inline constexpr const char16_t* kMixing = u"Mixage en cours: ";
inline constexpr const char16_t* kExport = u"Export en cours: ";
inline constexpr const char16_t* kPercent = u" %";
inline constexpr const char16_t* kIdle = u"Repos";

}  // namespace StatusTexts
