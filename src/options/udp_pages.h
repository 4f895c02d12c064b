// The options dialog's "Réseau" page: the computer's name and address, the nine receive rows of
// "Réception" with the list of queued commands, and the nine send rows of "Emission". It is a view
// of the UDP hub (src/udp) that knows nothing of it: its boxes are the rows' live settings, which
// the hub reads, and udp_binding.h hands the rows' buttons to the hub and what the hub reports to
// the page.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "options/stored_settings.h"
#include "udp/udp_row_settings.h"

class CheckedBox;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;

class UdpPages : public QObject, public UdpRowSettings {
public:
    // The first default port; row i listens on (and sends to) this port plus i.
    static constexpr int kFirstPort = 96;
    // A "Données reçues" box shows its row's last datagram at most this long after it arrived:
    // the datagrams of a flood are shown once a tick, the last one winning, instead of each having
    // the box lay its text out again.
    static constexpr int kShownEveryMs = 50;

    // Lays the page out on page; dialog is the options dialog holding it.
    UdpPages(QWidget& dialog, QWidget* page);

    // The computer's name and local address (udp_row_settings.cpp).
    void InitUDP();
    // The rows from the computer settings file; a row stored active starts listening.
    void InitSettingsPeripheriques();
    // The rows into the file through save; the group stays changed unless every value went.
    void SaveSettingsPeripheriques(SettingsSave& save);
    // The rows' keys as a save writes them.
    StoredSettings StoredRows() const;

    // The receive rows: listen address, port, "Activer" and the last datagram received. Null
    // beyond the rows.
    QLineEdit* TexteUDPIPSource(int index) const;
    QLineEdit* TexteUDPPortSource(int index) const;
    QCheckBox* CheckUDPInActif(int index) const;
    QLineEdit* TexteUDPDonneeRecues(int index) const;
    // The send rows: target address, the two ports, the test text, "Activer", "Envoyer".
    QLineEdit* TexteUDPIPCible(int index) const;
    QLineEdit* TexteUDPPortCible(int index) const;
    QLineEdit* TexteUDPPortBCible(int index) const;
    QLineEdit* TexteUDPDonneeEnvoyees(int index) const;
    QCheckBox* CheckUDPOutActif(int index) const;
    QPushButton* BtnUDPSend(int index) const;
    // The reception page's two hidden "Test" buttons; null beyond them.
    QPushButton* CommandTest(int index) const;
    void CommandTest_Click(int16_t Index);

    // The commands waiting for their turn, oldest first.
    QListWidget* ListeUL() const { return listeUL_; }

    // What the hub reports. The last datagram of row index, shown at the box's next redraw.
    void ShowLater(int index, const QString& text);
    // Receive row index listens (its address and port locked) or was unticked.
    void ShowLocked(int index, bool locked);
    // Receive row index was ticked and does not listen (the hub's refusal says why); retried, the
    // hub tries it again on its own.
    void ShowNotListening(int index, const QString& refusal, bool retried);
    // Receive row index, tried again on its own, listens: its tick says so again.
    void ShowListeningAgain(int index);

    Receive ReceiveRow(int index) const override;
    Send SendRow(int index) const override;
    QString ComputerAddress() const override;
    bool Shown() const override;

private:
    struct ReceiveBoxes {
        QLineEdit* address = nullptr;
        QLineEdit* port = nullptr;
        QCheckBox* active = nullptr;
        QLineEdit* received = nullptr;
    };
    struct SendBoxes {
        QLineEdit* address = nullptr;
        QLineEdit* port = nullptr;
        QLineEdit* portB = nullptr;
        QLineEdit* text = nullptr;
        QCheckBox* active = nullptr;
        QPushButton* send = nullptr;
    };

    // The last datagram of each row that its box does not show yet.
    void ShowWaiting();

    QTabWidget* BuildReception();
    QTabWidget* BuildEmission();
    void MarkChangedOnEdit();
    // Every port box refuses a port out of range where it is typed.
    void CheckPorts();

    QWidget& dialog_;
    // The computer's name (0) and address (1).
    std::array<QLineEdit*, 2> computer_{};
    std::array<ReceiveBoxes, kRowCount> in_{};
    std::array<SendBoxes, kRowCount> out_{};
    // Receive rows stored active that could not listen at the load: saved active all the same
    // until the user ticks or unticks them.
    std::array<bool, kRowCount> keptActive_{};
    // The port boxes' checks, receive rows first, then each send row's two ports.
    std::vector<CheckedBox*> portChecks_;
    // The commands waiting for their turn, oldest first.
    QListWidget* listeUL_ = nullptr;
    std::array<QPushButton*, 2> commandTest_{};
    std::array<std::optional<QString>, kRowCount> toShow_{};
    QTimer* showTimer_ = nullptr;
};
