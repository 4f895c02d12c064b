// The artist edit record and its codecs. The stored record keeps numbers as zero-padded texts and
// yes/no as "O"/"N"; the edit record holds them as numbers and Booleans for the sheet.
#include "records/artist_edit_buffer.h"

#include "core/error_reporter.h"
#include "core/number_text.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "records/label_lookups.h"
#include "state/fresh_run.h"

// Reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
ArtistEditData ArtistEditBuffer;

namespace {
// A fresh run replaces the whole edit record with a default one, so no artist from an earlier run
// stays in it.
const FreshRun::Registration kFreshRun([] { ArtistEditBuffer = ArtistEditData(); });
}  // namespace

namespace Lib_Records {

namespace {

namespace A = ArtistRecord;

// Stored quota character and the sheet's choice index, in the sheet's order.
struct QuotaPair {
    const char* stored;
    const char* index;
};
// Read in both directions: loading looks up the stored character, saving looks up the index. Each
// column must therefore stay free of duplicates. A stored "-" is index "2" on the sheet, and index
// "2" is saved as "-".
constexpr QuotaPair kQuota[] = {{"O", "0"}, {"N", "1"}, {"-", "2"}, {"1", "3"}};

// Gives a whole number padded with zeros on the left: 7 at width 2 is "07", and 12 at width 4 is
// "0012".
QString Digits(double value, int16_t width) {
    return Lib_Public::N2S(value, width, 0, QStringLiteral("0"));
}
QString Flag(bool on) {
    return on ? QStringLiteral("O") : QStringLiteral("N");
}
// Reverses Digits: "0012" gives 12, and a field without a leading number gives 0.
int32_t Number(const RecordImage& image, const FieldDef& field) {
    return int32_t(Lib_Public::Val(image.Text(field)));
}
// Puts the places of a repeated field into one string. field.width covers all places together, so
// each gets width / count characters. Padding each one keeps an empty place from shifting the
// later ones: with a width of 20 and 4 places, the third code starts at character 10.
QString Joined(const RecordImage& image, const FieldDef& field) {
    QString all;
    for (int i = 0; i < field.count; ++i)
        all += image.Text(field, i).leftJustified(field.width / field.count, ' ');
    return all;
}
// Reverses Joined by cutting the string into equal pieces. Past the end of a short string mid()
// gives an empty text, so the remaining places are emptied rather than left with their old codes.
void SetPlaces(RecordImage& image, const FieldDef& field, const QString& codes) {
    const int width = field.width / field.count;
    for (int i = 0; i < field.count; ++i) image.SetText(field, codes.mid(i * width, width), i);
}

}  // namespace

// Fills the edit record from a stored one. Fields set before a fault in the trapped step keep
// their new values, and the later ones keep what edit held before.
void ArtistFromRecord(const QByteArray& record, int16_t base, int16_t station,
                      ArtistEditData& edit) {
    Lib_Public::TrapStep(QStringLiteral("Lib_Records:ArtistFromRecord"), [&] {
        QByteArray bytes = record;
        const RecordImage image(A::Layout, bytes);
        // Codes keep their full width of 5, trailing blanks included, while labels are trimmed for
        // the sheet.
        edit.Code = image.Text(A::Code).leftJustified(5, ' ');
        edit.SortLabel = image.Text(A::SortLabel).trimmed();
        edit.Label = image.Text(A::Label).trimmed();
        edit.ExportLabel = image.Text(A::ExportLabel).trimmed();
        // The count is saved with four digits, so 9999 still fits 16 bits. The duration below has
        // eight digits and needs 32.
        edit.TrackCount = int16_t(Number(image, A::TrackCount));
        edit.TotalDuration = Number(image, A::TotalDuration);
        edit.HasTracks = image.Text(A::HasTracks).leftJustified(1, ' ');
        // Only "N" switches this off, so a blank field counts as protected. ExcludeFromReport is
        // read the same way, but ForbiddenActive needs an explicit "O", so a blank there means no.
        edit.Protected = image.Text(A::Protected) != QStringLiteral("N");
        edit.ProtectDays = int16_t(Number(image, A::ProtectDays));
        edit.ProtectHours = int16_t(Number(image, A::ProtectHours));
        edit.ProtectMinutes = int16_t(Number(image, A::ProtectMinutes));
        edit.WebSite = image.Text(A::WebSite).trimmed();
        edit.MaxPlaysPerDay = int16_t(Number(image, A::MaxPlaysPerDay));
        edit.PlayCountValid = image.Text(A::PlayCountValid).leftJustified(1, ' ');
        // This count is stored as a binary 16-bit number, not as text like the other numbers, so
        // it does not go through Number.
        edit.PlayCount = image.Int16(A::PlayCount);
        edit.MusicStoryId = image.Text(A::MusicStoryId).trimmed();
        edit.ExcludeFromReport = image.Text(A::ExcludeFromReport) != QStringLiteral("N");
        edit.ExclusionCode = image.Text(A::ExclusionCode).leftJustified(5, ' ');
        edit.ForbiddenActive = image.Text(A::ForbiddenActive) == QStringLiteral("O");
        edit.ForbiddenDays = int16_t(Number(image, A::ForbiddenDays));
        edit.ForbiddenHours = int16_t(Number(image, A::ForbiddenHours));
        edit.ForbiddenMinutes = int16_t(Number(image, A::ForbiddenMinutes));
        edit.ForbiddenArtists = Joined(image, A::ForbiddenArtists);
        // The default for a stored character that the table does not know. Saving such an artist
        // then writes "-" in its place.
        edit.Quota = QStringLiteral("2");
        for (const QuotaPair& pair : kQuota) {
            if (image.Text(A::Quota) == QLatin1String(pair.stored)) {
                edit.Quota = QLatin1String(pair.index);
            }
        }
        edit.DefaultSonorities = Joined(image, A::DefaultSonorities);
        edit.DefaultVoices = Joined(image, A::DefaultVoices);
        edit.Groups = Joined(image, A::Groups);
        // The duplicate settings and the change mark belong to the editing session and not to the
        // record, so loading an artist resets them.
        edit.DuplicateMode = false;
        edit.DuplicateImage = false;
        edit.DuplicateNote = false;
        edit.DuplicateSource = QString(5, ' ');
        edit.Changed = false;
    });
    // The label is looked up from the code and is not part of the stored record. The call must
    // follow the step above, which sets ExclusionCode.
    edit.ExclusionLabel = Lib_Web::LibExclusion(base, station, edit.ExclusionCode);
}

// Writes into the caller's bytes through the view, so fields not set here keep their content. For
// a changed artist, pass the record as it was read.
void ArtistToRecord(const ArtistEditData& edit, QByteArray& record) {
    Lib_Public::TrapStep(QStringLiteral("Lib_Records:ArtistToRecord"), [&] {
        RecordImage image(A::Layout, record);
        image.SetText(A::Code, edit.Code);
        image.SetText(A::SortLabel, edit.SortLabel);
        image.SetText(A::Label, edit.Label);
        // Derived from the count and not from edit.HasTracks, so the two stored fields agree: 0
        // tracks give "N", 3 give "O".
        image.SetText(A::HasTracks, Flag(edit.TrackCount > 0));
        image.SetText(A::TrackCount, Digits(edit.TrackCount, 4));
        image.SetText(A::TotalDuration, Digits(edit.TotalDuration, 8));
        image.SetText(A::Protected, Flag(edit.Protected));
        image.SetText(A::ProtectDays, Digits(edit.ProtectDays, 2));
        image.SetText(A::ProtectHours, Digits(edit.ProtectHours, 2));
        image.SetText(A::ProtectMinutes, Digits(edit.ProtectMinutes, 2));
        image.SetText(A::WebSite, edit.WebSite);
        // Written as an empty text on each save, whatever the record held before. At178 and At206
        // are treated alike.
        image.SetText(A::At145, QString());
        image.SetText(A::ExportLabel, edit.ExportLabel);
        image.SetText(A::MaxPlaysPerDay, Digits(edit.MaxPlaysPerDay, 2));
        image.SetText(A::At178, QString());
        // Set to "O" whatever was loaded, because the next line stores a count along with it.
        image.SetText(A::PlayCountValid, QStringLiteral("O"));
        image.SetInt16(A::PlayCount, int16_t(edit.PlayCount));
        image.SetText(A::MusicStoryId, edit.MusicStoryId);
        image.SetText(A::At206, QString());
        image.SetText(A::ExcludeFromReport, Flag(edit.ExcludeFromReport));
        image.SetText(A::ExclusionCode, edit.ExclusionCode);
        image.SetText(A::ForbiddenActive, Flag(edit.ForbiddenActive));
        image.SetText(A::ForbiddenDays, Digits(edit.ForbiddenDays, 2));
        image.SetText(A::ForbiddenHours, Digits(edit.ForbiddenHours, 2));
        image.SetText(A::ForbiddenMinutes, Digits(edit.ForbiddenMinutes, 2));
        SetPlaces(image, A::ForbiddenArtists, edit.ForbiddenArtists);
        for (const QuotaPair& pair : kQuota) {
            // An index outside the table matches no pair, and the quota character already in the
            // record stays.
            if (edit.Quota == QLatin1String(pair.index)) {
                image.SetText(A::Quota, QLatin1String(pair.stored));
            }
        }
        SetPlaces(image, A::DefaultVoices, edit.DefaultVoices);
        SetPlaces(image, A::DefaultSonorities, edit.DefaultSonorities);
        SetPlaces(image, A::Groups, edit.Groups);
    });
}

// Resets the edit record to its defaults but carries over the choices to duplicate the image and
// the note. They are copied into the new record first, because the assignment overwrites edit.
// DuplicateMode and DuplicateSource are not kept.
void ClearArtist(ArtistEditData& edit) {
    ArtistEditData fresh;
    fresh.DuplicateImage = edit.DuplicateImage;
    fresh.DuplicateNote = edit.DuplicateNote;
    edit = fresh;
}

}  // namespace Lib_Records
