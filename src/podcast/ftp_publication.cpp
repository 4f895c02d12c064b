// The FTP publication of ftp_publication.h. Any file that did not reach the server fails the
// publication: an article is never marked published while its sound or its feed is missing on
// the server. The publication stops at its first failed file, and its files take their places
// only once all of them are whole on the server, the feed last, so that a picture never replaces
// the server's own for a sound that did not arrive, and the server's feed never announces it.
#include "podcast/ftp_publication.h"

#include <QLocale>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/file_properties.h"
#include "core/log_secrets.h"
#include "core/log_writer.h"
#include "core/outside_sends.h"
#include "core/small_helpers.h"
#include "database/db_call.h"
#include "database/db_errors.h"
#include "database/file_numbers.h"
#include "database/key_walk.h"
#include "database/record_image.h"
#include "database/records_sound.h"
#include "platform/paths/path_mapper.h"
#include "platform/recordmanager/btrcall.h"
#include "podcast/one_file_name.h"
#include "podcast/placeholders.h"
#include "podcast/record_values.h"
#include "state/db_state.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/ticks.h"
#include "transfer/upload_failures.h"
#include "transfer/upload_publishing.h"
#include "transfer/upload_slot.h"

namespace Podcast {
namespace {

namespace E = PodcastEmissionRecord;

// The client sends every file as binary, the type FTP components number 2.
constexpr int32_t kBinaryFileType = 2;
const QString kIndent = QStringLiteral("               ");
const QString kStoppedByTheClose =
    QStringLiteral("Echec de la publication: le programme se ferme, rien de plus n'est envoyé");

QString N(int64_t value) {
    return QString::number(value);
}

}  // namespace

QString AverageSpeedText(float speed) {
    // A number in the log takes "." whatever the locale; its thousands are grouped.
    QLocale c = QLocale::c();
    // The C locale leaves group separators out unless its options are reset: 1234.5 then reads
    // 1,234.50.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(double(speed), 'f', 2);
}

QString Expanded(const QString& name, const NameValues& values) {
    return ReplaceBalisePodcast(name, values.emissionId, values.emissionLabel, values.articleId,
                                values.articleLabel, values.zone);
}

// The sound is named first because the picture borrows its name. Each has its own trapped step, so
// a picture that cannot be read leaves the sound's names as they were set.
SentNames NameSoundAndPicture(int16_t base, int16_t station, const QString& sound,
                              const QString& remoteSoundName, const QString& pictureOwner,
                              bool sameName, const QString& stamp, const NameValues& values,
                              const QString& label) {
    SentNames names;
    Lib_Public::TrapStep(label, [&] {
        QString extension = ExtensionOf(sound);
        if (extension.isEmpty()) extension = QStringLiteral(".mp3");
        const QString articleId = BlankText::Trim(values.articleId);
        // The first value that is there gives the name: the remote name asked for, the article's
        // id, then the stamp. With no remote name, article ART00012 and a sound in .mp3 give
        // Article_ART00012.mp3.
        if (!BlankText::IsBlank(remoteSoundName)) {
            names.soundBase = BlankText::Trim(remoteSoundName);
        } else if (!articleId.isEmpty()) {
            names.soundBase = QStringLiteral("Article_") + articleId;
        } else {
            names.soundBase = QStringLiteral("File_") + stamp;
        }
        names.soundRemote = names.soundBase + extension;
        names.soundFinal = Expanded(names.soundRemote, values);
    });
    Lib_Public::TrapStep(label, [&] {
        QString key = pictureOwner;
        const int16_t status = Lib_Data_BTrieve::BTRieveStatus(
            base, RecordManager::Op::GetEqual, key, 0, DbFile::PodcastImages, station, label);
        // Set before the status is looked at, so that a publication without a picture record still
        // has a name for CheckedRemoteNames to check. The local picture stays empty then, and Send
        // has nothing to send.
        names.pictureRemote = names.soundFinal;
        if (status == RecordManager::Status::Ok) {
            QByteArray bytes = Db.DbRecordBuffer[size_t(DbFile::PodcastImages)];
            names.picture = BlankText::Trim(RecordImage(PodcastImageRecord::Layout, bytes)
                                                .Text(PodcastImageRecord::ItemPictureFile));
            const QString extension = ExtensionOf(names.picture);
            // With sameName the picture takes the base name with its placeholders still in, which
            // the expansion below replaces; otherwise it takes the name part of the sound's
            // expanded name. Either way the picture's own extension follows.
            names.pictureRemote =
                (sameName ? names.soundBase : NamePart(names.soundFinal)) + extension;
        } else if (status != RecordManager::Status::KeyNotFound) {
            Lib_Data_BTrieve_2::ReportUnexpectedRead(status, base, DbFile::PodcastImages, key,
                                                     label);
        }
        names.pictureFinal = Expanded(names.pictureRemote, values);
    });
    return names;
}

// The expanded names are the ones checked, since RemotePath makes the server's paths from them.
// The first refusal ends the check, so the names after it are not looked at.
bool CheckedRemoteNames(const SentNames& names, const QString& feedFinal) {
    return CheckedFileName(QStringLiteral("Sound"), names.soundFinal) &&
           CheckedFileName(QStringLiteral("Picture"), names.pictureFinal) &&
           CheckedFileName(QStringLiteral("Feed"), feedFinal);
}

// The log shows the names with their placeholders, while the paths sent use the expanded ones. The
// sound is required; a missing picture is only logged. The sound goes first, so that when it fails
// the picture is held back.
void SendSoundAndPicture(FtpPublication& ftp, const QByteArray& emission, const QString& sound,
                         const SentNames& names) {
    Lib_Public::TraceLog(QStringLiteral("Podcast: Son: ") + sound + QStringLiteral(" |FTP File: ") +
                         names.soundRemote);
    ftp.Send(sound, RemotePath(emission, names.soundFinal), true);
    Lib_Public::TraceLog(QStringLiteral("Podcast: JPG: ") + names.picture +
                         QStringLiteral(" |FTP File: ") + names.pictureRemote);
    ftp.Send(names.picture, RemotePath(emission, names.pictureFinal), false);
}

// The repairs call this to find the logins of an account. Several emissions may use one account
// with different passwords, modes or time limits, so each match is kept, in the order of the
// emission ids. The comparison is exact and the stored values are trimmed first, so server and
// user must come without blanks around them.
std::vector<Net::FtpLogin> EmissionLogins(const QString& server, int32_t port,
                                          const QString& user) {
    const QString label = QStringLiteral("Lib_UL:EmissionLogins");
    std::vector<Net::FtpLogin> logins;
    Lib_Public::TrapStep(label, [&] {
        // Every emission in the order of its id, between whole keys below and above any.
        const Lib_Data_BTrieve::KeyRange every{.base = Program.CurrentBase,
                                               .station = Program.CurrentStation,
                                               .fileNo = DbFile::PodcastEmissions,
                                               .keyNo = 0,
                                               .low = QString(E::EmissionCode.width, QChar(0)),
                                               .high = QString(E::EmissionCode.width, QChar(0xFF)),
                                               .label = label};
        Lib_Data_BTrieve::WalkKeyRange(every, [&](const QString&) {
            QByteArray bytes = Db.DbRecordBuffer[size_t(DbFile::PodcastEmissions)];
            const RecordImage record(E::Layout, bytes);
            // As the publication's connection reads them.
            Net::FtpLogin login{BlankText::Trim(record.Text(E::FtpServer)),
                                Whole(record.Text(E::FtpPort)),
                                BlankText::Trim(record.Text(E::FtpUserName)),
                                BlankText::Trim(record.Text(E::FtpPassword)),
                                record.Text(E::FtpPassiveMode) == QLatin1String("O"),
                                Whole(record.Text(E::SecondFtpNumber))};
            // True lets the walk go on: an emission of another account is passed over, not taken
            // as the end.
            if (login.server != server || login.port != port || login.user != user) return true;
            login.timeout = Lib_UL::TimeoutSecondsUL(login.timeout);
            // The password is made known to the log before the login is handed out. The emission's
            // code is part of the name it is kept under, so that two emissions with one login do
            // not share an entry.
            Lib_Public::SetLogSecret(QStringLiteral("FTP repairs ") + login.Key() +
                                         QLatin1Char(' ') +
                                         BlankText::Trim(record.Text(E::EmissionCode)),
                                     login.password);
            logins.push_back(login);
            return true;
        });
    });
    return logins;
}

// EmissionLogins is passed as a function, not as a list made now, so the emissions are read when
// the repairs ask for them, and a password changed in the meantime is the one found.
void StartFtpRepairs(int16_t slot) {
    Lib_Public::TrapStep(QStringLiteral("Lib_UL:StartFtpRepairs"), [&] {
        // What a later repair finds damaged is no publication's failure: it is told here.
        Lib_UL::StartRepairsUL(slot, &EmissionLogins, [](const QString& path, const QString& text) {
            Lib_Public::TraceLog(-1, -1, -1,
                                 QStringLiteral("Err: UL: FTP: The live file on the server is "
                                                "damaged, publish it again: ") +
                                     path + QStringLiteral(" (") + text + QLatin1Char(')'),
                                 true);
        });
    });
}

QString RemotePath(const QByteArray& emission, const QString& name) {
    QByteArray bytes = emission;
    const QString folder = BlankText::Trim(RecordImage(E::Layout, bytes).Text(E::FtpRemoteFolder));
    return Lib_UL::ConcateneDossierEtFichier(folder, name);
}

// One publication on one upload slot: Connect, then Send for each file, Place once, Finish last.
// The constructor sends nothing. The first failure sets failed_, which no method clears; the calls
// after it send nothing and place nothing, so a caller may run the whole sequence and read the
// outcome from Finish.
FtpPublication::FtpPublication(int16_t base, int16_t slot, const QString& noticeTitle,
                               const QString& label, const QString& articleId)
    : base_(base), slot_(slot), noticeTitle_(noticeTitle), label_(label), articleId_(articleId) {}

void FtpPublication::Connect(const QByteArray& emission) {
    // Looked at before SendBegins, so that a publication stopped by the close does not count as
    // work done.
    if (Program.ProgramClosing) {
        Fail(kStoppedByTheClose);
        Lib_Public::TraceLog(QStringLiteral("UL: FTP: Not connected, the program is closing"));
        return;
    }
    // The upload begins: whatever comes of the connection, the server was asked.
    Lib_Public::SendBegins();
    Lib_Public::TrapStep(label_, [&] {
        Lib_UL::ShowBusyUL(slot_);
        Lib_UL::LaunchUploadPopup(QStringLiteral("Upload lancé"), noticeTitle_, false);
        QByteArray bytes = emission;
        const RecordImage record(E::Layout, bytes);
        // Said by a later repair that puts the files in place after this publication failed.
        Lib_UL::SetPublishes(slot_, QStringLiteral("the article ") + BlankText::Trim(articleId_) +
                                        QStringLiteral(" of the emission ") +
                                        BlankText::Trim(record.Text(E::EmissionCode)));
        const int32_t result = Lib_UL::ConnexionUL(
            slot_, false, BlankText::Trim(record.Text(E::FtpServer)),
            Whole(record.Text(E::FtpPort)), Whole(record.Text(E::SecondFtpNumber)),
            BlankText::Trim(record.Text(E::FtpUserName)),
            BlankText::Trim(record.Text(E::FtpPassword)), record.Text(E::FtpPassiveMode),
            BlankText::Trim(record.Text(E::FtpRemoteFolder)));
        if (result != 0) {
            // The slot has said why the connection failed.
            Fail(Lib_UL::StatusOf(slot_));
            // Lets Send log the connection as the reason for each file it holds back, instead of
            // an earlier file that failed.
            unconnected_ = true;
            Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: Fail to connect: ") + N(result) +
                                 QStringLiteral(": ") + Lib_UL::LastErrorOf(slot_) +
                                 QStringLiteral(" |Server: ") + Lib_UL::ServerOf(slot_));
        } else {
            Lib_Public::TraceLog(QStringLiteral("UL: FTP: Connect: Server: ") +
                                 Lib_UL::ServerOf(slot_));
        }
    });
}

