// The slot operations of upload_publishing.h, each on the slot's panel and its component.
#include "transfer/upload_publishing.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "transfer/upload_panel.h"
#include "transfer/upload_slot.h"

namespace Lib_UL {

namespace {

// The lookup goes through Panel on each call, so a number outside the slots throws
// std::out_of_range and a slot without a panel throws std::runtime_error before the component is
// touched.
Net::FtpClient& Ftp(int16_t noUL) {
    return *Panel(noUL).FileTransferUL;
}

}  // namespace

// Zero and negative values both count as not given: 45 stays 45, while 0 and -1 give the default.
int32_t TimeoutSecondsUL(int32_t timeout) {
    return timeout > 0 ? timeout : Net::FtpClient::kDefaultTimeoutSeconds;
}

void SetPublishes(int16_t noUL, const QString& what) {
    Ftp(noUL).Publishes = what;
}

QString ServerOf(int16_t noUL) {
    return Ftp(noUL).ServerName;
}

bool PassiveOf(int16_t noUL) {
    return Ftp(noUL).Passive;
}

QString LastErrorOf(int16_t noUL) {
    return Ftp(noUL).LastErrorDescription();
}

QString LastReplyOf(int16_t noUL) {
    return Ftp(noUL).LastServerReply();
}

int32_t StageUL(int16_t noUL, const QString& localPath, const QString& remotePath) {
    return Ftp(noUL).StageFile(localPath, remotePath);
}

qint64 SizeOnServerUL(int16_t noUL) {
    return Ftp(noUL).SizeOnServer();
}

int32_t PlaceUL(int16_t noUL) {
    return Ftp(noUL).PlaceStaged();
}

std::vector<Net::FtpLeft> LeftOnServerUL(int16_t noUL) {
    return Ftp(noUL).LeftOnServer();
}

QString PutBackWhenUL(int16_t noUL) {
    return Ftp(noUL).PutBackWhen();
}

// HasStaged is asked first, so a call with nothing staged leaves the component alone.
void DiscardUL(int16_t noUL) {
    Net::FtpClient& ftp = Ftp(noUL);
    if (ftp.HasStaged()) ftp.DiscardStaged();
}

int32_t DisconnectUL(int16_t noUL) {
    return Ftp(noUL).Disconnect();
}

// The finder and the damage handler are in place before RepairAtStart begins, since the repair may
// need both. The component is also the connection's context, so the handler goes with it. Each
// call adds a connection: a second call on one slot would report each damage twice.
void StartRepairsUL(int16_t noUL, Net::FtpClient::LoginFinder finder,
                    std::function<void(const QString& path, const QString& text)> onDamaged) {
    Net::FtpClient& ftp = Ftp(noUL);
    ftp.SetLoginFinder(std::move(finder));
    QObject::connect(&ftp, &Net::FtpClient::OnLiveFileDamaged, &ftp, std::move(onDamaged));
    ftp.RepairAtStart();
}

void ShowBusyUL(int16_t noUL) {
    Panel(noUL).LabelULId->setText(QString::number(noUL));
}

QString StatusOf(int16_t noUL) {
    return Panel(noUL).LabelULStatus->text();
}

void SetStatusUL(int16_t noUL, const QString& status) {
    Panel(noUL).LabelULStatus->setText(status);
}

// This touches the panel and the log, not the server. ConnexionUL takes the connect caption as
// proof that the slot is free, so the disconnect has to come first.
void ShowIdleUL(int16_t noUL, const QString& status) {
    UploadPanel& panel = Panel(noUL);
    panel.CommandULFTPConnect->setText(kCaptionConnect);
    CaptionLine(kCaptionConnect, noUL, QStringLiteral("D"));
    panel.ListeULFTPFiles->clear();
    panel.CommandULFTPUp->setEnabled(false);
    panel.LabelULId->clear();
    if (!status.isEmpty()) panel.LabelULStatus->setText(status);
}

}  // namespace Lib_UL
