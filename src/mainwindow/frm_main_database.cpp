// Opening and closing a base's station database as a whole: the file table is defined before the
// first opening of the run, then every file the program reads or writes is opened for the base's
// stations (and closed in the reverse order), so that no call in normal work meets a closed file.
#include <array>

#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "database/db_files.h"
#include "database/file_table.h"
#include "mainwindow/frm_main.h"
#include "state/db_state.h"
#include "state/program_state.h"

namespace {

const QString kOpenLabel = QStringLiteral("Frm_Main:PervasiveOuvertureFichiers");
const QString kCloseLabel = QStringLiteral("Frm_Main:PervasiveFermetureFichiers");

constexpr int16_t kWholeList = -1;
constexpr int16_t kOpenNormal = 0;
constexpr int16_t kOpenReadOnly = -2;
constexpr int16_t kBaseCount = 20;

// The base's files in opening order: artists, code tables, tracks, track stacks by subject and by
// category, priorities, recorder tracks, track keys, clock skeletons, pointers, track
// information, event history, sound information, the Tarnel tool and its details, podcast shows,
// items and pictures, broadcast history codes.
constexpr std::array<int16_t, 19> kBaseFiles{20, 21, 22, 23, 24, 25, 26, 29, 30, 31,
                                             32, 35, 37, 38, 39, 43, 44, 45, 47};

// A file opened alone is opened read-only when the program only ever reads it.
bool ReadOnlyAlone(int16_t fileNo) {
    return fileNo == 20 || fileNo == 25 || fileNo == 27 || fileNo == 30;
}

bool BaseInRange(int16_t noBase, const QString& label) {
    if (noBase >= 0 && noBase < kBaseCount) return true;
    Lib_Public::ReportError(label, ErrNo::OutOfRange, QStringLiteral("Subscript out of range"));
    return false;
}

}  // namespace

std::span<const int16_t> Frm_Main::BaseFileList() {
    return kBaseFiles;
}

bool Frm_Main::BaseFilesOpen(int16_t noBase) const {
    return noBase >= 0 && noBase < kBaseCount && baseFilesOpen_[size_t(noBase)];
}

void Frm_Main::PervasiveOuvertureFichiers(int16_t noBase, int16_t firstStation, int16_t lastStation,
                                          int16_t fileNo) {
    Lib_Public::EntryTrace(kOpenLabel);
    if (!BaseInRange(noBase, kOpenLabel)) return;
    if (!dataLayerInitialised_) {
        Lib_Public::TrapStep(kOpenLabel, [] { Lib_Data_BTrieve_2::InitGeneralData(); });
        dataLayerInitialised_ = true;
    }
    if (baseFilesOpen_[size_t(noBase)]) {
        PervasiveFermetureFichiers(noBase, firstStation, lastStation, fileNo);
    }
    if (fileNo == kWholeList) {
        for (int16_t file : kBaseFiles) {
            Lib_Public::TrapStep(kOpenLabel, [&] {
                Lib_Data_BTrieve::FichierPervasiveOuvrir(noBase, firstStation, lastStation, file,
                                                         kOpenNormal);
            });
        }
        Lib_Data_BTrieve::EndPrefetch();
        Lib_Public::TrapStep(kOpenLabel, [&] {
            Lib_Public::TraceLog(noBase, -1, -1, QStringLiteral("Pervasive Files: Opened"));
        });
        baseFilesOpen_[size_t(noBase)] = true;
        Db.DiskFullToldFolder.clear();
        return;
    }
    Lib_Public::TrapStep(kOpenLabel, [&] {
        Lib_Data_BTrieve::FichierPervasiveOuvrir(
            noBase, firstStation, lastStation, fileNo,
            ReadOnlyAlone(fileNo) ? kOpenReadOnly : kOpenNormal);
    });
    Lib_Public::TrapStep(kOpenLabel, [&] {
        Lib_Public::TraceLog(noBase, -1, -1,
                             QStringLiteral("Pervasive File: ") + QString::number(fileNo) +
                                 QStringLiteral(": Opened"));
    });
    Db.DiskFullToldFolder.clear();
}

void Frm_Main::PervasiveFermetureFichiers(int16_t noBase, int16_t firstStation, int16_t lastStation,
                                          int16_t fileNo) {
    if (!BaseInRange(noBase, kCloseLabel)) return;
    // While the program closes, a failing step is passed over in silence.
    const bool silent = Program.ProgramClosing;
    auto step = [silent](auto&& work) {
        if (!silent) {
            Lib_Public::TrapStep(kCloseLabel, work);
            return;
        }
        try {
            work();
        } catch (...) {
        }
    };
    if (fileNo == kWholeList) {
        for (auto file = kBaseFiles.rbegin(); file != kBaseFiles.rend(); ++file) {
            step([&] {
                Lib_Data_BTrieve::FichierPervasiveFermer(noBase, firstStation, lastStation, *file);
            });
        }
        step([&] {
            Lib_Public::TraceLog(noBase, -1, -1, QStringLiteral("Pervasive Files: Closed"));
        });
        baseFilesOpen_[size_t(noBase)] = false;
        return;
    }
    step([&] {
        Lib_Data_BTrieve::FichierPervasiveFermer(noBase, firstStation, lastStation, fileNo);
    });
    step([&] {
        Lib_Public::TraceLog(noBase, -1, -1,
                             QStringLiteral("Pervasive File: ") + QString::number(fileNo) +
                                 QStringLiteral(": Closed"));
    });
}
