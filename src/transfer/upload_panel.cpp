// The upload panel of upload_panel.h: its controls at their places in the main window's frame,
// its folder change and its stop command. The list's columns are set by the slots' set-up at start.
// Here: ULDbleClick and CommandULFTPConnect_Click; the FileTransferUL_On... handlers are in
// upload_events.cpp (upload_slot.h tells where each of the slots' procedures is).
#include "transfer/upload_panel.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <array>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "shell/control_places.h"
#include "shell/popup_notice.h"
#include "shell/window_helpers.h"
#include "state/program_state.h"
#include "transfer/upload_columns.h"
#include "transfer/upload_slot.h"

namespace {

// Reported by ULDbleClick when the list has no current row to act on.
constexpr int32_t kErrObjectNotSet = 91;

// The slot's controls at their design places in the frame, in twips. The page layout moves the
// "Dossier parent" button to the frame's right edge and stretches the folder box and the list.
constexpr std::array<ControlPlacing::ControlPlace, 18> kPlaces{{
    {"CommandULFTPConnect", 120, 480, 1140, 345},
    {"TexteULFTPRemoteFolder", 1380, 480, 8745, 345},
    {"CommandULFTPUp", 10245, 480, 1395, 345},
    {"ListeULFTPFiles", 4080, 840, 7560, 2715},
    {"LabelULServer", 120, 885, 1200, 255},
    {"TexteULServer", 1380, 840, 2580, 315},
    {"LabelULPort", 120, 1260, 1200, 255},
    {"TexteULPort", 1380, 1215, 735, 315},
    {"LabelULTimeOut", 2235, 1260, 870, 255},
    {"TexteULTimeOut", 3225, 1215, 735, 315},
    {"LabelULUser", 120, 1635, 1200, 255},
    {"TexteULUser", 1380, 1590, 2580, 315},
    {"LabelULPassword", 120, 2010, 1200, 255},
    {"TexteULPassword", 1380, 1965, 2580, 315},
    {"CheckULSecure", 1380, 2340, 2580, 255},
    // Five lines: the status tells a failure whole, with the file's name.
    {"LabelULStatus", 120, 2655, 3840, 1050},
    {"ProgressBarUL", 120, 3765, 3840, 255},
    {"LabelULId", 120, 2340, 1200, 255},
}};

// Disabling only keeps the user from typing; code can still fill the box with setText.
QLineEdit* DisabledBox(QWidget* parent, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setEnabled(false);
    return box;
}

}  // namespace

