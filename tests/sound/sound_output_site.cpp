// The sound output site of sound_output_site.h.
#include "sound_output_site.h"

#include "core/settings_files.h"
#include "sound/output_pipes.h"
#include "system/ini.h"

namespace {

QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

}  // namespace

// The old values are read in the initialisers, before they are overwritten. Players of an earlier
// site are dropped first, so the next one is opened under the new driver.
SoundOutputSite::SoundOutputSite(const QByteArray& driver, const QString& diskFile)
    : previousDriver_(qgetenv("SDL_AUDIODRIVER")), previousFile_(qgetenv("SDL_DISKAUDIOFILE")) {
    Lib_DirectX::DiscardPipePlayers();
    qputenv("SDL_AUDIODRIVER", driver);
    if (!diskFile.isEmpty()) qputenv("SDL_DISKAUDIOFILE", diskFile.toLocal8Bit());
    // The answer is read when a box is shown, so a test may change it at any time after
    // construction.
    answerer_.Set([this](const MsgBox::Request& request) {
        boxes << request.text;
        return answer;
    });
}

// The players go before the variables are put back. An absent disk file variable is removed again
// rather than left empty.
SoundOutputSite::~SoundOutputSite() {
    Lib_DirectX::DiscardPipePlayers();
    qputenv("SDL_AUDIODRIVER", previousDriver_);
    if (previousFile_.isEmpty()) {
        qunsetenv("SDL_DISKAUDIOFILE");
    } else {
        qputenv("SDL_DISKAUDIOFILE", previousFile_);
    }
}

void SoundOutputSite::SetSetting(const QString& section, const QString& key,
                                 const QString& value) const {
    Lib_Systeme::EcritureIni(SettingsFile(), section, key, value);
}

QString SoundOutputSite::Setting(const QString& section, const QString& key) const {
    return Lib_Systeme::LectureIni(SettingsFile(), section, key, {});
}

void SoundOutputSite::OpenPipe() const {
    Lib_DirectX::InitDirectXOut(0, QStringLiteral("DirectX_Player_"));
}
