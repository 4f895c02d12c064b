// The conversion entry of mp3_conversion.h for a station sound: its file found from its track
// record (file 26), copied under a dated name into the podcast work folder's "Convert\" folder,
// and converted beside the copy, which is then deleted. Here: ConvertirSonMP3; the conversion
// itself (ConvertSonMP3, ConvertSonV1314MP3) is converter_run.cpp's.
#include <cmath>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "options/frm_setup.h"
#include "platform/recordmanager/btrcall.h"
#include "sound/sound_path.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "transfer/mp3_conversion.h"

namespace Lib_Montage {

namespace {

const QString kLabel = QStringLiteral("Lib_Montage:ConvertirSonMP3");
const QString kStampPicture = QStringLiteral("YYYY-MM-DD-hh-mm-ss");
// A bit rate above this is in bit/s.
constexpr int32_t kBitsPerSecondAbove = 1000;

// The podcast work folder, with its trailing backslash; empty while the options are not loaded.
QString PodcastWorkFolder() {
    const FrmSetup* dialog = FrmSetup::Instance();
    if (dialog == nullptr) return {};
    return Lib_Public::CheckRep(dialog->TexteDossier(2));
}

}  // namespace

QString ConvertirSonMP3(const QString& reference, int32_t frequency, int32_t bitRate) {
    Lib_Public::EntryTrace(kLabel);
    QString result;
    Lib_Public::TrapStep(kLabel, [&] {
        if (bitRate > kBitsPerSecondAbove) {
            bitRate = static_cast<int32_t>(std::nearbyint(bitRate / 1000.0));
        }
        QString key = reference;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            Program.CurrentBase, RecordManager::Op::GetEqual, key, 0, DbFile::RecorderTracks,
            Program.CurrentStation, kLabel);
        // Any other failure has been reported by the database call itself.
        if (status != RecordManager::Status::Ok) return;

        const RecordImage record(RecorderTrackRecord::Layout,
                                 Db.DbRecordBuffer[DbFile::RecorderTracks]);
        const QString source = Lib_Charger::SoundPath(
            Program.CurrentBase, reference.left(3), record.Text(RecorderTrackRecord::FolderIndex),
            reference, BlankText::Trim(reference), QString());
        if (!Lib_Systeme::File_Exist(source, kLabel, false)) {
            Lib_Public::TraceLog(QStringLiteral("Err: Convert: Source file not found: ") + source);
            return;
        }

        const QString stamp = Lib_Public::Date2StringEx(Lib_Public::Now(), kStampPicture);
        const QString folder = PodcastWorkFolder() + QStringLiteral("Convert\\");
        Lib_Systeme::VerificationEtCreationRepertoire(folder, true);
        const QString name = folder + QStringLiteral("Convert_") + stamp;
        const QString copy = name + QStringLiteral(".mp2");
        const QString target = name + QStringLiteral(".mp3");
        Lib_Systeme::File_Copy(source, copy, Lib_Systeme::FileOp::CopyDefault, 0);
        if (!Lib_Systeme::File_Exist(copy, kLabel, false)) {
            Lib_Public::TraceLog(QStringLiteral("Err: Convert: Temp Source file not found: ") +
                                 copy);
            return;
        }

        // The conversion has said why when it made nothing: only a sound is handed on.
        if (Lib_Convert::ConvertSonMP3(frequency, static_cast<int16_t>(bitRate), copy, target)) {
            result = target;
        }
        if (Lib_Systeme::File_Exist(copy, kLabel, false)) {
            Lib_Systeme::File_Delete(copy, kLabel, Lib_Systeme::FileOp::DeleteDefault, 0);
        }
    });
    return result;
}

}  // namespace Lib_Montage
