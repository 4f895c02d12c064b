// The slot operations of upload_slot.h. The connect button's caption is the only record of a
// slot's connection state, so every call reads it first: a call made while another waits in its
// connect cancels that connect, a call made while connected disconnects. Here: ConnexionUL,
// CancelTransfers, ListDir, the list's text helpers, LaunchUploadPopup and CaptionLine
// (upload_slot.h tells where the others are).
#include "transfer/upload_slot.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <stdexcept>

#include "core/error_reporter.h"
#include "core/log_secrets.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "shell/popup_notice.h"
#include "state/fresh_run.h"
#include "state/program_state.h"
#include "system/ticks.h"
#include "transfer/upload_columns.h"
#include "transfer/upload_failures.h"
#include "transfer/upload_panel.h"
#include "transfer/upload_setup.h"

namespace Lib_UL {

namespace {

// The slots, reset by the fresh run below; the panels are watched and read null once gone.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
std::array<UploadSlotValues, kSlotCount> gSlots;
// ResetSlots and the fresh run leave this array alone: the slots' values go back to their defaults
// while the registered panels stay reachable.
std::array<QPointer<UploadPanel>, kSlotCount> gPanels;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

const FreshRun::Registration kFreshRun([] { gSlots = {}; });

// The permission characters and the bit each one reads, after the type character.
struct PermissionChar {
    int32_t Bit;
    QChar Char;
};
// Each group of three takes one hexadecimal digit, so the value looks like the usual octal mode
// written in hex: 0x755 reads as rwxr-xr-x. A true octal 0755 is 0x1ED and would come out wrong.
// The order here is the order of the characters in the text.
constexpr std::array<PermissionChar, 9> kPermissionChars = {{
    {0x400, u'r'},
    {0x200, u'w'},
    {0x100, u'x'},
    {0x40, u'r'},
    {0x20, u'w'},
    {0x10, u'x'},
    {0x4, u'r'},
    {0x2, u'w'},
    {0x1, u'x'},
}};
constexpr int32_t kLinkBit = 0x1000;

// The two results that end a listing normally.
constexpr int32_t kListingEnd = 12263;
constexpr int32_t kListingEndOther = 12269;

// The range is tested before the cast, because a negative number turned into size_t would become a
// huge index.
size_t Checked(int16_t noUL) {
    if (noUL < 0 || noUL >= kSlotCount) throw std::out_of_range("Subscript out of range");
    return size_t(noUL);
}

QString N(int32_t value) {
    return QString::number(value);
}

// The log never holds a password: its place shows that one was given.
QString MaskedPassword(const QString& password) {
    return password.isEmpty() ? QString() : Lib_Public::MaskedSecret();
}

// Changing the caption changes the slot's state, so both go through here and leave a log line. In
// ConnexionUL the marker tells the place: A before the connect, B after its failure, C after its
// success, D after a disconnect.
void SetCaption(UploadPanel& panel, const QString& caption, int16_t noUL, const QString& marker) {
    panel.CommandULFTPConnect->setText(caption);
    CaptionLine(caption, noUL, marker);
}

void ShowFailure(const QString& text, const QString& description) {
    Lib_Public::ShowMessageBox(text + QStringLiteral("\r\n\r\n") + description, MsgBox::Buttons::Ok,
                               MsgBox::Icon::Information, Program.Caption);
}

// The boxes show what the connection really uses; the password box stays empty.
void ShowSettings(UploadPanel& panel) {
    const Net::FtpClient& ftp = *panel.FileTransferUL;
    panel.TexteULServer->setText(ftp.ServerName);
    panel.TexteULPort->setText(N(ftp.Port));
    panel.TexteULTimeOut->setText(N(ftp.TimeoutSeconds()));
    panel.TexteULUser->setText(ftp.UserName);
    panel.TexteULPassword->clear();
}

// Walks from the login folder down the segments of remoteFolder that exist as folders; the text
// before the first "/" is not a segment, and missing segments are skipped.
void WalkFolder(UploadPanel& panel, int16_t noUL, const QString& remoteFolder) {
    // With "/www/podcast" the first pass takes "www" and leaves "/podcast", and the second takes
    // "podcast" and leaves nothing. With "www/podcast" only "podcast" is looked for, as "www"
    // stands before the first slash.
    QString rest = remoteFolder;
    while (!rest.isEmpty()) {
        const qsizetype p = rest.indexOf(QLatin1Char('/'));
        if (p < 0) break;
        const qsizetype q = rest.indexOf(QLatin1Char('/'), p + 1);
        QString segment;
        if (q < 0) {
            segment = rest.mid(p + 1);
            rest.clear();
        } else {
            segment = rest.mid(p + 1, q - p - 1);
            // The rest keeps its leading slash. Without it the next segment would count as text
            // before the first slash and be lost.
            rest = rest.mid(q);
        }
        // A doubled slash gives an empty segment. The rest has already been shortened, so the loop
        // still comes to its end.
        if (segment.isEmpty()) continue;
        QTreeWidget* list = panel.ListeULFTPFiles;
        // When no row matches, the walk stays where it is and looks for the next segment there:
        // for "/a/b/c" without a "b", "c" is searched in "a".
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            if (item->text(kColumnName) != segment) continue;
            // The first character is the type written by LibFilePerms. A link shows "l" and is
            // therefore not entered, even if it leads to a folder.
            if (!item->text(kColumnPermissions).startsWith(QLatin1Char('d'))) continue;
            // ULDbleClick works on the selected row, so the row has to be selected before the
            // call.
            list->setCurrentItem(item);
            // Entering the folder lists it and replaces the rows. The item and the row number mean
            // nothing afterwards, which is why the search breaks off here and the next segment
            // starts on the new list.
            panel.ULDbleClick(noUL);
            Lib_Systeme::PumpPending();
            break;
        }
    }
}

}  // namespace

