// The two fixed lists of the podcast settings: the feed languages and the feed encodings. Their
// entries are stored by index, so the number and the order of the entries are part of the format
// of the settings files.
#pragma once

#include <array>

namespace FeedLists {

inline constexpr int kDefaultLanguage = 33;   // "French (France): fr-fr"
inline constexpr int kDefaultEncoding = 108;  // "Unicode (UTF-8)"

extern const std::array<const char*, 96> kLanguages;
extern const std::array<const char*, 116> kEncodings;

}  // namespace FeedLists
