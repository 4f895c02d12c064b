// Check-box values as the settings files keep them: 0 clear, 1 ticked, 2 grey. A stored value
// the box cannot take is refused as an invalid property value, and the box keeps its state.
#pragma once

#include <cstdint>

class QCheckBox;
class QString;

namespace BoxValues {

int16_t Value(const QCheckBox* box);
// Throws std::invalid_argument for a value other than 0, 1 or 2 (reported by the caller's trap).
void SetValue(QCheckBox* box, int value);
// The same check for a value kept without a box of its own, holder naming it as a box would.
int16_t Checked(int value, const QString& holder);

}  // namespace BoxValues
