// The "Réseau" page's settings: the computer's name and address, and the UDP rows' keys in the
// computer settings file, read at the dialog's load (a row stored active starts listening) and
// written by the save of the UDP group (those the user changed, stored_settings.h). What the file
// holds that the rows cannot use is logged: otherwise a damaged file would only leave rows that do
// not listen, without a word. The dialog's InitUDP, InitSettingsPeripheriques and
// SaveSettingsPeripheriques are here (FrmSetup's own hand over to them); the rows' controls are in
// udp_pages.cpp.
#include <QCheckBox>
#include <QLineEdit>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/settings_files.h"
#include "core/text_cleaning.h"
#include "options/box_values.h"
#include "options/checked_box.h"
#include "options/stored_settings.h"
#include "options/udp_pages.h"
#include "state/settings_state.h"
#include "system/host.h"
#include "system/ini.h"
#include "udp/udp_values.h"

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

QString SettingsLine(const QString& file, const QString& what) {
    return QStringLiteral("UDP: Settings: ") + file + QStringLiteral(": ") + what;
}

// A file that is there but gives the rows nothing: unreadable, or without their sections.
void ReportSections(const QString& file) {
    using Lib_Systeme::IniSection;
    QString error;
    const IniSection in = Lib_Systeme::SectionIni(file, kInSection, &error);
    if (in == IniSection::NoFile) return;  // the first start has no file yet
    if (in == IniSection::Unreadable) {
        Lib_Public::TraceLog(SettingsLine(
            file, QStringLiteral("cannot be read (") + error +
                      QStringLiteral("): the rows take their defaults and none listens")));
        return;
    }
    if (in == IniSection::Missing) {
        Lib_Public::TraceLog(SettingsLine(
            file,
            QStringLiteral(
                "no [UDP_IN] section: the receive rows take their defaults and none listens")));
    }
    if (Lib_Systeme::SectionIni(file, kOutSection) == IniSection::Missing) {
        Lib_Public::TraceLog(SettingsLine(
            file, QStringLiteral("no [UDP_OUT] section: the send rows take their defaults")));
    }
}

// A stored value the row cannot use as it stands.
void ReportValue(const QString& file, const QString& section, const QString& key,
                 const QString& value, const char* expected) {
    Lib_Public::TraceLog(SettingsLine(file, u'[' + section + QStringLiteral("] ") + key +
                                                QStringLiteral("=\"") + OutsideLine::Named(value) +
                                                QStringLiteral("\" is not ") +
                                                QLatin1String(expected)));
}

bool IsBoxValue(const QString& text) {
    const QString t = text.trimmed();
    return t == u'0' || t == u'1';
}

// A send row's port: none (blank, 0 or less) or a port.
bool IsSendPort(const QString& text) {
    if (text.trimmed().isEmpty()) return true;
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    return isNumber && number <= 65535;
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
    // Reads a value and says so when the row cannot use it; a missing key gives its default.
    auto checked = [&](const QString& section, const QString& key, int index,
                       const QString& defaultValue, bool (*usable)(const QString&),
                       const char* expected) {
        const QString value = read(section, key, index, defaultValue);
        if (!usable(value)) ReportValue(file, section, Key(key, index), value, expected);
        return value;
    };
    auto readBox = [&](QCheckBox* box, const QString& section, int index) {
        BoxValues::SetValue(
            box, UdpValues::IntegerOf(checked(section, kActiveKey, index, QStringLiteral("0"),
                                              IsBoxValue, "0 or 1")));
    };
    Lib_Public::TrapStep(kInitLabel, [&] { ReportSections(file); });
    // Address and port first: ticking the box binds the socket with them at once.
    for (int i = 0; i < kRowCount; ++i) {
        const ReceiveBoxes& row = in_[size_t(i)];
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.address->setText(read(kInSection, kAddressKey, i, ComputerAddress()));
        });
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.port->setText(checked(kInSection, kPortKey, i, QString::number(kFirstPort + i),
                                      UdpValues::IsListenPort, "a port from 1 to 65535"));
        });
        Lib_Public::TrapStep(kInitLabel, [&] { readBox(row.active, kInSection, i); });
    }
    for (int i = 0; i < kRowCount; ++i) {
        const SendBoxes& row = out_[size_t(i)];
        Lib_Public::TrapStep(kInitLabel,
                             [&] { row.address->setText(read(kOutSection, kAddressKey, i, {})); });
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.port->setText(checked(kOutSection, kPortKey, i, QString::number(kFirstPort + i),
                                      IsSendPort, "a port (or blank)"));
        });
        Lib_Public::TrapStep(kInitLabel, [&] {
            row.portB->setText(
                checked(kOutSection, kPortBKey, i, {}, IsSendPort, "a port (or blank)"));
        });
        Lib_Public::TrapStep(kInitLabel, [&] { readBox(row.active, kOutSection, i); });
    }
    Settings.SettingsDirtyFlags.Udp = false;
}

StoredSettings UdpPages::StoredRows() const {
    const QString file = SettingsFile();
    StoredSettings settings;
    auto add = [&](const QString& section, const QString& key, int index, const QString& value) {
        settings.append({file, section, Key(key, index), value});
    };
    auto boxText = [](const QCheckBox* box) { return QString::number(BoxValues::Value(box)); };
    for (int i = 0; i < kRowCount; ++i) {
        const ReceiveBoxes& row = in_[size_t(i)];
        add(kInSection, kAddressKey, i, row.address->text());
        add(kInSection, kPortKey, i, row.port->text());
        add(kInSection, kActiveKey, i,
            keptActive_[size_t(i)] ? QStringLiteral("1") : boxText(row.active));
    }
    for (int i = 0; i < kRowCount; ++i) {
        const SendBoxes& row = out_[size_t(i)];
        add(kOutSection, kAddressKey, i, row.address->text());
        add(kOutSection, kPortKey, i, row.port->text());
        add(kOutSection, kPortBKey, i, row.portB->text());
        add(kOutSection, kActiveKey, i, boxText(row.active));
    }
    return settings;
}

void UdpPages::SaveSettingsPeripheriques(SettingsSave& save) {
    Lib_Public::EntryTrace(kSaveLabel);
    // A port out of range that reached a box without being typed is put back, not stored.
    for (CheckedBox* check : portChecks_) Lib_Public::TrapStep(kSaveLabel, [&] { check->Check(); });
    // A row that did not reach the file keeps the group changed: the next save tries again.
    if (save.WriteAll(kSaveLabel, [this] { return StoredRows(); })) {
        Settings.SettingsDirtyFlags.Udp = false;
    }
}
