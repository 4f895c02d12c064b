// The empty base of empty_base.h: the files of the file table created through the create path of
// the opening, then, on request, sample records inserted through the database call.
#include "database/empty_base.h"

#include <QDir>
#include <array>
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

const QString kLabel = QStringLiteral("EmptyBase:Create");
constexpr int16_t kBase = 0;  // the samples are written through base 0's open state
constexpr int16_t kSampleStation = 1;
constexpr int16_t kSampleFiles[] = {DbFile::Artists,          DbFile::Codes,
                                    DbFile::Tracks,           DbFile::CuePoints,
                                    DbFile::PodcastEmissions, DbFile::PodcastArticles};

struct SampleArtist {
    const char* code;
    const char* sortLabel;
    const char* label;
};
constexpr SampleArtist kArtists[] = {
    {"00001", "ONDES", "Les Ondes Claires"},
    {"00002", "LAVAL", "Marie Laval"},
};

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
constexpr const char* kCategoryCode = "00001";
constexpr const char* kCategoryLabel = "Chanson";

// A start pointer (type 0, number 00) of the first track.
constexpr const char* kCueTrack = "00000001";
constexpr const char* kCueType = "0";
constexpr const char* kCueNumber = "00";
constexpr const char* kCueFirstValue = "0000001500";
constexpr const char* kCueSecondValue = "0000000000";

constexpr const char* kEmissionCode = "00000001";
constexpr const char* kEmissionLabel = "Le journal";
constexpr const char* kArticleCode = "00000001";
constexpr const char* kArticleLabel = "Premier numero";

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The files of the table for stations 1..stations, in file-number order, station by station.
std::vector<std::pair<int16_t, QString>> BaseFiles(const QString& folder, int stations) {
    std::vector<std::pair<int16_t, QString>> files;
    for (int16_t fileNo = 0; fileNo < kDbFiles; ++fileNo) {
        const DefinitionFichierBTR& entry = Db.FileTable[fileNo];
        if (BlankText::IsBlank(entry.BaseName)) continue;
        const int copies = entry.PerStation == u"O" ? stations : 1;
        for (int16_t index = 0; index < copies; ++index) {
            files.emplace_back(fileNo, folder + Lib_Data_BTrieve::NomFichierBTR(fileNo, index));
        }
    }
    return files;
}

class Samples {
public:
    explicit Samples(Outcome& outcome) : outcome_(outcome) {}

    bool Write() {
        for (const SampleArtist& artist : kArtists) {
            RecordImage image = Fresh(ArtistRecord::Layout);
            image.SetText(ArtistRecord::Code, Text(artist.code));
            image.SetText(ArtistRecord::SortLabel, Text(artist.sortLabel));
            image.SetText(ArtistRecord::Label, Text(artist.label));
            image.SetText(ArtistRecord::HasTracks, QStringLiteral("O"));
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
            if (!Insert(DbFile::Codes, Text(kCategoryType) + Text(kCategoryCode))) return false;
        }
        {
            RecordImage image = Fresh(CuePointRecord::Layout);
            image.SetText(CuePointRecord::TrackCode, Text(kCueTrack));
            image.SetText(CuePointRecord::PointerKind, Text(kCueType));
            image.SetText(CuePointRecord::PointerNumber, Text(kCueNumber));
            image.SetText(CuePointRecord::FirstValue, Text(kCueFirstValue));
            image.SetText(CuePointRecord::SecondValue, Text(kCueSecondValue));
            const QString key = Text(kCueTrack) + Text(kCueType) + Text(kCueNumber);
            if (!Insert(DbFile::CuePoints, key)) return false;
        }
        {
            RecordImage image = Fresh(PodcastEmissionRecord::Layout);
            image.SetText(PodcastEmissionRecord::EmissionCode, Text(kEmissionCode));
            image.SetText(PodcastEmissionRecord::EmissionLabel, Text(kEmissionLabel));
            image.SetText(PodcastEmissionRecord::Active, QStringLiteral("O"));
            image.SetText(PodcastEmissionRecord::EmissionType, QStringLiteral("00001"));
            if (!Insert(DbFile::PodcastEmissions, Text(kEmissionCode))) return false;
        }
        RecordImage image = Fresh(PodcastArticleRecord::Layout);
        image.SetText(PodcastArticleRecord::ArticleCode, Text(kArticleCode));
        image.SetText(PodcastArticleRecord::EmissionCode, Text(kEmissionCode));
        image.SetText(PodcastArticleRecord::ArticleLabel, Text(kArticleLabel));
        image.SetText(PodcastArticleRecord::PublicationMode, QStringLiteral("1"));
        image.SetText(PodcastArticleRecord::SonPublie, QStringLiteral("N"));
        image.SetInt16(PodcastArticleRecord::SoundFormat, 1);
        return Insert(DbFile::PodcastArticles, Text(kArticleCode));
    }

private:
    static RecordImage Fresh(const RecordLayout& layout) {
        RecordImage image(layout, Db.DbRecordBuffer[layout.fileNo]);
        image.Clear();
        return image;
    }