// There is no result to return: a failure is kept in failed_ and shows in Place and Finish. An
// optional file that is missing does not fail the publication, but one whose transfer fails does,
// required or not.
void FtpPublication::Send(const QString& local, const QString& remotePath, bool required) {
    Lib_Public::TrapStep(label_, [&] {
        // A file sent after a failed one could announce, or replace, what is not there.
        if (failed_ || Program.ProgramClosing) {
            // A publication without a picture passes a blank name here, which leaves no line in
            // the log.
            if (!BlankText::IsBlank(local)) {
                QString why = QStringLiteral("a file before it did not reach the server");
                if (Program.ProgramClosing) {
                    why = QStringLiteral("the program is closing");
                } else if (unconnected_) {
                    why = QStringLiteral("the connection to the server failed");
                }
                Lib_Public::TraceLog(QStringLiteral("UL: Not sent, ") + why + QStringLiteral(": ") +
                                     local);
            }
            Fail(Program.ProgramClosing ? kStoppedByTheClose : QString());
            return;
        }
        if (!BlankText::IsBlank(local) && Lib_Systeme::File_Exist(local, label_, false)) {
            Transfer(local, remotePath);
            return;
        }
        // The development environment sends nothing and counts every file as sent.
        if (required && !Program.DevEnvironmentRun) {
            Fail(QStringLiteral("Echec de la publication: fichier à envoyer introuvable: ") +
                 local);
        }
        if (!BlankText::IsBlank(local)) {
            Lib_Public::TraceLog(QStringLiteral("UL: File not found: ") + local);
        }
    });
}

