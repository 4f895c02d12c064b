// What a publication does on an upload slot, which drives the slot's FTP component and shows on
// its panel: the account the set is sent with, its files staged under their temporary names,
// placed together or discarded, the repairs of what earlier runs left on the servers, and the
// panel's words for the publication's state. A publication reaches the component through these
// alone. Each takes the slot's number (0 to 4); a slot without a panel throws std::runtime_error.
// All are in upload_publishing.cpp; the slots' other procedures: upload_slot.h.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ftp/ftp_client.h"

namespace Lib_UL {

// --- The account and the component's words ---
// The time-out a slot's component works with for an account's timeout (seconds; 0 or less: the
// usual bound).
int32_t TimeoutSecondsUL(int32_t timeout);
// What the sets sent from now on publish, in the caller's words (FtpClient::Publishes).
void SetPublishes(int16_t noUL, const QString& what);
QString ServerOf(int16_t noUL);
bool PassiveOf(int16_t noUL);
// The component's account of its last failure, and the server's last reply line then.
QString LastErrorOf(int16_t noUL);
QString LastReplyOf(int16_t noUL);

// --- The set ---
// Sends the file under its temporary name (FtpClient::StageFile): 0 or the component's result.
int32_t StageUL(int16_t noUL, const QString& localPath, const QString& remotePath);
// The size the server showed for the file last staged, -1 when it told none.
qint64 SizeOnServerUL(int16_t noUL);
// Every staged file takes its place, or none does (FtpClient::PlaceStaged).
int32_t PlaceUL(int16_t noUL);
// What each final name of the last set that did not take its place holds, and when an earlier
// file left aside is tried again.
std::vector<Net::FtpLeft> LeftOnServerUL(int16_t noUL);
QString PutBackWhenUL(int16_t noUL);
// Removes from the server what was staged and not placed, when there is any.
void DiscardUL(int16_t noUL);
int32_t DisconnectUL(int16_t noUL);

// --- The repairs ---
// Lets the component find the logins of the servers its journal names, tells onDamaged of each
// live file a later repair finds damaged (its path and what the server holds), and puts right at
// once what an earlier run left on the servers.
void StartRepairsUL(int16_t noUL, Net::FtpClient::LoginFinder finder,
                    std::function<void(const QString& path, const QString& text)> onDamaged);

// --- The panel ---
// The slot shows the publication's slot number while it works.
void ShowBusyUL(int16_t noUL);
QString StatusOf(int16_t noUL);
void SetStatusUL(int16_t noUL, const QString& status);
// The panel back in its idle state after a disconnect; status, when not empty, stays shown.
void ShowIdleUL(int16_t noUL, const QString& status);

}  // namespace Lib_UL
