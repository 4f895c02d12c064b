// The sound file path of sound_path.h.
#include "sound/sound_path.h"

#include <cmath>

#include "core/number_text.h"
#include "core/sound_folders.h"

namespace Lib_Charger {

QString SoundPath(int16_t base, const QString& series, const QString& index,
                  const QString& reference, const QString& fileName, const QString& other) {
    const int16_t seriesNo = Lib_Public::SerieDeRepertoire(series);
    // The folder number comes from this answer, not from index directly.
    const QString folderIndex = Lib_Public::CheckDrive(base, seriesNo, index, reference);
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    const auto number = static_cast<int16_t>(std::nearbyint(Lib_Public::Val(folderIndex)));
    // The three texts are joined as they are, with no separator or dot added between them.
    return Lib_Public::DetermineDossierSon(base, seriesNo, number) + fileName +
           Lib_Public::DefaultExtension(base, reference, other);
}

}  // namespace Lib_Charger
