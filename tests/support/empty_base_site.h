// A temporary site holding a real empty station database for N stations in "C:\BTRieve\Data\"
// (zone 0's data folder), made by EmptyBase::Create, with the database state of a fresh run.
// Given a server's connection string, the base is made on that server instead, in
// "\\SERVER\Data\BTRieve\Data\": the site declares the share and its zone file names that
// folder. Boxes are answered Abort and recorded; an end of the program is recorded, not carried
// out.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

#include "database/db_files.h"
#include "database/empty_base.h"
#include "database/new_code.h"
#include "platform/msgbox/msgbox.h"
#include "state/db_state.h"
#include "state/program_news.h"
#include "state/settings_state.h"
#include "support/hook_scope.h"
#include "support/pg_server.h"
#include "support/temp_site.h"

class EmptyBaseSite {
public:
    static inline const QString kDataFolder = QStringLiteral("C:\\BTRieve\\Data\\");
    static inline const QString kServerDataFolder =
        QStringLiteral("\\\\SERVER\\Data\\BTRieve\\Data\\");

    explicit EmptyBaseSite(int stations, bool withSamples = false,
                           const QString& serverConnection = {})
        : dataFolder(serverConnection.isEmpty() ? kDataFolder : kServerDataFolder),
          stations_(stations) {
        if (!serverConnection.isEmpty()) DeclareServerBase(site.Root(), serverConnection);
        Db = DbState();
        Settings.ZoneDataFolder[0] = dataFolder;
        QObject::connect(&ProgramNews::Instance(), &ProgramNews::ProcessEndAsked,
                         [](int code) { EndedWith() = code; });
        EndedWith() = -1;
        answerer_.Set([this](const MsgBox::Request& request) {
            boxes.push_back(request);
            return MsgBox::Answer::Abort;
        });
        outcome = EmptyBase::Create(dataFolder, stations, withSamples);
    }
    ~EmptyBaseSite() {
        CloseAll();
        Db = DbState();
    }
    EmptyBaseSite(const EmptyBaseSite&) = delete;
    EmptyBaseSite& operator=(const EmptyBaseSite&) = delete;

    // Opens files of base (its data folder set beforehand) for every station of the base.
    void Open(std::initializer_list<int16_t> files, int16_t base = 0) {
        for (int16_t fileNo : files) {
            Lib_Data_BTrieve::FichierPervasiveOuvrir(base, 1, int16_t(stations_), fileNo, 0);
            opened_.emplace_back(base, fileNo);
        }
    }
    // Every file of the table.
    void OpenAll(int16_t base = 0) {
        for (int16_t fileNo = 0; fileNo < kDbFiles; ++fileNo) {
            if (!Db.FileTable[fileNo].BaseName.isEmpty()) Open({fileNo}, base);
        }
    }
    void CloseAll() {
        for (const auto& [base, fileNo] : opened_) {
            Lib_Data_BTrieve::FichierPervasiveFermer(base, 1, int16_t(stations_), fileNo);
        }
        opened_.clear();
    }

    // The code the program would have ended with, -1 while it has not.
    static int& EndedWith() {
        static int code = -1;
        return code;
    }

    // A site's declaration of the server base of kServerDataFolder, under root (its KX7_ROOT):
    // the share kept by the server of connection, and the data folder in the zone file of a
    // program in "C:\Prog\" and of a development run.
    static void DeclareServerBase(const QString& root, const QString& connection) {
        DeclareServerShare(root, connection);
        for (const char* program : {"/c/Prog/", "/c/Brevanta/Ondivox/"}) {
            WriteBytes(root + QString::fromLatin1(program) + QStringLiteral("Config/QZ_SYS.ini"),
                       "[Repertoires]\r\nREPBTR=" + kServerDataFolder.toLatin1() + "\r\n");
        }
    }

    TempSite site;  // first, so that the site exists before anything is made in it
    const QString dataFolder;
    EmptyBase::Outcome outcome;
    std::vector<MsgBox::Request> boxes;

private:
    int stations_;
    std::vector<std::pair<int16_t, int16_t>> opened_;
    BoxAnswererScope answerer_;
};