// The reference points into the fixed array, so it stays valid across ResetSlots, but the values
// behind it are then the defaults again.
UploadSlotValues& Slot(int16_t noUL) {
    return gSlots[Checked(noUL)];
}

void ResetSlots() {
    gSlots = {};
}

// A later registration for the same number replaces the earlier one. The array does not own the
// panel.
void RegisterPanel(int16_t noUL, UploadPanel* panel) {
    gPanels[Checked(noUL)] = panel;
}

UploadPanel& Panel(int16_t noUL) {
    UploadPanel* panel = gPanels[Checked(noUL)];
    if (panel == nullptr) throw std::runtime_error("The upload slot has no panel");
    return *panel;
}

// This is the question to ask before Panel when a slot may be absent, since it answers false where
// Panel throws. The range test stands first so that a wrong number never reaches the array.
bool HasPanel(int16_t noUL) {
    return noUL >= 0 && noUL < kSlotCount && gPanels[size_t(noUL)] != nullptr;
}

void CaptionLine(const QString& caption, int16_t noUL, const QString& marker) {
    Lib_Public::TraceLog(QStringLiteral("CommandULFTPConnect.Caption: ") + caption +
                         QStringLiteral(" |NoUL: ") + N(noUL) + QStringLiteral(" |") + marker);
}

