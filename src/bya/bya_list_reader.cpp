// The Bya list answer reader (bya_list_reader.h). An album ("parution") gives its rows one colour
// and shows its artist, genre, label and file states over all its rows; a title ("track") gives a
// row, and each further sound link of the title a further row with the same title columns.
//
// Everything a title shows comes from that title or its album: a title without duration, links
// or persons shows none, and the descriptor id and the title persons fill only that title's rows,
// so one title never takes another's length, sound or detail id (the detail id is the key of a
// title for the detail request and the selection).
#include "bya/bya_list_reader.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "bya/bya_files.h"
#include "bya/bya_format_filter.h"
#include "bya/bya_grid_layout.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/number_text.h"
#include "platform/grid/spread_model.h"
#include "system/files.h"

namespace Lib_Bya {

namespace {

const QString kLabel = QStringLiteral("Lib_Bya:ParseDataListXML");

namespace Col = Lib_Tableur::ByaCol;

struct Rgb {
    int r, g, b;
};
// The colour of an album by its rank on the page, modulo 10.
constexpr std::array<Rgb, 10> kAlbumColours{{{255, 255, 192},
                                             {255, 255, 128},
                                             {255, 255, 64},
                                             {255, 255, 0},
                                             {228, 225, 0},
                                             {192, 192, 0},
                                             {160, 160, 0},
                                             {128, 128, 0},
                                             {96, 96, 0},
                                             {80, 80, 0}}};

// The persons of an album, by the value of their "type"; those of a title are the three below.
enum AlbumPerson {
    Artiste,
    Auteur,
    Compositeur,
    Interprete,
    Distributeur,
    Editeur,
    Label,
    kPersons
};
constexpr std::array<const char*, kPersons> kAlbumPersonTypes{
    "Artiste", "Auteur", "Compositeur", "Interprete", "Distributeur", "Editeur", "Label"};

struct TitlePersonColumn {
    const char* type;
    int col;
};
constexpr std::array<TitlePersonColumn, 3> kTitlePersonColumns{
    {{"Auteur", Col::Author}, {"Compositeur", Col::Composer}, {"Interprete", Col::Performer}}};

// Columns that show the album's first row over all its rows.
constexpr std::array<int, 7> kAlbumSpanColumns{Col::Artist,      Col::Genre, Col::Distributor,
                                               Col::Publisher,   Col::Label, Col::CoverProgress,
                                               Col::NewsProgress};

const QString kHundred = QStringLiteral("100");

// The rows one page may hold. A page of the service has at most fifty titles of a few formats
// each; an answer of thousands more is not one, and every row costs the grid its cells (some
// 20 KB a row once shown): the reading stops there and the log says so.
constexpr int kMaxListRows = 1000;

double RoundHalfEven(double value) {
    return std::nearbyint(value);  // the default rounding mode takes halves to the even number
}

bool Blank(const QString& text) {
    return text.trimmed().isEmpty();
}

class ListReading {
public:
    explicit ListReading(ByaListTarget& target) : t_(target), grid_(target.grid) {}

    void Album(const pugi::xml_node& parution, const QString& albumId);
    // The page is full: the rest of the answer is left out.
    bool Full() const { return full_; }

private:
    void Track(const pugi::xml_node& track, const QString& trackNumber);
    void Link(const pugi::xml_node& link, const QString& type);
    void SoundLink(const QString& text);
    void NewsLink(const QString& text);
    void TitlePersons(const pugi::xml_node& persons);
    // Appends row counter + 1 from the working values; false (and no row) when it failed.
    bool WriteRow();
    void FirstRowFiles();
    // Writes value into col of the current row, then into the blank cells just above it within
    // the current title.
    void FillUpwards(int col, const QString& value);
    std::optional<int32_t> Milliseconds(const QString& text);
    bool Exists(const QString& file) const { return Lib_Systeme::File_Exist(file, kLabel, false); }

