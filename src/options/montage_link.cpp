// The montage link of montage_link.h: one for the whole run.
#include "options/montage_link.h"

MontageLinkRecord MontageLink;
