// The account of options lost to a stop, of lost_options.h.
#include "options/lost_options.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "core/log_writer.h"
#include "core/now.h"
#include "core/settings_files.h"
#include "platform/paths/path_mapper.h"
#include "system/ini_damage.h"
#include "system/whole_file.h"

namespace LostOptions {

namespace {

// Keeps a written account of options that could not be saved when the program stops, then tells it
// and deletes it at the next start. KeepForNextStart writes the text to the first place in
// Places() that accepts it, and TellAtStart looks through the same list. The two runs share
// nothing in memory, so the file's presence is the only signal, and both must derive the same
// paths from the settings file's name.
QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

// Where the account may be kept, in the order tried: beside the settings file, then in the
// session's runtime folder under a name of that file's own (a runtime folder serves every site of
// the session).
QStringList Places() {
    const QString native = Paths::ToNative(SettingsFile());
    QStringList places{native + QLatin1String(kMark)};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        // The settings path itself holds separators and can't serve as a file name, so its SHA-1
        // stands for it, cut from 40 hex digits to 16. Two sites with different settings paths
        // thus get different names in the shared folder. A change to the hash or its length would
        // hide an account already waiting there.
        const QByteArray id =
            QCryptographicHash::hash(native.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
        places << QDir(runtime).filePath(QStringLiteral("KX7_Zunder-") + QString::fromLatin1(id) +
                                         QLatin1String(kMark));
    }
    return places;
}

}  // namespace

void KeepForNextStart(const QString& reasons, const QStringList& settings) {
    const QString text = QStringLiteral("À l'arrêt du programme, le ") +
                         Lib_Public::Now().toString(QStringLiteral("dd/MM/yyyy à HH:mm")) +
                         QStringLiteral(
                             ", des options changées n'ont pas pu être enregistrées, et elles sont "
                             "perdues :\r\n\r\n") +
                         reasons + QStringLiteral("\r\n\r\nRéglages perdus :\r\n") +
                         settings.join(QStringLiteral("\r\n")) +
                         QStringLiteral(
                             "\r\n\r\nIls ont gardé la valeur que leur fichier avait : à régler à "
                             "nouveau (menu Fichier, Options...) une fois la cause réparée.");
    const QString original = Paths::ToNative(SettingsFile());
    QStringList refused;
    // The first place that takes the whole text ends the search, so one stop writes one account.
    // Each refusal is kept with its reason for the log line below, which is reached only when no
    // place accepted.
    for (const QString& place : Places()) {
        QString reason;
        if (Lib_Systeme::SaveWholeCopy(place, text.toUtf8(), original, &reason)) {
            Lib_Public::TraceLog(QStringLiteral("Options: options lost at this stop, told at the "
                                                "next start, kept in ") +
                                 place);
            return;
        }
        refused << place + QStringLiteral(": ") + reason;
    }
    Lib_Public::TraceLog(-1, -1, -1,
                         QStringLiteral("Err: Options: options lost at this stop, and the next "
                                        "start will not say so: their account could not be "
                                        "written: ") +
                             refused.join(QStringLiteral("; ")),
                         true);
}

void TellAtStart() {
    for (const QString& place : Places()) {
        QFile kept(place);
        // An account that is absent or can't be read is passed over without a word, the usual case
        // after a clean stop. The loop goes on after a find, so accounts left in both places are
        // both told.
        if (!kept.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(kept.readAll());
        kept.close();
        // The incident goes under the settings file's name and mark even when the account came
        // from the runtime folder; the message gives the real place.
        Lib_Systeme::IniDamage::Say(
            SettingsFile() + QLatin1String(kMark),
            QStringLiteral("Err: Options: options changed before an earlier stop could not be "
                           "saved and are lost (that run's log says why): told from ") +
                place,
            text);
        // Removal comes after the telling: a run cut short between the two repeats the account
        // instead of losing it.
        if (!QFile::remove(place)) {
            Lib_Public::TraceLog(QStringLiteral("Options: the account of the options lost at an "
                                                "earlier stop could not be removed, and the next "
                                                "start says it again: ") +
                                 place + QStringLiteral(": ") + QFile(place).errorString());
        }
    }
}

}  // namespace LostOptions
