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
#include "platform/paths/path_mapper.h"
#include "system/ini_damage.h"
#include "system/whole_file.h"
#include "udp/udp_hub.h"

namespace ReceptionNotice {

namespace {

using Lib_Systeme::IniDamage::RunFinding;

QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

QString LogLine(const QString& file, const QString& what) {
    return QStringLiteral("UDP: Settings: ") + file + QStringLiteral(": ") + what;
}

QString StartTime() {
    return Lib_Public::Now().toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
}

// The account of a loss, as the mark keeps it.
QString LossText(const QString& file, const RunFinding& found) {
    QString text = QStringLiteral("Au démarrage du ") + StartTime() +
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

QList<UdpHub::RowNotListening> TriedAgain(const UdpHub& hub) {
    QList<UdpHub::RowNotListening> rows = hub.RowsNotListening();
    rows.removeIf([](const UdpHub::RowNotListening& row) { return !row.triedAgain; });
    return rows;
}

// The account of a start at which no row stored active could listen, for the box and the mark.
QString RefusedText(const QList<UdpHub::RowNotListening>& rows) {
    QStringList each;
    for (const UdpHub::RowNotListening& row : rows) {
        each << QStringLiteral("la ligne de réception %1 (%2) : %3")
                    .arg(QString::number(row.index + 1), row.endpoint, row.why);
    }
    return QStringLiteral("Au démarrage du ") + StartTime() +
           QStringLiteral(", aucune ligne de réception active n'a pu écouter : ") +
           each.join(QStringLiteral(" ; ")) + u'.';
}

QString RefusedLog(const QString& file, const QList<UdpHub::RowNotListening>& rows) {
    QStringList each;
    for (const UdpHub::RowNotListening& row : rows) {
        each << QStringLiteral("SocketUDP # %1 (%2): %3")
                    .arg(QString::number(row.index), row.endpoint, row.logWhy);
    }
    return QStringLiteral("Err: UDP: Settings: ") + file +
           QStringLiteral(": no receive row stored active listens: ") +
           each.join(QStringLiteral("; ")) + QStringLiteral("; each is tried again on its own");
}

// The mark for the next starts; a failure to write it is logged.
void LeaveMark(const QString& file, const QString& mark, const QString& text) {
    QString reason;
    if (Lib_Systeme::SaveWholeCopy(mark, text.toUtf8(), Paths::ToNative(file), &reason)) return;
    Lib_Public::TraceLog(LogLine(file, QStringLiteral("no receive row listens, and the next starts "
                                                      "will not say so: its mark could not be "
                                                      "written: ") +
                                           reason));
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
        QString words = QStringLiteral(
            "Aucune ligne de réception n'écoute : le programme ne reçoit aucune commande de la "
            "suite (contrôles, podcasts) tant que la réception n'est pas réglée à nouveau (menu "
            "Fichier, Options..., onglet Réseau, Réception).");
        if (!TriedAgain(hub).isEmpty()) {
            words += QStringLiteral(
                " Le programme essaie à nouveau, de lui-même, de faire écouter les lignes "
                "actives, toutes les quelques secondes puis moins souvent : chacune écoute dès "
                "que son port est libre.");
        }
        return words;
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
        RowListens();
        return;
    }
    if (found.outcome == RunFinding::Outcome::Lost) {
        // This start's own notice says it; the next ones need the mark.
        LeaveMark(file, mark, LossText(file, found));
        return;
    }
    if (const QList<UdpHub::RowNotListening> rows = TriedAgain(hub); !rows.isEmpty()) {
        const QString text = RefusedText(rows);
        Lib_Systeme::IniDamage::Say(file, RefusedLog(file, rows), text);
        LeaveMark(file, mark, text);
        return;
    }
    if (found.outcome != RunFinding::Outcome::None) return;
    QFile kept(mark);
    if (!kept.open(QIODevice::ReadOnly)) return;
    Lib_Systeme::IniDamage::Say(
        file,
        QStringLiteral("Err: UDP: Settings: ") + file +
            QStringLiteral(": no receive row listens since an earlier start: no command of the "
                           "suite is received until the reception is set again"),
        QStringLiteral("Rappel : ") + QString::fromUtf8(kept.readAll()));
}

void RowListens() {
    const QString file = SettingsFile();
    const QString mark = Paths::ToNative(file) + QLatin1String(kLostMark);
    if (!QFileInfo::exists(mark)) return;
    if (QFile::remove(mark)) {
        Lib_Public::TraceLog(LogLine(file, QStringLiteral("a receive row listens again")));
    } else {
        Lib_Public::TraceLog(
            LogLine(file, QStringLiteral("a receive row listens again, but the mark of the "
                                         "lost reception could not be removed: ") +
                              QFile(mark).errorString()));
    }
}

}  // namespace ReceptionNotice
