// Names of the Bya work files (bya_files.h).
#include "bya/bya_files.h"

#include "core/log_secrets.h"
#include "core/text_cleaning.h"

namespace Lib_Bya {

namespace {

bool SafeInName(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_' || c == u'-';
}

}  // namespace

QString ByaFileName(const QString& id) {
    QString name = Lib_Public::MaskSecrets(id);
    for (QChar& c : name)
        if (!SafeInName(c)) c = u'_';
    return name;
}

QString ByaWorkFile(const QString& workFolder, const QString& id, const QString& suffix) {
    // The suffix always follows, so no name can be "." or ".." and climb out of the folder.
    return Lib_Public::CheckRep(workFolder) + ByaFileName(id) + suffix;
}

QString SoundExtension(const QString& formatLabel) {
    if (formatLabel.contains(QLatin1String("mp3"), Qt::CaseInsensitive))
        return QStringLiteral(".mp3");
    if (formatLabel.contains(QLatin1String("mp2"), Qt::CaseInsensitive))
        return QStringLiteral(".mp2");
    if (formatLabel.contains(QLatin1String("wave"), Qt::CaseInsensitive))
        return QStringLiteral(".wav");
    return QStringLiteral(".mp3");
}

QString ByaSoundWorkFile(const QString& workFolder, const QString& id, const QString& formatLabel) {
    return ByaWorkFile(workFolder, id, QLatin1String(kSoundSuffix) + SoundExtension(formatLabel));
}

}  // namespace Lib_Bya