// The caption picks one of three branches: connect, cancel or disconnect. The account arguments
// matter only to the connect, and remoteFolder only when the slot ends up connected. A result of 0
// does not prove a connection, because a cancel and a successful disconnect return 0 too.
int32_t ConnexionUL(int16_t noUL, bool showMessage, const QString& server, int32_t port,
                    int32_t timeout, const QString& user, const QString& password,
                    const QString& passive, const QString& remoteFolder) {
    const QString label = QStringLiteral("Lib_UL:ConnexionUL");
    Lib_Public::EntryTrace(label);
    int32_t result = 0;
    Lib_Public::TrapStep(label, [&] {
        // Called for its range check alone; the returned values are not used.
        Slot(noUL);
        UploadPanel& panel = Panel(noUL);
        Net::FtpClient& ftp = *panel.FileTransferUL;
        QWidget* window = panel.window();
        // The branch is chosen from this copy. The button's text changes further down, and the
        // closing test reads it afresh.
        const QString caption = panel.CommandULFTPConnect->text();
        // A failure text written by this call stays in the status label.
        bool failureShown = false;

        if (caption == kCaptionConnect) {
            ftp.ServerName = server;
            ftp.Port = port;
            ftp.Timeout = timeout;
            ftp.UserName = user;
            ftp.Password = password;
            // Whatever the server or the client says back may quote it.
            Lib_Public::SetLogSecret(QStringLiteral("FTP slot %1").arg(noUL), password);
            // Only a capital "O" turns passive mode on; any other text, a small "o" or an empty
            // one included, turns it off.
            ftp.Passive = passive == QLatin1String("O");
            ShowSettings(panel);
            window->setCursor(Qt::WaitCursor);
            // The caption has to change before Connect is entered. A call that arrives during the
            // wait then finds the cancel caption and cancels, where the old caption would send it
            // into a second connect on the same component.
            SetCaption(panel, kCaptionCancel, noUL, QStringLiteral("A"));
            Lib_Public::TraceLog(QStringLiteral("UL: Connect |NoUL: ") + N(noUL) +
                                 QStringLiteral(" |Parameters: ") + ftp.ServerName + ':' +
                                 N(ftp.Port) + QStringLiteral(" / ") + ftp.UserName + ':' +
                                 MaskedPassword(ftp.Password));
            result = ftp.Connect();
            window->unsetCursor();
            if (result == 0) {
                // The connected caption is what lets the closing test walk to remoteFolder. It
                // stays even if the listing below fails, as the session itself is open.
                SetCaption(panel, kCaptionDisconnect, noUL, QStringLiteral("C"));
                // The box is disabled, so the focus may be refused; that is of no matter.
                panel.TexteULFTPRemoteFolder->setFocus();
                // WalkFolder searches the rows of the list, so the login folder must be listed
                // before the walk. A listing error goes to the log and the status label and does
                // not change the result.
                ListDir(noUL);
                panel.CommandULFTPUp->setEnabled(true);
            } else {
                const QString description = ftp.LastErrorDescription();
                if (showMessage) ShowFailure(QStringLiteral("Echec de la connexion:"), description);
                Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: Fail to connect: ") + N(result) +
                                     QStringLiteral(": ") + description +
                                     QStringLiteral(" |Server: ") + ftp.ServerName);
                panel.LabelULStatus->setText(QStringLiteral("Echec de la connexion: Err: ") +
                                             FailureText(result, ftp.LastServerReply()));
                failureShown = true;
                SetCaption(panel, kCaptionConnect, noUL, QStringLiteral("B"));
                // A cancel made during the wait has disabled the button. The call that was waiting
                // enables it again here, once the caption offers a new connect.
                panel.CommandULFTPConnect->setEnabled(true);
            }
        } else if (caption == kCaptionCancel) {
            Lib_Public::TraceLog(QStringLiteral("UL: Cancel |NoUL: ") + N(noUL));
            // This call only asks for the cancel. The call still waiting in Connect sets the final
            // caption and returns the connect's own result to its caller.
            ftp.Cancel();
            window->unsetCursor();
            // Disabled so that the user cannot press again before the waiting connect has come
            // back.
            panel.CommandULFTPConnect->setEnabled(false);
            result = 0;
        } else {
            // Any caption other than the connect and cancel ones counts as connected and leads to
            // a disconnect.
            window->unsetCursor();
            Lib_Public::TraceLog(QStringLiteral("UL: Disconnect |NoUL: ") + N(noUL));
            result = ftp.Disconnect();
            if (result != 0) {
                const QString description = ftp.LastErrorDescription();
                if (showMessage) {
                    ShowFailure(QStringLiteral("Echec de la déconnexion:"), description);
                }
                Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: Fail to disconnect: ") +
                                     N(result) + QStringLiteral(": ") + description +
                                     QStringLiteral(" |Server: ") + ftp.ServerName);
                panel.LabelULStatus->setText(QStringLiteral("Echec de la déconnexion: Err: ") +
                                             FailureText(result, ftp.LastServerReply()));
                failureShown = true;
            }
            // The slot returns to its unconnected state even after a failed disconnect, so a new
            // connect stays possible; the error is kept in the result and the status label.
            SetCaption(panel, kCaptionConnect, noUL, QStringLiteral("D"));
            panel.ListeULFTPFiles->clear();
            panel.CommandULFTPUp->setEnabled(false);
        }

        // After a successful connect the label is left alone, so an error written by ListDir
        // remains readable. Otherwise the label is cleared unless this call wrote a failure there,
        // and the progress bar goes back to its start.
        if (panel.CommandULFTPConnect->text() == kCaptionDisconnect) {
            WalkFolder(panel, noUL, remoteFolder);
        } else {
            if (!failureShown) panel.LabelULStatus->clear();
            panel.ProgressBarUL->setValue(panel.ProgressBarUL->minimum());
        }
    });
    return result;
}

