// The one instance of the viewers' state, kept beside its record so that the record stands alone.
#include "state/viewers_state.h"

ViewersState Viewers;
