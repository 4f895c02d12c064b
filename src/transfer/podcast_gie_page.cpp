// The GIE page: its rows and answer box, the post of one sound with its log lines, and the post's
// progress on the current row. A post is synchronous for its caller; the window's events (the
// progress among them) run while it waits.
#include "transfer/podcast_gie_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/internet_errors.h"
#include "core/log_writer.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/outside_sends.h"
#include "core/web_utf8.h"
#include "options/frm_setup.h"
#include "options/podcast_settings.h"
#include "platform/paths/path_mapper.h"
#include "platform/text/cp1252.h"
#include "shell/control_places.h"
#include "state/program_state.h"
#include "system/ticks.h"

// Watched, so it needs no reset: it reads null once the page is gone.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
QPointer<PodcastGiePage> PodcastGiePage::instance_;

namespace {

const QString kSendLabel = QStringLiteral("Frm_Main:PodcastGIESend");
const QString kProgressLabel = QStringLiteral("Frm_Main:clHttpPodcastGIE_OnSendProgress");

// The GIE kinds: the "type" field's value and the word of its log line.
struct GieKind {
    int16_t kind;
    const char16_t* type;
    const char16_t* logWord;
};
constexpr GieKind kKinds[] = {
    {1, u"infos", u"Infos"},
    {2, u"meteo", u"Météo"},
};

// The rows of the frame in twips: column captions over ten rows of title, start and end times and
// progress bar. The page layout stretches the progress bars to the frame's right edge.
struct GieColumn {
    const char16_t* caption;
};
constexpr std::array<GieColumn, 3> kColumns{{{u"Titre"}, {u"Début"}, {u"Fin"}}};
constexpr std::array<ControlPlacing::ControlPlace, 3> kCaptionPlaces{{
    {"LabelPodcastGIE", 120, 300, 5280, 255},
    {"LabelPodcastGIE", 5520, 300, 2160, 255},
    {"LabelPodcastGIE", 7800, 300, 2040, 255},
}};
constexpr int kRowPitch = 420;
constexpr std::array<ControlPlacing::ControlPlace, 4> kRowPlaces{{
    {"TextePodcastGIETitre", 120, 600, 5280, 315},
    {"TextePodcastGIETimingStart", 5520, 600, 2160, 315},
    {"TextePodcastGIETimingEnd", 7800, 600, 2040, 315},
    {"ProgressBarPodcastGIE", 9960, 600, 1680, 315},
}};
// Under the frame; the page layout keeps it at the bottom of the tab control.
constexpr ControlPlacing::ControlPlace kAnswerPlace{"TextePodcastGIERetour", 60, 5475, 11760, 3645};

// Failures of the post, numbered as the web navigation's codes so the report reads alike.
constexpr int32_t kConnectFailed = static_cast<int32_t>(0x8000FFFFu);
constexpr int32_t kUnknownProtocol = static_cast<int32_t>(0x800C000Du);
constexpr int32_t kTimedOut = static_cast<int32_t>(0x800C000Bu);
constexpr int32_t kTransferFailed = static_cast<int32_t>(0x800C0008u);
constexpr int32_t kNoObject = 91;

// The GIE settings of the options dialog (0: station id, 1: endpoint), without their blanks.
QString GieSetting(int index) {
    FrmSetup* setup = FrmSetup::Instance();
    return setup != nullptr ? BlankText::Trim(setup->Podcast().TextePodcastGIE(index)) : QString();
}

// Logs a trapped failure as the post's own line instead of a framed report, and clears it.
void LogHandled(int32_t number, const QString& description, int line, const QString& text) {
    Program.LastError.ErrNumber = number;
    Program.LastError.ErrDescription = description;
    Program.LastError.ErrLine = line;
    Lib_Public::TraceLog(text);
    Program.LastError = ErrObject();
}

// A transport failure of the post; an unreachable server is only logged, as the publisher expects,
// and so is a post the close abandoned, once error reports have stopped.
void ReportPostFailure(const Net::PostResult& result, const QString& url) {
    switch (result.Failure) {
        case Net::PostFailure::None: break;
        case Net::PostFailure::Unreachable:
            LogHandled(kConnectFailed, result.Error, __LINE__,
                       QStringLiteral("Unable to connect to ") + url);
            return;
        case Net::PostFailure::Cancelled:
            Lib_Public::TraceLog(
                QStringLiteral("Err: GIE: Podcast: Post stopped, the program is closing: ") + url);
            return;
        case Net::PostFailure::BadUrl:
            Lib_Public::ReportError(kSendLabel, kUnknownProtocol,
                                    result.Error + QStringLiteral(": ") + url);
            return;
        case Net::PostFailure::TimedOut:
            Lib_Public::ReportError(kSendLabel, kTimedOut, result.Error);
            return;
        case Net::PostFailure::TooLarge:
        case Net::PostFailure::Other:
            Lib_Public::ReportError(kSendLabel, kTransferFailed, result.Error);
            return;
    }
    // An answer came: only a success status means the server took the podcast.
    if (!result.Succeeded()) {
        Lib_Public::ReportError(kSendLabel, result.Status,
                                Lib_Public::LibErreurConnexionInternet(result.Status));
    }
}

}  // namespace

