// The Music Story connection as the whole program sees it: whether it is held and since when, the
// token pair the relay gave, and the user's request to stop a running load. The Music Story bar
// writes it; the Bya timer shows the connection's clock from it; the detail loads send the tokens
// and obey the stop request. Beside it, the re-entrance flags of the tab's work that waits with
// the message loop running.
#pragma once

#include <QDateTime>
#include <QString>

struct MusicStoryStateRecord {
    bool MsConnected = false;   // a token pair was obtained
    bool MsConnecting = false;  // a token request is running
    QDateTime MsConnectTime;    // when the connection was made
    // Secrets: never logged in the clear.
    QString MsToken;
    QString MsTokenSecret;
    bool MsStopRequested = false;  // set by "Stopper", cleared by the load that starts
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern MusicStoryStateRecord MusicStoryState;

// Each flag is set while its procedure runs: a call that arrives through the events of its own
// wait returns at once.
struct MusicStoryBusyFlagsRecord {
    bool ArtistPictureBusy = false;  // Afficher_Artiste_06_Image
    bool AlbumPictureBusy = false;   // Afficher_Artiste_02_Album_00_Image
    // The record panel's save of each kind (0 artist, 1 track) and its duplicate question.
    bool ArtistSaveBusy = false;
    bool TrackSaveBusy = false;
    bool DuplicateBusy = false;
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern MusicStoryBusyFlagsRecord MusicStoryBusyFlags;

// Set by the record panel while its delete or save command runs; the wait before a panel command
// reads them. Cleared by FreshRun::ResetStateRecords with the records.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
inline bool MusicRecordDeleteRunning = false;
inline bool MusicRecordSaveRunning = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
