// The words of ini_damage_account.h: one account for the log, in English, and one for the user,
// in French, built from the same parts in the same order.
#include "system/ini_damage_account.h"

#include <QStringList>
#include <array>
#include <utility>

#include "system/files.h"

namespace Lib_Systeme::IniDamage {

namespace {

// Turns what was found and done about an INI file into two parallel texts: an English line for the
// log and French paragraphs for the user. The builders at the end start from the file's name and
// what was found, then append the parts made by the helpers above them: encoding, characters that
// cannot be held, what the whole copy gave. They work from their arguments and constant tables
// alone, so the look, the copy kept aside and the mend must be over before they are called. A
// later log part brings its own "; ", while a later user part becomes a paragraph after this blank
// line.
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// The settings, lines or characters a box or a line names, before the count of the others.
constexpr qsizetype kNamedSettings = 12;

// The encodings a file is found in, as the editors that save them name them, for the log and for
// the user.
struct CodingName {
    IniCoding::SavedIn savedIn;
    // Read through QLatin1String, so it must stay plain ASCII or Latin-1.
    const char* logged;
    // Read through QString::fromUtf8, so accents may stand in it as UTF-8.
    const char* told;
};
// The first entry is also what NameOf falls back to, so the program's own encoding must stay at
// the head. A new SavedIn value needs its entry here, or files saved in it would be told as
// Windows-1252.
constexpr std::array kCodingNames{
    CodingName{IniCoding::SavedIn::Program, "Windows-1252", "Windows-1252"},
    CodingName{IniCoding::SavedIn::Utf8, "UTF-8", "UTF-8"},
    CodingName{IniCoding::SavedIn::Utf8Mark, "UTF-8 with BOM", "UTF-8 avec BOM"},
    CodingName{IniCoding::SavedIn::Utf16Le, "UTF-16 LE", "UTF-16 LE"},
    CodingName{IniCoding::SavedIn::Utf16Be, "UTF-16 BE", "UTF-16 BE"},
};

// Searches the table in order and returns a reference into it, which stays valid for the whole run
// because the table is static. A value without an entry gets the first one rather than a null the
// callers would have to test.
const CodingName& NameOf(IniCoding::SavedIn savedIn) {
    for (const CodingName& name : kCodingNames) {
        if (name.savedIn == savedIn) return name;
    }
    return kCodingNames[0];
}

// The reasons this layer gives beside the system's, and their French.
struct ReasonWords {
    // Compared letter for letter, case included, with the text of the reason: if the wording
    // changes where the reason is made, it must change here too, or the user gets it in English.
    const char* logged;
    const char* told;
};
constexpr std::array kReasonWords{
    ReasonWords{"file to open is a directory", "c'est un dossier, pas un fichier"},
};

// A reason as the log has it, for the user: in French where it is known.
QString Told(const QString& reason) {
    // UserReason goes first, and the table then replaces its phrases wherever they stand in the
    // result, so a phrase inside a longer reason is put in French while the words around it stay.
    // A reason that matches no entry comes out as UserReason gave it.
    QString told = UserReason(reason);
    for (const ReasonWords& words : kReasonWords) {
        told.replace(QLatin1String(words.logged), QString::fromUtf8(words.told));
    }
    return told;
}

// "8", "8 et 12", "8, 12 et 30" (the French list) and "8, 12, 30" (the log's).
std::pair<QString, QString> LineList(const QList<int>& lines) {
    // An empty list gives two empty strings. It has to leave here, since numbers.last() below
    // needs at least one number.
    if (lines.isEmpty()) return {};
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size() && i < kNamedSettings; ++i) {
        numbers << QString::number(lines[i]);
    }
    // Counted against what was really listed: 15 lines give 12 numbers and 3 others, and up to 12
    // lines give 0.
    const qsizetype others = lines.size() - numbers.size();
    QString logged = numbers.join(QStringLiteral(", "));
    // Joins the numbers but the last with commas, then puts " et " before the last: 8, 12, 30
    // becomes "8, 12 et 30". A single number is taken alone, otherwise it would come out with " et
    // " in front of it.
    QString told = numbers.size() == 1
                       ? numbers[0]
                       : numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", ")) +
                             QStringLiteral(" et ") + numbers.last();
    if (others > 0) {
        logged += QStringLiteral(" and %1 more").arg(others);
        // Built again from the numbers instead of appended to, because told already has " et "
        // before its last number and a second one would follow. With 15 lines the twelfth number
        // is followed by " et 3 autres".
        told = numbers.join(QStringLiteral(", ")) + QStringLiteral(" et %1 autres").arg(others);
    }
    return {logged, told};
}

