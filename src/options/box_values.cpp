// The check-box values of box_values.h.
#include "options/box_values.h"

#include <QCheckBox>
#include <stdexcept>
#include <string>

namespace BoxValues {

int16_t Value(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void SetValue(QCheckBox* box, int value) {
    switch (value) {
        case 0: box->setCheckState(Qt::Unchecked); break;
        case 1: box->setCheckState(Qt::Checked); break;
        case 2: box->setCheckState(Qt::PartiallyChecked); break;
        default:
            throw std::invalid_argument("Invalid property value: " + std::to_string(value) + " (" +
                                        box->objectName().toStdString() + ")");
    }
}

}  // namespace BoxValues
