// The texts of the montage window's status line: each running operation followed by its
// percentage and " %", the idle text, and the failed load's texts.
#pragma once

namespace StatusTexts {

inline constexpr const char16_t* kLoading = u"Chargement: ";
inline constexpr const char16_t* kAnalysis = u"Analyse: ";
inline constexpr const char16_t* kMixing = u"Mixage en cours: ";
inline constexpr const char16_t* kExport = u"Export en cours: ";
inline constexpr const char16_t* kPercent = u" %";
inline constexpr const char16_t* kIdle = u"Repos";
// A failed load, shown in place of the idle text until the next job starts.
inline constexpr const char16_t* kLoadMissing = u"Chargement: fichier introuvable";
inline constexpr const char16_t* kLoadFailed = u"Chargement: échec";

}  // namespace StatusTexts