PodcastGiePage::PodcastGiePage(QWidget* frame, QWidget* answerHost) : QWidget(frame) {
    instance_ = this;
    setObjectName(QStringLiteral("PodcastGIE"));
    // In the main window the rows sit in the frame and the answer box on the tab control, where
    // the page layout finds them; the page stays out of sight and only answers for them.
    QWidget* rowHost = frame != nullptr ? frame : this;
    if (answerHost == nullptr) answerHost = rowHost;
    if (frame != nullptr) hide();
    for (int column = 0; column < int(LabelPodcastGIE.size()); ++column) {
        LabelPodcastGIE[column] = new QLabel(QString::fromUtf16(kColumns[column].caption), rowHost);
        Hosted(LabelPodcastGIE[column], kCaptionPlaces[column], column);
    }
    for (int row = 0; row < kRowCount; ++row) {
        TextePodcastGIETitre[row] = new QLineEdit(rowHost);
        TextePodcastGIETimingStart[row] = new QLineEdit(rowHost);
        TextePodcastGIETimingEnd[row] = new QLineEdit(rowHost);
        ProgressBarPodcastGIE[row] = new QProgressBar(rowHost);
        const std::array<QWidget*, 4> cells{
            TextePodcastGIETitre[row], TextePodcastGIETimingStart[row],
            TextePodcastGIETimingEnd[row], ProgressBarPodcastGIE[row]};
        for (size_t column = 0; column < cells.size(); ++column) {
            ControlPlacing::ControlPlace place = kRowPlaces[column];
            place.top += row * kRowPitch;
            Hosted(cells[column], place, row);
        }
    }
    TextePodcastGIERetour = new QPlainTextEdit(answerHost);
    Hosted(TextePodcastGIERetour, kAnswerPlace, -1);

    connect(&clHttpPodcastGIE, &Net::FormPost::SendProgress, this,
            [this](qint64 sent, qint64 total) { clHttpPodcastGIE_OnSendProgress(0, sent, total); });
}

PodcastGiePage::~PodcastGiePage() {
    // The frame and the tab control hold the controls, the page answers for them.
    for (const QPointer<QWidget>& control : hosted_) delete control.data();
}

void PodcastGiePage::Hosted(QWidget* control, const ControlPlacing::ControlPlace& place,
                            int element) {
    ControlPlacing::PlaceControl(control, place, element);
    if (control->parentWidget() != this) hosted_.emplace_back(control);
}

PodcastGiePage* PodcastGiePage::Instance() {
    return instance_;
}

