// The GIE page of the main window's podcast tab and the post of a podcast's sound to the radio
// group's podcast server (the "GIE"). It lives below the main window so that the podcast publisher
// can post through it; the main window embeds the page in its "GIE" tab.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/net/form_post.h"

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

class PodcastGiePage : public QWidget {
public:
    static constexpr int kRowCount = 10;

    explicit PodcastGiePage(QWidget* parent = nullptr);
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
    static QPointer<PodcastGiePage> instance_;
};
