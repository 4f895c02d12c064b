// The check-box values of box_values.h.
#include "options/box_values.h"

#include <QCheckBox>
#include <stdexcept>
#include <string>

namespace BoxValues {

// The inverse of SetValue: what it returns can be given back to SetValue and passes Checked. The
// box must exist, as it is used without a test.
int16_t Value(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

// Checked runs before any state is set, so a refused value leaves by the exception with the box
// untouched. The box's object name goes into the message.
void SetValue(QCheckBox* box, int value) {
    switch (Checked(value, box->objectName())) {
        case 0: box->setCheckState(Qt::Unchecked); break;
        case 1: box->setCheckState(Qt::Checked); break;
        // Only 2 comes here, since Checked has let through nothing but 0, 1 and 2.
        default: box->setCheckState(Qt::PartiallyChecked); break;
    }
}

// The range is tested on the full int, before the narrowing: 65537 cut to 16 bits first would be 1
// and pass as ticked.
int16_t Checked(int value, const QString& holder) {
    if (value < 0 || value > 2) {
        throw std::invalid_argument("Invalid property value: " + std::to_string(value) + " (" +
                                    holder.toStdString() + ")");
    }
    return int16_t(value);
}

}  // namespace BoxValues
