// The English weekday and month abbreviations of the feed time texts.
#pragma once

#include <array>

namespace FeedTimeNames {

// Monday first, as QDate::dayOfWeek counts (1 to 7).
inline constexpr std::array<const char*, 7> Weekdays{"Mon, ", "Tue, ", "Wed, ", "Thu, ",
                                                     "Fri, ", "Sat, ", "Sun, "};

inline constexpr std::array<const char*, 12> Months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace FeedTimeNames