    ByaListTarget& t_;
    Grid::SpreadModel& grid_;
    int row_ = 0;       // the row counter: the last row written
    int titleRow_ = 0;  // the first row of the current title
    // Album values.
    QString albumId_, albumTitle_, coverId_, albumGenre_, newsId_, linkLabel_, title_;
    std::array<QString, kPersons> persons_;
    // Title values.
    QString trackNumber_, titleGenre_, soundLinkText_;
    std::optional<int32_t> duration_;
    int linkOrdinal_ = 0;
    bool full_ = false;
};

void ListReading::Album(const pugi::xml_node& parution, const QString& albumId) {
    albumId_ = albumId;
    albumTitle_.clear();
    coverId_.clear();
    albumGenre_.clear();
    for (QString& person : persons_) person.clear();
    newsId_.clear();
    linkLabel_.clear();
    title_.clear();

    grid_.SetRedraw(false);
    for (const pugi::xml_node& child : parution.children()) {
        if (NameIs(child, "title")) {
            albumTitle_ = WholeText(child);
        } else if (NameIs(child, "cover")) {
            coverId_ = WholeText(child);
        } else if (NameIs(child, "genre")) {
            albumGenre_ = WholeText(child);
        } else if (NameIs(child, "persons")) {
            for (const pugi::xml_node& person : child.children()) {
                if (!NameIs(person, "person")) continue;
                for (const pugi::xml_attribute& a : person.attributes()) {
                    if (!NameIs(a, "type")) continue;
                    for (int p = 0; p < kPersons; ++p) {
                        if (ValueOf(a).compare(QLatin1String(kAlbumPersonTypes[size_t(p)]),
                                               Qt::CaseInsensitive) == 0)
                            persons_[size_t(p)] = WholeText(person);
                    }
                }
            }
        } else if (NameIs(child, "tracks")) {
            for (const pugi::xml_node& track : child.children()) {
                if (full_) break;
                if (!NameIs(track, "track")) continue;
                // A title without a track number gives no row.
                for (const pugi::xml_attribute& a : track.attributes()) {
                    if (!NameIs(a, "track_number")) continue;
                    Lib_Public::TrapStep(kLabel, [&] { Track(track, ValueOf(a)); });
                    break;
                }
            }
        }
    }
    grid_.SetRedraw(true);
}

void ListReading::Track(const pugi::xml_node& track, const QString& trackNumber) {
    const double number = RoundHalfEven(Lib_Public::Val(trackNumber));
    trackNumber_ = Lib_Public::N2S(number < 1 ? 1 : number, 2, 0, QStringLiteral("0"));
    titleGenre_.clear();
    soundLinkText_.clear();
    duration_.reset();
    pugi::xml_node links, persons;
    for (const pugi::xml_node& child : track.children()) {
        if (NameIs(child, "title")) {
            title_ = WholeText(child);
        } else if (NameIs(child, "duration")) {
            duration_ = Milliseconds(WholeText(child));
        } else if (NameIs(child, "genre")) {
            titleGenre_ = WholeText(child);
        } else if (NameIs(child, "links")) {
            links = child;
        } else if (NameIs(child, "persons")) {
            persons = child;
        }
    }

    // Album change; the first title of a reading always starts one, so that an album without an
    // id at the head of the answer neither borrows an earlier page's colour nor spans from a row
    // of that page.
    ByaListAlbum& album = t_.album;
    if (album.ByaAlbumCount == 0 || albumId_ != album.ByaLastAlbumId) {
        const Rgb& c = kAlbumColours[size_t(album.ByaAlbumCount % 10)];
        album.ByaAlbumColor = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
        ++album.ByaAlbumCount;
        album.ByaLastAlbumId = albumId_;
        album.ByaAlbumFirstRow = row_ + 1;
    }
    if (!WriteRow()) return;
    titleRow_ = row_;
    FirstRowFiles();

    linkOrdinal_ = 0;
    for (const pugi::xml_node& link : links.children()) {
        if (!NameIs(link, "link")) continue;
        for (const pugi::xml_attribute& a : link.attributes()) {
            if (NameIs(a, "lib")) {
                ++linkOrdinal_;
                linkLabel_ = ValueOf(a);
            } else if (NameIs(a, "type")) {
                Lib_Public::TrapStep(kLabel, [&] { Link(link, ValueOf(a)); });
            }
        }
    }
    TitlePersons(persons);
}

std::optional<int32_t> ListReading::Milliseconds(const QString& text) {
    const double ms = RoundHalfEven(Lib_Public::Val(text));
    if (!(ms >= std::numeric_limits<int32_t>::min() && ms <= std::numeric_limits<int32_t>::max())) {
        Lib_Public::ReportError(kLabel, ErrNo::Overflow,
                                QStringLiteral("Overflow: duration: ") + text.left(40));
        return std::nullopt;
    }
    return int32_t(ms);
}

bool ListReading::WriteRow() {
    if (row_ >= kMaxListRows) {
        if (!full_) {
            Lib_Public::TraceLog(
                QStringLiteral("Bya: List answer longer than a page: cut at %1 rows")
                    .arg(kMaxListRows));
        }
        full_ = true;
        return false;
    }
    const int r = row_ + 1;
    std::array<std::optional<QString>, Lib_Tableur::kByaColumnCount + 1> cells;
    cells[Col::ReleaseId] = albumId_;
    cells[Col::Album] = albumTitle_;
    cells[Col::TrackNumber] = trackNumber_;
    cells[Col::Title] = title_;
    cells[Col::CoverId] = coverId_;
    cells[Col::Length] = QString();
    cells[Col::DurationMs] = QString();
    if (duration_) {
        const auto seconds = int32_t(RoundHalfEven(*duration_ / 1000.0));
        cells[Col::Length] =
            Lib_Public::Tps2MinSec(seconds, 3, QString(), kLabel, false).replace(u':', u'.');
        cells[Col::DurationMs] = QString::number(*duration_);
    }
    cells[Col::Artist] = persons_[Artiste];
    cells[Col::Genre] = Blank(titleGenre_) ? albumGenre_ : titleGenre_;
    cells[Col::Author] = persons_[Auteur];
    cells[Col::Composer] = persons_[Compositeur];
    cells[Col::Performer] = persons_[Interprete];
    cells[Col::Distributor] = persons_[Distributeur];
    cells[Col::Publisher] = persons_[Editeur];
    cells[Col::Label] = persons_[Label];
    cells[Col::CoverProgress] = QString();
    cells[Col::NewsProgress] = QString();
    cells[Col::SoundProgress] = QString();
    cells[Col::Local] = QStringLiteral("0");
    cells[Col::SoundFile] = QString();
    cells[Col::CoverFile] = QString();
    cells[Col::NewsId] = newsId_;
    cells[Col::NewsFile] = QString();

    const ByaListAlbum& album = t_.album;
    const bool written = Lib_Public::TrapStep(kLabel, [&] {
        grid_.SetRowCount(r);
        grid_.SetRow(r);
        grid_.SetCol(Grid::kAll);
        grid_.SetBackColor(QColor(QRgb(album.ByaAlbumColor)));
        for (int c = 1; c <= Lib_Tableur::kByaColumnCount; ++c)
            if (cells[size_t(c)]) grid_.SetCellText(c, r, *cells[size_t(c)]);
        for (int c : kAlbumSpanColumns)
            grid_.AddCellSpan(c, album.ByaAlbumFirstRow, 1, r - album.ByaAlbumFirstRow + 1);
    });
    if (!written) {
        // A row only partly written is taken back rather than left among the good ones.
        Lib_Public::TrapStep(kLabel, [&] { grid_.SetRowCount(row_); });
        return false;
    }
    row_ = r;
    return true;
}

void ListReading::FirstRowFiles() {
    if (!Blank(coverId_)) {
        const QString cover = ByaWorkFile(t_.workFolder, coverId_, QLatin1String(kCoverSuffix));
        if (Exists(cover)) {
            grid_.SetCellText(Col::CoverFile, row_, cover);
            grid_.SetCellText(Col::CoverProgress, row_, kHundred);
        }
    }
    if (!Blank(newsId_)) {
        const QString news = ByaWorkFile(t_.workFolder, newsId_, QLatin1String(kNewsSuffix));
        if (Exists(news)) {
            grid_.SetCellText(Col::NewsFile, row_, news);
            grid_.SetCellText(Col::NewsProgress, row_, kHundred);
        }
    }
}

void ListReading::Link(const pugi::xml_node& link, const QString& type) {
    const auto has = [this](const char* word) {
        return linkLabel_.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    const QString text = WholeText(link);
    if (type == u"1") {
        if (has("Phone")) return;
        if (has("XML")) {
            if (linkLabel_ == u"XML Descripteur")
                FillUpwards(Col::DetailId, Blank(soundLinkText_) ? text : soundLinkText_);
            return;
        }
        SoundLink(text);
    } else if (type == u"3") {
        if (has("News")) {
            NewsLink(text);
        } else if (has("XML")) {
            FillUpwards(Col::DetailId, text);
        }
    }
}

void ListReading::SoundLink(const QString& text) {
    soundLinkText_ = text;
    if (linkOrdinal_ != 1 && !WriteRow()) return;
    grid_.SetCellText(Col::SoundNumber, row_,
                      Lib_Public::N2S(linkOrdinal_, 2, 0, QStringLiteral("0")));
    grid_.SetCellText(Col::Format, row_, linkLabel_);
    grid_.SetCellText(Col::SoundId, row_, soundLinkText_);

    if (!t_.formats.contains(linkLabel_, Qt::CaseSensitive)) t_.formats.append(linkLabel_);
    // A choice beyond the list's entries filters nothing.
    const int chosen = t_.selectedFormat < t_.formats.size() ? t_.selectedFormat : 0;
    const bool shown =
        FormatShown(chosen, chosen < 1 ? QString() : t_.formats.at(chosen), linkLabel_);
    grid_.SetRow(row_);
    grid_.SetCol(Grid::kAll);
    grid_.SetRowHidden(!shown);

    const QString sound = ByaSoundWorkFile(t_.workFolder, soundLinkText_, linkLabel_);
    if (Exists(sound)) {
        grid_.SetCellText(Col::SoundProgress, row_, kHundred);
        grid_.SetCellText(Col::Local, row_, QStringLiteral("1"));
        grid_.SetCellText(Col::SoundFile, row_, sound);
    }
}

void ListReading::NewsLink(const QString& text) {
    newsId_ = text;
    const QString news = ByaWorkFile(t_.workFolder, newsId_, QLatin1String(kNewsSuffix));
    const bool there = Exists(news);
    const auto give = [&](int row) {
        grid_.SetCellText(Col::NewsId, row, newsId_);
        if (there) {
            grid_.SetCellText(Col::NewsFile, row, news);
            grid_.SetCellText(Col::NewsProgress, row, kHundred);
        }
    };
    give(row_);
    // The news belongs to the album: its earlier titles on the page get it too.
    for (int r = row_ - 1; r >= 1; --r) {
        if (grid_.CellText(Col::ReleaseId, r) == albumId_ && Blank(grid_.CellText(Col::NewsId, r)))
            give(r);
    }
}

void ListReading::TitlePersons(const pugi::xml_node& persons) {
    for (const pugi::xml_node& person : persons.children()) {
        if (!NameIs(person, "person")) continue;
        for (const pugi::xml_attribute& a : person.attributes()) {
            if (!NameIs(a, "type")) continue;
            for (const TitlePersonColumn& tp : kTitlePersonColumns) {
                if (ValueOf(a).compare(QLatin1String(tp.type), Qt::CaseInsensitive) == 0)
                    FillUpwards(tp.col, WholeText(person));
            }
        }
    }
}

void ListReading::FillUpwards(int col, const QString& value) {
    grid_.SetCellText(col, row_, value);
    for (int r = row_ - 1; r >= titleRow_; --r) {
        if (!Blank(grid_.CellText(col, r))) break;
        grid_.SetCellText(col, r, value);
    }
}

}  // namespace

AnswerFile ParseDataListXML(const QString& path, ByaListTarget& target) {
    Lib_Public::EntryTrace(kLabel);
    Lib_Public::TrapStep(kLabel, [&] { target.grid.SetRowCount(0); });
    target.album.ByaAlbumCount = 0;
    target.album.ByaLastAlbumId.clear();

    pugi::xml_document doc;
    const AnswerFile loaded = LoadAnswer(path, kLabel, doc);
    if (loaded == AnswerFile::Missing) ShowFileNotFound(path);
    if (loaded != AnswerFile::Read) return loaded;

    ListReading reading(target);
    ForEachElementNamed(doc, "parution", [&](const pugi::xml_node& parution) {
        const pugi::xml_attribute id = parution.attribute("id");
        if (!id || reading.Full()) return;
        Lib_Public::TrapStep(kLabel, [&] { reading.Album(parution, ValueOf(id)); });
        // Repainting comes back even when the album failed half-way.
        target.grid.SetRedraw(true);
    });
    return AnswerFile::Read;
}

AnswerFile ParseDataListXML(const QString& path, Grid::SpreadModel& grid, QComboBox& formats,
                            ByaListAlbum& album, const QString& workFolder) {
    QStringList entries;
    for (int i = 0; i < formats.count(); ++i) entries.append(formats.itemText(i));
    const int known = int(entries.size());
    ByaListTarget target{grid, entries, formats.currentIndex(), album, workFolder};
    const AnswerFile result = ParseDataListXML(path, target);
    Lib_Public::TrapStep(kLabel, [&] {
        const QSignalBlocker quiet(formats);
        const int chosen = formats.currentIndex();
        for (int i = known; i < entries.size(); ++i) formats.addItem(entries.at(i));
        formats.setCurrentIndex(chosen);
    });
    return result;
}

}  // namespace Lib_Bya