bool PodcastGiePage::PodcastGIESend(int16_t row, const QString& soundFile, int16_t kind,
                                    QString& label) {
    Lib_Public::EntryTrace(kSendLabel);
    if (row != 0) {
        Lib_Public::ReportError(
            kSendLabel, ErrNo::OutOfRange,
            QStringLiteral("Control array element '%1' doesn't exist").arg(row));
        return false;
    }
    QString id;
    QString url;
    Lib_Public::TrapStep(kSendLabel, [&] {
        id = GieSetting(0);
        url = GieSetting(1);
    });

    clHttpPodcastGIE.Clear();
    clHttpPodcastGIE.AddText(QStringLiteral("sj_radio_id"), id);
    Lib_Public::TraceLog(QStringLiteral("GIE: Podcast: Id: ") + id);
    for (const GieKind& entry : kKinds) {
        if (entry.kind != kind) continue;
        clHttpPodcastGIE.AddText(QStringLiteral("type"), QString::fromUtf16(entry.type));
        Lib_Public::TraceLog(QStringLiteral("GIE: Podcast: Type: ") +
                             QString::fromUtf16(entry.logWord));
    }
    const QString trimmedLabel = BlankText::Trim(label);
    if (!trimmedLabel.isEmpty()) {
        clHttpPodcastGIE.AddText(QStringLiteral("label"), trimmedLabel);
        Lib_Public::TraceLog(QStringLiteral("GIE: Podcast: Label: ") + trimmedLabel);
    }
    clHttpPodcastGIE.AddFile(QStringLiteral("audio"), Paths::ToNative(soundFile));
    Lib_Public::TraceLog(QStringLiteral("GIE: Podcast: SoundFile: ") + soundFile);

    TextePodcastGIERetour->clear();
    Lib_Public::TraceLog(QStringLiteral("GIE: Podcast: Post: Start"));
    const int64_t start = GetTickCountMs();
    // Once the program closes, a post is abandoned before it starts as it is under way: the close
    // waits on no server.
    Net::PostResult result;
    result.Failure = Net::PostFailure::Cancelled;
    if (!Program.ProgramClosing) {
        Lib_Public::SendBegins();
        result = clHttpPodcastGIE.Post(url);
    }
    ReportPostFailure(result, url);
    Lib_Public::TraceLog(
        QStringLiteral("GIE: Podcast: Post: End: Duration: %1 ms").arg(GetTickCountMs() - start));

    if (result.Failure != Net::PostFailure::None) {
        // No answer to read: after a server that could not be reached that is only logged, after
        // any other failure it is reported like every error of the post.
        const QString description =
            QStringLiteral("Object variable or With block variable not set");
        const int line = __LINE__;
        if (result.Failure == Net::PostFailure::Unreachable) {
            LogHandled(
                kNoObject, description, line,
                QStringLiteral("Err: 91: %1 |Sub: %2:%3").arg(description, kSendLabel).arg(line));
        } else {
            Lib_Public::ReportError(kSendLabel, kNoObject, description);
        }
    } else {
        Lib_Public::TrapStep(kSendLabel, [&] {
            QString answer = Lib_Web::UTF82ASCII(Cp1252::Decode(result.Body));
            // The server's status has said whether it took the sound; what it went on saying
            // past the bound is not read, and the box says that it is missing.
            if (result.BodyCut) {
                answer += QStringLiteral("\n[Réponse du serveur coupée après ") +
                          QString::number(result.Body.size()) + QStringLiteral(" octets]");
            }
            TextePodcastGIERetour->setPlainText(answer);
        });
    }
    Lib_Public::TraceLog(QStringLiteral("GIE: Podcast: ") + TextePodcastGIERetour->toPlainText());
    Lib_Public::TraceLog(QStringLiteral(
        "GIE: Podcast: "
        "-------------------------------------------------------------------------------"));
    Lib_Public::TrapStep(kSendLabel, [&] {
        TextePodcastGIETimingEnd.at(size_t(Program.GieCurrentRow))
            ->setText(Lib_Public::Date2StringEx(Lib_Public::Now(),
                                                QStringLiteral("YYYY-MM-DD hh:mm:ss")));
    });
    // The connection ends with each post: there is nothing left open to close.
    return result.Failure == Net::PostFailure::None && result.Succeeded();
}

void PodcastGiePage::clHttpPodcastGIE_OnSendProgress(int16_t, int64_t bytesSent,
                                                     int64_t totalBytes) {
    Lib_Public::EntryTrace(kProgressLabel);
    if (totalBytes < 1) return;
    Lib_Public::TrapStep(kProgressLabel, [&] {
        // Halves go to the even neighbour, as the suite rounds.
        const int percent = int(std::nearbyint(double(bytesSent) / double(totalBytes) * 100.0));
        QProgressBar* bar = ProgressBarPodcastGIE.at(size_t(Program.GieCurrentRow));
        bar->setValue(std::clamp(percent, bar->minimum(), bar->maximum()));
    });
}