// "« Ł » (U+0141, ligne 5 : [Radio] Nom)" for each character, and the log's form.
std::pair<QString, QString> UnheldList(const QList<Unheld>& unheld) {
    QStringList logged;
    QStringList told;
    for (qsizetype i = 0; i < unheld.size() && i < kNamedSettings; ++i) {
        const Unheld& u = unheld[i];
        // The character is a string because one outside the basic plane takes two UTF-16 units;
        // toUcs4 joins them into one code point, and value(0) gives 0 for an empty string instead
        // of reading past its end. The number is padded to four hexadecimal digits and put in
        // capitals, so 0x20ac gives U+20AC, while a longer one such as U+1F600 keeps its five
        // digits.
        const QString code =
            QStringLiteral("U+%1").arg(u.character.toUcs4().value(0), 4, 16, QChar(u'0')).toUpper();
        // A line that is no setting's has an empty setting, and the colon goes with it, so the
        // bracket then closes right after the line number.
        const QString setting = u.setting.isEmpty() ? QString() : QStringLiteral(": ") + u.setting;
        logged << u'"' + u.character + QStringLiteral("\" (") + code + QStringLiteral(", line ") +
                      QString::number(u.line) + setting + u')';
        told << QStringLiteral("« ") + u.character + QStringLiteral(" » (") + code +
                    QStringLiteral(", ligne ") + QString::number(u.line) +
                    (u.setting.isEmpty() ? QString() : QStringLiteral(" : ") + u.setting) + u')';
    }
    const qsizetype others = unheld.size() - told.size();
    QString loggedText = logged.join(QStringLiteral(", "));
    QString toldText = told.join(QStringLiteral(", "));
    if (others > 0) {
        loggedText += QStringLiteral(" and %1 more").arg(others);
        toldText += QStringLiteral(" et %1 autres").arg(others);
    }
    return {loggedText, toldText};
}

// What is said of the characters the program's encoding cannot hold, the user's words after
// subject ("Le fichier de réglages X", "Il").
Account UnheldWords(const QString& subject, const QList<Unheld>& unheld) {
    // Chooses between singular and plural throughout both sentences. It counts the characters in
    // the list, not the lines that hold them: two characters on one line still give the plural.
    const bool one = unheld.size() == 1;
    const auto [logged, told] = UnheldList(unheld);
    return {
        QStringLiteral("Windows-1252 cannot hold ") + logged +
            QStringLiteral(": the lines holding ") +
            (one ? QStringLiteral("it") : QStringLiteral("them")) +
            QStringLiteral(" stay in UTF-8, so that their values do not change"),
        subject + QStringLiteral(" contient ") +
            (one ? QStringLiteral("un caractère") : QStringLiteral("des caractères")) +
            QStringLiteral(" que le codage du programme (Windows-1252) ne peut pas contenir : ") +
            told + QStringLiteral(". Les lignes qui ") +
            (one ? QStringLiteral("le contiennent") : QStringLiteral("les contiennent")) +
            QStringLiteral(
                " restent en UTF-8, pour que leur valeur ne change pas : le programme les lit "
                "ainsi, mais les autres programmes de la suite, qui lisent ce fichier en "
                "Windows-1252, y liront d'autres caractères tant ") +
            (one ? QStringLiteral("qu'il n'y est pas remplacé.")
                 : QStringLiteral("qu'ils n'y sont pas remplacés."))};
}

