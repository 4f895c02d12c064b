// The English texts of the audio player's and the sound editor's negative result codes, kept as
// data in player_errors_table.cpp; player_errors.cpp looks them up for the log.
#pragma once

#include <cstdint>
#include <span>

namespace PlayerErrors {

struct ErrorRow {
    int32_t code;
    const char16_t* text;
};

extern const std::span<const ErrorRow> kRows;

}  // namespace PlayerErrors