// Builds the controls, places them, connects the events and registers the panel last, so that code
// finding it through its slot number meets one whose control pointers are set.
UploadPanel::UploadPanel(int16_t noUL, QWidget* frame) : QWidget(frame), noUL_(noUL) {
    // In the main window the controls sit in the frame itself, where the page layout finds them;
    // the panel stays out of sight and only answers for them.
    QWidget* host = frame != nullptr ? frame : this;
    // As a child of the frame the panel would otherwise appear with it, an empty widget among the
    // controls.
    if (frame != nullptr) hide();
    // Owned by the panel and not by the frame, so it is left out of hosted_ and goes with the
    // panel's other children.
    FileTransferUL = new Net::FtpClient(this);
    CommandULFTPConnect = new QPushButton(Lib_UL::kCaptionConnect, host);
    CommandULFTPConnect->setEnabled(false);
    TexteULFTPRemoteFolder = DisabledBox(host, QString());
    CommandULFTPUp = new QPushButton(QStringLiteral("Dossier parent"), host);
    CommandULFTPUp->setEnabled(false);
    ListeULFTPFiles = new QTreeWidget(host);
    ListeULFTPFiles->setRootIsDecorated(false);
    ListeULFTPFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    LabelULServer = new QLabel(QStringLiteral("Serveur"), host);
    TexteULServer = DisabledBox(host, QString());
    LabelULPort = new QLabel(QStringLiteral("Port"), host);
    // 21 is the standard FTP port, shown until another value is set.
    TexteULPort = DisabledBox(host, QStringLiteral("21"));
    LabelULTimeOut = new QLabel(QStringLiteral("Time-out"), host);
    TexteULTimeOut = DisabledBox(host, QStringLiteral("60"));
    LabelULUser = new QLabel(QStringLiteral("Utilisateur"), host);
    TexteULUser = DisabledBox(host, QString());
    LabelULPassword = new QLabel(QStringLiteral("Mot de passe"), host);
    TexteULPassword = DisabledBox(host, QString());
    TexteULPassword->setEchoMode(QLineEdit::Password);
    CheckULSecure = new QCheckBox(QStringLiteral("Connexion sécurisée"), host);
    CheckULSecure->setEnabled(false);
    LabelULStatus = new QLabel(QStringLiteral("..."), host);
    LabelULStatus->setWordWrap(true);
    // It quotes the FTP server's file names and replies, which are never markup of ours.
    LabelULStatus->setTextFormat(Qt::PlainText);
    // A message that wraps over several lines starts at the top of the label and fills it
    // downwards.
    LabelULStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBarUL = new QProgressBar(host);
    // FileTransferUL_OnProgress checks the position it receives against this range and reports an
    // error for a value outside it, so the range must match the scale the FTP component uses: 50
    // puts the bar at half.
    ProgressBarUL->setRange(0, 100);
    ProgressBarUL->setValue(0);
    LabelULId = new QLabel(host);
    LabelULId->hide();
    // Made for slot 0 alone; this constructor does not set the pointer for the other slots, so
    // code using it must not count on a notice there.
    if (noUL == 0) PopupControlDLUL = new PopupNotice(this);

    // Paired with kPlaces by index, so both must keep the same order: entry 3 is ListeULFTPFiles
    // in each and gets the place 4080, 840. A control added in one only shifts the others onto
    // wrong places and names. Since the size comes from kPlaces, a control missing here leaves a
    // null pointer at the end.
    const std::array<QWidget*, kPlaces.size()> controls{CommandULFTPConnect, TexteULFTPRemoteFolder,
                                                        CommandULFTPUp,      ListeULFTPFiles,
                                                        LabelULServer,       TexteULServer,
                                                        LabelULPort,         TexteULPort,
                                                        LabelULTimeOut,      TexteULTimeOut,
                                                        LabelULUser,         TexteULUser,
                                                        LabelULPassword,     TexteULPassword,
                                                        CheckULSecure,       LabelULStatus,
                                                        ProgressBarUL,       LabelULId};
    for (size_t i = 0; i < controls.size(); ++i) {
        ControlPlacing::PlaceControl(controls[i], kPlaces[i], noUL);
        // Only controls that stand in the frame need tracking; without a frame they are the
        // panel's own children and Qt deletes them with it.
        if (host != this) hosted_.emplace_back(controls[i]);
    }

    ConnectEvents();
    // The handlers look the panel up again with Lib_UL::Panel, so clicks and FTP events depend on
    // this registration.
    Lib_Public::TrapStep(QStringLiteral("Frm_Main:UploadPanel"),
                         [&] { Lib_UL::RegisterPanel(noUL, this); });
}

// Works whichever goes first, panel or frame: a control the frame has already destroyed reads null
// in its QPointer, and deleting null does nothing.
UploadPanel::~UploadPanel() {
    // The frame holds the controls, the panel answers for them.
    for (const QPointer<QWidget>& control : hosted_) delete control.data();
}

// Each connection has the panel as its context object, so Qt drops it when the panel is destroyed.
// The lambdas add noUL_, because the component's signals do not say which slot they come from.
void UploadPanel::ConnectEvents() {
    connect(CommandULFTPConnect, &QPushButton::clicked, this,
            [this] { CommandULFTPConnect_Click(noUL_); });
    Net::FtpClient* ftp = FileTransferUL;
    connect(ftp, &Net::FtpClient::OnCancel, this, [this] { FileTransferUL_OnCancel(noUL_); });
    connect(ftp, &Net::FtpClient::OnTimeout, this, [this] { FileTransferUL_OnTimeout(noUL_); });
    connect(ftp, &Net::FtpClient::OnCommand, this,
            [this](int32_t code, const QString& text, const QString& command) {
                // The number and the strings become QVariants here, the form in which the handler
                // takes them.
                FileTransferUL_OnCommand(noUL_, code, text, command);
            });
    connect(ftp, &Net::FtpClient::OnError, this, [this](int32_t code, const QString& text) {
        FileTransferUL_OnError(noUL_, code, text);
    });
    // The file name the signal brings first is dropped; the handler needs only the size, for the
    // speed measure.
    connect(ftp, &Net::FtpClient::OnTransferStart, this,
            [this](const QString&, qint64 size) { FileTransferUL_OnTransferStart(noUL_, size); });
    connect(ftp, &Net::FtpClient::OnRenameRefused, this,
            [this](const QString& reply) { FileTransferUL_OnRenameRefused(noUL_, reply); });
    connect(ftp, &Net::FtpClient::OnRecovery, this,
            [this](const QString& text) { FileTransferUL_OnRecovery(noUL_, text); });
    // This signal and OnUnrecordedFile share one handler, which writes both to the log as errors,
    // unlike the plain lines of OnRecovery.
    connect(ftp, &Net::FtpClient::OnJournalFault, this,
            [this](const QString& text) { FileTransferUL_OnIncident(noUL_, text); });
    connect(ftp, &Net::FtpClient::OnUnrecordedFile, this,
            [this](const QString& text) { FileTransferUL_OnIncident(noUL_, text); });
    connect(ftp, &Net::FtpClient::OnProgress, this,
            [this](const QString& name, qint64 total, qint64 sent, double position) {
                // The two sizes are both qint64, so the compiler would not notice a swap: the
                // total comes before the bytes sent.
                FileTransferUL_OnProgress(noUL_, name, total, sent, position);
            });
}

