// The Music Story connection as the whole program sees it: whether it is held and since when.
// The Music Story bar's connect button sets it; the Bya timer shows the connection's clock from
// it.
#pragma once

#include <QDateTime>

struct MusicStoryStateRecord {
    bool MsConnected = false;
    QDateTime MsConnectTime;  // when the connection was made
};
extern MusicStoryStateRecord MusicStoryState;