// Called by Send for a file that exists. StageUL brings the file to the server without giving it
// its live name, which is left to Place. A success adds the remote path to sent_, which Place
// requires not to be empty and names in the log.
void FtpPublication::Transfer(const QString& local, const QString& remotePath) {
    const auto log = [this](const QString& text) { Lib_Public::TraceLog(base_, -1, -1, text); };
    log(QStringLiteral("Try to Upload: FTP: ") + remotePath + QStringLiteral(" from Local: ") +
        local);
    log(kIndent + QStringLiteral("FTP: Passive mode: ") +
        (Lib_UL::PassiveOf(slot_) ? QStringLiteral("True") : QStringLiteral("False")));
    log(kIndent + QStringLiteral("FTP: FileType: ") + N(kBinaryFileType));
    // A file that cannot be opened here is reported; its upload is still tried, and fails with
    // its own reason.
    Lib_Public::TrapStep(label_, [&] {
        NumberedFile file(Lib_Public::CheckFreeFile(label_, true));
        file.File().setFileName(Paths::ToNative(local));
        if (!file.File().open(QIODevice::ReadOnly)) {
            Lib_Public::ReportError(label_, ErrNo::PathAccess,
                                    file.File().errorString() + QStringLiteral(": ") + local);
        }
    });

    // Only the upload is timed, not the trial opening above. A development run skips it and takes
    // 0 as its result, so the lines below treat the file as sent.
    const int64_t start = GetTickCountMs();
    const int32_t result =
        Program.DevEnvironmentRun ? 0 : Lib_UL::StageUL(slot_, local, remotePath);
    const int64_t duration = GetTickCountMs() - start;
    // The message for the panel names the file without its folders: /pod/Article_ART00012.mp3 is
    // shown as Article_ART00012.mp3.
    if (result > 0) {
        TransferFailed(result,
                       QStringLiteral("l'envoi de ") + remotePath.section(QLatin1Char('/'), -1),
                       remotePath);
        return;
    }
    sent_ << remotePath;
    FileShellDetails details;
    Lib_Public::InformationsFichier(local, details, false, false);
    // The clock counts whole milliseconds, so a short upload can last 0: the speed is left out
    // rather than divided by zero.
    if (duration < 1) {
        log(QStringLiteral("Upload closed"));
    } else {
        // Bytes per millisecond are the same as thousands of bytes per second: 3000000 bytes in
        // 1500 ms give 2000, logged as 2,000.00 Kbytes/s.
        const float speed = float(details.Size) / float(duration);
        Lib_UL::Slot(slot_).UploadProgress = speed;
        log(QStringLiteral("Upload closed |Average speed: ") + AverageSpeedText(speed) +
            QStringLiteral(" Kbytes/s"));
    }
    // What the server holds, not what left here: a server may answer a cut upload as whole. The
    // development environment sends nothing.
    QString size = N(details.Size);
    if (!Program.DevEnvironmentRun) {
        // A negative size means that the server did not tell one; the log then gives the local
        // size and says so.
        const qint64 held = Lib_UL::SizeOnServerUL(slot_);
        size = held >= 0 ? N(held)
                         : QStringLiteral("not told by the server (") + N(details.Size) +
                               QStringLiteral(" bytes sent)");
    }
    log(QStringLiteral("UL: Size Uploaded: ") + size + QStringLiteral(" |File: ") + local +
        QStringLiteral(" |Duration: ") + N(duration) + QStringLiteral(" ms"));
}

