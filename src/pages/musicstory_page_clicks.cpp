// The clicks on the Music Story result, artist detail and album grids: a row becomes the
// selection of the answer it shows, then the next level is loaded, or the row's page or picture
// shown, or its web link opened outside. A user's click is refused while a load runs: the load
// would go on filling grids for another selection.
#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <limits>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/regional_settings.h"
#include "dialogs/frm_video.h"
#include "musicstory/ms_album_driver.h"
#include "musicstory/ms_album_readers.h"
#include "musicstory/ms_answer.h"
#include "musicstory/ms_artist_driver.h"
#include "musicstory/ms_artist_tabs.h"
#include "musicstory/ms_download_events.h"
#include "musicstory/ms_html_pane.h"
#include "musicstory/ms_page_pane.h"
#include "musicstory/ms_pictures.h"
#include "musicstory/ms_relay.h"
#include "musicstory/ms_search_hook.h"
#include "musicstory/ms_text_filters.h"
#include "options/frm_setup.h"
#include "pages/musicstory_page.h"
#include "pages/tab_control.h"
#include "platform/grid/spread_grid.h"
#include "shell/please_wait.h"
#include "state/program_state.h"
#include "state/viewers_state.h"
#include "system/processes.h"

namespace {

const QString kResultClickLabel = QStringLiteral("Frm_Main:fpSpreadMS_Click");
const QString kDetailClickLabel = QStringLiteral("Frm_Main:fpSpreadMSDetail_Click");
const QString kAlbumClickLabel = QStringLiteral("Frm_Main:fpSpreadMSDetailAlbum_Click");
const QString kRowsLabel = QStringLiteral("Frm_Main:CommandButtonCnxMusicStory_Click");

constexpr int kUrlCol = 7;
constexpr int kPictureCol = 9;
constexpr int kVideoHostSetting = 4;  // the video host of TexteMSRelais
// The column of SelName on each album tab; the recordings keep no selection.
constexpr std::array<int, 5> kAlbumNameCols{3, 4, 0, 3, 3};

// The news coefficient as the computer's regional settings write a number ("0,75" under French
// ones), to the single precision the answer keeps it in.
QString CoeffActuText(float value) {
    QLocale regional = Lib_Public::RegionalSettings();
    regional.setNumberOptions(QLocale::OmitGroupSeparator);
    return regional.toString(double(value), 'g', std::numeric_limits<float>::digits10 + 1);
}

// The texts of a result row, columns from 1.
QStringList ArtistFoundColumns(const MusicStoryItem& i) {
    return {i.Id,        i.Name,     i.Ipi, i.ArtistType,
            i.FirstName, i.LastName, i.Url, CoeffActuText(i.CoeffActu)};
}
QStringList TitleFoundColumns(const MusicStoryItem& i) {
    return {i.TitleId, i.Title,      i.Subtitle,   Lib_MusicStory::AffichageDuree(i.Length),
            i.Isrc,    i.DiscNumber, i.TrackNumber};
}

// Refreshes the shared Ctrl flag from the keyboard and says whether Ctrl is held.
bool RefreshCtrl() {
    Program.CtrlKeyDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    return Program.CtrlKeyDown;
}

// The links come from the service's answers: only a web address is handed to the desktop.
bool IsWebLink(const QString& link, QUrl* url = nullptr) {
    const QUrl parsed(link.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (url != nullptr) *url = parsed;
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") &&
           !parsed.host().isEmpty();
}

void OpenLink(const QString& link) {
    if (!IsWebLink(link)) {
        Lib_Public::TraceLog(QStringLiteral("Music Story: not a web address, not opened: ") +
                             link.trimmed());
        return;
    }
    QWidget* owner = QApplication::activeWindow();
    Lib_Systeme::ExecuterProgrammeExterne(owner, QStringLiteral("Open"), link.trimmed(), {}, {}, 1);
}

// The player address of a video of the video host: its embed page, playing at once. The id comes
// from the answer, so it stays one piece of the path.
QString EmbedAddress(const QString& host, const QString& videoId) {
    return QStringLiteral("https://") + host + QStringLiteral("/embed/") +
           QString::fromLatin1(QUrl::toPercentEncoding(videoId.trimmed())) +
           QStringLiteral("?autoplay=1");
}

// A video row's link. A video of the video host is for the video window, which has no pane to
// play in here: the web browser stands in for it and plays the video's embed page. Any other
// link, or one opened with Ctrl held, opens as it is.
void PlayVideo(QWidget* owner, const QString& link, const QString& videoId) {
    if (BlankText::IsBlank(link)) return;
    const FrmSetup* setup = FrmSetup::Instance();
    const QString host =
        setup != nullptr ? setup->TexteMSRelais(kVideoHostSetting).trimmed() : QString();
    if (RefreshCtrl() || host.isEmpty() || !link.contains(host, Qt::CaseInsensitive)) {
        OpenLink(link);
        return;
    }
    Lib_Main::AfficherFrmMsg(-1, kDetailClickLabel);
    if (!Viewers.FrmVideoLoaded) FrmVideo::Load(owner);
    if (!Viewers.FrmVideoLoaded) OpenLink(EmbedAddress(host, videoId));
    Lib_Main::AfficherFrmMsg(0, kDetailClickLabel);
}

// A click while a picture downloads is refused, and so is one whose downloader cannot be asked.
bool RefusedWhileDownloading(const MusicStoryPage& page, const QString& label) {
    bool busy = true;
    Lib_Public::TrapStep(label, [&] { busy = page.DownloaderBusy(); });
    if (!busy) return false;
    Lib_Public::ShowMessageBox(QStringLiteral("Téléchargement en cours, veuillez patienter"),
                               MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption);
    return true;
}

// The news, press and review rows name their item by id: SelIndex becomes the index of the
// first item of the run with that id. False, SelIndex untouched, when there is none.
bool SelectById(MusicStoryAnswer& answer) {
    const std::vector<MusicStoryItem>& items = answer.Selectable();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Id == answer.SelId) {
            answer.SelIndex = int16_t(i);
            return true;
        }
    }
    return false;
}

