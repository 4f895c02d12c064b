// The "Réseau" page of udp_pages.h: its layout (object names as the suite's other programs name
// the controls), the change marks of the rows, what the UDP hub reports shown, and the rows'
// settings as the hub reads them. The rows' controls (TexteUDPIPSource … BtnUDPSend) and
// CommandTest_Click are here; InitUDP, InitSettingsPeripheriques and SaveSettingsPeripheriques are
// in udp_row_settings.cpp, and the handlers of the controls (CheckUDPInActif_Click,
// BtnUDPSend_Click) are the hub's, named in src/udp/udp_hub.h.
#include "options/udp_pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/error_reporter.h"
#include "core/settings_files.h"
#include "options/box_values.h"
#include "options/checked_box.h"
#include "state/settings_state.h"

namespace {

// The design widths of the address and port boxes, in twips.
constexpr int kAddressWidth = 1440;
constexpr int kPortWidth = 700;
// A datagram is at most 64 KiB: the "Données reçues" box shows it whole.
constexpr int kLongestDatagram = 65536;

QLineEdit* Box(QWidget* parent, const QString& name, int index, int widthTwips,
               const QString& text = {}) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name + QString::number(index));
    if (widthTwips > 0) box->setFixedWidth(TwipsToPixels(widthTwips));
    return box;
}

QCheckBox* Check(QWidget* parent, const QString& name, int index) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name + QString::number(index));
    return box;
}

// A strip of one page, "UDP", which the rows fill.
QTabWidget* UdpStrip(const QString& name) {
    auto* strip = new QTabWidget;
    strip->setObjectName(name);
    strip->addTab(new QWidget, QStringLiteral("UDP"));
    return strip;
}

void AddHeaders(QWidget* parent, QGridLayout* grid, std::initializer_list<const char*> titles) {
    int column = 0;
    for (const char* title : titles) {
        grid->addWidget(new QLabel(QString::fromUtf8(title), parent), 0, column++);
    }
}

template <class Array>
auto At(const Array& rows, int index) -> const typename Array::value_type* {
    return index >= 0 && index < int(rows.size()) ? &rows[size_t(index)] : nullptr;
}

}  // namespace

UdpPages::UdpPages(QWidget& dialog, QWidget* page) : QObject(&dialog), dialog_(dialog) {
    auto* computer = new QHBoxLayout;
    for (size_t i = 0; i < computer_.size(); ++i) {
        computer_[i] =
            Box(page, QStringLiteral("TexteComputerNameAdresse_"), int(i), kAddressWidth);
        computer_[i]->setReadOnly(true);
        computer->addWidget(computer_[i]);
    }
    computer->addStretch();
    auto* rows = new QTabWidget;
    rows->setObjectName(QStringLiteral("SftTabsPeripheriquesReseau"));
    rows->addTab(BuildReception(), QStringLiteral("Réception"));
    rows->addTab(BuildEmission(), QStringLiteral("Emission"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(computer);
    layout->addWidget(rows, 1);
    MarkChangedOnEdit();
    CheckPorts();
    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kShownEveryMs);
    connect(showTimer_, &QTimer::timeout, this, [this] { ShowWaiting(); });
}

void UdpPages::ShowLater(int index, const QString& text) {
    toShow_[size_t(index)] = text;
    if (!showTimer_->isActive()) showTimer_->start();
}

void UdpPages::ShowWaiting() {
    for (size_t i = 0; i < toShow_.size(); ++i) {
        if (!toShow_[i]) continue;
        in_[i].received->setText(*std::exchange(toShow_[i], std::nullopt));
    }
}

QTabWidget* UdpPages::BuildReception() {
    QTabWidget* strip = UdpStrip(QStringLiteral("SftTabsPeripheriquesReseauReception"));
    // Each control is made on the page it goes to: moving it there from a window of its own
    // would cost a second setting up.
    QWidget* page = strip->widget(0);
    auto* grid = new QGridLayout;
    AddHeaders(page, grid, {"IP source", "Port", "Activer", "Données reçues"});
    for (int i = 0; i < kRowCount; ++i) {
        ReceiveBoxes& row = in_[size_t(i)];
        row.address = Box(page, QStringLiteral("TexteUDPIPSource_"), i, kAddressWidth);
        row.port = Box(page, QStringLiteral("TexteUDPPortSource_"), i, kPortWidth,
                       QString::number(kFirstPort + i));
        row.active = Check(page, QStringLiteral("CheckUDPInActif_"), i);
        row.received = Box(page, QStringLiteral("TexteUDPDonneeRecues_"), i, 0);
        row.received->setReadOnly(true);
        row.received->setMaxLength(kLongestDatagram);
        grid->addWidget(row.address, i + 1, 0);
        grid->addWidget(row.port, i + 1, 1);
        grid->addWidget(row.active, i + 1, 2, Qt::AlignHCenter);
        grid->addWidget(row.received, i + 1, 3);
    }
    grid->setColumnStretch(3, 1);
    listeUL_ = new QListWidget(page);
    listeUL_->setObjectName(QStringLiteral("ListeUL_0"));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(listeUL_, 1);
    // Two buttons the page has always carried, hidden: a click only traces its entry.
    for (int i = 0; i < int(commandTest_.size()); ++i) {
        auto* button = new QPushButton(QStringLiteral("Test"), page);
        button->setObjectName(QStringLiteral("CommandTest_%1").arg(i));
        button->setAutoDefault(false);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { CommandTest_Click(int16_t(i)); });
        commandTest_[size_t(i)] = button;
    }
    return strip;
}

