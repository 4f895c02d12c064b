// The Bya client's session record: the session, the answers awaited and handled, the current title
// and its files, the export under way and the pre-listening. One instance for the whole run; the
// session's requests, the timer that handles the answers, the grid events, the sound download and
// the export share it.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

// What the list reader keeps from one reading to the next: the album under way.
struct ByaListAlbum {
    int16_t ByaAlbumCount = 0;
    QString ByaLastAlbumId;
    int32_t ByaAlbumFirstRow = 0;
    uint32_t ByaAlbumColor = 0;  // 0xRRGGBB
};

struct ByaStateRecord {
    bool ByaConnected = false;
    bool ByaAuthPending = false;
    // The authentication's 200 answer plus 30 minutes; never moved later.
    QDateTime ByaSessionEnd;
    // "name=value" of the answer's session cookie.
    QString ByaCookie;
    // 0 news, 1 search by artist, 2 search by title.
    int16_t ByaListKind = 0;
    ByaListAlbum album;

    // Each answer: pending from the send, arrived and ready at the response, ready cleared by the
    // timer that handles it.
    bool ByaDetailPending = false, ByaDetailArrived = false, ByaDetailReady = false;
    QString ByaDetailFile;
    QString ByaDetailId;  // grid column 5, the title's key
    bool ByaCoverPending = false, ByaCoverArrived = false, ByaCoverReady = false;
    QString ByaCoverId;
    QString ByaCoverFile;
    bool ByaListPending = false, ByaListArrived = false, ByaListReady = false;
    QString ByaListFile;
    bool ByaNewsPending = false, ByaNewsArrived = false, ByaNewsReady = false;
    QString ByaNewsId;
    QString ByaNewsFile;
    bool ByaSoundPending = false, ByaSoundArrived = false;
    QString ByaSoundFile;

    QString PreListenLastFile;
    int32_t PreListenLength = 0;
    int32_t PreListenStatus = 0;

    bool ByaImportPending = false, ByaImportArrived = false;
    QString ByaExportSoundFile;
    bool ByaExportDetailReady = false;
    QString ByaExportDetailFile;
    QString ByaExportId;
    bool ByaExportCoverReady = false;
    QString ByaExportCoverId, ByaExportCoverFile;
    bool ByaExportNewsReady = false;
    QString ByaExportNewsId, ByaExportNewsFile;
    QString ByaExportName;
    // The export's detail, cover or news download is awaited (one at a time).
    bool ByaExportFilePending = false;
    int32_t PreListenStart = 0;

    QString ByaSearchText;  // trimmed, sent with every page of a search
    int32_t ByaGridRow = 0;
    int32_t ByaSoundRow = 0;
    int32_t ByaImportRow = 0;
    int32_t ByaCoverRow = 0;
    int32_t ByaNewsRow = 0;
    int32_t ByaPage = 0;        // the result grid's sheet that shows the current page
    int32_t ByaHttpStatus = 0;  // 0 once a 200 answer has been handled
    bool ByaImportWait = false;
    bool ByaExportWait = false;
    bool ByaRequestRunning = false;  // from a send to the last request's answer or failure
};
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): a state record
extern ByaStateRecord ByaState;
