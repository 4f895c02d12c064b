// The two picture displays of ms_pictures.h: one procedure over a table of what the artist and the
// album picture differ in. A picture is fetched only into its own cache file, which the downloader
// replaces only once a whole answer has come, so a failed fetch leaves the earlier file as it was;
// a fetch is bounded in size, speed and time by the downloader.
#include "musicstory/ms_pictures.h"

#include <QImageReader>
#include <QPointer>
#include <QProgressBar>
#include <algorithm>
#include <utility>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/text_cleaning.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_cache_names.h"
#include "musicstory/ms_data_copy.h"
#include "musicstory/ms_download_events.h"
#include "musicstory/ms_relay.h"
#include "platform/grid/spread_grid.h"
#include "platform/net/downloader.h"
#include "platform/paths/path_mapper.h"
#include "shell/please_wait.h"
#include "state/fresh_run.h"
#include "state/musicstory_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"

namespace Lib_MusicStory {

namespace {

// What the two displays differ in.
struct PictureKind {
    const char* label;
    MusicStoryAnswer MusicStoryAnswers::*picture;
    MusicStoryAnswer MusicStoryAnswers::*owner;
    const char* prefix;  // the file name: prefix, owner id, middle, picture id, ".jpg"
    const char* middle;
    // The pictures grid: its tab on the artist's or on the album's tab control.
    Grid::SpreadGrid* (MsPageView::*grid)(int tab);
    int tab;
    bool MusicStoryBusyFlagsRecord::*busy;
};

const PictureKind kArtistPicture = {
    "Lib_MusicStory:Afficher_Artiste_06_Image",
    &MusicStoryAnswers::MsPicturesAnswer,
    &MusicStoryAnswers::MsSearchAnswer,
    "MS_06_Img_",
    "_",
    &MsPageView::DetailGrid,
    5,
    &MusicStoryBusyFlagsRecord::ArtistPictureBusy,
};
const PictureKind kAlbumPicture = {
    "Lib_MusicStory:Afficher_Artiste_02_Album_00_Image",
    &MusicStoryAnswers::MsAlbumPicturesAnswer,
    &MusicStoryAnswers::MsAlbumsAnswer,
    "MS_02_Alb_",
    "_Img_",
    &MsPageView::AlbumGrid,
    0,
    &MusicStoryBusyFlagsRecord::AlbumPictureBusy,
};

constexpr int kPictureCol = 9;
constexpr int kPictureRowHeight = 100;
constexpr int kTryCount = 2;
constexpr int kBatchSize = 4096;
// The downloader ends every transfer within its total bound; this wait only backs it up.
constexpr int64_t kWaitMarginMs = 30000;

// A test hook (SetPictureTimeOutMs), reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
int timeOutMs = Net::Downloader::kDefaultTimeOutMs;

const FreshRun::Registration kFreshRun([] { timeOutMs = Net::Downloader::kDefaultTimeOutMs; });

// The picture's file in the work folder; empty, reported, when it has no safe place there. The
// ids come from the service's answers through the grids and become part of a file name.
QString PicturePath(const PictureKind& kind, const QString& label) {
    const QString ownerId = (MsAnswers().*kind.owner).SelId;
    const QString pictureId = (MsAnswers().*kind.picture).SelId;
    const QString folder = MusicStoryWorkFolder();
    if (folder.trimmed().isEmpty()) {
        Lib_Public::ReportError(label, ErrNo::PathNotFound,
                                QStringLiteral("No Music Story work folder"));
        return {};
    }
    if (!SafeSelId(ownerId) || !SafeSelId(pictureId)) {
        Lib_Public::ReportError(label, ErrNo::InvalidCall,
                                QStringLiteral("Id refused: ") + ownerId + u' ' + pictureId);
        return {};
    }
    return folder + QLatin1String(kind.prefix) + ownerId + QLatin1String(kind.middle) + pictureId +
           QStringLiteral(".jpg");
}

// Fetches url into path and waits, message loop running, until the downloader has ended.
void Download(MsPageView& page, const QString& label, const QString& url, const QString& path) {
    auto step = [&](auto&& work) { Lib_Public::TrapStep(label, work); };
    step([&] { Lib_Main::AfficherFrmMsg(-1, label); });
    step([&] { Lib_Public::TraceLog(OpenUrlLogLine(url)); });
    QString folder;
    step([&] {
        Lib_Public::EclateRepFicExt(path);
        folder = Program.PathParts.Rep;
    });
    step([&] {
        if (QProgressBar* progress = page.PictureProgress())
            progress->setValue(progress->minimum());
    });
    QPointer<Net::Downloader> downloader = page.PictureDownloader();
    bool started = false;
    step([&] {
        if (!downloader) {
            Lib_Public::ReportError(label, ErrNo::ObjectRequired, QStringLiteral("No downloader"));
            return;
        }
        downloader->URL = url;
        downloader->LocalFolder = folder;
        downloader->LocalFile = path;
        downloader->TryCount = kTryCount;
        downloader->BatchSize = kBatchSize;
        downloader->TimeOut = timeOutMs;
        started = downloader->Start();
    });
    if (started) {
        step([&] {
            const bool ended = Lib_Systeme::PumpUntil(
                [&] { return !downloader || !downloader->Busy() || Program.ProgramClosing; },
                std::max<int64_t>(timeOutMs, Net::Downloader::kDefaultTotalTimeOutMs) +
                    kWaitMarginMs);
            if (!ended) {
                Lib_Public::ReportError(label, ErrNo::InvalidCall,
                                        QStringLiteral("Picture download still running: ") + url);
            }
        });
    }
    step([&] { Lib_Main::AfficherFrmMsg(0, label); });
}

// The picture into its cell; a file that is not a picture is told and removed (the next display
// fetches it again, and no copy of it reaches the data folder), the row is sized all the same.
void ShowInCell(const QString& label, Grid::SpreadGrid& grid, int row, const QString& path) {
    auto step = [&](auto&& work) { Lib_Public::TrapStep(label, work); };
    bool good = true;
    step([&] {
        grid.SetRow(row);
        grid.SetCol(kPictureCol);
    });
    step([&] {
        QImageReader reader(Paths::ToNative(path));
        // The name says ".jpg" whatever the service sent.
        reader.setDecideFormatFromContent(true);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            good = false;
            return;
        }
        grid.SetPicture(picture, true);
    });
    step([&] { grid.SetRowHeight(row, kPictureRowHeight); });
    if (good) return;
    step([&] { Lib_Public::TraceLog(UnloadablePictureLogLine(path)); });
    step([&] {
        Lib_Public::ShowMessageBox(UnloadablePictureMessage(path), MsgBox::Buttons::Ok,
                                   MsgBox::Icon::Exclamation, Program.Caption);
    });
    step([&] { Lib_Systeme::File_Delete(path, label, 0, 0); });
}

void AfficherImage(MsPageView& page, const PictureKind& kind, bool& errOut, bool allowDownload) {
    const QString label = QLatin1String(kind.label);
    Lib_Public::EntryTrace(label);
    bool& busy = MusicStoryBusyFlags.*kind.busy;
    if (busy) return;
    busy = true;
    errOut = false;
    auto step = [&](auto&& work) { Lib_Public::TrapStep(label, work); };
    QString path;
    step([&] { path = PicturePath(kind, label); });
    if (!path.isEmpty()) {
        const MusicStoryAnswer& picture = MsAnswers().*kind.picture;
        const QString url = picture.SelName;
        const int row = picture.SelIndex + 1;
        auto exists = [&] { return Lib_Systeme::File_Exist(path, label, false); };
        bool fetch = false;
        step([&] { fetch = allowDownload && (!exists() || RegenerateRequests()); });
        if (fetch) Download(page, label, url, path);
        Grid::SpreadGrid* grid = (page.*kind.grid)(kind.tab);
        step([&] {
            if (grid != nullptr && exists()) ShowInCell(label, *grid, row, path);
        });
        if (!errOut) step([&] { CopierFichier2KXData(path); });
    }
    busy = false;
}

}  // namespace

int SetPictureTimeOutMs(int ms) {
    return std::exchange(timeOutMs, ms);
}

void Afficher_Artiste_06_Image(MsPageView& page, bool& errOut, bool allowDownload) {
    AfficherImage(page, kArtistPicture, errOut, allowDownload);
}

void Afficher_Artiste_02_Album_00_Image(MsPageView& page, bool& errOut, bool allowDownload) {
    AfficherImage(page, kAlbumPicture, errOut, allowDownload);
}

}  // namespace Lib_MusicStory
