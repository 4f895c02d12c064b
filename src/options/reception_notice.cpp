// The reception words and the mark of a lost reception of reception_notice.h. The mark is a small
// text file beside the settings file, holding the French account of the loss: what the next
// starts repeat. Why a row does not listen is the hub's own words, so that each reason it knows
// reaches the user as it gives it.
#include "options/reception_notice.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QUdpSocket>

#include "core/log_writer.h"
#include "core/now.h"
#include "core/settings_files.h"
#include "platform/paths/path_mapper.h"
#include "system/ini.h"
#include "system/ini_damage.h"
#include "system/whole_file.h"
#include "udp/udp_hub.h"

namespace ReceptionNotice {

namespace {

using Lib_Systeme::IniDamage::RunFinding;

const QString kInSection = QStringLiteral("UDP_IN");
// What a read gives for a key the file does not hold: no file holds a control character.
const QString kAbsent = QStringLiteral("\x01");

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

// "la ligne de réception 3", "les lignes de réception 1, 2 et 3".
QString RowNames(const QList<int>& indexes) {
    QStringList numbers;
    for (const int index : indexes) numbers << QString::number(index + 1);
    if (numbers.size() == 1) return QStringLiteral("la ligne de réception ") + numbers[0];
    const QString last = numbers.takeLast();
    return QStringLiteral("les lignes de réception ") + numbers.join(QStringLiteral(", ")) +
           QStringLiteral(" et ") + last;
}

QList<int> Indexes(const QList<UdpHub::RowNotListening>& rows) {
    QList<int> indexes;
    for (const UdpHub::RowNotListening& row : rows) indexes << row.index;
    return indexes;
}

// Why the rows do not listen, in the hub's words: the reason alone when they share it, else each
// reason after the rows it holds back.
QString Reasons(const QList<UdpHub::RowNotListening>& rows) {
    QStringList whys;
    QList<QList<int>> held;
    for (const UdpHub::RowNotListening& row : rows) {
        const qsizetype at = whys.indexOf(row.why);
        if (at >= 0) {
            held[at] << row.index;
            continue;
        }
        whys << row.why;
        held << QList<int>{row.index};
    }
    if (whys.size() == 1) return whys[0];
    QStringList each;
    for (qsizetype i = 0; i < whys.size(); ++i)
        each << RowNames(held[i]) + QStringLiteral(" : ") + whys[i];
    return each.join(QStringLiteral(" ; "));
}

QList<UdpHub::RowNotListening> Only(QList<UdpHub::RowNotListening> rows, bool triedAgain) {
    rows.removeIf(
        [triedAgain](const UdpHub::RowNotListening& row) { return row.triedAgain != triedAgain; });
    return rows;
}

QString Capitalized(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// What the words of a reception without a listening row say of the rows set active: those tried
// again on their own, those that wait for the next start, or that none is active.
QString WhyNoneListens(const QList<UdpHub::RowNotListening>& rows) {
    if (rows.isEmpty())
        return QStringLiteral(" Aucune ligne de réception n'est active dans les réglages.");
    QString words;
    if (const QList<UdpHub::RowNotListening> again = Only(rows, true); !again.isEmpty()) {
        words += QStringLiteral(
                     " Le programme essaie à nouveau, de lui-même, toutes les quelques secondes "
                     "puis moins souvent, de faire écouter ") +
                 RowNames(Indexes(again)) +
                 (again.size() == 1 ? QStringLiteral(" : elle écoute")
                                    : QStringLiteral(" : chacune écoute")) +
                 QStringLiteral(" dès que ce qui l'en empêche a cessé (") + Reasons(again) +
                 QStringLiteral(").");
    }
    if (const QList<UdpHub::RowNotListening> waiting = Only(rows, false); !waiting.isEmpty()) {
        words += u' ' + Capitalized(RowNames(Indexes(waiting))) +
                 (waiting.size() == 1 ? QStringLiteral(" n'est pas essayée")
                                      : QStringLiteral(" ne sont pas essayées")) +
                 QStringLiteral(" à nouveau avant le prochain démarrage (") + Reasons(waiting) +
                 QStringLiteral(").");
    }
    return words;
}

// The account of a start at which no row set active could listen: its head for the box (whose
// last words say why, as things are while it is up), the whole for the mark.
QString RefusedHead() {
    return QStringLiteral("Au démarrage du ") + StartTime() +
           QStringLiteral(", aucune ligne de réception active n'a pu écouter");
}

QString RefusedText(const QList<UdpHub::RowNotListening>& rows) {
    QStringList each;
    for (const UdpHub::RowNotListening& row : rows) {
        each << QStringLiteral("la ligne de réception %1 (%2) : %3")
                    .arg(QString::number(row.index + 1), row.endpoint, row.why);
    }
    return RefusedHead() + QStringLiteral(" : ") + each.join(QStringLiteral(" ; ")) + u'.';
}

QString RefusedLog(const QString& file, const QString& what,
                   const QList<UdpHub::RowNotListening>& rows) {
    QStringList each;
    for (const UdpHub::RowNotListening& row : rows) {
        each << QStringLiteral("SocketUDP # %1 (%2): %3%4")
                    .arg(QString::number(row.index), row.endpoint, row.logWhy,
                         row.triedAgain
                             ? QStringLiteral(", tried again on its own")
                             : QStringLiteral(", not tried again before the next start"));
    }
    return QStringLiteral("Err: UDP: Settings: ") + file + QStringLiteral(": ") + what +
           QStringLiteral(": ") + each.join(QStringLiteral("; "));
}

// Why no receive row is set active at this start, from what the file holds of them.
QString NoneActiveText(const QString& file) {
    QString why;
    const Lib_Systeme::IniSection in = Lib_Systeme::SectionIni(file, kInSection);
    if (in == Lib_Systeme::IniSection::NoFile) {
        why = QStringLiteral(
            "le fichier n'existe pas : ses réglages ont pris leur valeur par défaut, où aucune "
            "ligne de réception n'est active");
    } else if (in == Lib_Systeme::IniSection::Missing) {
        why = QStringLiteral(
            "il n'a pas de section [UDP_IN], où les lignes de réception sont enregistrées");
    } else {
        bool anyRow = false;
        for (int i = 0; i < UdpHub::kRowCount && !anyRow; ++i) {
            anyRow = Lib_Systeme::LectureIni(file, kInSection, QStringLiteral("Actif_%1").arg(i),
                                             kAbsent) != kAbsent;
        }
        why = anyRow
                  ? QStringLiteral("aucune de ses lignes de réception n'y est enregistrée active")
                  : QStringLiteral(
                        "sa section [UDP_IN] n'enregistre aucune ligne de réception (aucune clé "
                        "« Actif_ »)");
    }
    return QStringLiteral("Au démarrage du ") + StartTime() +
           QStringLiteral(", aucune ligne de réception n'était active dans le fichier ") + file +
           QStringLiteral(" : ") + why + u'.';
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
        return QStringLiteral(
                   "Aucune ligne de réception n'écoute : le programme ne reçoit aucune commande "
                   "de la suite (contrôles, podcasts) tant que la réception n'est pas réglée à "
                   "nouveau (menu Fichier, Options..., onglet Réseau, Réception).") +
               WhyNoneListens(hub.RowsNotListening());
    }
    const QString listening =
        rows.size() == 1 ? QStringLiteral("1 ligne de réception écoute")
                         : QStringLiteral("%1 lignes de réception écoutent").arg(rows.size());
    return QStringLiteral("La réception des commandes de la suite fonctionne : ") + listening +
           QStringLiteral(" (") + rows.join(QStringLiteral(", ")) + QStringLiteral(").");
}

void AfterLoad(const UdpHub& hub) {
    const QString file = SettingsFile();
    const QString mark = Paths::ToNative(file) + QLatin1String(kLostMark);
    const RunFinding found = Lib_Systeme::IniDamage::FoundThisRun(file);
    const QList<UdpHub::RowNotListening> refused = hub.RowsNotListening();
    if (!ListeningRows(hub).isEmpty()) {
        RowListens();
        // The station hears the suite: the rows that do not listen are one incident, not a box.
        if (!refused.isEmpty()) {
            Lib_Public::TraceLog(
                -1, -1, -1,
                RefusedLog(file, QStringLiteral("receive rows stored active do not listen"),
                           refused),
                true);
        }
        return;
    }
    if (found.outcome == RunFinding::Outcome::Lost) {
        // This start's own notice says it; the next ones need the mark.
        LeaveMark(file, mark, LossText(file, found));
        return;
    }
    if (!refused.isEmpty()) {
        Lib_Systeme::IniDamage::Say(
            file, RefusedLog(file, QStringLiteral("no receive row stored active listens"), refused),
            RefusedHead() + u'.');
        LeaveMark(file, mark, RefusedText(refused));
        return;
    }
    // No row is set active. A whole copy that took the file's place, or a file read without what
    // was not text in it, has its own notice, which ends with the reception's words.
    if (found.outcome != RunFinding::Outcome::None) {
        LeaveMark(file, mark, NoneActiveText(file));
        return;
    }
    if (QFile kept(mark); kept.open(QIODevice::ReadOnly)) {
        Lib_Systeme::IniDamage::Say(
            file,
            QStringLiteral("Err: UDP: Settings: ") + file +
                QStringLiteral(": no receive row listens since an earlier start: no command of the "
                               "suite is received until the reception is set again"),
            QStringLiteral("Rappel : ") + QString::fromUtf8(kept.readAll()));
        return;
    }
    const QString text = NoneActiveText(file);
    Lib_Systeme::IniDamage::Say(file,
                                QStringLiteral("Err: UDP: Settings: ") + file +
                                    QStringLiteral(": no receive row is stored active: no command "
                                                   "of the suite is received until one is set"),
                                text);
    LeaveMark(file, mark, text);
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
