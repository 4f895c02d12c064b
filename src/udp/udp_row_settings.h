// The UDP rows' settings as the options dialog's "Réseau" page holds them
// (src/options/udp_pages.h), read by the hub at the moment it needs them: the page is a view of the
// hub and knows nothing of it, so that the hub can be driven without any control.
#pragma once

#include <QString>

#include "state/settings_state.h"

class UdpRowSettings {
public:
    // Nine receive rows and nine send rows.
    static constexpr int kRowCount = 9;

    // A receive row: listen address, port and "Activer" (0 clear, 1 ticked, 2 grey).
    struct Receive {
        QString address;
        QString port;
        int active = 0;
    };
    // A send row: target address, first and second port, test text.
    struct Send {
        QString address;
        QString port;
        QString portB;
        QString text;
    };

    virtual Receive ReceiveRow(int index) const = 0;
    virtual Send SendRow(int index) const = 0;
    // The computer's address as the page shows it.
    virtual QString ComputerAddress() const = 0;
    // The dialog is on screen: a listen address that is not this computer's gets a box then.
    virtual bool Shown() const = 0;

    // The rows' settings changed: the UDP group is to be saved (not while the dialog loads).
    static void MarkChanged() {
        if (!Settings.SetupLoading) Settings.SettingsDirtyFlags.Udp = true;
    }

protected:
    ~UdpRowSettings() = default;
};