void ShowArtistPage(Lib_MusicStory::MsPagePane* pane, Lib_MusicStory::MsPage page) {
    bool failed = false;
    Lib_MusicStory::ShowMsPage(pane, Lib_MusicStory::ArtistPageSource(page), failed);
}

}  // namespace

void MusicStoryPage::ConnectMusicStoryDetail() {
    // The user's clicks; the drivers call the handlers themselves.
    auto userClick = [this](Grid::SpreadGrid* grid, int index,
                            void (MusicStoryPage::*handler)(int, int, int)) {
        connect(grid, &Grid::SpreadGrid::Click, this, [this, index, handler](int col, int row) {
            if (Lib_MusicStory::LoadRunning()) {
                Lib_Public::TraceLog(
                    QStringLiteral("Music Story: a load is running, click refused"));
                return;
            }
            (this->*handler)(index, col, row);
        });
    };
    // The third grid keeps nothing, but its clicks go through the same handler and its refusals.
    for (int index = 0; index < int(fpSpreadMS.size()); ++index) {
        userClick(fpSpreadMS[size_t(index)], index, &MusicStoryPage::fpSpreadMS_Click);
    }
    for (int index = 0; index < int(fpSpreadMSDetail.size()); ++index) {
        userClick(fpSpreadMSDetail[size_t(index)], index, &MusicStoryPage::fpSpreadMSDetail_Click);
    }
    for (int index = 0; index < int(fpSpreadMSDetailAlbum.size()); ++index) {
        userClick(fpSpreadMSDetailAlbum[size_t(index)], index,
                  &MusicStoryPage::fpSpreadMSDetailAlbum_Click);
    }
    const std::array<std::pair<Lib_MusicStory::MsPagePane*, const char*>, 4> panes{{
        {WebBrowserMSBio, "Frm_Main:WebBrowserMSBio_NavigateError"},
        {WebBrowserMSNws, "Frm_Main:WebBrowserMSNws_NavigateError"},
        {WebBrowserMSInformations, "Frm_Main:WebBrowserMSInformations_NavigateError"},
        {WebBrowserMSAlbumPresse, "Frm_Main:WebBrowserMSAlbumPresse_NavigateError"},
    }};
    for (const auto& [pane, label] : panes) {
        connect(pane, &Lib_MusicStory::MsPagePane::NavigateError, this,
                [this, label = QString::fromLatin1(label)](const QString&, int32_t status) {
                    MsPageNavigateError(label, status);
                });
    }
}

