// The empty base of empty_base.h: the files of the file table created through the create path of
// the opening, then, on request, sample records inserted through the database call.
#include "database/empty_base.h"

#include <QDir>
#include <array>
#include <span>
#include <vector>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/db_files.h"
#include "database/file_numbers.h"
#include "database/file_table.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "database/records_sound.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "system/files.h"

namespace EmptyBase {

namespace {

// Makes a new station base in a folder and, on request, fills it with a small set of linked sample
// records. Create checks its arguments, takes the file names from the file table, refuses when one
// of them exists, then creates the files one after another from the layout prepared for each.
// WriteSamples then points base 0 at the folder and opens the sample files, and Samples inserts
// the constant tables below through the shared record buffers. All steps work on the shared Db and
// Settings state, so their order matters: definitions, creation, opening, inserting, closing. One
// Outcome carries the created names, the inserted records and the error text back to the caller.
const QString kLabel = QStringLiteral("EmptyBase:Create");
constexpr int16_t kBase = 0;  // the samples are written through base 0's open state
constexpr int16_t kSampleStation = 1;
// Drives both the opening and the closing, so a file number that receives a sample must be listed
// here: inserts go through the open state of base 0 and station 1.
constexpr int16_t kSampleFiles[] = {DbFile::Artists,         DbFile::Codes,
                                    DbFile::Tracks,          DbFile::RecorderTracks,
                                    DbFile::CuePoints,       DbFile::PodcastEmissions,
                                    DbFile::PodcastArticles, DbFile::PodcastImages};

struct SampleArtist {
    const char* code;
    const char* sortLabel;
    const char* label;
};
// The codes are referred to by kTracks, and the labels are repeated in the sound tables further
// down.
constexpr SampleArtist kArtists[] = {
    {"00001", "ONDES", "Les Ondes Claires"},
    {"00002", "LAVAL", "Marie Laval"},
};

// The artist member holds a code from kArtists, which links each track to an artist record: track
// 00000001 points to 00001, track 00000002 to 00002.
struct SampleTrack {
    const char* code;  // nature "000" (music) and the track's own 5 characters
    const char* artist;
    const char* title;
};
constexpr SampleTrack kTracks[] = {
    {"00000001", "00001", "Premier matin"},
    {"00000002", "00002", "Rue des Lilas"},
};

// The category of both tracks, in the code table.
constexpr const char* kCategoryType = "CATEG";
// Used twice, in each track's CategoryCode and in the code record itself, so that the tracks refer
// to a category that exists.
constexpr const char* kCategoryCode = "00001";
constexpr const char* kCategoryLabel = "Chanson";

// A start pointer (type 0, number 00) of the first track.
constexpr const char* kCueTrack = "00000001";
constexpr const char* kCueType = "0";
constexpr const char* kCueNumber = "00";
constexpr const char* kCueFirstValue = "0000001500";
constexpr const char* kCueSecondValue = "0000000000";

// The podcast samples: a standard and an iTunes emission on a local FTP account, one article each
// on a sample track, whose sound is converted from the track's sound file. The pictures are files
// of the demo site (scripts/run makes them); their owner is the emission for the standard
// publication and the article for the iTunes one, as each publication looks them up.
struct SampleField {
    // Keeping the field definition beside its value lets one loop write records of different
    // layouts: Set picks the conversion from the definition's kind.
    const FieldDef* field;
    const char* value;  // UTF-8; a number for the number fields
};
// The layout supplies both the record buffer and the file number of the insert, so a field table
// must be paired with the layout its fields belong to.
struct SampleRecord {
    const RecordLayout* layout;
    std::span<const SampleField> fields;  // the first one is the key
};

// Fields that a table does not name keep the state Clear gives them; here that concerns
// ChannelSummary, Keywords and ExplicitContent, which kChronicle does fill.
constexpr SampleField kJournal[] = {
    {&PodcastEmissionRecord::EmissionCode, "POD00001"},
    {&PodcastEmissionRecord::EmissionLabel, "Le journal"},
    {&PodcastEmissionRecord::ChannelSubtitle, "Les nouvelles de la station"},
    {&PodcastEmissionRecord::Active, "O"},
    {&PodcastEmissionRecord::ChannelDescription,
     "Le journal de la rédaction : l'actualité de la région, chaque jour à midi."},
    {&PodcastEmissionRecord::ChannelLink, "http://127.0.0.1/podcast/"},
    {&PodcastEmissionRecord::FtpServer, "127.0.0.1"},
    {&PodcastEmissionRecord::FtpUserName, "demo"},
    {&PodcastEmissionRecord::FtpPassword, "demo"},
    {&PodcastEmissionRecord::FtpRemoteFolder, "/podcast"},
    {&PodcastEmissionRecord::Copyright, "Radio Démo"},
    {&PodcastEmissionRecord::ChannelCategory, "Actualités"},
    {&PodcastEmissionRecord::ChannelAuthor, "La rédaction de Radio Démo"},
    {&PodcastEmissionRecord::FtpPort, "2121"},
    {&PodcastEmissionRecord::EmissionType, "1"},
    {&PodcastEmissionRecord::FtpPassiveMode, "O"},
    {&PodcastEmissionRecord::FeedKind, "0"},
    {&PodcastEmissionRecord::SameNameFlag, "0"},
};
constexpr SampleField kChronicle[] = {
    {&PodcastEmissionRecord::EmissionCode, "POD00002"},
    {&PodcastEmissionRecord::EmissionLabel, "La chronique"},
    {&PodcastEmissionRecord::ChannelSubtitle, "Une chanson, une histoire"},
    {&PodcastEmissionRecord::Active, "O"},
    {&PodcastEmissionRecord::ChannelDescription,
     "Chaque semaine, la chronique raconte l'histoire d'une chanson de la programmation."},
    {&PodcastEmissionRecord::ChannelSummary,
     "La chronique musicale de Radio Démo : une chanson, ses auteurs et son histoire."},
    {&PodcastEmissionRecord::ChannelLink, "http://127.0.0.1/podcast/"},
    {&PodcastEmissionRecord::FtpServer, "127.0.0.1"},
    {&PodcastEmissionRecord::FtpUserName, "demo"},
    {&PodcastEmissionRecord::FtpPassword, "demo"},
    {&PodcastEmissionRecord::FtpRemoteFolder, "/podcast"},
    {&PodcastEmissionRecord::Copyright, "Radio Démo"},
    {&PodcastEmissionRecord::ChannelCategory, "<<Musique>><<Arts<Littérature>>"},
    {&PodcastEmissionRecord::ChannelAuthor, "Marie Laval"},
    {&PodcastEmissionRecord::FtpPort, "2121"},
    {&PodcastEmissionRecord::EmissionType, "5"},
    {&PodcastEmissionRecord::FtpPassiveMode, "O"},
    {&PodcastEmissionRecord::FeedKind, "0"},
    {&PodcastEmissionRecord::SameNameFlag, "0"},
    {&PodcastEmissionRecord::Keywords, "chanson,musique,histoire"},
    {&PodcastEmissionRecord::ExplicitContent, "N"},
};
// Two codes tie this article to other samples: POD00001 is the emission of kJournal, and 00000001
// is both the first track and the sound in kFirstTrackSound.
constexpr SampleField kFirstIssue[] = {
    {&PodcastArticleRecord::ArticleCode, "ART00001"},
    {&PodcastArticleRecord::EmissionCode, "POD00001"},
    {&PodcastArticleRecord::ArticleSequence, "00001"},
    {&PodcastArticleRecord::SongId, "00000001"},
    {&PodcastArticleRecord::ArticleLabel, "Premier numéro"},
    {&PodcastArticleRecord::Subtitle, "Les titres du jour"},
    {&PodcastArticleRecord::Description,
     "Le premier journal de la station : la météo et les rendez-vous du week-end."},
    {&PodcastArticleRecord::Author, "La rédaction"},
    {&PodcastArticleRecord::SoundFormat, "1"},
    {&PodcastArticleRecord::SamplingFrequency, "44100"},
    {&PodcastArticleRecord::BitRate, "128"},
    {&PodcastArticleRecord::PublicationMode, "3"},
    {&PodcastArticleRecord::SonPublie, "N"},
};
// Linked in the same way to kChronicle through POD00002 and to the second track through 00000002.
// Its own code, ART00002, also appears in ArticleLink and as the key of kChroniclePicture, so the
// three change together.
constexpr SampleField kFirstChronicle[] = {
    {&PodcastArticleRecord::ArticleCode, "ART00002"},
    {&PodcastArticleRecord::EmissionCode, "POD00002"},
    {&PodcastArticleRecord::ArticleSequence, "00001"},
    {&PodcastArticleRecord::SongId, "00000002"},
    {&PodcastArticleRecord::ArticleLabel, "Rue des Lilas"},
    {&PodcastArticleRecord::Subtitle, "L'histoire d'une chanson de Marie Laval"},
    {&PodcastArticleRecord::Description,
     "Marie Laval raconte comment est née Rue des Lilas, un matin de printemps."},
    {&PodcastArticleRecord::Summary, "Marie Laval raconte la naissance de Rue des Lilas."},
    {&PodcastArticleRecord::ArticleLink, "http://127.0.0.1/podcast/Article_ART00002.mp3"},
    {&PodcastArticleRecord::Author, "Marie Laval"},
    {&PodcastArticleRecord::SoundFormat, "1"},
    {&PodcastArticleRecord::SamplingFrequency, "44100"},
    {&PodcastArticleRecord::BitRate, "128"},
    {&PodcastArticleRecord::PublicationMode, "3"},
    {&PodcastArticleRecord::SonPublie, "N"},
    {&PodcastArticleRecord::Keywords, "chanson,Marie Laval"},
    {&PodcastArticleRecord::ExplicitContent, "N"},
};
constexpr SampleField kJournalPicture[] = {
    {&PodcastImageRecord::PictureCode, "POD00001"},
    {&PodcastImageRecord::ItemPictureFile, "C:\\KX_Podcast\\Images\\Le_journal.jpg"},
};
constexpr SampleField kChroniclePicture[] = {
    {&PodcastImageRecord::PictureCode, "ART00002"},
    {&PodcastImageRecord::ItemPictureFile, "C:\\KX_Podcast\\Images\\Rue_des_Lilas.jpg"},
};
// The sound files of the tracks: folder 0 of their series.
constexpr SampleField kFirstTrackSound[] = {
    {&RecorderTrackRecord::Code, "00000001"},
    {&RecorderTrackRecord::Title, "Premier matin"},
    {&RecorderTrackRecord::ArtistName, "Les Ondes Claires"},
    {&RecorderTrackRecord::FolderIndex, "0"},
    {&RecorderTrackRecord::SoundState, "E"},
    {&RecorderTrackRecord::Duration, "4000"},
};
// The code must equal the one in kTracks, as it is what joins the sound to the track. Title and
// artist name are copies, to be edited in both places.
constexpr SampleField kSecondTrackSound[] = {
    {&RecorderTrackRecord::Code, "00000002"},
    {&RecorderTrackRecord::Title, "Rue des Lilas"},
    {&RecorderTrackRecord::ArtistName, "Marie Laval"},
    {&RecorderTrackRecord::FolderIndex, "0"},
    {&RecorderTrackRecord::SoundState, "E"},
    {&RecorderTrackRecord::Duration, "4000"},
};

// Write inserts these in the order given: sounds, emissions, articles, then pictures. Referenced
// records therefore exist before the articles and pictures that name them.
constexpr SampleRecord kPodcastSamples[] = {
    {&RecorderTrackRecord::Layout, kFirstTrackSound},
    {&RecorderTrackRecord::Layout, kSecondTrackSound},
    {&PodcastEmissionRecord::Layout, kJournal},
    {&PodcastEmissionRecord::Layout, kChronicle},
    {&PodcastArticleRecord::Layout, kFirstIssue},
    {&PodcastArticleRecord::Layout, kFirstChronicle},
    {&PodcastImageRecord::Layout, kJournalPicture},
    {&PodcastImageRecord::Layout, kChroniclePicture},
};

// The literals hold UTF-8 with accented letters, so they must be decoded as such: read byte by
// byte as Latin-1, an é (bytes C3 A9) would become two characters.
QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The files of the table for stations 1..stations, in file-number order, station by station.
std::vector<std::pair<int16_t, QString>> BaseFiles(const QString& folder, int stations) {
    std::vector<std::pair<int16_t, QString>> files;
    for (int16_t fileNo = 0; fileNo < kDbFiles; ++fileNo) {
        const DefinitionFichierBTR& entry = Db.FileTable[fileNo];
        // A number without a base name has no file in the base; it is passed over before a name
        // could be built from the blank entry.
        if (BlankText::IsBlank(entry.BaseName)) continue;
        // With 3 stations, an entry marked "O" yields indexes 0, 1 and 2, hence three files;
        // another entry yields index 0 only, one file shared by the stations.
        const int copies = entry.PerStation == u"O" ? stations : 1;
        // A station index: below kDbStations, which Create holds the count to.
        for (int index = 0; index < copies; ++index) {
            // The index is the station number less one. Out of range for a per-station file, it
            // would make NomFichierBTR return an empty name and leave the bare folder in the list.
            files.emplace_back(fileNo, folder + Lib_Data_BTrieve::NomFichierBTR(
                                                    fileNo, static_cast<int16_t>(index)));
        }
    }
    return files;
}

// Each record follows the same path: Fresh clears the file's shared buffer, the setters fill it,
// and Insert sends it. Insert is not handed the image, so the buffer must be filled just before
// it, and the files must already be open.
class Samples {
public:
    explicit Samples(Outcome& outcome) : outcome_(outcome) {}

