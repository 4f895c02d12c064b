// The one instance of each state record.
#include "state/program_state.h"

#include "state/state_records.h"

#define KX7_DEFINE_RECORD(Type, instance) Type instance;
KX7_STATE_RECORDS(KX7_DEFINE_RECORD)
#undef KX7_DEFINE_RECORD
