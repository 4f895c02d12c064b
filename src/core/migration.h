// The path of the site configuration INI, and the site files made from the previous generation's
// settings ("Win.ini" [Brevanta] and each base's old "Qz_sys.ini") when that INI is missing: on a
// computer without them, the default one-base site.
#pragma once

#include <QString>

namespace Lib_Public {

// RootFolder + "Settings\KX7_Config.ini"; writes the site files first when that file is missing.
QString DetermineDossierConfig();

// The same path, as it stands: nothing is written.
QString SiteConfigFile();

}  // namespace Lib_Public
