// The watches of failed_calls.h, innermost first in a chain that lives on the stack.
#include "database/failed_calls.h"

#include "platform/recordmanager/btrcall.h"
#include "state/fresh_run.h"

namespace Lib_Data_BTrieve {
namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

// The innermost watch alive. A fresh run starts with none.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
FailedCallWatch* innermost = nullptr;

const FreshRun::Registration kFreshRun([] { innermost = nullptr; });

bool IsChange(int16_t op) {
    return op == Op::Insert || op == Op::Update || op == Op::Delete;
}

bool Failed(int16_t op, int16_t status) {
    if (status == Status::Ok) return false;
    if (IsChange(op)) return true;
    return status != Status::KeyNotFound && status != Status::EndOfFile;
}

}  // namespace

FailedCallWatch::FailedCallWatch() : outer_(innermost) {
    innermost = this;
}

FailedCallWatch::~FailedCallWatch() {
    if (innermost == this) innermost = outer_;
}

void NoteCallEnd(int16_t op, int16_t status, const std::function<QString()>& line) {
    if (innermost == nullptr || !Failed(op, status)) return;
    QString text;
    for (FailedCallWatch* watch = innermost; watch != nullptr; watch = watch->outer_) {
        if (!watch->first_.isEmpty()) continue;
        if (text.isEmpty()) text = line();
        watch->first_ = text;
    }
}

}  // namespace Lib_Data_BTrieve
