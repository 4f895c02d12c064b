// The Bya client's start-up entry of bya_setup.h; the Bya tab has no buttons of its own yet.
#include "bya/bya_setup.h"

namespace Lib_Bya {

// Nothing to enable or forget until the Bya client's buttons and session exist.
void EtatBouton(bool /*state*/) {}

}  // namespace Lib_Bya
