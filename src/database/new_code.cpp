// The record code allocation of new_code.h: the numbering ranges of each base, the search down
// from the top of the range by key order, the numeric and alphanumeric successors, and the check
// that the candidate is free.
#include "database/new_code.h"

#include <optional>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/number_text.h"
#include "core/site_model.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_settings.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "system/ini.h"

namespace Lib_Data_BTrieve_2 {

namespace {

namespace Op = RecordManager::Op;
namespace Status = RecordManager::Status;

const QString kLabel = QStringLiteral("Lib_Data_BTrieve_2:New_Code");
const QString kPlusALabel = QStringLiteral("Lib_Data_BTrieve_2:DetermineNouveauCodePlusA");
const QString kPlusUnLabel = QStringLiteral("Lib_Data_BTrieve_2:DetermineNouveauCodePlusUn");
const QString kPlageLabel = QStringLiteral("Lib_Data_BTrieve_2:DetermineNouveauCodePlage");
const QString kSection = QStringLiteral("Mus_Numerotation");

// The ranges in index order: INI key and default (low bound then high bound).
struct RangeDef {
    const char* key;
    const char* defaultValue;
};
constexpr RangeDef kRanges[] = {
    {"Art", "00001ZZZZZ"},    {"CatMus", "00001000ZZ"}, {"CatJin", "JIN01JINZZ"},
    {"CatLin", "LIN01LINZZ"}, {"CatRub", "RUB01RUBZZ"}, {"CatInf", "INF01INFZZ"},
    {"Hor", "00001ZZZZZ"},    {"Exc", "00001ZZZZZ"},    {"Pre", "00001ZZZZZ"},
    {"MorMus", "00001ZZZZZ"}, {"MorJin", "00001ZZZZZ"}, {"MorLin", "00001ZZZZZ"},
    {"MorRub", "00001ZZZZZ"}, {"MorInf", "00001ZZZZZ"}, {"Gpe", "00001ZZZZZ"},
    {"Aut", "00001ZZZZZ"},    {"Com", "00001ZZZZZ"},    {"Int", "00001ZZZZZ"},
    {"Bnk", "00001ZZZZZ"},    {"Suj", "00001ZZZZZ"},    {"Alb", "00001ZZZZZ"},
    {"Dis", "00001ZZZZZ"},    {"Lot", "00001ZZZZZ"},    {"Deb", "00001ZZZZZ"},
    {"Fin", "00001ZZZZZ"},    {"Not", "00001ZZZZZ"},    {"Lab", "00001ZZZZZ"},
};
static_assert(std::size(kRanges) == std::tuple_size_v<decltype(NumberingRangeTable::Ranges)>);

constexpr int kArtistRange = 0;
constexpr int kMusicTrackRange = 9;  // prefixes "000" to "999"
constexpr int kNoRange = -1;

struct PrefixRange {
    const char* text;
    int range;
};
// The category ranges, by the first 3 characters of the caller's low bound.
constexpr PrefixRange kCategoryRanges[] = {{"JIN", 2}, {"LIN", 3}, {"RUB", 4}, {"INF", 5}};
// The kinds chosen by their prefix alone. The numeric prefixes "000" to "999" are tested apart;
// none of these lies between them, so the order of the tests does not matter.
constexpr PrefixRange kPrefixRanges[] = {
    {"HORLO", 6},  {"EXCLU", 7},  {"PRE", 8},    {"JIN", 10},   {"LIN", 11},
    {"RUB", 12},   {"INF", 13},   {"GROUP", 14}, {"AUTEU", 15}, {"COMPO", 16},
    {"INTER", 17}, {"BANKS", 18}, {"THEME", 19}, {"ALBUM", 20}, {"DISTR", 21},
    {"PAQUE", 22}, {"CODEI", 23}, {"CODEO", 24}, {"BKN", 25},   {"LABEL", 26},
};
// Code-table types whose codes count on one character.
constexpr const char* kOneCharacterTypes[] = {"VOIX ", "SONOR", "LIB01", "LIB02", "LIB03"};
// Category leads besides "000" to "999": their codes count on characters 4-5.
constexpr const char* kCategoryLeads[] = {"JIN", "LIN", "RUB", "INF", "PRE"};

constexpr int kMaxTakenCandidates = 100;  // a check gives up past this many taken candidates
constexpr int kTopRestartAttempt = 99;

bool IsDigitLead(const QString& text) {
    return text >= u"000" && text <= u"999";
}

template <std::size_t N>
bool IsOneOf(const QString& text, const char* const (&list)[N]) {
    for (const char* item : list) {
        if (text == QLatin1String(item)) return true;
    }
    return false;
}

int RangeOf(const QString& prefix, const QString& lowBound, int16_t fileNo) {
    if (prefix.isEmpty()) return fileNo == DbFile::Artists ? kArtistRange : kNoRange;
    if (prefix == u"CATEG") {
        const QString lead = lowBound.left(3);
        if (IsDigitLead(lead)) return 1;
        for (const PrefixRange& category : kCategoryRanges) {
            if (lead == QLatin1String(category.text)) return category.range;
        }
        return kNoRange;
    }
    if (IsDigitLead(prefix)) return kMusicTrackRange;
    for (const PrefixRange& kind : kPrefixRanges) {
        if (prefix == QLatin1String(kind.text)) return kind.range;
    }
    return kNoRange;
}

// A code of decimal digits, blanks around them allowed ("42   " is a short numeric code).
bool IsNumericCode(const QString& code) {
    const QString digits = BlankText::Trim(code);
    if (digits.isEmpty()) return false;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

bool AllNines(const QString& code) {
    if (code.isEmpty()) return false;
    for (QChar c : code) {
        if (c != u'9') return false;
    }
    return true;
}

bool StartsWithDigit(const QString& code) {
    return !code.isEmpty() && code[0] >= u'0' && code[0] <= u'9';
}

// The files whose records carry a code of their own, and the field that holds it. A code-table
// record's code follows its table type.
struct CodedFile {
    int16_t fileNo;
    const RecordLayout* layout;
    const FieldDef* code;
};
constexpr CodedFile kCodedFiles[] = {
    {DbFile::SalesReps, &SalesRepRecord::Layout, &SalesRepRecord::Code},
    {DbFile::BusinessSectors, &BusinessSectorRecord::Layout, &BusinessSectorRecord::Code},
    {DbFile::Clients, &ClientRecord::Layout, &ClientRecord::Code},
    {DbFile::Products, &ProductRecord::Layout, &ProductRecord::Code},
    {DbFile::TvThirdParty, &TvThirdPartyRecord::Layout, &TvThirdPartyRecord::Code},
    {DbFile::Artists, &ArtistRecord::Layout, &ArtistRecord::Code},
    {DbFile::Codes, &CodeRecord::Layout, &CodeRecord::Code},
    {DbFile::Tracks, &TrackRecord::Layout, &TrackRecord::Code},
    {DbFile::RecorderTracks, &RecorderTrackRecord::Layout, &RecorderTrackRecord::Code},
};

// The code of the record in the file's buffer; empty for a file without codes.
QString StoredCode(int16_t fileNo) {
    for (const CodedFile& file : kCodedFiles) {
        if (file.fileNo == fileNo) {
            return RecordImage(*file.layout, Db.DbRecordBuffer[fileNo]).Text(*file.code);
        }
    }
    return {};
}

QString StoredTableType() {
    return RecordImage(CodeRecord::Layout, Db.DbRecordBuffer[DbFile::Codes])
        .Text(CodeRecord::TableType);
}

// value + 1 on width digits, keeping the rightmost ones. Ten-digit codes go past the 32-bit range
// that N2S works in, hence the count of our own.
QString NextNumber(const QString& digits, int width) {
    const auto value = static_cast<int64_t>(Lib_Public::Val(digits));
    return QString::number(value + 1).rightJustified(width, u'0').right(width);
}

bool CountsAfterPrefix(int16_t fileNo) {
    return fileNo == DbFile::TvThirdParty || fileNo == DbFile::Tracks ||
           fileNo == DbFile::RecorderTracks;
}

// The configuration folder of a base. A base without one of its own shares the folder of the base
// in use, as every zone of a one-base site does.
QString ConfigFolderOf(int16_t base) {
    const QString& own = Site.Bases[base].ConfigFolder;
    if (!BlankText::IsBlank(own)) return Lib_Public::CheckRep(own);
    return Lib_Public::CheckRep(Site.Bases[Program.CurrentBase].ConfigFolder);
}

void LoadRanges(int16_t base) {
    NumberingRangeTable& table = Db.NumberingRanges[base];
    if (table.Loaded) return;
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        const QString range = DetermineNouveauCodePlage(
            base, kSection, QLatin1String(kRanges[i].key), QLatin1String(kRanges[i].defaultValue));
        table.Ranges[i] = {range.left(5), range.mid(5, 5)};
    }
    table.Loaded = true;
}

// One allocation: its bounds (which the search may widen) and the last key found.
class Allocation {
public:
    Allocation(int16_t base, int32_t station, const QString& prefix, int16_t fileNo)
        : base_(base), station_(station), prefix_(prefix), fileNo_(fileNo) {}

