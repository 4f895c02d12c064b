// The Qt box behind MsgBox::Show. It stays out of msgbox.h so that only this layer and its tests
// see a window type.
#pragma once

#include <QMessageBox>
#include <memory>

#include "platform/msgbox/msgbox.h"

namespace MsgBox {

// The box as Show shows it. Its text is plain whatever it holds: boxes quote server answers and
// file names, which Qt would otherwise take for markup when they look like it.
std::unique_ptr<QMessageBox> BuildBox(const Request& request);

}  // namespace MsgBox