    // Stops at the first insert that fails and returns false. Records inserted before that stay in
    // their files and remain listed in the outcome.
    bool Write() {
        for (const SampleArtist& artist : kArtists) {
            RecordImage image = Fresh(ArtistRecord::Layout);
            image.SetText(ArtistRecord::Code, Text(artist.code));
            image.SetText(ArtistRecord::SortLabel, Text(artist.sortLabel));
            image.SetText(ArtistRecord::Label, Text(artist.label));
            image.SetText(ArtistRecord::HasTracks, QStringLiteral("O"));
            // Each artist has exactly one track in kTracks, so the count is the same constant for
            // both; giving an artist a second track there means changing it here.
            image.SetText(ArtistRecord::TrackCount, QStringLiteral("0001"));
            image.SetText(ArtistRecord::TotalDuration, QStringLiteral("00000000"));
            image.SetText(ArtistRecord::Protected, QStringLiteral("N"));
            image.SetText(ArtistRecord::ForbiddenActive, QStringLiteral("N"));
            image.SetText(ArtistRecord::ExcludeFromReport, QStringLiteral("N"));
            image.SetText(ArtistRecord::PlayCountValid, QStringLiteral("O"));
            if (!Insert(DbFile::Artists, Text(artist.code))) return false;
        }
        for (const SampleTrack& track : kTracks) {
            RecordImage image = Fresh(TrackRecord::Layout);
            image.SetText(TrackRecord::Code, Text(track.code));
            image.SetText(TrackRecord::ArtistCodes, Text(track.artist), 0);
            image.SetText(TrackRecord::Title, Text(track.title));
            image.SetText(TrackRecord::CategoryCode, Text(kCategoryCode));
            if (!Insert(DbFile::Tracks, Text(track.code))) return false;
        }
        {
            RecordImage image = Fresh(CodeRecord::Layout);
            image.SetText(CodeRecord::TableType, Text(kCategoryType));
            image.SetText(CodeRecord::Code, Text(kCategoryCode));
            image.SetText(CodeRecord::Label, Text(kCategoryLabel));
            // The key joins the two fields set above, type first: CATEG and 00001 give CATEG00001.
            if (!Insert(DbFile::Codes, Text(kCategoryType) + Text(kCategoryCode))) return false;
        }
        {
            RecordImage image = Fresh(CuePointRecord::Layout);
            image.SetText(CuePointRecord::TrackCode, Text(kCueTrack));
            image.SetText(CuePointRecord::PointerKind, Text(kCueType));
            image.SetText(CuePointRecord::PointerNumber, Text(kCueNumber));
            image.SetText(CuePointRecord::FirstValue, Text(kCueFirstValue));
            image.SetText(CuePointRecord::SecondValue, Text(kCueSecondValue));
            // The key is made of three fields in this order: 00000001, 0 and 00 give 00000001000.
            const QString key = Text(kCueTrack) + Text(kCueType) + Text(kCueNumber);
            if (!Insert(DbFile::CuePoints, key)) return false;
        }
        for (const SampleRecord& sample : kPodcastSamples) {
            RecordImage image = Fresh(*sample.layout);
            for (const SampleField& field : sample.fields) Set(image, *field.field, field.value);
            // The key is the value of the table's first field, so moving another field to the
            // front would insert the record under the wrong key.
            if (!Insert(sample.layout->fileNo, Text(sample.fields.front().value))) return false;
        }
        return true;
    }

private:
    // Sample values are all written as text, and the field's kind decides how they are stored.
    // Number fields need plain digits, because toInt yields 0 for text that is not a number.
    static void Set(RecordImage& image, const FieldDef& field, const char* value) {
        switch (field.kind) {
            // The value must fit 16 signed bits, at most 32767: the cast would turn 40000 into
            // -25536.
            case FieldKind::Int16: image.SetInt16(field, int16_t(Text(value).toInt())); break;
            case FieldKind::Int32: image.SetInt32(field, Text(value).toInt()); break;
            default: image.SetText(field, Text(value)); break;
        }
    }