    bool Insert(int16_t fileNo, const QString& key) {
        QString callKey = key;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            kBase, RecordManager::Op::Insert, callKey, 0, fileNo, kSampleStation, kLabel);
        if (status != RecordManager::Status::Ok) {
            outcome_.Error = QStringLiteral("Status %1 writing the sample %2 of file %3")
                                 .arg(status)
                                 .arg(key)
                                 .arg(fileNo);
            return false;
        }
        outcome_.Records << QStringLiteral("File %1: %2").arg(fileNo, 2, 10, QChar(u'0')).arg(key);
        return true;
    }

    Outcome& outcome_;
};

// Opens the sample files of station 1 in folder through base 0, writes the samples and closes the
// files again; base 0's data folder is given back as it was.
void WriteSamples(const QString& folder, Outcome& outcome) {
    const QString previousFolder = Settings.ZoneDataFolder[kBase];
    Settings.ZoneDataFolder[kBase] = folder;
    bool open = true;
    for (int16_t fileNo : kSampleFiles) {
        Lib_Data_BTrieve::FichierPervasiveOuvrir(kBase, kSampleStation, kSampleStation, fileNo, 0);
        if (!Db.DbFileOpen[kBase][kSampleStation][fileNo]) {
            outcome.Error =
                QStringLiteral("File %1 could not be opened for the samples").arg(fileNo);
            open = false;
            break;
        }
    }
    if (open) outcome.Ok = Samples(outcome).Write();
    for (int16_t fileNo : kSampleFiles) {
        Lib_Data_BTrieve::FichierPervasiveFermer(kBase, kSampleStation, kSampleStation, fileNo);
    }
    Settings.ZoneDataFolder[kBase] = previousFolder;
}

}  // namespace

Outcome Create(const QString& dataFolder, int stations, bool withSamples) {
    Outcome outcome;
    if (BlankText::IsBlank(dataFolder)) {
        outcome.Error = QStringLiteral("No data folder given");
        return outcome;
    }
    if (stations < 1 || stations > kDbStations) {
        outcome.Error =
            QStringLiteral("Stations must be 1 to %1, not %2").arg(kDbStations).arg(stations);
        return outcome;
    }
    const QString folder = Lib_Public::CheckRep(BlankText::Trim(dataFolder));
    const auto existsAlready = [&outcome](const QString& name) {
        outcome.Error = QStringLiteral(
                            "%1 exists already: an empty base is made only "
                            "where the base has no file")
                            .arg(name);
    };
    Lib_Public::TrapStep(kLabel, [&] {
        Lib_Data_BTrieve_2::InitGeneralData();
        const auto files = BaseFiles(folder, stations);
        for (const auto& [fileNo, name] : files) {
            if (Lib_Systeme::File_Exist(name, kLabel, true)) {
                existsAlready(name);
                return;
            }
        }
        if (!QDir().mkpath(Paths::ToNative(folder))) {
            outcome.Error = QStringLiteral("The folder %1 cannot be created").arg(folder);
            return;
        }
        // Another program (a second copy of this tool, say) may be making the same base: a file
        // it made since the look above is left to it, records and all.
        for (const auto& [fileNo, name] : files) {
            Lib_Data_BTrieve::InitStructureFichierBTR(fileNo, true);
            const int16_t status = Lib_Data_BTrieve::CreateNewStructure(name);
            if (status == RecordManager::Status::FileAlreadyExists) {
                existsAlready(name);
                return;
            }
            if (status != RecordManager::Status::Ok) {
                outcome.Error = QStringLiteral("Status %1 creating %2").arg(status).arg(name);
                return;
            }
            outcome.Files << name;
        }
        if (withSamples) {
            WriteSamples(folder, outcome);
        } else {
            outcome.Ok = true;
        }
    });
    return outcome;
}

}  // namespace EmptyBase
