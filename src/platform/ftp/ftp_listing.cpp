// The listing reader of ftp_listing.h. A server answers LIST in the form of its own system, and
// the suite meets both: "ls -l" lines, written in the C locale (English month names whatever this
// computer's settings), with owners and groups as the server's system names them (numbers, names
// holding blanks, or none), and the DOS-style lines of Windows servers ("12-17-26  06:43AM  65245
// name", "<DIR>" in place of a folder's size).
#include "platform/ftp/ftp_listing.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace Net {

namespace {

constexpr std::array<const char*, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};

// The nine rwx characters and the bit each one sets.
constexpr std::array<int32_t, 9> kModeBits = {
    FtpPerm::OwnerRead, FtpPerm::OwnerWrite, FtpPerm::OwnerExec,
    FtpPerm::GroupRead, FtpPerm::GroupWrite, FtpPerm::GroupExec,
    FtpPerm::OtherRead, FtpPerm::OtherWrite, FtpPerm::OtherExec};

int MonthOf(const QString& name) {
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) return int(i) + 1;
    }
    return 0;
}

int32_t ModeBits(QChar type, const QString& mode) {
    int32_t bits = type == QLatin1Char('l') ? FtpPerm::Link : 0;
    for (int i = 0; i < 9 && i < mode.size(); ++i) {
        const QChar c = mode[i];
        // "S" and "T" mark the set-id and sticky bits without the execute right.
        const bool set = c != QLatin1Char('-') && c != QLatin1Char('S') && c != QLatin1Char('T');
        if (set) bits |= kModeBits[size_t(i)];
    }
    return bits;
}

// "May 17 14:32" (this year, or last year when that would be in the future) or "May 17  2023".
QString DateText(const QString& month, const QString& day, const QString& timeOrYear,
                 const QDate& today) {
    const QString asSent = month + QLatin1Char(' ') + day + QLatin1Char(' ') + timeOrYear;
    const int m = MonthOf(month);
    if (m == 0) return asSent;
    QDateTime when;
    if (timeOrYear.contains(QLatin1Char(':'))) {
        const QTime time = QTime::fromString(timeOrYear, QStringLiteral("H:mm"));
        QDate date(today.year(), m, day.toInt());
        if (date.isValid() && date > today.addDays(1)) date = date.addYears(-1);
        when = QDateTime(date, time);
    } else {
        when = QDateTime(QDate(timeOrYear.toInt(), m, day.toInt()), QTime(0, 0));
    }
    return when.isValid() ? when.toString(Qt::ISODate) : asSent;
}

// Sizes beyond the 32-bit range cannot be shown in the panel's column as the component gives
// them; they are held at the largest value rather than wrapped to a negative one.
int32_t SizeOf(const QString& digits) {
    return int32_t(qMin<qint64>(digits.toLongLong(), INT32_MAX));
}

