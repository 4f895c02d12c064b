// A podcast publisher's test site: the options dialog loaded on a temporary site (SetupRun), an
// empty station database for one station in base 0's data folder "C:\BTRieve\Data\" with the
// song, emission, article and picture files open, and records written into them by the test.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>

#include "database/db_call.h"
#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/settings_state.h"
#include "state/site_state.h"
#include "support/setup_fixture.h"

class PodcastSite {
public:
    static inline const QString kDataFolder = QStringLiteral("C:\\BTRieve\\Data\\");
    static constexpr int16_t kFiles[] = {DbFile::Tracks, DbFile::PodcastEmissions,
                                         DbFile::PodcastArticles, DbFile::PodcastImages};

    PodcastSite() : dialog(setup.Load()) {
        Db = DbState();
        Settings.ZoneDataFolder[0] = kDataFolder;
        Site.Bases[0].DataFolder = kDataFolder;
        const EmptyBase::Outcome made = EmptyBase::Create(kDataFolder, 1, false);
        EXPECT_TRUE(made.Ok) << made.Error.toStdString();
        for (int16_t fileNo : kFiles) Lib_Data_BTrieve::FichierPervasiveOuvrir(0, 1, 1, fileNo, 0);
    }
    ~PodcastSite() {
        for (int16_t fileNo : kFiles) Lib_Data_BTrieve::FichierPervasiveFermer(0, 1, 1, fileNo);
        Db = DbState();
    }
    PodcastSite(const PodcastSite&) = delete;
    PodcastSite& operator=(const PodcastSite&) = delete;

    // Writes a record of layout's file: a cleared image filled by fill, inserted for station 1.
    // Returns the image written.
    QByteArray Insert(const RecordLayout& layout, const std::function<void(RecordImage&)>& fill) {
        QByteArray& buffer = Db.DbRecordBuffer[size_t(layout.fileNo)];
        RecordImage image(layout, buffer);
        image.Clear();
        fill(image);
        const QByteArray written = buffer;
        QString key;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            0, RecordManager::Op::Insert, key, 0, layout.fileNo, 1, QStringLiteral("Test"));
        EXPECT_EQ(status, RecordManager::Status::Ok) << layout.typeName;
        return written;
    }

    // The record of layout's file whose key 0 is key, read again from the file.
    QByteArray Read(const RecordLayout& layout, const QString& key) {
        QString callKey = key;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            0, RecordManager::Op::GetEqual, callKey, 0, layout.fileNo, 1, QStringLiteral("Test"));
        EXPECT_EQ(status, RecordManager::Status::Ok) << layout.typeName << " " << key.toStdString();
        return Db.DbRecordBuffer[size_t(layout.fileNo)];
    }

    // The native path of a Windows-form path of the site.
    QString Native(const QString& windowsPath) const { return setup.run.site.Native(windowsPath); }

    SetupRun setup;
    FrmSetup& dialog;
};