// The first reason given is the one kept, as a later failure may only follow from it. If the sound
// fails and the picture is then held back, failure_ still names the sound. Callers with no reason
// of their own pass an empty status, which a later reason can still replace.
void FtpPublication::Fail(const QString& status) {
    failed_ = true;
    if (failure_.isEmpty()) failure_ = status;
}

// The text in what is a French phrase with its article, made to follow "Echec de ": "l'envoi de
// Article_ART00012.mp3" gives "Echec de l'envoi de Article_ART00012.mp3: Err: " and then the
// failure's text.
void FtpPublication::TransferFailed(int32_t result, const QString& what,
                                    const QString& remotePath) {
    Lib_Public::TraceLog(
        base_, -1, -1,
        QStringLiteral("Err: ") + N(result) + QStringLiteral(": ") + Lib_UL::LastErrorOf(slot_));
    if (result == Net::FtpResult::LiveFileDamaged) {
        // The server's file under this name is cut, and what announces it points at it:
        // someone has to see it before the next publication mends it.
        Lib_Public::TraceLog(base_, -1, -1,
                             QStringLiteral("Err: UL: FTP: The live file on the server is "
                                            "damaged, publish it again: ") +
                                 remotePath,
                             true);
    }
    const QString status = QStringLiteral("Echec de ") + what + QStringLiteral(": Err: ") +
                           Lib_UL::FailureText(result, Lib_UL::LastReplyOf(slot_));
    Fail(status);
    Lib_UL::SetStatusUL(slot_, status);
}