// What is said of a file saved in another encoding: what it was saved in, that it is read so, and
// whether it was written back in the program's. head: the first words said of the file (the user's
// "Le fichier de réglages X", else it is said after its damage).
Account ForeignWords(const QString& fileName, const Finding& finding, bool head,
                     const Mending& mending) {
    // Two cases share this function: the whole file in another encoding, or a file in the
    // program's encoding with some lines in UTF-8. The second is told by line numbers, so
    // utf8Lines must not be empty when savedIn is Program.
    const IniCoding::Coding& coding = finding.coding;
    const bool whole = coding.savedIn != IniCoding::SavedIn::Program;
    // True only for a single line of a file otherwise in the program's encoding. When the whole
    // file is foreign the French subject is the file itself, and the line list made below goes
    // unused.
    const bool one = !whole && coding.utf8Lines.size() == 1;
    const auto [loggedLines, toldLines] = LineList(coding.utf8Lines);
    Account words;
    QString subject;
    if (whole) {
        words.log = QStringLiteral("saved in ") + QLatin1String(NameOf(coding.savedIn).logged);
        subject =
            head ? QStringLiteral("Le fichier de réglages ") + fileName : QStringLiteral("Il");
        words.user = subject + QStringLiteral(" était enregistré en ") +
                     QString::fromUtf8(NameOf(coding.savedIn).told) +
                     QStringLiteral(" : il est lu ainsi");
    } else {
        words.log = (one ? QStringLiteral("line ") : QStringLiteral("lines ")) + loggedLines +
                    QStringLiteral(" in UTF-8");
        // The file's name is given only when these are the first words about it. After a damage it
        // has been named already, and "Sa ligne" or "Ses lignes" refers back to it.
        const QString of = head ? QStringLiteral(" du fichier de réglages ") + fileName : QString();
        words.user =
            one ? (head ? QStringLiteral("La ligne ") : QStringLiteral("Sa ligne ")) + toldLines +
                      of + QStringLiteral(" était enregistrée en UTF-8 : elle est lue ainsi")
                : (head ? QStringLiteral("Les lignes ") : QStringLiteral("Ses lignes ")) +
                      toldLines + of +
                      QStringLiteral(" étaient enregistrées en UTF-8 : elles sont lues ainsi");
    }
    words.log += QStringLiteral(", read so");
    // A mend writes the file again as well, so it counts as a conversion even when converted is
    // not set.
    if (mending.converted || mending.mended) {
        words.log += QStringLiteral(", and written back in Windows-1252");
        // The participle follows the subject chosen above: "réécrit" for the file, "réécrite" for
        // one line, "réécrites" for several.
        words.user += whole ? QStringLiteral(", et réécrit")
                      : one ? QStringLiteral(", et réécrite")
                            : QStringLiteral(", et réécrites");
        words.user += QStringLiteral(" dans le codage du programme (Windows-1252).");
    } else if (!mending.convertFailure.isEmpty()) {
        words.log += QStringLiteral("; it could not be written back in Windows-1252 (") +
                     mending.convertFailure + QStringLiteral("), and stays as it is");
        words.user += QStringLiteral(
                          ". Le fichier n'a pas pu être réécrit dans le codage du programme "
                          "(Windows-1252) (") +
                      Told(mending.convertFailure) + QStringLiteral(") : il reste tel quel.");
    } else {
        // Neither written back nor refused, as when the settings are read in memory: the sentence
        // only needs its full stop, and the reason is left to the other parts of the account.
        words.user += u'.';
    }
    return words;
}

// The noun follows the count of lines in the file, not of the damaged ones: "1 of its 40 lines
// holds" has a plural noun with a singular verb, which the caller chooses by itself.
QString Lines(int count) {
    return count == 1 ? QStringLiteral("line") : QStringLiteral("lines");
}

