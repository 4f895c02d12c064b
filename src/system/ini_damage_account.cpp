// The words of ini_damage_account.h: one account for the log, in English, and one for the user,
// in French, built from the same parts in the same order.
#include "system/ini_damage_account.h"

#include <QStringList>
#include <utility>

namespace Lib_Systeme::IniDamage {

namespace {

const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The settings a box names, before the count of the others.
constexpr qsizetype kNamedSettings = 12;

QString Lines(int count) {
    return count == 1 ? QStringLiteral("line") : QStringLiteral("lines");
}

// "[Section] Key, ..." for the log ("and N more") and the user ("et N autres").
std::pair<QString, QString> SettingNames(const QList<Setting>& settings) {
    QStringList names;
    for (qsizetype i = 0; i < settings.size() && i < kNamedSettings; ++i) {
        names << u'[' + settings[i].section + QStringLiteral("] ") + settings[i].key;
    }
    const qsizetype others = settings.size() - names.size();
    if (others == 0) return {names.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))};
    const QString listed = names.join(QStringLiteral(", "));
    return {listed + QStringLiteral(" and %1 more").arg(others),
            listed + (others == 1 ? QStringLiteral(" et 1 autre")
                                  : QStringLiteral(" et %1 autres").arg(others))};
}

QString LogTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString UserTime(const QDateTime& time) {
    return time.toString(QStringLiteral("dd/MM/yyyy à HH:mm:ss"));
}

// What took the file's place or gave it what it lost, or why nothing did.
Account MendingAccount(const Mending& mending) {
    if (!mending.registered) return {};
    const WholeCopy& copy = mending.copy;
    if (mending.restored) {
        return {QStringLiteral("; its settings are taken from its whole copy ") + copy.name +
                    QStringLiteral(" of ") + LogTime(copy.time),
                QStringLiteral(
                    "Ses réglages sont repris de la dernière copie saine que le programme en "
                    "avait gardée, du ") +
                    UserTime(copy.time) + QStringLiteral(" (") + copy.name +
                    QStringLiteral(") : ce qui a changé depuis n'y est pas.")};
    }
    if (mending.mended && mending.missing.isEmpty()) {
        // Cut on a setting the copy does not hold yet.
        return {QStringLiteral("; it is written again without its cut line"),
                QStringLiteral("Il est réécrit sans sa ligne coupée, dont le réglage prend sa "
                               "valeur par défaut : sa dernière copie saine (") +
                    copy.name + QStringLiteral(") n'en contient pas plus.")};
    }
    if (mending.mended) {
        const auto [logNames, userNames] = SettingNames(mending.missing);
        return {QStringLiteral("; what it lacks is taken from its whole copy ") + copy.name +
                    QStringLiteral(" of ") + LogTime(copy.time) + QStringLiteral(": ") + logNames,
                QStringLiteral("Ce qui lui manque est repris de sa dernière copie saine, du ") +
                    UserTime(copy.time) + QStringLiteral(" (") + copy.name +
                    QStringLiteral(") : ") + userNames +
                    QStringLiteral(". Ses autres réglages sont ceux du fichier.")};
    }
    if (mending.copyKept) {
        const QString name = copy.name;
        return copy.missing
                   ? Account{QStringLiteral("; what was read of it is its whole copy ") + name +
                                 QStringLiteral(" from now on"),
                             QStringLiteral("Ce qui en a été lu est désormais sa copie saine (") +
                                 name + QStringLiteral(").")}
                   : Account{QStringLiteral("; its whole copy ") + name +
                                 QStringLiteral(" is made again of what was read of it"),
                             QStringLiteral("Sa copie saine (") + name +
                                 QStringLiteral(") est refaite de ce qui en a été lu.")};
    }
    if (copy.missing) {
        return {QStringLiteral("; no whole copy of it was kept"),
                QStringLiteral("Le programme n'en avait gardé aucune copie saine.")};
    }
    if (!copy.unusable.isEmpty()) {
        return {QStringLiteral("; its whole copy ") + copy.name +
                    QStringLiteral(" cannot serve: ") + copy.unusable,
                QStringLiteral("Sa dernière copie saine (") + copy.name +
                    QStringLiteral(") ne peut pas servir : elle est illisible ou endommagée.")};
    }
    if (!mending.failure.isEmpty() && mending.mendTried) {
        return {QStringLiteral("; it could not be written again with what its whole copy ") +
                    copy.name + QStringLiteral(" holds (") + mending.failure + u')',
                QStringLiteral("Il n'a pas pu être réécrit avec ce que contient sa dernière copie "
                               "saine (") +
                    copy.name + QStringLiteral(") : ") + mending.failure + u'.'};
    }
    if (!mending.failure.isEmpty()) {
        return {QStringLiteral("; its whole copy ") + copy.name +
                    QStringLiteral(" could not be put back in its place (") + mending.failure +
                    u')',
                QStringLiteral("Sa dernière copie saine (") + copy.name +
                    QStringLiteral(") n'a pas pu être remise à sa place (") + mending.failure +
                    QStringLiteral(").")};
    }
    if (!mending.needsAside) return {};
    return {QStringLiteral("; its whole copy ") + copy.name +
                QStringLiteral(" takes its place only once it is kept aside"),
            QStringLiteral("Sa dernière copie saine (") + copy.name +
                QStringLiteral(") ne prend sa place qu'une fois le fichier mis de côté.")};
}

// Adds what more says, the user's words as a paragraph of their own.
void Add(Account& account, const Account& more) {
    account.log += more.log;
    if (!more.user.isEmpty()) account.user += kCrLf2 + more.user;
}

}  // namespace

