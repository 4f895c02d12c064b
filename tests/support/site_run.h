// A start-up of the site set-up under test: a temporary site whose program folder is "C:\Prog\",
// drives D: and E:, an empty command line, the version code of this platform and an end of the
// program that is only recorded; everything changed is given back afterwards. Site INI files are
// written as text.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "support/temp_site.h"

class SiteRun {
public:
    SiteRun();
    ~SiteRun();
    SiteRun(const SiteRun&) = delete;
    SiteRun& operator=(const SiteRun&) = delete;

    // A new run of the program on the same site: the program state of a fresh run (which drops
    // every receiver of the program's news), then this run's settings and recorded end again.
    void NewRun();

    // The code the program ended with, -1 while it has not ended.
    static int EndedWith();
    TempSite site;

private:
    void StartRun();
    QString rootFolder_;
    QString commandLine_;
    int32_t versionCode_;
    QMetaObject::Connection ending_;
};

// Writes a Windows-form INI file (folders made) from lines separated by "\n", with CR LF ends.
void WriteIni(const TempSite& site, const QString& windowsPath, const QString& text);
// A key's value, or "<absent>" when the file has no such key.
QString IniValue(const QString& windowsPath, const QString& section, const QString& key);