// "[Section] Key, ..." for the log ("and N more") and the user ("et N autres").
std::pair<QString, QString> SettingNames(const QList<Setting>& settings) {
    // Section and key are joined with + and do not pass through arg as a format, so a "%1" written
    // in a section name stays as it is. The same names serve the log and the user; only the ending
    // about the others differs.
    QStringList names;
    for (qsizetype i = 0; i < settings.size() && i < kNamedSettings; ++i) {
        names << u'[' + settings[i].section + QStringLiteral("] ") + settings[i].key;
    }
    const qsizetype others = settings.size() - names.size();
    // With twelve settings or fewer nothing is left over, and both texts are the same list.
    if (others == 0) return {names.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))};
    const QString listed = names.join(QStringLiteral(", "));
    return {listed + QStringLiteral(" and %1 more").arg(others),
            listed + (others == 1 ? QStringLiteral(" et 1 autre")
                                  : QStringLiteral(" et %1 autres").arg(others))};
}

// Year first, so that times in the log sort as text; UserTime gives the same moment in the French
// order.
QString LogTime(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The "à" is no format letter of QDateTime, so toString copies it as it stands.
QString UserTime(const QDateTime& time) {
    return time.toString(QStringLiteral("dd/MM/yyyy à HH:mm:ss"));
}

// What reads take in memory from the copy, since the disk took neither the file aside nor its mend
// (the file stays as it is there).
Account InMemoryAccount(const Mending& mending) {
    const WholeCopy& copy = mending.copy;
    Account account;
    // A copy read in place of the whole file is tested before the missing settings: its sentence
    // already covers everything the file held, and warns that later changes are not in it, so no
    // names are listed.
    if (mending.replaceWhole) {
        account = {QStringLiteral("; its settings are read in memory from its whole copy ") +
                       copy.name + QStringLiteral(" of ") + LogTime(copy.time),
                   QStringLiteral("Ses réglages sont lus, en mémoire, dans la dernière copie saine "
                                  "que le programme en avait gardée, du ") +
                       UserTime(copy.time) + QStringLiteral(" (") + copy.name +
                       QStringLiteral(") : ce qui a changé depuis n'y est pas.")};
    } else if (!mending.missing.isEmpty()) {
        const auto [logNames, userNames] = SettingNames(mending.missing);
        account = {
            QStringLiteral("; what it lacks is read in memory from its whole copy ") + copy.name +
                QStringLiteral(" of ") + LogTime(copy.time) + QStringLiteral(": ") + logNames,
            QStringLiteral("Ce qui lui manque est lu, en mémoire, dans sa dernière copie "
                           "saine, du ") +
                UserTime(copy.time) + QStringLiteral(" (") + copy.name + QStringLiteral(") : ") +
                userNames + QStringLiteral(". Ses autres réglages sont ceux du fichier.")};
    } else {
        // A cut on a setting the copy does not hold yet.
        account = {QStringLiteral("; it is read in memory without its cut line"),
                   QStringLiteral("Il est lu sans sa ligne coupée, dont le réglage prend sa valeur "
                                  "par défaut : sa dernière copie saine (") +
                       copy.name + QStringLiteral(") n'en contient pas plus.")};
    }
    // Two reasons leave the file unchanged on disk: a write that failed, whose reason is given,
    // or, with no failure recorded, a file that has not been kept aside yet.
    if (!mending.failure.isEmpty()) {
        account.log += QStringLiteral(
                           "; the file stays as it is on disk: it could not be written "
                           "again (") +
                       mending.failure + u')';
        account.user += QStringLiteral(
                            " Le fichier reste tel quel sur le disque : il n'a pas pu "
                            "être réécrit (") +
                        Told(mending.failure) + QStringLiteral(").");
    } else {
        account.log += QStringLiteral("; the file stays as it is on disk until it is kept aside");
        account.user += QStringLiteral(
            " Le fichier reste tel quel sur le disque tant qu'il ne peut pas être mis de côté.");
    }
    return account;
}

// What took the file's place or gave it what it lost, or why nothing did.
Account MendingAccount(const Mending& mending) {
    // A file without a whole copy of its own gets an empty account, which Add turns into no words
    // at all. The tests that follow run from what succeeded to what failed, and the first that
    // holds speaks alone, so their order decides what is said.
    if (!mending.registered) return {};
    const WholeCopy& copy = mending.copy;
    // Tested before the outcomes on disk, since in memory the file itself has not changed and the
    // words "repris" or "réécrit" would be untrue.
    if (mending.inMemory) return InMemoryAccount(mending);
    if (mending.restored) {
        return {QStringLiteral("; its settings are taken from its whole copy ") + copy.name +
                    QStringLiteral(" of ") + LogTime(copy.time),
                QStringLiteral(
                    "Ses réglages sont repris de la dernière copie saine que le programme en "
                    "avait gardée, du ") +
                    UserTime(copy.time) + QStringLiteral(" (") + copy.name +
                    QStringLiteral(") : ce qui a changé depuis n'y est pas.")};
    }
    // Must come before the general case of a mended file, which would otherwise announce what the
    // file lacks and follow it with an empty list.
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
    // Tested before copy.missing: a first copy just made of what was read has both flags set, and
    // the next test would say that none was kept. The flag then only chooses between a copy made
    // for the first time and one made again.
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
    // mendTried tells two failures apart: here the file was to be written again with the settings
    // taken from the copy, while the next case was to put the whole copy in its place.
    if (!mending.failure.isEmpty() && mending.mendTried) {
        return {QStringLiteral("; it could not be written again with what its whole copy ") +
                    copy.name + QStringLiteral(" holds (") + mending.failure + u')',
                QStringLiteral("Il n'a pas pu être réécrit avec ce que contient sa dernière copie "
                               "saine (") +
                    copy.name + QStringLiteral(") : ") + Told(mending.failure) + u'.'};
    }
    if (!mending.failure.isEmpty()) {
        return {QStringLiteral("; its whole copy ") + copy.name +
                    QStringLiteral(" could not be put back in its place (") + mending.failure +
                    u')',
                QStringLiteral("Sa dernière copie saine (") + copy.name +
                    QStringLiteral(") n'a pas pu être remise à sa place (") +
                    Told(mending.failure) + QStringLiteral(").")};
    }
    // Nothing was needed from the copy, so nothing is said of it. Past this point the copy could
    // serve and no write failed, but it has to wait until the damaged file is kept aside.
    if (!mending.needsAside) return {};
    return {QStringLiteral("; its whole copy ") + copy.name +
                QStringLiteral(" takes its place only once it is kept aside"),
            QStringLiteral("Sa dernière copie saine (") + copy.name +
                QStringLiteral(") ne prend sa place qu'une fois le fichier mis de côté.")};
}

// Adds what more says, the user's words as a paragraph of their own.
void Add(Account& account, const Account& more) {
    // The log part is added as it comes, so it must start with its own separator. The test on the
    // user's words keeps an empty account from leaving a blank paragraph in the box.
    account.log += more.log;
    if (!more.user.isEmpty()) account.user += kCrLf2 + more.user;
}

}  // namespace