void UdpPages::CommandTest_Click(int16_t) {
    Lib_Public::EntryTrace(QStringLiteral("FrmSetup:CommandTest_Click"));
}

QPushButton* UdpPages::CommandTest(int index) const {
    return index >= 0 && index < int(commandTest_.size()) ? commandTest_[size_t(index)] : nullptr;
}

QTabWidget* UdpPages::BuildEmission() {
    QTabWidget* strip = UdpStrip(QStringLiteral("SftTabsPeripheriquesReseauEmission"));
    QWidget* page = strip->widget(0);
    auto* grid = new QGridLayout(page);
    AddHeaders(page, grid, {"IP cible", "Port 1", "Port 2", "Données envoyées", "", "Activer"});
    for (int i = 0; i < kRowCount; ++i) {
        SendBoxes& row = out_[size_t(i)];
        row.address = Box(page, QStringLiteral("TexteUDPIPCible_"), i, kAddressWidth);
        row.port = Box(page, QStringLiteral("TexteUDPPortCible_"), i, kPortWidth,
                       QString::number(kFirstPort));
        row.portB = Box(page, QStringLiteral("TexteUDPPortBCible_"), i, kPortWidth);
        row.text = Box(page, QStringLiteral("TexteUDPDonneeEnvoyees_"), i, 0);
        row.send = new QPushButton(QStringLiteral("Envoyer"), page);
        row.send->setObjectName(QStringLiteral("BtnUDPSend_%1").arg(i));
        row.send->setAutoDefault(false);
        row.active = Check(page, QStringLiteral("CheckUDPOutActif_"), i);
        const QList<QWidget*> cells{row.address, row.port, row.portB, row.text, row.send};
        for (int column = 0; column < cells.size(); ++column) {
            grid->addWidget(cells[column], i + 1, column);
        }
        grid->addWidget(row.active, i + 1, int(cells.size()), Qt::AlignHCenter);
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(kRowCount + 1, 1);
    return strip;
}

void UdpPages::MarkChangedOnEdit() {
    for (size_t i = 0; i < in_.size(); ++i) {
        const ReceiveBoxes& in = in_[i];
        for (QLineEdit* box : {in.address, in.port}) {
            connect(box, &QLineEdit::textChanged, this, [] { UdpRowSettings::MarkChanged(); });
        }
        // Ahead of the hub's handler: a tick of the user's is the row's setting from now on.
        connect(in.active, &QCheckBox::stateChanged, this, [this, i] {
            keptActive_[i] = false;
            in_[i].active->setToolTip({});
        });
    }
    for (const SendBoxes& out : out_) {
        for (QLineEdit* box : {out.address, out.port, out.portB}) {
            connect(box, &QLineEdit::textChanged, this, [] { UdpRowSettings::MarkChanged(); });
        }
        connect(out.active, &QCheckBox::stateChanged, this, [] { UdpRowSettings::MarkChanged(); });
    }
}

void UdpPages::CheckPorts() {
    auto title = [this] { return dialog_.windowTitle(); };
    for (const ReceiveBoxes& in : in_) {
        portChecks_.push_back(new CheckedBox(in.port, CheckedBox::kListenPort, title));
    }
    for (const SendBoxes& out : out_) {
        portChecks_.push_back(new CheckedBox(out.port, CheckedBox::kSendPort, title));
        portChecks_.push_back(new CheckedBox(out.portB, CheckedBox::kSecondSendPort, title));
    }
}

void UdpPages::ShowLocked(int index, bool locked) {
    in_[size_t(index)].address->setEnabled(!locked);
    in_[size_t(index)].port->setEnabled(!locked);
}

// The row's tick says whether it listens: unticked, it tells why. A row stored active that
// could not listen at the load keeps its setting, since nothing the user did changed it: the hub
// tries it again on its own, or, when its port can never be listened on, the next start does.
void UdpPages::ShowNotListening(int index, const QString& refusal, bool retried) {
    const ReceiveBoxes& row = in_[size_t(index)];
    {
        // The hub closed the socket already: the untick is no user's to handle.
        const QSignalBlocker quiet(row.active);
        row.active->setChecked(false);
    }
    // A row whose tries end without the user ticking it (a change of another row on its port)
    // keeps its setting as well.
    bool& kept = keptActive_[size_t(index)];
    kept = Settings.SetupLoading || retried || kept;
    QString tip = refusal;
    if (retried) {
        tip += QStringLiteral(
            "\r\nLa ligne reste active dans les réglages : le programme essaie à nouveau de la "
            "faire écouter, de lui-même, toutes les quelques secondes puis moins souvent.");
    } else if (kept) {
        tip += QStringLiteral(
            "\r\nLa ligne reste active dans les réglages : elle essaiera "
            "d'écouter au prochain démarrage.");
    }
    row.active->setToolTip(tip.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    row.address->setEnabled(true);
    row.port->setEnabled(true);
}

void UdpPages::ShowListeningAgain(int index) {
    const ReceiveBoxes& row = in_[size_t(index)];
    {
        // The hub bound the socket already: the tick is no user's to handle.
        const QSignalBlocker quiet(row.active);
        row.active->setChecked(true);
    }
    keptActive_[size_t(index)] = false;
    row.active->setToolTip({});
}

// What the hub reads.

UdpRowSettings::Receive UdpPages::ReceiveRow(int index) const {
    const ReceiveBoxes& row = in_[size_t(index)];
    return {row.address->text(), row.port->text(), BoxValues::Value(row.active)};
}

UdpRowSettings::Send UdpPages::SendRow(int index) const {
    const SendBoxes& row = out_[size_t(index)];
    return {row.address->text(), row.port->text(), row.portB->text(), row.text->text()};
}

QString UdpPages::ComputerAddress() const {
    return computer_[1]->text();
}

bool UdpPages::Shown() const {
    return dialog_.isVisible();
}

// The rows' controls.

QLineEdit* UdpPages::TexteUDPIPSource(int index) const {
    const ReceiveBoxes* row = At(in_, index);
    return row != nullptr ? row->address : nullptr;
}

QLineEdit* UdpPages::TexteUDPPortSource(int index) const {
    const ReceiveBoxes* row = At(in_, index);
    return row != nullptr ? row->port : nullptr;
}

QCheckBox* UdpPages::CheckUDPInActif(int index) const {
    const ReceiveBoxes* row = At(in_, index);
    return row != nullptr ? row->active : nullptr;
}

QLineEdit* UdpPages::TexteUDPDonneeRecues(int index) const {
    const ReceiveBoxes* row = At(in_, index);
    return row != nullptr ? row->received : nullptr;
}

QLineEdit* UdpPages::TexteUDPIPCible(int index) const {
    const SendBoxes* row = At(out_, index);
    return row != nullptr ? row->address : nullptr;
}

QLineEdit* UdpPages::TexteUDPPortCible(int index) const {
    const SendBoxes* row = At(out_, index);
    return row != nullptr ? row->port : nullptr;
}

QLineEdit* UdpPages::TexteUDPPortBCible(int index) const {
    const SendBoxes* row = At(out_, index);
    return row != nullptr ? row->portB : nullptr;
}

QLineEdit* UdpPages::TexteUDPDonneeEnvoyees(int index) const {
    const SendBoxes* row = At(out_, index);
    return row != nullptr ? row->text : nullptr;
}

QCheckBox* UdpPages::CheckUDPOutActif(int index) const {
    const SendBoxes* row = At(out_, index);
    return row != nullptr ? row->active : nullptr;
}

QPushButton* UdpPages::BtnUDPSend(int index) const {
    const SendBoxes* row = At(out_, index);
    return row != nullptr ? row->send : nullptr;
}