    QString Run(const QString& lowBound, const QString& highBound, int range) {
        low_ = lowBound;
        high_ = highBound;
        for (const bool restart : {false, true}) {
            if (range != kNoRange) {
                low_ = Db.NumberingRanges[base_].Ranges[range].Low;
                high_ = Db.NumberingRanges[base_].Ranges[range].High;
            }
            // Numeric codes come first: a first pass looks only below the top numeric code.
            const bool twoPasses = !restart && IsNumericCode(low_) && !IsNumericCode(high_) &&
                                   prefix_ != u"PRE" && prefix_ != u"CATEG" &&
                                   low_ < QString(low_.size(), u'9');
            std::optional<QString> candidate;
            bool fromNumericPass = false;
            for (int pass = 0; pass < (twoPasses ? 2 : 1) && !candidate; ++pass) {
                fromNumericPass = twoPasses && pass == 0;
                candidate =
                    Search(prefix_ + (fromNumericPass ? QString(low_.size(), u'9') : high_));
            }
            const QString result = candidate ? Check(*candidate) : QString();
            if (!result.isEmpty() || !(candidate && fromNumericPass)) return result;
        }
        return {};
    }

private:
    // The code of the record just read, with what it is counted against.
    struct CodeRead {
        QString code;
        QString lead;   // the category lead put before a category code
        int lowLength;  // the length a stored code must have to be counted
        int highLength;
    };

