// The "Réseau" page's settings: the computer's name and address, and the UDP rows' keys in the
// computer settings file, read at the dialog's load (a row stored active starts listening) and
// written by the save of the UDP group.
#include <QCheckBox>
#include <QLineEdit>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "options/box_values.h"
#include "options/udp_pages.h"
#include "options/udp_values.h"
#include "state/settings_state.h"
#include "system/host.h"
#include "system/ini.h"

namespace {

const QString kInitLabel = QStringLiteral("FrmSetup:InitSettingsPeripheriques");
const QString kSaveLabel = QStringLiteral("FrmSetup:SaveSettingsPeripheriques");
const QString kInitUdpLabel = QStringLiteral("FrmSetup:InitUDP");

// Sections and keys of the computer settings file; <i> is the row index.
const QString kInSection = QStringLiteral("UDP_IN");
const QString kOutSection = QStringLiteral("UDP_OUT");
const QString kAddressKey = QStringLiteral("IP_");
const QString kPortKey = QStringLiteral("Port_");
const QString kPortBKey = QStringLiteral("PortB_");
const QString kActiveKey = QStringLiteral("Actif_");

QString SettingsFile() {
    return Lib_Public::NomFichierSettings({}, QStringLiteral(".Ini"));
}

QString Key(const QString& prefix, int index) {
    return prefix + QString::number(index);
}

}  // namespace

void UdpPages::InitUDP() {
    Lib_Public::TrapStep(kInitUdpLabel,
                         [this] { computer_[0]->setText(Lib_Systeme::ComputerName()); });
    Lib_Public::TrapStep(kInitUdpLabel,
                         [this] { computer_[1]->setText(Lib_Systeme::GetHostName()); });
}

void UdpPages::InitSettingsPeripheriques() {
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
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const ReceiveBoxes& row = in_[size_t(i)];
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.address->setText(read(kInSection, kAddressKey, i, ComputerAddress()));
        });
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.port->setText(read(kInSection, kPortKey, i, QString::number(kFirstPort + i)));
        });
        Lib_Public::TrapStep(kInitLabel, [&] { readBox(row.active, kInSection, i); });
    }
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const SendBoxes& row = out_[size_t(i)];
        Lib_Public::TrapStep(kInitLabel,
                             [&] { row.address->setText(read(kOutSection, kAddressKey, i, {})); });
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.port->setText(read(kOutSection, kPortKey, i, QString::number(kFirstPort + i)));
        });
        Lib_Public::TrapStep(kInitLabel,
                             [&] { row.portB->setText(read(kOutSection, kPortBKey, i, {})); });
        Lib_Public::TrapStep(kInitLabel, [&] { readBox(row.active, kOutSection, i); });
    }
    Settings.SettingsDirtyFlags.Udp = false;
}

void UdpPages::SaveSettingsPeripheriques() {
    Lib_Public::EntryTrace(kSaveLabel);
    QString file;
    Lib_Public::TrapStep(kSaveLabel, [&] { file = SettingsFile(); });
    auto write = [&file](const QString& section, const QString& key, int index,
                         const QString& value) {
        Lib_Public::TrapStep(
            kSaveLabel, [&] { Lib_Systeme::EcritureIni(file, section, Key(key, index), value); });
    };
    auto boxText = [](const QCheckBox* box) { return QString::number(BoxValues::Value(box)); };
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const ReceiveBoxes& row = in_[size_t(i)];
        write(kInSection, kAddressKey, i, row.address->text());
        write(kInSection, kPortKey, i, row.port->text());
        write(kInSection, kActiveKey, i, boxText(row.active));
    }
    for (int i = 0; i < UdpHub::kRowCount; ++i) {
        const SendBoxes& row = out_[size_t(i)];
        write(kOutSection, kAddressKey, i, row.address->text());
        write(kOutSection, kPortKey, i, row.port->text());
        write(kOutSection, kPortBKey, i, row.portB->text());
        write(kOutSection, kActiveKey, i, boxText(row.active));
    }
    Settings.SettingsDirtyFlags.Udp = false;
}