// Enters the folder of the list's current row and lists it. It works on the panel registered for
// noUL, which need not be the object it is called on.
void UploadPanel::ULDbleClick(int16_t noUL) {
    const QString label = QStringLiteral("Frm_Main:ULDbleClick");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        UploadPanel& panel = Lib_UL::Panel(noUL);
        QTreeWidgetItem* item = panel.ListeULFTPFiles->currentItem();
        // No row is current when the list is empty, for example. The return leaves the lambda
        // only, but nothing follows it in the method.
        if (item == nullptr) {
            Lib_Public::ReportError(
                label, kErrObjectNotSet,
                QStringLiteral("Object variable or With block variable not set"));
            return;
        }
        const QString name = item->text(Lib_UL::kColumnName);
        // Relies on Unix-style permissions, whose first letter gives the type: "drwxr-xr-x" goes
        // on, while "-rw-r--r--", a link's "lrwxrwxrwx" or an empty column stops here with a
        // message.
        if (!item->text(Lib_UL::kColumnPermissions).startsWith(QLatin1Char('d'))) {
            Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: ") + name +
                                 QStringLiteral(" is not a directory"));
            panel.LabelULStatus->setText(QStringLiteral("Err: ") + name +
                                         QStringLiteral(" n'est pas un dossier"));
            return;
        }
        Lib_Public::SablierOn(panel.window());
        Lib_Public::TraceLog(QStringLiteral("UL: ChangeDirectory |NoUL: ") + QString::number(noUL) +
                             QStringLiteral(" |Folder: ") + name);
        const int32_t result = panel.FileTransferUL->ChangeDirectory(name);
        // Comes before the result is looked at, so that success and failure both undo the
        // SablierOn above.
        Lib_Public::SablierOff(panel.window());
        // 0 means the server changed folder. Only then is the list read again; after a failure it
        // still shows the folder the user was in.
        if (result == 0) {
            Lib_UL::ListDir(noUL);
        } else {
            // Fetched once, so the log and the status label give the same reason.
            const QString description = panel.FileTransferUL->LastErrorDescription();
            Lib_Public::TraceLog(QStringLiteral("Err:  UL: FTP: ChangeDirectory error: ") +
                                 description);
            panel.LabelULStatus->setText(QStringLiteral("Impossible de changer de dossier. Err: ") +
                                         description);
        }
    });
}

// Stops a running upload after a confirmation; despite the button's name, it starts no connection.
void UploadPanel::CommandULFTPConnect_Click(int16_t index) {
    const QString label = QStringLiteral("Frm_Main:CommandULFTPConnect_Click");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        UploadPanel& panel = Lib_UL::Panel(index);
        // The button's caption serves as the state: only kCaptionDisconnect means an upload can be
        // stopped. Code that starts or ends an upload must therefore set the caption from the
        // shared constants, or the click takes the wrong branch.
        if (panel.CommandULFTPConnect->text() == Lib_UL::kCaptionDisconnect) {
            // A stop answers Yes: nobody asked for the upload to go on.
            const MsgBox::Answer answer = Lib_Public::ShowMessageBox(
                QStringLiteral("Voulez-vous arrêter l'upload en cours ?"), MsgBox::Buttons::YesNo,
                MsgBox::Icon::Critical, Program.Caption, Lib_Public::BoxLog::Logged,
                MsgBox::Answer::Yes);
            // With No, nothing is called and the upload goes on.
            if (answer == MsgBox::Answer::Yes) {
                // The stop is the call with true as second argument; the others are blank, zero or
                // "N", as there is no new upload to describe.
                Lib_UL::ConnexionUL(index, true, QString(), 0, 0, QString(), QString(),
                                    QStringLiteral("N"), QString());
            }
        } else {
            // Reached with any other caption, including the kCaptionConnect set by the
            // constructor. A click gets here only once the button has been enabled, since Qt sends
            // no clicked signal for the user's clicks on a disabled one.
            Lib_Public::ShowMessageBox(QStringLiteral("Aucun Upload en cours"), MsgBox::Buttons::Ok,
                                       MsgBox::Icon::Critical, Program.Caption);
        }
    });
}