    static RecordImage Fresh(const RecordLayout& layout) {
        RecordImage image(layout, Db.DbRecordBuffer[layout.fileNo]);
        // The buffer is shared and still holds the file's previous record. Without the clearing, a
        // field that the next sample does not set would carry over the old value.
        image.Clear();
        return image;
    }

    bool Insert(int16_t fileNo, const QString& key) {
        // The call works on its own copy of the key, so the texts below show the key that was
        // asked for whatever the call does with its argument.
        QString callKey = key;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            kBase, RecordManager::Op::Insert, callKey, 0, fileNo, kSampleStation, kLabel);
        // Any status but Ok ends the writing, a duplicate key included, and the text names the
        // status, the key and the file.
        if (status != RecordManager::Status::Ok) {
            outcome_.Error = QStringLiteral("Status %1 writing the sample %2 of file %3")
                                 .arg(status)
                                 .arg(key)
                                 .arg(fileNo);
            return false;
        }
        // The file number is padded to two digits: file 5 with key 00001 would read "File 05:
        // 00001".
        outcome_.Records << QStringLiteral("File %1: %2").arg(fileNo, 2, 10, QChar(u'0')).arg(key);
        return true;
    }

    // Refers to the caller's outcome, which must outlive this object; WriteSamples uses a
    // temporary, so it does.
    Outcome& outcome_;
};

// Opens the sample files of station 1 in folder through base 0, writes the samples and closes the
// files again; base 0's data folder is given back as it was.
void WriteSamples(const QString& folder, Outcome& outcome) {
    // The opening builds its file names from base 0's data folder, so that setting is what directs
    // it to the new base. It also replaces base 0's names and open flags for station 1, so those
    // files must not be in use through base 0 meanwhile.
    const QString previousFolder = Settings.ZoneDataFolder[kBase];
    Settings.ZoneDataFolder[kBase] = folder;
    bool open = true;
    for (int16_t fileNo : kSampleFiles) {
        Lib_Data_BTrieve::FichierPervasiveOuvrir(kBase, kSampleStation, kSampleStation, fileNo, 0);
        // The opening returns nothing; the flag it leaves is the only sign of success. One file
        // that did not open is enough to give up, since the samples refer to each other.
        if (!Db.DbFileOpen[kBase][kSampleStation][fileNo]) {
            outcome.Error =
                QStringLiteral("File %1 could not be opened for the samples").arg(fileNo);
            open = false;
            break;
        }
    }
    // Nothing is inserted unless the whole list opened. Ok becomes true only when each sample went
    // in; otherwise Insert has already set the error text.
    if (open) outcome.Ok = Samples(outcome).Write();
    // Runs after a failure too. The closing skips files whose open flag is not set, so the full
    // list can be passed even when the opening stopped halfway.
    for (int16_t fileNo : kSampleFiles) {
        Lib_Data_BTrieve::FichierPervasiveFermer(kBase, kSampleStation, kSampleStation, fileNo);
    }
    Settings.ZoneDataFolder[kBase] = previousFolder;
}

}  // namespace