    CodeRead ReadCode() const {
        CodeRead read{
            StoredCode(fileNo_), {}, int(BlankText::Trim(low_).size()), int(high_.size())};
        if (fileNo_ == DbFile::Codes) {
            const QString type = StoredTableType();
            if (type == u"TYCLT") {
                read.code = read.code.left(2);
            } else if (IsOneOf(type, kOneCharacterTypes)) {
                read.code = read.code.left(1);
            } else if (type == u"CATEG") {
                const QString lead = low_.left(3);
                if (IsDigitLead(lead) || IsOneOf(lead, kCategoryLeads)) {
                    read.code = read.code.mid(3, 2);
                    read.lead = lead;
                    read.lowLength = int(BlankText::Trim(low_.mid(3, 2)).size());
                    read.highLength = int(high_.mid(3, 2).size());
                }
            }
        }
        if (CountsAfterPrefix(fileNo_) && !BlankText::IsBlank(prefix_)) {
            read.code = read.code.mid(prefix_.size());
        }
        return read;
    }

    // After the last numeric code come the letters: the high bound opens to the top of the
    // alphabet. A category code gets a candidate of its own width.
    QString AfterNines(const CodeRead& read) {
        high_ = QString(high_.size(), u'z');
        return DetermineNouveauCodePlusA(QString(read.highLength, u'A'), read.lead);
    }
    QString AfterLetters(const CodeRead& read) {
        high_ = QString(high_.size(), u'z');
        return DetermineNouveauCodePlusA(read.code, read.lead);
    }
    QString AfterNumber(const CodeRead& read) {
        return AllNines(read.code) ? AfterNines(read)
                                   : DetermineNouveauCodePlusUn(prefix_, low_, high_, fileNo_);
    }

