// The panel of an FTP upload slot: the slot's FTP component, its remote file list, folder box,
// buttons, status label and progress bar, which stand in the main window's podcast frame. Its stop
// command is the only action it offers the user; the component's events land in its handlers.
// ULDbleClick and CommandULFTPConnect_Click are in upload_panel.cpp, the FileTransferUL_On...
// handlers in upload_events.cpp; the slots' own procedures: upload_slot.h.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/ftp/ftp_client.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class PopupNotice;

class UploadPanel : public QWidget {
public:
    // Registers itself as slot noUL's panel. The controls stand in frame at their design places,
    // named "Name_<noUL>" as the page layout finds them; the panel itself stays hidden there and
    // deletes them with itself. Without a frame they stand in the panel.
    explicit UploadPanel(int16_t noUL, QWidget* frame = nullptr);
    ~UploadPanel() override;

    int16_t NoUL() const { return noUL_; }

    // Goes into the selected row of the list when it is a folder, and lists it.
    void ULDbleClick(int16_t noUL);
    // The stop command of the connect button numbered index.
    void CommandULFTPConnect_Click(int16_t index);

    // The component's events.
    void FileTransferUL_OnCancel(int16_t noUL);
    // command: the verb of the command the reply answers, named after the reply in the log.
    void FileTransferUL_OnCommand(int16_t noUL, const QVariant& code, const QVariant& text,
                                  const QVariant& command = QVariant());
    void FileTransferUL_OnError(int16_t noUL, const QVariant& code, const QVariant& description);
    void FileTransferUL_OnProgress(int16_t noUL, const QVariant& name, const QVariant& total,
                                   const QVariant& transferred, const QVariant& position);
    void FileTransferUL_OnTimeout(int16_t noUL);
    // The start of an upload: its size and the moment, from which the progress shows the speed.
    void FileTransferUL_OnTransferStart(int16_t noUL, qint64 size);
    // The server refuses renames: the connection's files go under their final names.
    void FileTransferUL_OnRenameRefused(int16_t noUL, const QString& reply);
    // The server's files were put right after a failure or at the start of a session.
    void FileTransferUL_OnRecovery(int16_t noUL, const QString& text);
    // Something someone has to see: the journal of what the component leaves on servers could
    // not be read or written, or a file of the component's own pattern waits on a server with no
    // journal entry to put it right.
    void FileTransferUL_OnIncident(int16_t noUL, const QString& text);

    // --- Controls of the slot ---
    Net::FtpClient* FileTransferUL = nullptr;
    QPushButton* CommandULFTPConnect = nullptr;
    QTreeWidget* ListeULFTPFiles = nullptr;
    QLineEdit* TexteULFTPRemoteFolder = nullptr;
    QPushButton* CommandULFTPUp = nullptr;
    QLabel* LabelULStatus = nullptr;
    QProgressBar* ProgressBarUL = nullptr;
    QLabel* LabelULId = nullptr;
    // What the last connection of the slot used, filled at its connect (never the password);
    // nothing reads them.
    QLineEdit* TexteULServer = nullptr;
    QLineEdit* TexteULPort = nullptr;
    QLineEdit* TexteULTimeOut = nullptr;
    QLineEdit* TexteULUser = nullptr;
    QLineEdit* TexteULPassword = nullptr;
    QCheckBox* CheckULSecure = nullptr;
    // Their captions.
    QLabel* LabelULServer = nullptr;
    QLabel* LabelULPort = nullptr;
    QLabel* LabelULTimeOut = nullptr;
    QLabel* LabelULUser = nullptr;
    QLabel* LabelULPassword = nullptr;
    // The main window's upload notice, held by the panel of slot 0.
    PopupNotice* PopupControlDLUL = nullptr;

private:
    void ConnectEvents();
    int16_t noUL_;
    std::vector<QPointer<QWidget>> hosted_;
};
