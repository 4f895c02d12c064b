// The rows of the family's French user messages, kept as data in
// family_messages_table.cpp; family_messages.cpp builds and shows a message from them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace FamilyMessages {

// How a row is built: a fixed text (head only), or head, the caller's text T and tail; with
// WithTTrimmedAgain T is trimmed once more on insertion.
enum class Shape { Fixed, WithT, WithTTrimmedAgain };

struct MessageRow {
    int32_t code;
    Shape shape;
    const char16_t* head;
    const char16_t* tail;
};

extern const MessageRow kRows[];
extern const std::size_t kRowCount;

}  // namespace FamilyMessages