    // key gets the key of the record found.
    int16_t Call(int16_t op, QString& key) {
        return Lib_Data_BTrieve::BTRieveStatus(base_, op, key, 0, fileNo_, station_, kLabel);
    }
    void Report() { ErreurBTrieve(base_, fileNo_, lastKey_, kLabel); }

    // The candidate above the highest code of the range below upperKey; none after a failure.
    std::optional<QString> Search(const QString& upperKey) {
        const QString lowerKey = prefix_ + low_;
        int16_t op = Op::GetLessOrEqual;
        QString key = upperKey;
        for (int attempt = 1;; ++attempt) {
            const int16_t status = Call(op, key);
            if (status == Status::EndOfFile) return low_;
            if (status != Status::Ok) {
                Report();
                return std::nullopt;
            }
            lastKey_ = key;
            if (lastKey_ < lowerKey) return low_;
            const CodeRead read = ReadCode();
            if (IsNumericCode(read.code)) {
                if (AllNines(read.code)) return AfterNines(read);
                // A stored code shorter than the range's is stepped over, never counted on.
                if (BlankText::Trim(read.code).size() >= read.lowLength) {
                    return DetermineNouveauCodePlusUn(prefix_, low_, high_, fileNo_);
                }
            } else if (attempt == 1 && StartsWithDigit(read.code)) {
                return WalkDown(upperKey);
            } else {
                return AfterLetters(read);
            }
            if (attempt == kTopRestartAttempt) {
                op = Op::GetLessOrEqual;
                key = prefix_ + high_;
            } else {
                op = Op::GetPrevious;
                key = lastKey_;
            }
        }
    }

    // Down from upperKey past the codes that begin with a digit but are not numbers.
    std::optional<QString> WalkDown(const QString& upperKey) {
        const QString lowerKey = prefix_ + low_;
        int16_t op = Op::GetLessOrEqual;
        QString key = upperKey;
        for (;;) {
            const int16_t status = Call(op, key);
            if (status == Status::EndOfFile) return std::nullopt;
            if (status != Status::Ok) {
                Report();
                return std::nullopt;
            }
            lastKey_ = key;
            if (lastKey_ < lowerKey) return low_;
            const CodeRead read = ReadCode();
            if (IsNumericCode(read.code)) return AfterNumber(read);
            if (!StartsWithDigit(read.code)) return AfterLetters(read);
            op = Op::GetPrevious;
            key = lastKey_;
        }
    }

    // The first free code from candidate on, within the high bound; empty when there is none.
    QString Check(QString candidate) {
        for (int taken = 0;; ++taken) {
            // No successor left at the top of the alphabet: the range is exhausted.
            if (candidate.isEmpty()) return {};
            if (prefix_ + candidate > prefix_ + high_ || taken > kMaxTakenCandidates) return {};
            QString key = prefix_ + candidate;
            const int16_t status = Call(Op::GetEqual, key);
            if (status == Status::KeyNotFound) return candidate;
            if (status != Status::Ok) {
                Report();
                return {};
            }
            lastKey_ = key;
            const CodeRead read = ReadCode();
            candidate = IsNumericCode(read.code) ? AfterNumber(read) : AfterLetters(read);
        }
    }

