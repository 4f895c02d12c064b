// The upload panel of upload_panel.h: its controls as the main window shows them, its folder
// change and its stop command. The list's columns are set by the slots' set-up at start.
#include "transfer/upload_panel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/small_helpers.h"
#include "shell/popup_notice.h"
#include "state/program_state.h"
#include "transfer/upload_columns.h"
#include "transfer/upload_slot.h"

namespace {

constexpr int32_t kErrObjectNotSet = 91;

QLineEdit* DisabledBox(QWidget* parent, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setEnabled(false);
    return box;
}

}  // namespace

UploadPanel::UploadPanel(int16_t noUL, QWidget* parent) : QWidget(parent), noUL_(noUL) {
    FileTransferUL = new Net::FtpClient(this);
    CommandULFTPConnect = new QPushButton(Lib_UL::kCaptionConnect, this);
    CommandULFTPConnect->setEnabled(false);
    ListeULFTPFiles = new QTreeWidget(this);
    ListeULFTPFiles->setRootIsDecorated(false);
    ListeULFTPFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    TexteULFTPRemoteFolder = DisabledBox(this, QString());
    CommandULFTPUp = new QPushButton(QStringLiteral("Dossier parent"), this);
    CommandULFTPUp->setEnabled(false);
    LabelULStatus = new QLabel(QStringLiteral("..."), this);
    ProgressBarUL = new QProgressBar(this);
    ProgressBarUL->setRange(0, 100);
    ProgressBarUL->setValue(0);
    LabelULId = new QLabel(this);
    LabelULId->hide();
    TexteULServer = DisabledBox(this, QString());
    TexteULPort = DisabledBox(this, QStringLiteral("21"));
    TexteULTimeOut = DisabledBox(this, QStringLiteral("60"));
    TexteULUser = DisabledBox(this, QString());
    TexteULPassword = DisabledBox(this, QString());
    TexteULPassword->setEchoMode(QLineEdit::Password);
    CheckULSecure = new QCheckBox(QStringLiteral("Connexion sécurisée"), this);
    CheckULSecure->setEnabled(false);
    if (noUL == 0) PopupControlDLUL = new PopupNotice(this);

    auto* page = new QVBoxLayout(this);
    auto* settings = new QGridLayout();
    settings->addWidget(new QLabel(QStringLiteral("Serveur"), this), 0, 0);
    settings->addWidget(TexteULServer, 0, 1);
    settings->addWidget(new QLabel(QStringLiteral("Port"), this), 0, 2);
    settings->addWidget(TexteULPort, 0, 3);
    settings->addWidget(new QLabel(QStringLiteral("Time-out"), this), 0, 4);
    settings->addWidget(TexteULTimeOut, 0, 5);
    settings->addWidget(new QLabel(QStringLiteral("Utilisateur"), this), 1, 0);
    settings->addWidget(TexteULUser, 1, 1);
    settings->addWidget(new QLabel(QStringLiteral("Mot de passe"), this), 1, 2);
    settings->addWidget(TexteULPassword, 1, 3);
    settings->addWidget(CheckULSecure, 1, 4, 1, 2);
    page->addLayout(settings);
    auto* folderBar = new QHBoxLayout();
    folderBar->addWidget(CommandULFTPConnect);
    folderBar->addWidget(TexteULFTPRemoteFolder, 1);
    folderBar->addWidget(CommandULFTPUp);
    folderBar->addWidget(LabelULId);
    page->addLayout(folderBar);
    page->addWidget(ListeULFTPFiles, 1);
    page->addWidget(LabelULStatus);
    page->addWidget(ProgressBarUL);

    ConnectEvents();
    Lib_Public::TrapStep(QStringLiteral("Frm_Main:UploadPanel"),
                         [&] { Lib_UL::RegisterPanel(noUL, this); });
}

UploadPanel::~UploadPanel() = default;

void UploadPanel::ConnectEvents() {
    connect(CommandULFTPConnect, &QPushButton::clicked, this,
            [this] { CommandULFTPConnect_Click(noUL_); });
    Net::FtpClient* ftp = FileTransferUL;
    connect(ftp, &Net::FtpClient::OnCancel, this, [this] { FileTransferUL_OnCancel(noUL_); });
    connect(ftp, &Net::FtpClient::OnTimeout, this, [this] { FileTransferUL_OnTimeout(noUL_); });
    connect(ftp, &Net::FtpClient::OnCommand, this, [this](int32_t code, const QString& text) {
        FileTransferUL_OnCommand(noUL_, code, text);
    });
    connect(ftp, &Net::FtpClient::OnError, this, [this](int32_t code, const QString& text) {
        FileTransferUL_OnError(noUL_, code, text);
    });
    connect(ftp, &Net::FtpClient::OnProgress, this,
            [this](const QString& name, qint64 total, qint64 sent, double position) {
                FileTransferUL_OnProgress(noUL_, name, total, sent, position);
            });
}

void UploadPanel::ULDbleClick(int16_t noUL) {
    const QString label = QStringLiteral("Frm_Main:ULDbleClick");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        UploadPanel& panel = Lib_UL::Panel(noUL);
        QTreeWidgetItem* item = panel.ListeULFTPFiles->currentItem();
        if (item == nullptr) {
            Lib_Public::ReportError(
                label, kErrObjectNotSet,
                QStringLiteral("Object variable or With block variable not set"));
            return;
        }
        const QString name = item->text(Lib_UL::kColumnName);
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
        Lib_Public::SablierOff(panel.window());
        if (result == 0) {
            Lib_UL::ListDir(noUL);
        } else {
            const QString description = panel.FileTransferUL->LastErrorDescription();
            Lib_Public::TraceLog(QStringLiteral("Err:  UL: FTP: ChangeDirectory error: ") +
                                 description);
            panel.LabelULStatus->setText(QStringLiteral("Impossible de changer de dossier. Err: ") +
                                         description);
        }
    });
}

void UploadPanel::CommandULFTPConnect_Click(int16_t index) {
    const QString label = QStringLiteral("Frm_Main:CommandULFTPConnect_Click");
    Lib_Public::EntryTrace(label);
    Lib_Public::TrapStep(label, [&] {
        UploadPanel& panel = Lib_UL::Panel(index);
        if (panel.CommandULFTPConnect->text() == Lib_UL::kCaptionDisconnect) {
            const MsgBox::Answer answer = Lib_Public::ShowMessageBox(
                QStringLiteral("Voulez-vous arrêter l'upload en cours ?"), MsgBox::Buttons::YesNo,
                MsgBox::Icon::Critical, Program.Caption);
            if (answer == MsgBox::Answer::Yes) {
                Lib_UL::ConnexionUL(index, true, QString(), 0, 0, QString(), QString(),
                                    QStringLiteral("N"), QString());
            }
        } else {
            Lib_Public::ShowMessageBox(QStringLiteral("Aucun Upload en cours"), MsgBox::Buttons::Ok,
                                       MsgBox::Icon::Critical, Program.Caption);
        }
    });
}
