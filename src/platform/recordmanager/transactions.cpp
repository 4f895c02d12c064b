// Transactions span every file the process uses between begin and end: each file joins on its
// first use (registry.h). One begin at a time; end or abort without one is refused.
#include "platform/recordmanager/btrcall.h"
#include "platform/recordmanager/engine.h"
#include "platform/recordmanager/registry.h"

namespace RecordManager {

int16_t TransactionOperation(int16_t operation) {
    Registry& registry = Registry::Instance();
    switch (operation) {
        case Op::BeginTransaction:
        case Op::BeginConcurrentTransaction:
            if (registry.InTransaction()) return Status::TransactionError;
            registry.BeginTransaction();
            return Status::Ok;
        case Op::EndTransaction:
        case Op::AbortTransaction:
            if (!registry.InTransaction()) return Status::NoTransaction;
            return registry.EndTransaction(operation == Op::EndTransaction);
        default: return Status::InvalidOperation;
    }
}

}  // namespace RecordManager
