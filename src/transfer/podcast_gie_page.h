// The GIE page of the main window's podcast tab and the post of a podcast's sound to the radio
// group's podcast server (the "GIE"). It lives below the main window so that the podcast publisher
// can post through it; its controls stand in the frame and on the tab control of the main window's
// "GIE" tab. PodcastGIESend and clHttpPodcastGIE_OnSendProgress are in podcast_gie_page.cpp.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/net/form_post.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
namespace ControlPlacing {
struct ControlPlace;
}

class PodcastGiePage : public QWidget {
public:
    static constexpr int kRowCount = 10;

    // The rows and their column captions stand in frame, the answer box in answerHost (the frame
    // when none), at their design places and named as the page layout finds them; the page itself
    // stays hidden in the frame and deletes them with itself. Without a frame all stand in the
    // page.
    explicit PodcastGiePage(QWidget* frame = nullptr, QWidget* answerHost = nullptr);
    ~PodcastGiePage() override;

    // The page while one exists, else null.
    static PodcastGiePage* Instance();

    // Posts the sound file (Windows form) with the station's GIE id, the kind (1 news, 2 weather;
    // any other sends no type) and the label (trimmed; blank sends none) to the GIE endpoint of
    // the options dialog, shows the decoded answer and writes the end time into row
    // GieCurrentRow. row chooses the HTTP control; only control 0 exists. Failures are logged;
    // true only when the server answered that it took the podcast.
    bool PodcastGIESend(int16_t row, const QString& soundFile, int16_t kind, QString& label);
    // The post's send progress, shown on the bar of row GieCurrentRow.
    void clHttpPodcastGIE_OnSendProgress(int16_t index, int64_t bytesSent, int64_t totalBytes);

    // The column captions "Titre", "Début" and "Fin".
    std::array<QLabel*, 3> LabelPodcastGIE{};
    // The rows, numbered from the top: title, start and end times, progress.
    std::array<QLineEdit*, kRowCount> TextePodcastGIETitre{};
    std::array<QLineEdit*, kRowCount> TextePodcastGIETimingStart{};
    std::array<QLineEdit*, kRowCount> TextePodcastGIETimingEnd{};
    std::array<QProgressBar*, kRowCount> ProgressBarPodcastGIE{};
    // The decoded answer of the last post.
    QPlainTextEdit* TextePodcastGIERetour = nullptr;
    // The HTTP client with its request (control 0, the only one).
    Net::FormPost clHttpPodcastGIE;

private:
    void Hosted(QWidget* control, const ControlPlacing::ControlPlace& place, int element);

    // Watched, so it needs no reset: it reads null once the page is gone.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static QPointer<PodcastGiePage> instance_;
    std::vector<QPointer<QWidget>> hosted_;
};
