// The meta-object of ftp_events.h, which the build's meta-object compiler writes for this file.
#include "platform/ftp/ftp_events.h"