void CancelTransfers() {
    for (UploadPanel* panel : gPanels) {
        if (panel == nullptr) continue;
        // Busy decides the log line only. The hold goes to idle components as well, because a
        // publication may be between two transfers at this moment.
        if (panel->FileTransferUL->Busy()) {
            Lib_Public::TraceLog(QStringLiteral("UL: Cancel |NoUL: ") + N(panel->NoUL()));
        }
        // Held until the slot's disconnect: a publication that goes on after the cancel starts
        // no transfer that would keep the program waiting on its server.
        panel->FileTransferUL->CancelAndHold();
    }
}

// Shows the component's current remote folder in the slot's list. If the folder cannot be opened,
// the old rows and the folder box stay as they were. If reading fails midway, the rows read so far
// stay and the directory is still closed.
void ListDir(int16_t noUL) {
    const QString label = QStringLiteral("Lib_UL:ListDir");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        UploadPanel& panel = Panel(noUL);
        Net::FtpClient& ftp = *panel.FileTransferUL;
        Lib_Public::TraceLog(QStringLiteral("UL: OpenDirectory |NoUL: ") + N(noUL) +
                             QStringLiteral(" |Parameters: True"));
        int32_t result = ftp.OpenDirectory(QString(), true);
        if (result != 0) {
            const QString description = ftp.LastErrorDescription();
            Lib_Public::TraceLog(QStringLiteral("Err:  UL: FTP: OpenDirectory error: ") +
                                 description);
            panel.LabelULStatus->setText(QStringLiteral("OpenDirectory error: Err: ") +
                                         description);
            return;
        }
        QTreeWidget* list = panel.ListeULFTPFiles;
        list->clear();
        QString previous;
        // The component holds a finite listing and answers its end once it is read.
        while (true) {
            Lib_Public::TraceLog(QStringLiteral("UL: ReadDirectory |NoUL: ") + N(noUL) +
                                 QStringLiteral(" |Parameters: ") + previous);
            // A fresh entry for each pass keeps a field the component leaves unset from carrying
            // over the previous row's value.
            Net::FtpEntry entry;
            result = ftp.ReadDirectory(entry);
            // The end codes are not 0, so they must be tested before the error check or every
            // complete listing would be reported as a failure.
            if (result == kListingEnd || result == kListingEndOther) break;
            if (result != 0) {
                const QString description = ftp.LastErrorDescription();
                Lib_Public::TraceLog(
                    -1, -1, -1, QStringLiteral("Err:  UL: FTP: Reading Folder: ") + description,
                    true);
                panel.LabelULStatus->setText(QStringLiteral("Reading Folder: Err: ") + description);
                // A break and not a return, so that the columns are fitted, the directory is
                // closed and the folder box is filled after a failed read too.
                break;
            }
            // The constructor appends the row to the list, which owns it from then on; clear
            // deletes it.
            auto* item = new QTreeWidgetItem(list);
            item->setText(kColumnName, entry.Name);
            item->setText(kColumnSize, LeftPad(entry.Size, kSizeWidth));
            // The first character of this text also serves WalkFolder to tell folders from files,
            // so a change of its form affects the walk.
            item->setText(kColumnPermissions, LibFilePerms(entry.Permissions, entry.IsDirectory));
            item->setText(kColumnDate, FormatListingDate(entry.Date));
            item->setText(kColumnOwner, entry.Owner);
            item->setText(kColumnGroup, entry.Group);
            item->setText(kColumnStatus, QString());
            // InitGeneralUL aligns the headings only; the cells of each new row need their own
            // alignment.
            for (size_t c = 0; c < kListColumns.size(); ++c) {
                item->setTextAlignment(int(c), kListColumns[c].Alignment);
            }
            // Kept for the log line of the next read only; the component does not receive it.
            previous = entry.Name;
        }
        // The widths depend on the texts shown, so the fit waits until the rows are in.
        FitListColumns(*list);
        Lib_Public::TraceLog(QStringLiteral("UL: CloseDirectory |NoUL: ") + N(noUL));
        ftp.CloseDirectory();
        panel.TexteULFTPRemoteFolder->setText(ftp.RemoteFolder());
        panel.TexteULFTPRemoteFolder->deselect();
        // With the cursor at the end, a path longer than the box shows its last folders.
        panel.TexteULFTPRemoteFolder->setCursorPosition(int(ftp.RemoteFolder().size()));
    });
}