    int16_t base_;
    int32_t station_;
    QString prefix_;
    int16_t fileNo_;
    QString low_;
    QString high_;
    QString lastKey_;
};

}  // namespace

QString New_Code(int16_t base, int32_t station, const QString& prefix, const QString& lowBound,
                 const QString& highBound, int16_t fileNo) {
    Lib_Public::EntryTrace(kLabel);
    if (base < 0 || base >= kDbBases || fileNo < 0 || fileNo >= kDbFiles) {
        Lib_Public::ReportError(
            kLabel, ErrNo::OutOfRange,
            QStringLiteral("Subscript out of range: base %1, file %2").arg(base).arg(fileNo));
        return {};
    }
    QString result;
    Lib_Public::TrapStep(kLabel, [&] {
        LoadRanges(base);
        Allocation allocation(base, station, prefix, fileNo);
        result = allocation.Run(lowBound, highBound, RangeOf(prefix, lowBound, fileNo));
    });
    return result;
}

QString DetermineNouveauCodePlage(int16_t base, const QString& section, const QString& key,
                                  const QString& defaultValue) {
    Lib_Public::EntryTrace(kPlageLabel);
    QString value = defaultValue;
    if (base < 0 || base >= kDbBases) {
        Lib_Public::ReportError(kPlageLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: base %1").arg(base));
    } else {
        Lib_Public::TrapStep(kPlageLabel, [&] {
            const QString configFile = ConfigFolderOf(base) + QStringLiteral("QZ_PRG.ini");
            const QString localSwitch = Lib_Systeme::LectureIni(
                configFile, QStringLiteral("Mus_Numerotation_Local"), key, QStringLiteral("0FF"));
            const QString file = localSwitch == u"ON"
                                     ? Lib_Public::CheckRep(Settings.ZoneLocalFolder[base]) +
                                           QStringLiteral("QZ_LOC.ini")
                                     : configFile;
            value = Lib_Systeme::LectureIni(file, section, key, defaultValue);
        });
    }
    QString fill = QStringLiteral("0");
    return Lib_Public::Calibre(value, fill, 10);
}

QString DetermineNouveauCodePlusA(const QString& code, const QString& lead) {
    Lib_Public::EntryTrace(kPlusALabel);
    if (code.isEmpty()) return lead;
    QString next = code;
    next.replace(u' ', u'0');
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        const QChar c = next[i];
        if ((c >= u'0' && c <= u'8') || (c >= u'A' && c <= u'Y') || (c >= u'a' && c <= u'y')) {
            next[i] = QChar(c.unicode() + 1);
            return lead + next;
        }
        if (c == u'9') {
            next[i] = u'A';
            return lead + next;
        }
        if (c != u'Z' && c != u'z') return lead + next;
        next[i] = u'0';
    }
    // The carry ran past the first character: nothing follows the top of the alphabet, and
    // going round to "00000" would hand out a code below the range.
    return {};
}

QString DetermineNouveauCodePlusUn(const QString& prefix, const QString& lowBound,
                                   const QString& /*highBound*/, int16_t fileNo) {
    Lib_Public::EntryTrace(kPlusUnLabel);
    if (fileNo < 0 || fileNo >= kDbFiles) {
        Lib_Public::ReportError(kPlusUnLabel, ErrNo::OutOfRange,
                                QStringLiteral("Subscript out of range: file %1").arg(fileNo));
        return {};
    }
    const QString code = StoredCode(fileNo);
    switch (fileNo) {
        case DbFile::SalesReps:
        case DbFile::Clients: return NextNumber(code, 8);
        case DbFile::BusinessSectors:
        case DbFile::Products: return NextNumber(code, 10);
        case DbFile::TvThirdParty:
        case DbFile::Tracks:
        case DbFile::RecorderTracks:
            // Behind a prefix the code counts on the 5 characters after the 3-character nature.
            if (BlankText::IsBlank(prefix)) return NextNumber(code, 8);
            return NextNumber(code.mid(3, 5), 5);
        case DbFile::Artists: return NextNumber(BlankText::Trim(code), 5);
        case DbFile::Codes: {
            const QString type = StoredTableType();
            if (type == u"TYCLT") return NextNumber(code.left(2), 2) + QStringLiteral("   ");
            if (IsOneOf(type, kOneCharacterTypes)) {
                return NextNumber(code.left(1), 1) + QStringLiteral("    ");
            }
            const QString lead = lowBound.left(3);
            if (type == u"CATEG" && IsOneOf(lead, kCategoryLeads)) {
                return lead + NextNumber(code.mid(3, 2), 2);
            }
            return NextNumber(BlankText::Trim(code), 5);
        }
        default: return {};
    }
}

}  // namespace Lib_Data_BTrieve_2
