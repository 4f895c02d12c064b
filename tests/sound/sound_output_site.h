// A temporary site whose sound output runs on an SDL driver chosen by the test (the dummy driver
// unless told otherwise), with the player of pipe 0 made anew for each test and message boxes
// recorded and answered.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/msgbox/msgbox.h"
#include "support/hook_scope.h"
#include "support/temp_site.h"

class SoundOutputSite : public TempSite {
public:
    // driver: the SDL driver; for "disk", output goes to diskFile (native).
    explicit SoundOutputSite(const QByteArray& driver = "dummy", const QString& diskFile = {});
    ~SoundOutputSite();

    // Writes the computer settings file's key (the options dialog's file).
    void SetSetting(const QString& section, const QString& key, const QString& value) const;
    QString Setting(const QString& section, const QString& key) const;

    // Opens pipe 0 as the options dialog does when "DirectX" is chosen.
    void OpenPipe() const;

    // The texts of the boxes shown, in order; the answer given to every box.
    QStringList boxes;
    MsgBox::Answer answer = MsgBox::Answer::No;

private:
    QByteArray previousDriver_;
    QByteArray previousFile_;
    BoxAnswererScope answerer_;
};