// Gathers the reasons in two lists, makes the opening sentence of them, then appends the
// consequences. The finding must show a damage, a cut, missing settings or another encoding: with
// no reason in the list, the file is described as sound but foreign.
Account DamageAccount(const QString& fileName, const Finding& finding, bool cut,
                      const QString& aside, const QString& asideError, const Mending& mending) {
    // Whether what the file held was read: not when its copy took its place, nor when it leaves
    // nothing to read.
    const bool replaced = mending.restored || mending.mended;
    // Decides whether "read without them" may be said of the bytes that are not text. With 30 of
    // 40 lines holding such bytes the file is mostlyNotText, so only the count is told, and the
    // loss is told further down.
    const bool read = !replaced && !finding.NothingToRead();
    QStringList log;
    QStringList user;
    // These three exclude one another and the gravest wins: bytes that are not text are not
    // counted for a file without a [section] line, since none of it can be read anyway. A cut and
    // missing settings are added after them, so one file can have up to three reasons.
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
    // The caller decides that it is a cut; finding.unended alone is not enough, since another
    // program's file may well end without a line end. Lines are counted from 1, so lineCount is
    // also the number of the last line.
    if (cut) {
        log << QStringLiteral("cut: its last line (line %1) has no line end, and is not read")
                   .arg(finding.lineCount);
        user << QStringLiteral(
                    "il est coupé : sa dernière ligne (ligne %1) n'a pas de fin de ligne, et elle "
                    "n'est pas lue")
                    .arg(finding.lineCount);
    }
    // Gives only how many settings are missing. Their names come later from MendingAccount,
    // together with the copy they were found in.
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
    // The lists get their entries in pairs, so the log's list alone tells whether a reason was
    // found. A cut or missing settings count as damage here, although Finding::Damaged() does not
    // look at them.
    const bool damage = !log.isEmpty();
    const bool foreign = finding.Foreign();
    Account account;
    if (damage) {
        // The third text repeats the French reasons without the file's name and without the full
        // stop, to be set after the name in another sentence. A sound file in another encoding
        // gets none, as nothing of it was damaged.
        account = {QStringLiteral("Err: INI file damaged: ") + fileName + QStringLiteral(": ") +
                       log.join(QStringLiteral("; ")),
                   QStringLiteral("Le fichier de réglages ") + fileName +
                       QStringLiteral(" est endommagé : ") + user.join(QStringLiteral(" ; ")) +
                       u'.',
                   QStringLiteral("est endommagé : ") + user.join(QStringLiteral(" ; "))};
    } else {
        // Sound, but saved in another encoding.
        const Account words = ForeignWords(fileName, finding, true, mending);
        account = {QStringLiteral("Warning: INI file in another encoding: ") + fileName +
                       QStringLiteral(": ") + words.log,
                   words.user};
    }
    // Only the copy can tell that what was read is all the file held.
    const bool complete = mending.registered && mending.copy.Usable() && mending.missing.isEmpty();
    // Nothing took the file's place, on disk or in memory, and it leaves nothing to read. The
    // sentence starts with a space because it continues the opening paragraph, unlike the parts
    // that Add puts in paragraphs of their own.
    if (!replaced && !mending.inMemory && finding.NothingToRead()) {
        account.log +=
            QStringLiteral(", nothing is read from it and every value takes its default");
        // Follows the log's words just above: both speak of defaults only when no copy, on disk or
        // in memory, stands in for the file.
        account.user += QStringLiteral(
            " Rien n'en est lu : tous ses réglages prennent leur valeur par défaut.");
    } else if (damage && !replaced && !mending.inMemory && !complete) {
        // Said when some settings may be gone without anyone knowing which. A registered file
        // compared with a usable copy and lacking nothing is spared it, while a file without a
        // copy gets it even for a single damaged line.
        account.log += QStringLiteral("; what it no longer holds takes its default");
        account.user +=
            QStringLiteral(" Les réglages qu'il ne contient plus prennent leur valeur par défaut.");
    }
    // The log names the file kept aside here, close to the damage; the user reads of it in the
    // last paragraph, after what was done for the settings.
    if (!aside.isEmpty()) {
        account.log += QStringLiteral("; kept aside as ") + aside;
    } else {
        account.log += QStringLiteral("; it could not be kept aside (") + asideError +
                       QStringLiteral("), so nothing is written into it until it is");
    }
    if (damage && foreign) {
        // The damage comes first and has named the file, so head is false and the words go on with
        // "Il" or "Sa ligne".
        const Account words = ForeignWords(fileName, finding, false, mending);
        Add(account, {QStringLiteral("; ") + words.log, words.user});
    }
    // Left out when nothing can be read: saying which lines keep their encoding would be pointless
    // for a file whose content is not used.
    if (!finding.unheld.isEmpty() && !finding.NothingToRead()) {
        const Account words = UnheldWords(QStringLiteral("Il"), finding.unheld);
        Add(account, {QStringLiteral("; ") + words.log, words.user});
    }
    // A sound file's copy is told only where it was made of what was read.
    if (damage || mending.copyKept) Add(account, MendingAccount(mending));
    if (!aside.isEmpty()) {
        account.user += kCrLf2 +
                        QStringLiteral("Le fichier tel qu'il était est gardé sous le nom ") +
                        aside + u'.';
    } else {
        // Tells the user the cost as well as the reason: until the file is kept aside the program
        // holds back its writes, so settings changed in the meantime are not saved.
        account.user += kCrLf2 + QStringLiteral("Il n'a pas pu être mis de côté (") +
                        Told(asideError) +
                        QStringLiteral(
                            ") : le programme n'y écrit rien tant qu'il ne l'est pas, et les "
                            "réglages qu'il devrait y enregistrer ne le sont pas.");
    }
    return account;
}

