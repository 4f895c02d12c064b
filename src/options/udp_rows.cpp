// The UDP rows of the options dialog's "Réseau" tab: the nine receive rows, whose "Activer" box
// binds or closes the row's socket, and the nine send rows; their keys in the computer settings
// file, the computer's name and address, and the change marks of the rows.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "options/box_values.h"
#include "options/frm_setup.h"
#include "options/udp_hub.h"
#include "options/udp_socket_errors.h"
#include "options/udp_values.h"
#include "platform/msgbox/msgbox.h"
#include "state/program_state.h"
#include "state/settings_state.h"
#include "system/host.h"
#include "system/ini.h"

namespace {

// The labels name the running method for TrapStep and EntryTrace; kClickLabel also ends the
// context text of a refused bind.
const QString kInitLabel = QStringLiteral("FrmSetup:InitSettingsPeripheriques");
const QString kSaveLabel = QStringLiteral("FrmSetup:SaveSettingsPeripheriques");
const QString kInitUdpLabel = QStringLiteral("FrmSetup:InitUDP");
const QString kClickLabel = QStringLiteral("FrmSetup:CheckUDPInActif_Click");
const QString kErrorLabel = QStringLiteral("FrmSetup:SocketUDP_Error");

// Sections and keys of the computer settings file; <i> is the row index.
const QString kInSection = QStringLiteral("UDP_IN");
const QString kOutSection = QStringLiteral("UDP_OUT");
const QString kAddressKey = QStringLiteral("IP_");
const QString kPortKey = QStringLiteral("Port_");
const QString kPortBKey = QStringLiteral("PortB_");
const QString kActiveKey = QStringLiteral("Actif_");

// The first default port; row i listens on (and sends to) this port plus i.
constexpr int kFirstPort = 96;
// Twips, 15 to a pixel.
constexpr int Px(int twips) {
    // Whole division, the rest dropped: 1440 twips give 96 pixels, 700 give 46.
    return twips / TwipsPerPixel;
}
// A datagram is at most 64 KiB: the "Données reçues" box shows it whole.
constexpr int kLongestDatagram = 65536;

// The source recorded with a socket's error, whether it comes from a refused bind (Listen) or from
// the socket's own signal (ConnectRow).
const QString kSocketSource = QStringLiteral("SocketUDP");

QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

// Rows count from 0 in the file as in the arrays: prefix "Port_" and index 3 give "Port_3".
// Changing the numbering would orphan the values already stored.
QString Key(const QString& prefix, int index) {
    return prefix + QString::number(index);
}

// Makes a box without a parent; the page takes ownership through its layout. A width of 0 leaves
// the box to the grid, which can then stretch it.
QLineEdit* Box(const QString& name, int index, int widthTwips, const QString& text = {}) {
    auto* box = new QLineEdit(text);
    box->setObjectName(name + QString::number(index));
    if (widthTwips > 0) box->setFixedWidth(Px(widthTwips));
    return box;
}

QCheckBox* Check(const QString& name, int index) {
    auto* box = new QCheckBox;
    box->setObjectName(name + QString::number(index));
    return box;
}

// Titles fill grid row 0, one column each, which is why the builders put row i at grid row i + 1.
// They are read as UTF-8 for their accents.
void AddHeaders(QGridLayout* grid, std::initializer_list<const char*> titles) {
    int column = 0;
    for (const char* title : titles) {
        grid->addWidget(new QLabel(QString::fromUtf8(title)), 0, column++);
    }
}

// Bounds check shared by the accessors below: a negative index or one past the last row gives null
// instead of a read outside the array. The pointer aims into the array itself, so it lives as long
// as the hub.
template <class Array>
auto At(const Array& rows, int index) -> const typename Array::value_type* {
    return index >= 0 && index < int(rows.size()) ? &rows[size_t(index)] : nullptr;
}

}  // namespace