Account DamageAccount(const QString& fileName, const Finding& finding, bool cut,
                      const QString& aside, const QString& asideError, const Mending& mending) {
    // Whether what the file held was read: not when its copy took its place, nor when it leaves
    // nothing to read.
    const bool replaced = mending.restored || mending.mended;
    const bool read = !replaced && !finding.NothingToRead();
    QStringList log;
    QStringList user;
    if (finding.empty) {
        log << QStringLiteral("empty");
        user << QStringLiteral("il est vide");
    } else if (finding.noSection) {
        log << QStringLiteral("no [section] line");
        user << QStringLiteral("il ne contient aucune ligne [section]");
    } else if (finding.notTextLines > 0) {
        const bool one = finding.notTextLines == 1;
        log << QStringLiteral("%1 of its %2 %3 %4 bytes that are not text (the first: line %5)")
                   .arg(finding.notTextLines)
                   .arg(finding.lineCount)
                   .arg(Lines(finding.lineCount),
                        one ? QStringLiteral("holds") : QStringLiteral("hold"))
                   .arg(finding.firstNotText);
        if (read) log.last() += QStringLiteral(", read without them");
        user << (one ? QStringLiteral(
                           "sa ligne %1 (sur %2) contient des octets qui ne sont pas du texte")
                           .arg(finding.firstNotText)
                           .arg(finding.lineCount)
                     : QStringLiteral(
                           "%1 de ses %2 lignes contiennent des octets qui ne sont pas du texte "
                           "(la première : ligne %3)")
                           .arg(finding.notTextLines)
                           .arg(finding.lineCount)
                           .arg(finding.firstNotText));
        if (read) {
            user.last() += one ? QStringLiteral(" ; elle est lue sans eux")
                               : QStringLiteral(" ; elles sont lues sans eux");
        }
    }
    if (cut) {
        log << QStringLiteral("cut: its last line (line %1) has no line end, and is not read")
                   .arg(finding.lineCount);
        user << QStringLiteral(
                    "il est coupé : sa dernière ligne (ligne %1) n'a pas de fin de ligne, et elle "
                    "n'est pas lue")
                    .arg(finding.lineCount);
    }
    if (!mending.missing.isEmpty()) {
        const qsizetype count = mending.missing.size();
        log << QStringLiteral("it lacks %1 %2 that its whole copy holds")
                   .arg(count)
                   .arg(count == 1 ? QStringLiteral("setting") : QStringLiteral("settings"));
        user << (count == 1 ? QStringLiteral(
                                  "il lui manque 1 réglage que sa dernière copie saine contient")
                            : QStringLiteral(
                                  "il lui manque %1 réglages que sa dernière copie saine contient")
                                  .arg(count));
    }
    Account account{QStringLiteral("Err: INI file damaged: ") + fileName + QStringLiteral(": ") +
                        log.join(QStringLiteral("; ")),
                    QStringLiteral("Le fichier de réglages ") + fileName +
                        QStringLiteral(" est endommagé : ") + user.join(QStringLiteral(" ; ")) +
                        u'.'};
    // Only the copy can tell that what was read is all the file held.
    const bool complete = mending.registered && mending.copy.Usable() && mending.missing.isEmpty();
    if (!replaced && finding.NothingToRead()) {
        account.log +=
            QStringLiteral(", nothing is read from it and every value takes its default");
        account.user += QStringLiteral(
            " Rien n'en est lu : tous ses réglages prennent leur valeur par défaut.");
    } else if (!replaced && !complete) {
        account.log += QStringLiteral("; what it no longer holds takes its default");
        account.user +=
            QStringLiteral(" Les réglages qu'il ne contient plus prennent leur valeur par défaut.");
    }
    if (!aside.isEmpty()) {
        account.log += QStringLiteral("; kept aside as ") + aside;
    } else {
        account.log += QStringLiteral("; it could not be kept aside (") + asideError +
                       QStringLiteral("), so nothing is written into it until it is");
    }
    Add(account, MendingAccount(mending));
    if (!aside.isEmpty()) {
        account.user += kCrLf2 +
                        QStringLiteral("Le fichier tel qu'il était est gardé sous le nom ") +
                        aside + u'.';
    } else {
        account.user += kCrLf2 + QStringLiteral("Il n'a pas pu être mis de côté (") + asideError +
                        QStringLiteral(
                            ") : le programme n'y écrit rien tant qu'il ne l'est pas, et les "
                            "réglages qu'il devrait y enregistrer ne le sont pas.");
    }
    return account;
}

Account UnreadableAccount(const QString& fileName, const QString& reason, const QString& aside,
                          const QString& asideError, const Mending& mending) {
    Account account{QStringLiteral("Err: INI file unreadable: ") + fileName + QStringLiteral(" (") +
                        reason + u')',
                    QStringLiteral("Le fichier de réglages ") + fileName +
                        QStringLiteral(" ne peut pas être lu (") + reason + QStringLiteral(").")};
    if (!mending.restored) {
        account.log += QStringLiteral(": every value takes its default");
        account.user += QStringLiteral(" Tous ses réglages prennent leur valeur par défaut.");
    }
    if (!aside.isEmpty()) {
        account.log += QStringLiteral("; set aside as ") + aside;
    } else if (!asideError.isEmpty()) {
        account.log += QStringLiteral("; it could not be set aside (") + asideError + u')';
    }
    Add(account, MendingAccount(mending));
    if (!aside.isEmpty()) {
        account.user += kCrLf2 +
                        QStringLiteral("Le fichier illisible est mis de côté sous le nom ") +
                        aside + u'.';
    } else if (!asideError.isEmpty()) {
        account.user += kCrLf2 + QStringLiteral("Il n'a pas pu être mis de côté (") + asideError +
                        QStringLiteral(").");
    }
    return account;
}

}  // namespace Lib_Systeme::IniDamage
