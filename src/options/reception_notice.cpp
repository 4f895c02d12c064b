// The reception words and the mark of a lost reception of reception_notice.h. The mark is a small
// text file beside the settings file, holding the French account of the loss: what the next
// starts repeat.
#include "options/reception_notice.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUdpSocket>

#include "core/log_writer.h"
#include "core/now.h"
#include "core/settings_files.h"
#include "options/udp_hub.h"
#include "platform/paths/path_mapper.h"
#include "system/ini_damage.h"
#include "system/whole_file.h"

namespace ReceptionNotice {

namespace {

using Lib_Systeme::IniDamage::RunFinding;

QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

QString LogLine(const QString& file, const QString& what) {
    return QStringLiteral("UDP: Settings: ") + file + QStringLiteral(": ") + what;
}

// The account of a loss, as the mark keeps it.
QString LossText(const QString& file, const RunFinding& found) {
    QString text = QStringLiteral("Au démarrage du ") +
                   Lib_Public::Now().toString(QStringLiteral("dd/MM/yyyy à HH:mm")) +
                   QStringLiteral(", les réglages du fichier ") + file +
                   QStringLiteral(
                       " n'ont pas pu être lus, et le programme n'en avait gardé aucune copie "
                       "saine : ils ont pris leur valeur par défaut.");
    if (!found.aside.isEmpty()) {
        text += QStringLiteral(" Le fichier tel qu'il était est gardé sous le nom ") + found.aside +
                u'.';
    }
    return text;
}

}  // namespace

QStringList ListeningRows(const UdpHub& hub) {
    QStringList rows;
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const QUdpSocket* socket = hub.SocketUDP(i);
        if (socket == nullptr || socket->state() != QAbstractSocket::BoundState) continue;
        rows << socket->localAddress().toString() + u':' + QString::number(socket->localPort());
    }
    return rows;
}

QString Words(const UdpHub& hub) {
    const QStringList rows = ListeningRows(hub);
    if (rows.isEmpty()) {
        return QStringLiteral(
            "Aucune ligne de réception n'écoute : le programme ne reçoit aucune commande de la "
            "suite (contrôles, podcasts) tant que la réception n'est pas réglée à nouveau (menu "
            "Fichier, Options..., onglet Réseau, Réception).");
    }
    const QString listening =
        rows.size() == 1 ? QStringLiteral("1 ligne de réception écoute")
                         : QStringLiteral("%1 lignes de réception écoutent").arg(rows.size());
    return QStringLiteral("La réception des commandes de la suite continue : ") + listening +
           QStringLiteral(" (") + rows.join(QStringLiteral(", ")) + QStringLiteral(").");
}

void AfterLoad(const UdpHub& hub) {
    const QString file = SettingsFile();
    const QString mark = Paths::ToNative(file) + QLatin1String(kLostMark);
    const RunFinding found = Lib_Systeme::IniDamage::FoundThisRun(file);
    if (!ListeningRows(hub).isEmpty()) {
        if (!QFileInfo::exists(mark)) return;
        if (QFile::remove(mark)) {
            Lib_Public::TraceLog(LogLine(file, QStringLiteral("a receive row listens again")));
        } else {
            Lib_Public::TraceLog(
                LogLine(file, QStringLiteral("a receive row listens again, but the mark of the "
                                             "lost reception could not be removed: ") +
                                  QFile(mark).errorString()));
        }
        return;
    }
    if (found.outcome == RunFinding::Outcome::Lost) {
        // This start's own notice says it; the next ones need the mark.
        QString reason;
        if (!Lib_Systeme::SaveWholeFile(mark, LossText(file, found).toUtf8(), &reason)) {
            Lib_Public::TraceLog(
                LogLine(file, QStringLiteral("no receive row listens, and the next starts will "
                                             "not say so: its mark could not be written: ") +
                                  reason));
        }
        return;
    }
    if (found.outcome != RunFinding::Outcome::None) return;
    QFile kept(mark);
    if (!kept.open(QIODevice::ReadOnly)) return;
    Lib_Systeme::IniDamage::Remind(
        file,
        QStringLiteral("Err: UDP: Settings: ") + file +
            QStringLiteral(": no receive row listens since its settings were lost at an earlier "
                           "start: no command of the suite is received until the reception is "
                           "set again"),
        QStringLiteral("Rappel : ") + QString::fromUtf8(kept.readAll()));
}

}  // namespace ReceptionNotice