namespace {

// What the server holds of a set that did not take its place, as the component last saw it; sent:
// the files of the set, whose live names nothing touched when the component tells nothing.
QString NotPlacedLine(int16_t slot, const QStringList& sent) {
    const std::vector<Net::FtpLeft> leftOnServer = Lib_UL::LeftOnServerUL(slot);
    const QString head = QStringLiteral("Err: UL: FTP: Not put in place, ");
    // The files are sorted into three lists: names that still have their earlier file, names that
    // had none and have none, and names whose state changed or cannot be told. Whether the last is
    // empty decides the form of the sentence below.
    QStringList earlier;
    QStringList free;
    QStringList holds;
    // With nothing told, each file sent counts as having its earlier one. Place does not get here
    // with an empty sent_, so the sentence has a file to name.
    if (leftOnServer.empty()) earlier = sent;
    for (const Net::FtpLeft& left : leftOnServer) {
        QString text;
        switch (left.live) {
            case Net::FtpLeft::Earlier: earlier << left.final; continue;
            case Net::FtpLeft::Free: free << left.final; continue;
            case Net::FtpLeft::New: text = QStringLiteral("the new ") + left.final; break;
            case Net::FtpLeft::Cut:
                // A file of 10000 bytes of which 4096 arrived reads: the new show.mp3, cut (4096
                // of 10000 bytes), its earlier file gone. A negative count stands for a size not
                // known.
                text = QStringLiteral("the new ") + left.final + QStringLiteral(", cut (") +
                       (left.held >= 0 ? QString::number(left.held) : QStringLiteral("what")) +
                       QStringLiteral(" of ") + QString::number(left.sent) +
                       QStringLiteral(" bytes), its earlier file gone");
                break;
            case Net::FtpLeft::Nothing: text = QStringLiteral("nothing under ") + left.final; break;
            case Net::FtpLeft::Unknown:
                text =
                    QStringLiteral("under ") + left.final + QStringLiteral(", what cannot be told");
                break;
        }
        if (!left.aside.isEmpty()) {
            text += QStringLiteral(", its earlier file under ") + left.aside +
                    QStringLiteral(" until ") + Lib_UL::PutBackWhenUL(slot);
        }
        holds << text;
    }
    if (holds.isEmpty() && !earlier.isEmpty()) {
        QString line = head + QStringLiteral("the server keeps its earlier files: ") +
                       earlier.join(QStringLiteral(", "));
        if (!free.isEmpty()) {
            line +=
                QStringLiteral("; nothing, as before, under ") + free.join(QStringLiteral(", "));
        }
        return line;
    }
    if (!earlier.isEmpty()) {
        holds << QStringLiteral("as before: ") + earlier.join(QStringLiteral(", "));
    }
    if (!free.isEmpty()) {
        holds << QStringLiteral("nothing, as before, under ") + free.join(QStringLiteral(", "));
    }
    return head + QStringLiteral("the server holds ") + holds.join(QStringLiteral("; "));
}

}  // namespace