// Takes the name and address boxes from the dialog, builds the rows into the dialog's two tab
// strips, then wires them. Being a child of setup, the hub is deleted with the dialog.
UdpHub::UdpHub(FrmSetup& setup) : QObject(&setup), setup_(setup) {
    setObjectName(QStringLiteral("UdpHub"));
    for (size_t i = 0; i < computer_.size(); ++i) {
        computer_[i] =
            setup.findChild<QLineEdit*>(QStringLiteral("TexteComputerNameAdresse_%1").arg(i));
        // A dialog without this box gets a spare one, so computer_ never holds null and InitUDP
        // and ComputerAddress can use it unchecked.
        if (computer_[i] == nullptr) computer_[i] = new QLineEdit(&setup);
    }
    // The first tab of the named strip. When the strip is absent or has no tab, the rows go onto a
    // hidden widget: they still exist, load and save, but are not seen.
    auto page = [&setup](const char* strip) -> QWidget* {
        auto* tabs = setup.findChild<QTabWidget*>(QLatin1String(strip));
        if (tabs != nullptr && tabs->count() > 0) return tabs->widget(0);
        auto* hidden = new QWidget(&setup);
        hidden->hide();
        return hidden;
    };
    BuildReceptionPage(page("SftTabsPeripheriquesReseauReception"));
    BuildEmissionPage(page("SftTabsPeripheriquesReseauEmission"));

    timerUDP_ = new QTimer(this);
    timerUDP_->setObjectName(QStringLiteral("TimerUDP"));
    // One tick a second. The timer is created stopped; nothing in this constructor starts it.
    timerUDP_->setInterval(1000);
    connect(timerUDP_, &QTimer::timeout, this, [this] { TimerUDP_Timer(); });
    // Wired last: ConnectRow needs the boxes and sockets of both pages, and the default texts set
    // while building must not count as changes.
    for (int i = 0; i < kRowCount; ++i) ConnectRow(i);
}