void MusicStoryPage::AppendSearchRows(int16_t kind,
                                      const Lib_MusicStory::SearchPageReading& reading) {
    if (kind != 0 && kind != 1) return;
    MusicStoryAnswer& answer = MsAnswers().MsSearchAnswer;
    Grid::SpreadGrid& grid = *fpSpreadMS[size_t(kind)];
    const int items = std::min<int>({reading.itemCount, answer.NbItems, answer.Capacity()});
    for (int i = 0; i < items; ++i) {
        Lib_Public::TrapStep(kRowsLabel, [&] {
            const MusicStoryItem& item = answer.Items[size_t(i)];
            const QStringList texts =
                kind == 0 ? ArtistFoundColumns(item) : TitleFoundColumns(item);
            const int row = grid.RowCount() + 1;
            grid.SetRowCount(row);
            for (int col = 0; col < texts.size(); ++col) grid.SetCellText(col + 1, row, texts[col]);
            // Row r holds item r - 1 of the search, whichever page brought it.
            answer.RunItems.push_back(item);
        });
    }
}

void MusicStoryPage::fpSpreadMS_Click(int index, int col, int row) {
    Lib_Public::EntryTrace(kResultClickLabel);
    if (RefusedWhileDownloading(*this, kResultClickLabel) || row < 1) return;
    bool due = false;
    Lib_Public::TrapStep(kResultClickLabel, [&] {
        if (index != 0 && index != 1) return;
        Grid::SpreadGrid& grid = *fpSpreadMS[size_t(index)];
        grid.SetSheet(grid.ActiveSheet());
        const QString clicked = grid.CellText(col, row);
        MusicStoryAnswer& search = MsAnswers().MsSearchAnswer;
        search.SelId = grid.CellText(1, row);
        search.SelName = grid.CellText(2, row);
        search.SelIndex = int16_t(row - 1);
        due = true;
        if (index == 0 && col == kUrlCol && !BlankText::IsBlank(clicked) && RefreshCtrl()) {
            OpenLink(clicked);
            due = false;
        }
    });
    if (due) Lib_Public::TrapStep(kResultClickLabel, [this] { Lib_MusicStory::MSMain(*this); });
}

void MusicStoryPage::SpreadMSDetailClick(int index, int col, int row) {
    fpSpreadMSDetail_Click(index, col, row);
}