// All the files take their places in one call, so it comes after the last Send. The result is true
// only once PlaceUL has succeeded, or in a development run where nothing failed; Finish counts
// anything else as a failure.
bool FtpPublication::Place() {
    Lib_Public::TrapStep(label_, [&] {
        // An empty sent_ is a failure too: a set with no file has published nothing.
        if (failed_ || Program.ProgramClosing || sent_.isEmpty()) {
            Fail(Program.ProgramClosing ? kStoppedByTheClose : QString());
            return;
        }
        if (Program.DevEnvironmentRun) {
            placed_ = true;
            return;
        }
        const int32_t result = Lib_UL::PlaceUL(slot_);
        if (result > 0) {
            // A live file damaged is named alone: the others are whole.
            QStringList damaged;
            // When one file of the set was cut, the warning asks for that one; with none cut, the
            // whole list of files sent is passed instead.
            for (const Net::FtpLeft& left : Lib_UL::LeftOnServerUL(slot_)) {
                if (left.live != Net::FtpLeft::Cut) continue;
                damaged << left.final + QStringLiteral(" (the server holds ") +
                               (left.held >= 0 ? N(left.held)
                                               : QStringLiteral("what cannot be told")) +
                               QStringLiteral(" of the ") + N(left.sent) +
                               QStringLiteral(" bytes sent)");
            }
            TransferFailed(result, QStringLiteral("la mise en place des fichiers"),
                           (damaged.isEmpty() ? sent_ : damaged).join(QStringLiteral(", ")));
            Lib_Public::TraceLog(base_, -1, -1, NotPlacedLine(slot_, sent_));
            return;
        }
        placed_ = true;
        Lib_Public::TraceLog(
            base_, -1, -1,
            QStringLiteral("UL: FTP: In place on the server: ") + sent_.join(QStringLiteral(", ")));
    });
    // Covers a step that ended early without calling Fail; when a reason is already kept, this
    // changes nothing.
    if (!placed_) Fail(QString());
    return placed_;
}

// Meant to run after a failure as well, since the slot must still be emptied, disconnected and
// shown idle. A publication that Place did not complete counts as failed here, even if each file
// was sent. The result is true only when nothing failed and the files are in place.
bool FtpPublication::Finish() {
    if (!placed_) Fail(QString());
    Lib_Public::TrapStep(label_, [&] {
        Lib_UL::LaunchUploadPopup(
            failed_ ? QStringLiteral("Echec de l'upload") : QStringLiteral("Upload terminé"),
            noticeTitle_, failed_);
    });
    Lib_Public::TrapStep(label_, [&] {
        // What was sent for a publication that does not take its place goes: the server's live
        // files never saw it.
        Lib_UL::DiscardUL(slot_);
        Lib_Public::TraceLog(QStringLiteral("UL: Disconnect |NoUL: ") + N(slot_));
        // A failed disconnect is logged and shown but does not call Fail: the outcome was settled
        // by Place, and the result returned below stands.
        const int32_t code = Lib_UL::DisconnectUL(slot_);
        if (code != 0) {
            Lib_Public::TraceLog(QStringLiteral("Err: UL: FTP: Fail to disconnect: ") + N(code) +
                                 QStringLiteral(": ") + Lib_UL::LastErrorOf(slot_) +
                                 QStringLiteral(" |Server: ") + Lib_UL::ServerOf(slot_));
            Lib_UL::SetStatusUL(slot_, QStringLiteral("Echec de la déconnexion: Err: ") +
                                           Lib_UL::FailureText(code, Lib_UL::LastReplyOf(slot_)));
        } else {
            Lib_Public::TraceLog(QStringLiteral("UL: FTP: Disconnect: Server: ") +
                                 Lib_UL::ServerOf(slot_));
        }
        // The panel keeps a failure after the disconnect: a publication that failed must not
        // pass unseen, nor read as the disconnect's own outcome.
        QString kept;
        // The text stays empty after a success, which leaves the panel no failure to keep. A
        // failure without a reason gets the general sentence, so that it is shown all the same.
        if (failed_)
            kept = failure_.isEmpty() ? QStringLiteral("Echec de la publication") : failure_;
        Lib_UL::ShowIdleUL(slot_, kept);
    });
    return !failed_;
}

}  // namespace Podcast
