// The picture downloads' words and progress bar: the status table, the time-out in the user's
// locale, the error log line, the bar for announced and unannounced sizes, and the pane
// navigation errors with their status texts.
#include <gtest/gtest.h>

#include <QLocale>
#include <QProgressBar>

#include "musicstory/ms_download_events.h"
#include "platform/net/downloader.h"

namespace {

using namespace Lib_MusicStory;

// Calls the message functions and the bar helper directly with fixed codes and compares whole
// strings, so accents, punctuation and CRLF pairs are part of what is checked. No transfer runs.
// An empty string is how the message functions say that there is nothing to show. The default
// locale is the one shared setting a test changes, and that test puts it back.
TEST(DownloadEvents, EachStatusHasItsMessageOrNone) {
    const QString crlf = QStringLiteral("\r\n");
    // The reason "why" appears for 0 and 2 only, after a blank line; 3 and 5 leave it out. 99 is
    // outside the known statuses and is as silent as 1 and 4.
    const struct {
        int32_t status;
        QString expected;
    } cases[] = {
        {0, QStringLiteral("Erreur inconnue lors du download: ") + crlf + crlf + "why"},
        {1, QString()},
        {2, QStringLiteral("Download incomplet: ") + crlf + crlf + "why"},
        {3, QStringLiteral("Download terminé. Attention il y a eu des problèmes.")},
        {4, QString()},
        {5, QStringLiteral("Download stoppé")},
        {99, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadStatusMessage(c.status, QStringLiteral("why")), c.expected) << c.status;
    }
}

TEST(DownloadEvents, ATimeOutIsToldInSecondsAndOtherErrorsAreLogged) {
    // Copies the current default locale, so it has to be taken before setDefault; later tests
    // would otherwise format numbers the French way.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(DownloadTimeOutMessage(258, 60000),
              QStringLiteral("Download incomplet: Délai d'attente dépassé: 60 s."));
    // 1500 ms / 1000 = 1.5, written with the French decimal comma, while 60000 ms gives a bare 60.
    EXPECT_EQ(DownloadTimeOutMessage(258, 1500),
              QStringLiteral("Download incomplet: Délai d'attente dépassé: 1,5 s."));
    QLocale::setDefault(saved);
    EXPECT_TRUE(DownloadTimeOutMessage(404, 60000).isEmpty());
    EXPECT_EQ(DownloadErrorLogLine(404, QStringLiteral("Not Found")),
              QStringLiteral("Err: Download: 404: Not Found"));
}

TEST(DownloadEvents, TheBarFollowsTheResourceAndShowsFullWithoutASize) {
    const struct {
        qint64 size, received;
        int maximum, value;
    } cases[] = {
        {1000, 250, 1000, 250},
        {1000, 1000, 1000, 1000},
        {1000, 1500, 1000, 1000},  // never beyond the maximum
        {0, 300, 1, 1},            // size not announced: a full bar
    };
    for (const auto& c : cases) {
        QProgressBar bar;
        bar.setRange(0, 100);
        // QProgressBar ignores a value above its maximum, so 1500 of 1000 must be capped to 1000
        // before it is set.
        ShowDownloadProgress(bar, Net::DownloadItem{c.size, c.received});
        EXPECT_EQ(bar.maximum(), c.maximum) << c.size << " " << c.received;
        EXPECT_EQ(bar.value(), c.value) << c.size << " " << c.received;
    }
}

TEST(DownloadEvents, ANavigationErrorIsToldWithItsStatusTextUnlessThePageIsMissing) {
    EXPECT_EQ(NavigateErrorMessage(404), QStringLiteral("Err: 404: Object not found"));
    EXPECT_EQ(NavigateErrorMessage(int32_t(0x800C0007u)),
              QStringLiteral("Err: -2146697209: Requested data is not available"));
    // A code without a status text of its own gets "Err: 12345" as that text, hence the
    // repetition.
    EXPECT_EQ(NavigateErrorMessage(12345), QStringLiteral("Err: 12345: Err: 12345"));
    EXPECT_TRUE(NavigateErrorMessage(int32_t(0x800C0005u)).isEmpty());
}

}  // namespace