// The type and the rights, the link count where the server writes one, the owner and the group as
// the server writes them (names holding blanks, numbers, or none at all), then the size: the number
// right before the date ("May 17 14:32", or "May 17  2023" beyond six months), which is what tells
// where the owner's and the group's words end. today: null to leave the date as sent.
bool ReadUnixLine(const QString& text, const QDate* today, FtpEntry& entry) {
    static const QRegularExpression line(
        QStringLiteral(R"(^(?<type>[-dlbcps])(?<mode>\S{9})\S*\s+(?:\d+\s+)?)"
                       R"((?:(?<people>.*?)\s+)?(?<size>\d+)\s+)"
                       R"((?<month>jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)\s+)"
                       R"((?<day>\d{1,2})\s+(?<when>\d{1,2}:\d{2}|\d{4})\s(?<name>.+)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch()) return false;
    const QChar type = match.captured(u"type").at(0).toLower();
    entry.Name = match.captured(u"name").trimmed();
    if (type == QLatin1Char('l')) {
        const qsizetype arrow = entry.Name.indexOf(QStringLiteral(" -> "));
        if (arrow >= 0) entry.Name.truncate(arrow);
    }
    entry.Permissions = ModeBits(type, match.captured(u"mode"));
    entry.IsDirectory = type == QLatin1Char('d');
    // The owner is the first word, the group what follows it.
    const QString people = match.captured(u"people").trimmed();
    const qsizetype blank = people.indexOf(QRegularExpression(QStringLiteral(R"(\s)")));
    entry.Owner = blank < 0 ? people : people.left(blank);
    entry.Group = blank < 0 ? QString() : people.mid(blank).trimmed();
    entry.Size = SizeOf(match.captured(u"size"));
    const QString month = match.captured(u"month");
    const QString day = match.captured(u"day");
    const QString when = match.captured(u"when");
    entry.Date = today != nullptr ? DateText(month, day, when, *today)
                                  : month + QLatin1Char(' ') + day + QLatin1Char(' ') + when;
    return true;
}

// "MM-DD-YY" or "MM-DD-YYYY", then the time on the 12-hour clock ("06:43AM") or the 24-hour one.
// A two-digit year is read as strptime's %y reads it: 69 to 99 in the 1900s, 00 to 68 in the
// 2000s.
QString DosDateText(const QRegularExpressionMatch& match) {
    const QString asSent = match.captured(u"date") + QLatin1Char(' ') + match.captured(u"time");
    const QString yearText = match.captured(u"year");
    int year = yearText.toInt();
    if (yearText.size() == 2) year += year >= 69 ? 1900 : 2000;
    int hour = match.captured(u"hour").toInt();
    const QString half = match.captured(u"half").toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12) return asSent;
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QDateTime when(
        QDate(year, match.captured(u"month").toInt(), match.captured(u"day").toInt()),
        QTime(hour, match.captured(u"minute").toInt()));
    return when.isValid() ? when.toString(Qt::ISODate) : asSent;
}

bool ReadDosLine(const QString& text, bool dates, FtpEntry& entry) {
    static const QRegularExpression line(
        QStringLiteral(R"(^(?<date>(?<month>\d{1,2})-(?<day>\d{1,2})-(?<year>\d{2}|\d{4}))\s+)"
                       R"((?<time>(?<hour>\d{1,2}):(?<minute>\d{2})\s?(?<half>[AaPp][Mm])?)\s+)"
                       R"((?<size><DIR>|\d+)\s+(?<name>.+)$)"));
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch()) return false;
    entry.Name = match.captured(u"name").trimmed();
    entry.IsDirectory = match.captured(u"size") == QLatin1String("<DIR>");
    entry.Size = entry.IsDirectory ? 0 : SizeOf(match.captured(u"size"));
    entry.Date = dates ? DosDateText(match)
                       : match.captured(u"date") + QLatin1Char(' ') + match.captured(u"time");
    return true;
}

// Lines that carry no entry by their nature: a blank line, and the "total" line of "ls -l".
bool NoEntryLine(const QString& text) {
    static const QRegularExpression total(QStringLiteral(R"(^total\s+\d+\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return text.trimmed().isEmpty() || total.match(text).hasMatch();
}

std::vector<FtpEntry> Entries(const QByteArray& answer, const QDate* today, QStringList* unread) {
    std::vector<FtpEntry> entries;
    const QStringList lines =
        QString::fromUtf8(answer).split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString& text : lines) {
        FtpEntry entry;
        if (!ReadUnixLine(text, today, entry) && !ReadDosLine(text, today != nullptr, entry)) {
            if (unread != nullptr && !NoEntryLine(text)) *unread << text;
            continue;
        }
        if (entry.Name == QLatin1String(".") || entry.Name == QLatin1String("..")) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

std::vector<FtpEntry> ParseListing(const QByteArray& answer, const QDate& today) {
    return Entries(answer, &today, nullptr);
}

std::vector<FtpEntry> ListedEntries(const QByteArray& answer, QStringList* unread) {
    return Entries(answer, nullptr, unread);
}

bool ShowsDotNames(const QByteArray& answer) {
    const std::vector<FtpEntry> entries = ListedEntries(answer);
    return std::any_of(entries.begin(), entries.end(), [](const FtpEntry& entry) {
        return entry.Name.startsWith(QLatin1Char('.'));
    });
}

}  // namespace Net