// For a file in which these characters are the only thing to tell. The subject is the full name,
// where DamageAccount passes "Il" because its opening has named the file.
Account UnheldAccount(const QString& fileName, const QList<Unheld>& unheld) {
    const Account words = UnheldWords(QStringLiteral("Le fichier de réglages ") + fileName, unheld);
    return {QStringLiteral("Warning: INI file: ") + fileName + QStringLiteral(": ") + words.log,
            words.user};
}

QString RepeatsLog(const QString& fileName, const QList<Repeat>& repeats) {
    QStringList lines;
    for (qsizetype i = 0; i < repeats.size() && i < kNamedSettings; ++i) {
        const Repeat& r = repeats[i];
        QString line = QStringLiteral("line %1 (").arg(r.line) + u'[' + r.section + u']';
        if (!r.key.isEmpty()) line += u' ' + r.key;
        line += QStringLiteral(", first at line %1").arg(r.firstLine);
        // An empty key marks a section given again. Its key lines are counted because they are
        // skipped with it; a section without any gets no such ending.
        if (r.key.isEmpty() && r.keys > 0) {
            line += r.keys == 1 ? QStringLiteral(", with its key")
                                : QStringLiteral(", with its %1 keys").arg(r.keys);
        }
        lines << line + u')';
    }
    QString text = lines.join(QStringLiteral(", "));
    if (repeats.size() > lines.size()) {
        text += QStringLiteral(" and %1 more").arg(repeats.size() - lines.size());
    }
    return QStringLiteral("Warning: INI file: ") + fileName +
           QStringLiteral(": given again, and not read (a read takes the first): ") + text;
}