// Creates the boxes and the socket of each receive row. The boxes end up belonging to the page,
// the socket to the hub.
void UdpHub::BuildReceptionPage(QWidget* page) {
    auto* grid = new QGridLayout;
    AddHeaders(grid, {"IP source", "Port", "Activer", "Données reçues"});
    for (int i = 0; i < kRowCount; ++i) {
        ReceiveRow& row = in_[size_t(i)];
        row.address = Box(QStringLiteral("TexteUDPIPSource_"), i, 1440);
        // Default ports follow the row: 96 for row 0, 97 for row 1, 104 for row 8.
        row.port =
            Box(QStringLiteral("TexteUDPPortSource_"), i, 700, QString::number(kFirstPort + i));
        row.active = Check(QStringLiteral("CheckUDPInActif_"), i);
        row.received = Box(QStringLiteral("TexteUDPDonneeRecues_"), i, 0);
        // Filled by the program, not by the user.
        row.received->setReadOnly(true);
        // QLineEdit otherwise cuts its text at 32767 characters, less than a large datagram can
        // hold.
        row.received->setMaxLength(kLongestDatagram);
        row.socket = new QUdpSocket(this);
        row.socket->setObjectName(QStringLiteral("SocketUDP_%1").arg(i));
        grid->addWidget(row.address, i + 1, 0);
        grid->addWidget(row.port, i + 1, 1);
        grid->addWidget(row.active, i + 1, 2, Qt::AlignHCenter);
        grid->addWidget(row.received, i + 1, 3);
    }
    // The received text has no fixed width and takes all the spare width.
    grid->setColumnStretch(3, 1);
    // The commands waiting for their turn, oldest first.
    listeUL_ = new QListWidget;
    listeUL_->setObjectName(QStringLiteral("ListeUL_0"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    // The stretch gives the list the height that the rows leave free.
    layout->addWidget(listeUL_, 1);
}

// Same layout as the reception page, without sockets: a send row is settings, a test text and a
// button.
void UdpHub::BuildEmissionPage(QWidget* page) {
    auto* grid = new QGridLayout(page);
    AddHeaders(grid, {"IP cible", "Port 1", "Port 2", "Données envoyées", "", "Activer"});
    for (int i = 0; i < kRowCount; ++i) {
        SendRow& row = out_[size_t(i)];
        row.address = Box(QStringLiteral("TexteUDPIPCible_"), i, 1440);
        row.port = Box(QStringLiteral("TexteUDPPortCible_"), i, 700, QString::number(kFirstPort));
        row.portB = Box(QStringLiteral("TexteUDPPortBCible_"), i, 700);
        row.text = Box(QStringLiteral("TexteUDPDonneeEnvoyees_"), i, 0);
        row.send = new QPushButton(QStringLiteral("Envoyer"));
        row.send->setObjectName(QStringLiteral("BtnUDPSend_%1").arg(i));
        // In a QDialog a push button is auto-default: without this, Enter typed in a box could
        // press an "Envoyer" button.
        row.send->setAutoDefault(false);
        row.active = Check(QStringLiteral("CheckUDPOutActif_"), i);
        // The order must match the titles above: the button falls in column 4, under the blank
        // title, and "Activer" follows in column 5.
        const QList<QWidget*> cells{row.address, row.port, row.portB, row.text, row.send};
        for (int column = 0; column < cells.size(); ++column) {
            grid->addWidget(cells[column], i + 1, column);
        }
        grid->addWidget(row.active, i + 1, int(cells.size()), Qt::AlignHCenter);
    }
    grid->setColumnStretch(3, 1);
    // The empty grid row below the last send row takes the spare height, which keeps the rows
    // together at the top.
    grid->setRowStretch(kRowCount + 1, 1);
}

// Wires one receive row and the send row of the same index. The received text and the test text
// are left out of the change marks, since neither is saved.
void UdpHub::ConnectRow(int index) {
    const auto i = int16_t(index);
    const ReceiveRow& in = in_[size_t(index)];
    for (QLineEdit* box : {in.address, in.port}) {
        connect(box, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    }
    // stateChanged fires for a tick set by code as well as by the user: this is how loading a row
    // stored active starts its listening.
    connect(in.active, &QCheckBox::stateChanged, this, [this, i] { CheckUDPInActif_Click(i); });
    connect(in.socket, &QUdpSocket::readyRead, this, [this, i] { ReadPendingDatagrams(i); });
    connect(in.socket, &QUdpSocket::errorOccurred, this,
            [this, i, socket = in.socket](QAbstractSocket::SocketError error) {
                // An error raised during the hub's own bind is already reported by Listen, through
                // the exception from BindRow; handling the signal too would log it twice.
                if (ownCall_) return;
                SocketUDP_Error(i, UdpErrors::NumberOf(error), socket->errorString(),
                                kSocketSource);
            });

    const SendRow& out = out_[size_t(index)];
    for (QLineEdit* box : {out.address, out.port, out.portB}) {
        connect(box, &QLineEdit::textChanged, this, [this] { MarkChanged(); });
    }
    // Ticking a send row opens nothing; it is a setting to be saved.
    connect(out.active, &QCheckBox::stateChanged, this, [this] { MarkChanged(); });
    connect(out.send, &QPushButton::clicked, this, [this, i] { BtnUDPSend_Click(i); });
}

// Marks the UDP group as needing a save. While the dialog loads, the boxes are filled by code and
// that is no change by the user.
void UdpHub::MarkChanged() {
    if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.Udp = true;
}

// Read from the box, not from the system: until InitUDP has filled it, this gives whatever the box
// holds.
QString UdpHub::ComputerAddress() const {
    return computer_[1]->text();
}

// Must run before InitSettingsPeripheriques, which takes the address box as the default listen
// address. The two lookups are separate steps, so that a failure of the name does not cost the
// address.
void UdpHub::InitUDP() {
    Lib_Public::TrapStep(kInitUdpLabel,
                         [this] { computer_[0]->setText(Lib_Systeme::ComputerName()); });
    Lib_Public::TrapStep(kInitUdpLabel,
                         [this] { computer_[1]->setText(Lib_Systeme::GetHostName()); });
}

// Fills the rows from the settings file, each value in its own trapped step so that a bad one does
// not stop the rest. Ticked receive rows bind along the way, before the next row is read.
void UdpHub::InitSettingsPeripheriques() {
    Lib_Public::EntryTrace(kInitLabel);
    QString file;
    Lib_Public::TrapStep(kInitLabel, [&] { file = SettingsFile(); });
    auto read = [&file](const QString& section, const QString& key, int index,
                        const QString& defaultValue) {
        return Lib_Systeme::LectureIni(file, section, Key(key, index), defaultValue);
    };
    auto readBox = [&](QCheckBox* box, const QString& section, int index) {
        BoxValues::SetValue(
            box, UdpValues::IntegerOf(read(section, kActiveKey, index, QStringLiteral("0"))));
    };
    // Address and port first: ticking the box binds the socket with them at once.
    for (int i = 0; i < kRowCount; ++i) {
        const ReceiveRow& row = in_[size_t(i)];
        Lib_Public::TrapStep(kInitLabel, [&] {
            // A row with no stored address listens on the computer's own.
            row.address->setText(read(kInSection, kAddressKey, i, ComputerAddress()));
        });
        Lib_Public::TrapStep(kInitLabel, [&] {
            // Without a stored port, row 2 gets 96 + 2 = 98.
            row.port->setText(read(kInSection, kPortKey, i, QString::number(kFirstPort + i)));
        });
        Lib_Public::TrapStep(kInitLabel, [&] { readBox(row.active, kInSection, i); });
    }
    for (int i = 0; i < kRowCount; ++i) {
        const SendRow& row = out_[size_t(i)];
        Lib_Public::TrapStep(kInitLabel,
                             [&] { row.address->setText(read(kOutSection, kAddressKey, i, {})); });
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.port->setText(read(kOutSection, kPortKey, i, QString::number(kFirstPort + i)));
        });
        Lib_Public::TrapStep(kInitLabel,
                             [&] { row.portB->setText(read(kOutSection, kPortBKey, i, {})); });
        Lib_Public::TrapStep(kInitLabel, [&] { readBox(row.active, kOutSection, i); });
    }
    // What was just loaded matches the file, whatever marks filling the boxes may have set.
    Settings.SettingsDirtyFlags.Udp = false;
}

// Writes what the boxes show, not what the sockets do: a row ticked whose bind failed is stored
// active, and is tried again at the next load.
void UdpHub::SaveSettingsPeripheriques() {
    Lib_Public::EntryTrace(kSaveLabel);
    QString file;
    Lib_Public::TrapStep(kSaveLabel, [&] { file = SettingsFile(); });
    auto write = [&file](const QString& section, const QString& key, int index,
                         const QString& value) {
        Lib_Public::TrapStep(
            kSaveLabel, [&] { Lib_Systeme::EcritureIni(file, section, Key(key, index), value); });
    };
    auto boxText = [](const QCheckBox* box) { return QString::number(BoxValues::Value(box)); };
    for (int i = 0; i < kRowCount; ++i) {
        const ReceiveRow& row = in_[size_t(i)];
        write(kInSection, kAddressKey, i, row.address->text());
        write(kInSection, kPortKey, i, row.port->text());
        write(kInSection, kActiveKey, i, boxText(row.active));
    }
    for (int i = 0; i < kRowCount; ++i) {
        const SendRow& row = out_[size_t(i)];
        write(kOutSection, kAddressKey, i, row.address->text());
        write(kOutSection, kPortKey, i, row.port->text());
        write(kOutSection, kPortBKey, i, row.portB->text());
        write(kOutSection, kActiveKey, i, boxText(row.active));
    }
    Settings.SettingsDirtyFlags.Udp = false;
}

// Runs at each change of a row's tick. Unticked, the row closes its socket and its boxes open for
// editing; ticked, it listens if both boxes are filled. With a blank one the reason is logged, and
// the row keeps its tick without listening.
void UdpHub::CheckUDPInActif_Click(int16_t index) {
    Lib_Public::TrapStep(kClickLabel, [&] {
        const ReceiveRow& row = in_[size_t(index)];
        // Copies, not references to the boxes: reporting a failed bind lets events run, and the
        // logs must still name the values that were tried.
        const QString address = row.address->text();
        const QString port = row.port->text();
        if (BoxValues::Value(row.active) != 1) {
            row.socket->close();
            row.address->setEnabled(true);
            row.port->setEnabled(true);
        } else if (BlankText::IsBlank(address)) {
            Lib_Public::TraceLog(
                QStringLiteral("Err: Unable to Check CheckUDPInActif due to IP source is empty"));
        } else if (BlankText::IsBlank(port)) {
            Lib_Public::TraceLog(
                QStringLiteral("Err: Unable to Check CheckUDPInActif due to Port source is empty"));
        } else {
            Listen(index, address, port);
        }
    });
    // Whatever the outcome, the tick itself is a stored setting.
    MarkChanged();
}

// Binds the row's socket and locks its boxes on success. BindRow signals a refusal by throwing; it
// is reported at once, then logged again with its number and text.
void UdpHub::Listen(int16_t index, const QString& address, const QString& port) {
    const ReceiveRow& row = in_[size_t(index)];
    // The failure's number is kept here: the error reporter clears LastError, and a failed bind
    // must still say so and leave the boxes editable.
    int32_t failure = 0;
    QString description;
    // Clears what an earlier operation left, so that the number read afterwards belongs to this
    // bind.
    Program.LastError.ErrNumber = 0;
    // A socket still bound refuses a second bind.
    row.socket->close();
    try {
        BindRow(index, address, port);
    } catch (const SocketFailure& f) {
        failure = f.number;
        description = f.description;
        // ReportBindFailure reads the number from here, so this must be set before the call.
        Program.LastError = ErrObject{f.number, kSocketSource, f.description, __LINE__};
        ReportBindFailure(index, address, port);
    }
    // Logged whether the bind worked or not: the line shows what was asked, and an error line
    // follows on failure.
    Lib_Public::TraceLog(QStringLiteral("Local IP: ") + ComputerAddress() +
                         QStringLiteral(" Listen IP: ") + address + u':' + port);
    if (failure != 0) {
        QString text = description;
        if (failure == UdpErrors::kAddressNotAvailable) {
            text += QStringLiteral("\r\n\r\nAdresse non valide: ") + address + u':' + port;
        }
        Lib_Public::TraceLog(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                             QStringLiteral(": Err: ") + QString::number(failure) + u' ' + text);
        // Leaves before the lock below, so that the user can correct the address or port.
        return;
    }
    // While the socket is bound the boxes must keep showing what it is bound to; unticking the row
    // unlocks them.
    row.address->setEnabled(false);
    row.port->setEnabled(false);
}

// Picks one of three reports: a message box for a bad address when the dialog is visible, a log
// line when the error has a known name, the general error handler for the rest.
void UdpHub::ReportBindFailure(int16_t index, const QString& address, const QString& port) {
    // Copied first, since reporting clears LastError.
    const int32_t number = Program.LastError.ErrNumber;
    const QString context = address + u':' + port + QStringLiteral(" |Idx: ") +
                            QString::number(index) + QStringLiteral(" |") + kClickLabel;
    const QString name = LibSockectErr(number);
    // With the dialog hidden, a bad address falls through to the log instead of stopping the
    // program on a message box.
    if (number == UdpErrors::kAddressNotAvailable && setup_.isVisible()) {
        MsgBox::Show(QStringLiteral("Adresse d'écoute non valide."), MsgBox::Buttons::Ok,
                     MsgBox::Icon::Exclamation, Program.Caption);
    } else if (!name.isEmpty()) {
        Lib_Public::TraceLog(-1, -1, -1,
                             QStringLiteral("Err: ") + name + QStringLiteral(": ") + context, true);
    } else {
        Lib_Public::GestionDesErreurs(kClickLabel);
    }
    // Events run here, so the row may have changed by the time Listen goes on; it continues with
    // its own copies.
    QCoreApplication::processEvents();
}

// Checks the address, then the port, then binds; each refusal leaves as a SocketFailure carrying
// the number that Listen reports.
void UdpHub::BindRow(int16_t index, const QString& address, const QString& port) {
    QHostAddress host;
    // The address must be numeric: setAddress does no name lookup, so "localhost" is refused.
    // "::1" parses but is refused as IPv6.
    if (!host.setAddress(address) || host.protocol() != QAbstractSocket::IPv4Protocol) {
        throw SocketFailure(UdpErrors::kAddressNotAvailable,
                            QStringLiteral("The address is not available"));
    }
    bool isNumber = false;
    const uint number = port.trimmed().toUInt(&isNumber);
    // Without the upper limit the cast to 16 bits would wrap: 70000 would bind port 4464. Text
    // such as "abc" or "-1" fails the conversion, while " 97 " is trimmed and accepted.
    if (!isNumber || number > 65535) {
        throw SocketFailure(UdpErrors::kInvalidPropertyValue,
                            QStringLiteral("Invalid property value"));
    }
    QUdpSocket* socket = in_[size_t(index)].socket;
    // Held until the method is left, by the throw too, so that the errorOccurred handler stays
    // quiet while this bind fails.
    const UdpErrors::OwnSocketCall own(ownCall_);
    // Not shared: a second program on the same port would take half of the datagrams.
    if (!socket->bind(host, quint16(number), QAbstractSocket::DontShareAddress)) {
        throw UdpErrors::FailureOf(*socket);
    }
}

// Handles an error the socket raises outside the hub's own bind: logs it, then closes the socket.
// The tick and the locked boxes are not touched; unticking and ticking the row binds it again.
void UdpHub::SocketUDP_Error(int16_t index, int32_t number, const QString& description,
                             const QString& source) {
    Lib_Public::TrapStep(kErrorLabel, [&] {
        Lib_Public::TraceLog(QStringLiteral("Err: SocketUDP # ") + QString::number(index) +
                             QStringLiteral(": Err: ") + QString::number(number) + u' ' +
                             description + QStringLiteral(" Source: ") + source);
    });
    // A step of its own, so that the socket is closed even if the logging fails.
    Lib_Public::TrapStep(kErrorLabel, [&] { in_[size_t(index)].socket->close(); });
}

// The rows' controls.

QLineEdit* UdpHub::TexteUDPIPSource(int index) const {
    const ReceiveRow* row = At(in_, index);
    return row != nullptr ? row->address : nullptr;
}

QLineEdit* UdpHub::TexteUDPPortSource(int index) const {
    const ReceiveRow* row = At(in_, index);
    return row != nullptr ? row->port : nullptr;
}

QCheckBox* UdpHub::CheckUDPInActif(int index) const {
    const ReceiveRow* row = At(in_, index);
    return row != nullptr ? row->active : nullptr;
}

QLineEdit* UdpHub::TexteUDPDonneeRecues(int index) const {
    const ReceiveRow* row = At(in_, index);
    return row != nullptr ? row->received : nullptr;
}

// The socket stays the hub's: callers must not delete it.
QUdpSocket* UdpHub::SocketUDP(int index) const {
    const ReceiveRow* row = At(in_, index);
    return row != nullptr ? row->socket : nullptr;
}

QLineEdit* UdpHub::TexteUDPIPCible(int index) const {
    const SendRow* row = At(out_, index);
    return row != nullptr ? row->address : nullptr;
}

QLineEdit* UdpHub::TexteUDPPortCible(int index) const {
    const SendRow* row = At(out_, index);
    return row != nullptr ? row->port : nullptr;
}

QLineEdit* UdpHub::TexteUDPPortBCible(int index) const {
    const SendRow* row = At(out_, index);
    return row != nullptr ? row->portB : nullptr;
}

QLineEdit* UdpHub::TexteUDPDonneeEnvoyees(int index) const {
    const SendRow* row = At(out_, index);
    return row != nullptr ? row->text : nullptr;
}

QCheckBox* UdpHub::CheckUDPOutActif(int index) const {
    const SendRow* row = At(out_, index);
    return row != nullptr ? row->active : nullptr;
}

QPushButton* UdpHub::BtnUDPSend(int index) const {
    const SendRow* row = At(out_, index);
    return row != nullptr ? row->send : nullptr;
}

// TimerUDP_Timer stops the timer before it drains the queue, so false does not mean that no
// command is running.
bool UdpHub::TimerUDPActive() const {
    return timerUDP_->isActive();
}