// Pads with spaces on the left: 512 in a width of 6 becomes three spaces and "512". A number
// longer than the width is returned whole, never cut.
QString LeftPad(const int32_t& number, const int16_t& width) {
    Lib_Public::EntryTrace(QStringLiteral("Lib_UL:LeftPad"));
    QString text = QString::number(number);
    if (text.size() < width) text = QString(width - text.size(), QLatin1Char(' ')) + text;
    return text;
}

// The result has ten characters, the type and nine permissions: 0x755 for a folder gives
// "drwxr-xr-x". The link bit goes before the folder flag, so 0x1755 gives "lrwxr-xr-x" whatever
// isDirectory says.
QString LibFilePerms(const int32_t& permissions, const bool& isDirectory) {
    Lib_Public::EntryTrace(QStringLiteral("Lib_UL:LibFilePerms"));
    QString text;
    if (permissions & kLinkBit) {
        text += QLatin1Char('l');
    } else {
        text += isDirectory ? QLatin1Char('d') : QLatin1Char('-');
    }
    for (const PermissionChar& p : kPermissionChars) {
        text += (permissions & p.Bit) ? p.Char : QLatin1Char('-');
    }
    return text;
}

// Backslashes are turned round in the folder only, and one slash is added where none ends it:
// "\www\a" and "x.mp3" give "/www/a/x.mp3". An empty folder gives "/x.mp3", a path from the root.
QString ConcateneDossierEtFichier(const QString& folder, const QString& file) {
    Lib_Public::EntryTrace(QStringLiteral("Lib_UL:ConcateneDossierEtFichier"));
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + file;
}

// The system's short and long formats are tried before ISO, so a text such as "03/04/2024" is read
// in the machine's own order of day and month. The fixed pattern makes the dates sort by time when
// compared as text. A text that no format fits is returned unchanged.
QString FormatListingDate(const QString& dateText) {
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QLocale locale = QLocale::system();
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDateTime when = locale.toDateTime(dateText, format);
        if (when.isValid()) return when.toString(pattern);
        // A text with a day but no time may fail as a date and time, so it gets a second try as a
        // date and shows the start of that day.
        const QDate day = locale.toDate(dateText, format);
        if (day.isValid()) return day.startOfDay().toString(pattern);
    }
    const QDateTime when = QDateTime::fromString(dateText, Qt::ISODate);
    if (when.isValid()) return when.toString(pattern);
    const QDate day = QDate::fromString(dateText, Qt::ISODate);
    if (day.isValid()) return day.startOfDay().toString(pattern);
    return dateText;
}

void LaunchUploadPopup(const QString& title, const QString& file, bool alert) {
    const QString label = QStringLiteral("Lib_UL:LaunchUploadPopup");
    Lib_Public::EntryTrace(label);
    // How long the notice takes to rise, and how long it stays.
    constexpr int kAnimationMs = 256;
    constexpr int kDisplayMs = 2000;
    Lib_Public::TrapStep(label, [&] {
        // The notice hangs on the panel of slot 0 whichever slot uploads, so that panel must be
        // registered and its PopupControlDLUL set before the first launch.
        PopupNotice& notice = *Panel(0).PopupControlDLUL;
        notice.SetAnimationTime(kAnimationMs);
        notice.SetDisplayTime(kDisplayMs);
        Lib_Popup::AfficherPopupLaunchDLUL(notice, title, QStringLiteral("Upload: ") + file,
                                           alert ? -1 : 0);
        // Shown last, once the times and the texts are set.
        notice.Show();
    });
}

}  // namespace Lib_UL