// The file could not be opened, so there is no finding to describe: the reason takes the place of
// the list of damages, and only the copy can supply settings.
Account UnreadableAccount(const QString& fileName, const QString& reason, const QString& aside,
                          const QString& asideError, const Mending& mending) {
    Account account{QStringLiteral("Err: INI file unreadable: ") + fileName + QStringLiteral(" (") +
                        reason + u')',
                    QStringLiteral("Le fichier de réglages ") + fileName +
                        QStringLiteral(" ne peut pas être lu (") + Told(reason) +
                        QStringLiteral(")."),
                    QStringLiteral("ne peut pas être lu (") + Told(reason) + u')'};
    // When the copy gave the settings, on disk or in memory, MendingAccount tells it further down
    // and the sentence about defaults would contradict it.
    if (!mending.restored && !mending.inMemory) {
        account.log += QStringLiteral(": every value takes its default");
        account.user += QStringLiteral(" Tous ses réglages prennent leur valeur par défaut.");
    }
    if (!aside.isEmpty()) {
        account.log += QStringLiteral("; set aside as ") + aside;
    } else if (!asideError.isEmpty()) {
        // When both aside and asideError are empty nothing is said of setting the file aside,
        // neither here nor to the user, whereas DamageAccount takes an empty aside as a failure.
        account.log += QStringLiteral("; it could not be set aside (") + asideError + u')';
    }
    Add(account, MendingAccount(mending));
    if (!aside.isEmpty()) {
        account.user += kCrLf2 +
                        QStringLiteral("Le fichier illisible est mis de côté sous le nom ") +
                        aside + u'.';
    } else if (!asideError.isEmpty()) {
        account.user += kCrLf2 + QStringLiteral("Il n'a pas pu être mis de côté (") +
                        Told(asideError) + QStringLiteral(").");
    }
    return account;
}

}  // namespace Lib_Systeme::IniDamage