void MusicStoryPage::fpSpreadMSDetail_Click(int index, int col, int row) {
    using Lib_MusicStory::ArtistTab;
    using Lib_MusicStory::MsPage;
    Lib_Public::EntryTrace(kDetailClickLabel);
    if (RefusedWhileDownloading(*this, kDetailClickLabel) || row < 1) return;
    const Lib_MusicStory::ArtistTabSpec* spec = nullptr;
    Lib_Public::TrapStep(kDetailClickLabel, [&] {
        spec = Lib_MusicStory::ArtistTabOf(SftTabsMSDetail->currentIndex());
    });
    if (spec == nullptr || index != int(spec->tab)) return;
    MusicStoryAnswer& answer = *Lib_MusicStory::ArtistAnswer(spec->tab);
    const bool byId = spec->tab == ArtistTab::News || spec->tab == ArtistTab::Informations;
    QString clicked;
    Lib_Public::TrapStep(kDetailClickLabel, [&] {
        Grid::SpreadGrid& grid = *fpSpreadMSDetail[size_t(index)];
        grid.SetSheet(grid.ActiveSheet());
        if (col > 0) clicked = grid.CellText(col, row);
        answer.SelId = grid.CellText(spec->selIdCol, row);
        answer.SelName = grid.CellText(spec->selNameCol, row);
        if (!byId) answer.SelIndex = int16_t(row - 1);
    });
    Lib_Public::TrapStep(kDetailClickLabel, [&] {
        bool failed = false;
        switch (spec->tab) {
            case ArtistTab::Biography: ShowArtistPage(WebBrowserMSBio, MsPage::Biography); break;
            case ArtistTab::Albums:
                if (col == 3 && !BlankText::IsBlank(clicked) && RefreshCtrl()) {
                    OpenLink(clicked);
                } else {
                    Lib_MusicStory::MSMain_02_Album(*this, failed);
                }
                break;
            case ArtistTab::News:
            case ArtistTab::Informations:
                if (SelectById(answer)) {
                    ShowArtistPage(
                        spec->tab == ArtistTab::News ? WebBrowserMSNws : WebBrowserMSInformations,
                        spec->tab == ArtistTab::News ? MsPage::News : MsPage::Informations);
                }
                break;
            case ArtistTab::Pictures:
                if (col == 3 && !BlankText::IsBlank(clicked)) {
                    if (RefreshCtrl()) OpenLink(clicked);
                } else if (col == kPictureCol) {
                    Lib_MusicStory::Afficher_Artiste_06_Image(*this, failed, true);
                }
                break;
            case ArtistTab::Videos:
                if (col == 3) PlayVideo(window(), answer.SelName, answer.SelId);
                break;
            case ArtistTab::Social:
            case ArtistTab::Shops:
                if (col == spec->selNameCol && !BlankText::IsBlank(answer.SelName)) {
                    OpenLink(answer.SelName);
                }
                break;
            default: break;
        }
    });
}

void MusicStoryPage::fpSpreadMSDetailAlbum_Click(int index, int col, int row) {
    using Lib_MusicStory::AlbumTab;
    Lib_Public::EntryTrace(kAlbumClickLabel);
    if (RefusedWhileDownloading(*this, kAlbumClickLabel) || row < 1) return;
    int tab = -1;
    Lib_Public::TrapStep(kAlbumClickLabel, [&] { tab = SftTabsMSAlbums->currentIndex(); });
    if (tab < 0 || tab >= Lib_MusicStory::kAlbumTabCount || tab == int(AlbumTab::Recordings) ||
        index != tab) {
        return;
    }
    MusicStoryAnswer& answer = *Lib_MusicStory::AlbumAnswer(AlbumTab(tab));
    QString clicked;
    Lib_Public::TrapStep(kAlbumClickLabel, [&] {
        Grid::SpreadGrid& grid = *fpSpreadMSDetailAlbum[size_t(index)];
        grid.SetSheet(grid.ActiveSheet());
        if (col > 0) clicked = grid.CellText(col, row);
        answer.SelId = grid.CellText(1, row);
        answer.SelName = grid.CellText(kAlbumNameCols[size_t(tab)], row);
        answer.SelIndex = int16_t(row - 1);
    });
    Lib_Public::TrapStep(kAlbumClickLabel, [&] {
        bool failed = false;
        switch (AlbumTab(tab)) {
            case AlbumTab::Pictures:
                if (col == 3 && !BlankText::IsBlank(clicked)) {
                    if (RefreshCtrl()) OpenLink(clicked);
                } else if (col == kPictureCol) {
                    Lib_MusicStory::Afficher_Artiste_02_Album_00_Image(*this, failed, true);
                }
                break;
            case AlbumTab::Artists:
            case AlbumTab::Releases:
                if (col == kAlbumNameCols[size_t(tab)]) OpenLink(answer.SelName);
                break;
            case AlbumTab::Reviews:
                if (SelectById(answer)) {
                    Lib_MusicStory::ShowMsPage(WebBrowserMSAlbumPresse,
                                               Lib_MusicStory::AlbumReviewPageSource(answer),
                                               failed);
                }
                break;
            default: break;
        }
    });
}

void MusicStoryPage::MsPageNavigateError(const QString& label, int32_t status) {
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        const QString text = Lib_MusicStory::NavigateErrorMessage(status);
        if (!text.isEmpty()) {
            Lib_Public::ShowMessageBox(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation,
                                       Program.Caption);
        }
    });
}