// Works in passes: look for every file, make the folder, then create the files. A failure during
// creation or sampling does not remove what was made before it; Files and Records tell how far it
// came.
Outcome Create(const QString& dataFolder, int stations, bool withSamples) {
    Outcome outcome;
    if (BlankText::IsBlank(dataFolder)) {
        outcome.Error = QStringLiteral("No data folder given");
        return outcome;
    }
    // The tables hold ten stations, so 1 and 10 pass while 0 and 11 are refused before the disk is
    // touched.
    if (stations < 1 || stations > kDbStations) {
        outcome.Error =
            QStringLiteral("Stations must be 1 to %1, not %2").arg(kDbStations).arg(stations);
        return outcome;
    }
    // The opening puts its folder through CheckRep as well, so the files created here and those
    // opened for the samples get matching full names.
    const QString folder = Lib_Public::CheckRep(BlankText::Trim(dataFolder));
    // Shared by the look before creation and by the create status, so that both cases give the
    // user the same explanation.
    const auto existsAlready = [&outcome](const QString& name) {
        outcome.Error = QStringLiteral(
                            "%1 exists already: an empty base is made only "
                            "where the base has no file")
                            .arg(name);
    };
    // A return inside this step leaves only the step: the outcome is captured by reference and is
    // still returned at the end.
    Lib_Public::TrapStep(kLabel, [&] {
        // Comes before BaseFiles and InitStructureFichierBTR, which read the names, lengths and
        // key segments from Db.FileTable.
        Lib_Data_BTrieve_2::InitGeneralData();
        const auto files = BaseFiles(folder, stations);
        for (const auto& [fileNo, name] : files) {
            // A single existing file refuses the whole base, and as this loop finishes before
            // anything is created, a refusal here leaves the folder unchanged.
            if (Lib_Systeme::File_Exist(name, kLabel, true)) {
                existsAlready(name);
                return;
            }
        }
        // mkpath also makes missing parent folders and succeeds when the folder is already there,
        // so an existing folder without base files is accepted.
        if (!QDir().mkpath(Paths::ToNative(folder))) {
            outcome.Error = QStringLiteral("The folder %1 cannot be created").arg(folder);
            return;
        }
        // Another program (a second copy of this tool, say) may be making the same base: a file
        // it made since the look above is left to it, records and all.
        for (const auto& [fileNo, name] : files) {
            // DbCreateSpec holds one layout at a time, so it is prepared again right before each
            // create; otherwise a file would get the record length and keys of the one before it.
            Lib_Data_BTrieve::InitStructureFichierBTR(fileNo, true);
            const int16_t status = Lib_Data_BTrieve::CreateNewStructure(name);
            // CreateNewStructure keeps a file that is already there and returns this status, where
            // CreationStructureVide would replace it.
            if (status == RecordManager::Status::FileAlreadyExists) {
                existsAlready(name);
                return;
            }
            if (status != RecordManager::Status::Ok) {
                outcome.Error = QStringLiteral("Status %1 creating %2").arg(status).arg(name);
                return;
            }
            // Added only after a successful create, so the list never names a file that another
            // program made.
            outcome.Files << name;
        }
        if (withSamples) {
            // WriteSamples sets Ok or the error text itself; without samples, the base is complete
            // once the last file is created.
            WriteSamples(folder, outcome);
        } else {
            outcome.Ok = true;
        }
    });
    return outcome;
}

}  // namespace EmptyBase
