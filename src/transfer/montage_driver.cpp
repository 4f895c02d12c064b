// The montage of montage_driver.h: the reply row, the start of the montage program and its
// announce, one command at a time with its reply judged, the file check, and the stop of the
// program. It runs inside a queued command with events running: the replies come through the
// options dialog's reception (MontageLink), and a close of this program, or the end of the montage
// program, ends every wait.
#include "transfer/montage_driver.h"

#include <QDateTime>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/blank_text.h"
#include "core/error_reporter.h"
#include "core/log_writer.h"
#include "core/message_box.h"
#include "core/message_tags.h"
#include "core/now.h"
#include "core/number_text.h"
#include "core/outside_sends.h"
#include "core/socket_errors.h"
#include "core/sound_folders.h"
#include "core/text_cleaning.h"
#include "database/db_call.h"
#include "database/file_numbers.h"
#include "database/pointer_records.h"
#include "database/record_image.h"
#include "database/records_music.h"
#include "options/frm_setup.h"
#include "options/udp_pages.h"
#include "platform/recordmanager/btrcall.h"
#include "state/db_state.h"
#include "state/fresh_run.h"
#include "state/montage_link.h"
#include "state/program_state.h"
#include "system/files.h"
#include "system/folders.h"
#include "system/ticks.h"
#include "transfer/montage_program.h"
#include "udp/udp_hub.h"
#include "udp/udp_values.h"

namespace Lib_Montage {
namespace {

const QString kLabel = QStringLiteral("Lib_Montage:MonterSonMP3");

// The reply prefixes, compared without case ("<UnLoad:" is the program's spelling).
const QString kLoadReply = QStringLiteral("<Load:");
const QString kMixeReply = QStringLiteral("<Mixe:");
const QString kSaveAsReply = QStringLiteral("<SaveAs:");
const QString kReasonTag = QStringLiteral("<Reason:");
const QString kUnloadReply = QStringLiteral("<Unload:");
// The track a load reply is for; a reply without it counts for the track awaited. A late reply for
// another track is not this one's: taken, a late "<Load:True><Track:0>" could stand for the song.
const QString kTrackToken = QStringLiteral("<Track:");
// The words of a positive reply, compared without case and untrimmed.
constexpr std::array<const char16_t*, 2> kTrueWords{u"True", u"Vrai"};

// The result file's extension by sound type, compared without case; any other type gives mp3.
struct Extension {
    const char16_t* type;
    const char16_t* extension;
};
constexpr std::array<Extension, 3> kExtensions{{
    {u"mp2", u".mp2"},
    {u"mp3", u".mp3"},
    {u"wav", u".wav"},
}};
constexpr const char16_t* kOtherExtension = u".mp3";

// The cue points sent with a track, in message order: token, cue-point type, first (0) or
// second (1) value.
struct CuePointToken {
    const char16_t* token;
    int16_t type;
    int value;
};
constexpr std::array<CuePointToken, 6> kCuePointTokens{{
    {u"<Ptx_Intro:", 4, 0},
    {u"<Ptx_FIP:", 0, 0},
    {u"<Ptx_FID:", 0, 1},
    {u"<Ptx_FOP:", 1, 0},
    {u"<Ptx_FOD:", 1, 1},
    {u"<Ptx_SN:", 5, 0},
}};

// The tracks in load order, with the argument of each: 0 song, 1 opening, 2 second, 3 bed.
constexpr std::array<int, 4> kTrackArgument{1, 2, 0, 3};
constexpr int kSongTrack = 2;
constexpr int kBedTrack = 3;

const QString kWarningLimit = QStringLiteral("Warning: UDP: waiting for too long time");

// A test hook (SetMontageTimings), reset by the fresh run below.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
MontageTimings timings;

const FreshRun::Registration kFreshRun([] { timings = MontageTimings(); });

bool Closing() {
    return Program.ProgramClosing || Program.QuitConfirmed;
}

bool IsTrueWord(const QString& value) {
    for (const char16_t* word : kTrueWords) {
        if (value.compare(QStringView(word), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString ExtensionOf(const QString& soundType) {
    for (const Extension& entry : kExtensions) {
        if (soundType.compare(QStringView(entry.type), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf16(entry.extension);
        }
    }
    return QString::fromUtf16(kOtherExtension);
}

// Whether limitMs have passed since start, as every wait of the driver measures it.
bool LimitReached(int64_t start, int32_t limitMs) {
    return std::llabs(GetTickCountMs() - start) > limitMs;
}

// What a command's exchange came to: a reply that says True, another reply, none (the limit, or
// a close of this program), or the end of the montage program.
enum class Verdict { Positive, Negative, None, Ended };

// Whether a wait for the montage program is over: this program closes, or that one has ended.
bool WaitOver() {
    return Closing() || !MontageProgramRunning();
}

// One montage: the run's base and station, the reply row, and what the run has come to.
class Montage {
public:
    Montage(int16_t base, int16_t station, int16_t row)
        : base_(base), station_(station), row_(row) {}

    void Log(const QString& text) const { Lib_Public::TraceLog(base_, -1, -1, text); }
    void Framed(const QString& text) const { Lib_Public::TraceLogEncadre(base_, -1, -1, text); }

    // The process started, as the log names it.
    void SetProcess(int64_t processId) { processId_ = processId; }

    // Whether the montage program has ended: logged once, by the first step that finds it so.
    bool Ended() {
        if (MontageProgramRunning()) return false;
        if (!endLogged_) {
            endLogged_ = true;
            Framed(QStringLiteral("Err: UDP: The montage program has ended |Pid: ") +
                   QString::number(processId_));
        }
        return true;
    }

    // Pauses pauseMs, ending early when this program closes or the montage program has ended.
    static void Pause() {
        const int64_t start = GetTickCountMs();
        Lib_Systeme::PumpUntil([&] { return WaitOver() || LimitReached(start, timings.PauseMs); },
                               int64_t(timings.PauseMs) + 1000);
    }

    // Waits for the announce; false (logged) when none came.
    bool WaitForAnnounce() {
        const int64_t start = GetTickCountMs();
        Lib_Systeme::PumpUntil(
            [&] {
                return WaitOver() || !MontageLink.MontageAddress.isEmpty() ||
                       LimitReached(start, timings.AnnounceMs);
            },
            int64_t(timings.AnnounceMs) + 1000);
        if (!MontageLink.MontageAddress.isEmpty()) return true;
        if (!Closing() && !Ended()) {
            Framed(QStringLiteral("Err: UDP: No announce from the montage program within ") +
                   QString::number(timings.AnnounceMs) + QStringLiteral(" ms"));
        }
        return false;
    }

    // Sends text and judges the reply that begins with prefix, and for a load (track 0 to 3) is
    // for that track. warnAtLimit: whether a reply that never comes is warned of (the unload's is
    // not: replied or not, the program is stopped next).
    Verdict Exchange(const QString& text, const QString& prefix, int32_t limitMs, int track = -1,
                     bool warnAtLimit = true) {
        MontageLink.MontageAnswer.clear();
        MontageLink.MontageExpected = prefix;
        MontageLink.MontageWaiting = true;
        Log(QStringLiteral("UDP: Expected string: ") + prefix);
        Send(text);
        Lib_Public::TrapStep(kLabel, [] { Lib_Systeme::PumpPending(); });

        const int64_t start = GetTickCountMs();
        for (;;) {
            Lib_Systeme::PumpUntil(
                [&] {
                    return WaitOver() || !MontageLink.MontageAnswer.isEmpty() ||
                           LimitReached(start, limitMs);
                },
                int64_t(limitMs) + 1000);
            if (Closing()) return Verdict::None;
            // A reply sent just before the program ended is already on the row: it is read first.
            if (MontageLink.MontageAnswer.isEmpty() && !MontageProgramRunning()) {
                Lib_Public::TrapStep(kLabel, [] { Lib_Systeme::PumpPending(); });
                if (MontageLink.MontageAnswer.isEmpty()) return Verdict::Ended;
            }
            const QString answer = MontageLink.MontageAnswer;
            if (answer.isEmpty()) {
                if (warnAtLimit) Framed(kWarningLimit);
                return Verdict::None;
            }
            Log(QStringLiteral("UDP: Receipted string: ") + OutsideLine::Logged(answer));
            const QString stray = StrayReply(answer, prefix, track);
            if (!stray.isEmpty()) {
                // A late reply to an earlier command, or another one: not this command's.
                Log(QStringLiteral("UDP: Dropped: ") + OutsideLine::Logged(answer) +
                    QStringLiteral(" |") + stray);
                MontageLink.MontageAnswer.clear();
                continue;
            }
            if (IsTrueWord(Lib_Public::ExtraireBalise(answer, prefix))) {
                Log(QStringLiteral("UDP: Action: True"));
                Log(QString(17, u'-'));
                return Verdict::Positive;
            }
            Framed(QStringLiteral("Err: UDP: Action: False"));
            return Verdict::Negative;
        }
    }

    // Loads track n of code; true when its command was sent. A song that is named but missing
    // fails the montage: a podcast without its song is no podcast.
    bool LoadTrack(int track, const QString& code, float level, bool& failed) {
        if (BlankText::IsBlank(code)) return false;
        QString key = code;
        int16_t status = -1;
        Lib_Public::TrapStep(kLabel, [&] {
            status = Lib_Data_BTrieve::BTRieveStatus(base_, RecordManager::Op::GetEqual, key, 0,
                                                     DbFile::RecorderTracks, station_, kLabel);
        });
        if (status != 0) {
            if (track == kSongTrack) {
                Framed(QStringLiteral("Err: Song not found |File #26 |SongId: ") + code);
                failed = true;
            }
            return false;
        }
        QString folderIndex;
        int32_t duration = 0;
        Lib_Public::TrapStep(kLabel, [&] {
            const RecordImage record(RecorderTrackRecord::Layout,
                                     Db.DbRecordBuffer[DbFile::RecorderTracks]);
            folderIndex = record.Text(RecorderTrackRecord::FolderIndex);
            duration = record.Int32(RecorderTrackRecord::Duration);
        });

        QString file;
        Lib_Public::TrapStep(kLabel, [&] {
            const int16_t series = Lib_Public::SerieDeRepertoire(code.left(3));
            const QString index = Lib_Public::CheckDrive(base_, series, folderIndex, code);
            const auto number = static_cast<int16_t>(std::nearbyint(Lib_Public::Val(index)));
            file = Lib_Public::DetermineDossierSon(base_, series, number) + BlankText::Trim(code) +
                   Lib_Public::DefaultExtension(base_, code, {});
        });
        if (!Lib_Systeme::File_Exist(file, kLabel, true)) {
            Log(QStringLiteral("Err: File not found: ") + file + QStringLiteral(" |SongId: ") +
                code);
            if (track == kSongTrack) failed = true;
            return false;
        }
        Log(QStringLiteral("File found: ") + file + QStringLiteral(" |SongId: ") + code);

        QString message = QStringLiteral("<Do:Load><SoundFile:") + file +
                          QStringLiteral("><Track:") + QString::number(track) + u'>';
        for (const CuePointToken& cue : kCuePointTokens) {
            std::array<int32_t, 2> values{};
            Lib_Public::TrapStep(kLabel, [&] {
                Lib_Public::ChargerPointeur(base_, station_, code, cue.type, values[0], values[1]);
            });
            message +=
                QString::fromUtf16(cue.token) + QString::number(values[size_t(cue.value)]) + u'>';
        }
        float trackLevel = 0;
        if (track == kBedTrack && level != kStoredLevel) {
            trackLevel = -level;
        } else {
            Lib_Public::TrapStep(kLabel, [&] {
                Lib_Public::ChargerPointeurVolume(base_, station_, code, trackLevel);
            });
        }
        message += QStringLiteral("<Snd_Duration:") + QString::number(duration) +
                   QStringLiteral("><Level:") + LevelText(trackLevel) + u'>';

        if (Exchange(message, kLoadReply, timings.LoadMs, track) == Verdict::Negative &&
            track == kSongTrack) {
            failed = true;
        }
        Pause();
        if (!failed) MontageLink.MontageWaiting = false;
        return true;
    }

private:
    // Why answer is not the reply awaited, or empty when it is.
    static QString StrayReply(const QString& answer, const QString& prefix, int track) {
        if (!answer.startsWith(prefix, Qt::CaseInsensitive)) {
            return QStringLiteral("not the reply awaited: ") + prefix;
        }
        if (track < 0 || !answer.contains(kTrackToken, Qt::CaseInsensitive)) return {};
        const int32_t replied = UdpValues::LongOf(Lib_Public::ExtraireBalise(answer, kTrackToken));
        if (replied == track) return {};
        return QStringLiteral("a reply for track ") + QString::number(replied) +
               QStringLiteral(", track ") + QString::number(track) + QStringLiteral(" awaited");
    }

    // Sends from the reply row's socket; a failure is reported and the exchange then waits.
    void Send(const QString& text) {
        const QString& address = MontageLink.MontageAddress;
        const int32_t port = MontageLink.MontagePort;
        try {
            FrmSetup* setup = FrmSetup::Instance();
            if (setup == nullptr)
                throw SocketFailure(UdpErrors::kBadAddress, QStringLiteral("No UDP hub"));
            setup->Udp().SendFromRow(row_, address, port, text);
        } catch (const SocketFailure& failure) {
            Lib_Public::ReportError(kLabel, failure.number, failure.description);
        } catch (const std::exception& e) {
            Lib_Public::ReportException(kLabel, &e);
        }
        Lib_Public::TrapStep(kLabel, [&] {
            Lib_Public::TraceLog(-1, -1, -1,
                                 QStringLiteral("UDP: SendTo: ") + address + u':' +
                                     QString::number(port) + QStringLiteral(" |Data: ") + text);
        });
    }

    int16_t base_;
    int16_t station_;
    int16_t row_;
    int64_t processId_ = 0;
    bool endLogged_ = false;
};

// The first active receive row, or -1.
int16_t ReplyRow(const UdpPages& rows) {
    for (int16_t i = 0; i < UdpHub::kRowCount; ++i) {
        if (rows.ReceiveRow(i).active == 1) return i;
    }
    return -1;
}

}  // namespace

MontageTimings SetMontageTimings(const MontageTimings& value) {
    return std::exchange(timings, value);
}

const MontageTimings& Timings() {
    return timings;
}

QString LevelText(float level) {
    // Single precision has seven significant digits; "-0" reads as 0.
    const double value = level == 0 ? 0.0 : double(level);
    if (std::fabs(value) >= 1e7) return QString::number(value, 'f', 0);
    return QString::number(value, 'g', 7);
}

QString MonterSonMP3(const QString& song, const QString& opening, const QString& second,
                     const QString& bed, int32_t frequency, int32_t bitRate,
                     const QString& soundType, float level, bool& failed) {
    Lib_Public::EntryTrace(kLabel);
    QString result;
    const int16_t base = Program.CurrentBase;
    const int16_t station = Program.CurrentStation;

    // A program on its way out starts nothing more.
    if (Closing()) return result;
    FrmSetup* setup = FrmSetup::Instance();
    if (setup == nullptr) return result;
    int16_t row = -1;
    UdpRowSettings::Receive reply;
    Lib_Public::TrapStep(kLabel, [&] {
        row = ReplyRow(setup->Reseau());
        if (row >= 0) reply = setup->Reseau().ReceiveRow(row);
    });
    if (row < 0) return result;
    Montage montage(base, station, row);
    montage.Framed(QStringLiteral("UDP: Address:Port: ") + reply.address + u':' + reply.port +
                   u' ' + QString::number(row + 1) + u'/' + QString::number(UdpHub::kRowCount));

    const QString path = MontageProgramPath();
    montage.Framed(QStringLiteral("UDP: Try to kill: ") + path);
    Kill_Application(kMontageTitle, true);
    if (!Lib_Systeme::File_Exist(path, kLabel, false)) {
        Lib_Public::ShowMessageBox(QStringLiteral("Application non trouvée:\r\n\r\n") + path,
                                   MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, Program.Caption,
                                   Lib_Public::BoxLog::NotLogged);
        return result;
    }

    QString workFolder;
    Lib_Public::TrapStep(kLabel,
                         [&] { workFolder = Lib_Public::CheckRep(setup->TexteDossier(2)); });
    // The work folder is the only place the program may save into.
    const QString tokens = QStringLiteral("<IP:") + reply.address + QStringLiteral("><Port:") +
                           reply.port + QStringLiteral("><Show:0><Folder:") + workFolder + u'>';
    MontageLink.MontageWaiting = true;
    MontageLink.MontageProcessId = 0;
    MontageLink.MontagePort = 0;
    MontageLink.MontageAddress.clear();
    montage.Framed(QStringLiteral("UDP: Launch: ") + path + u' ' + tokens);

    // The montage is asked of the montage program from here.
    Lib_Public::SendBegins();
    const bool started = StartMontageProgram(path, tokens, kLabel);
    // Only this process may announce itself.
    if (started) MontageLink.MontageProcessId = MontageProgramId();
    montage.SetProcess(MontageLink.MontageProcessId);
    const bool announced = started && montage.WaitForAnnounce();
    MontageLink.MontageWaiting = false;
    if (!announced) {
        if (!Closing()) failed = true;
    } else {
        // A montage program that has ended fails the montage at once: its caller may try again.
        const std::array<const QString*, 4> codes{&song, &opening, &second, &bed};
        for (size_t track = 0; track < kTrackArgument.size() && !Closing(); ++track) {
            const QString& code = *codes[size_t(kTrackArgument[track])];
            const bool failedBefore = failed;
            const bool sent = montage.LoadTrack(int(track), code, level, failed);
            if (montage.Ended()) {
                failed = true;
                break;
            }
            // A failure ends the loop after a track that was sent, and a song that could not even
            // be sent ends it too; a flag already set on entry waits for the first track sent.
            if (failed && (sent || !failedBefore)) break;
        }

        if (!failed && !Closing()) {
            if (montage.Exchange(QStringLiteral("<Do:Mixe>"), kMixeReply, timings.MixMs) ==
                    Verdict::Negative ||
                montage.Ended()) {
                failed = true;
            }
            MontageLink.MontageWaiting = false;
            if (!failed) Montage::Pause();
        }

        if (!failed && !Closing()) {
            const QString target = workFolder + QStringLiteral("Montage\\Montage_") +
                                   Lib_Public::Date2StringEx(
                                       Lib_Public::Now(), QStringLiteral("YYYY-MM-DD-hh-mm-ss")) +
                                   ExtensionOf(soundType);
            Lib_Public::TrapStep(kLabel, [&] {
                Lib_Systeme::VerificationEtCreationRepertoire(
                    workFolder + QStringLiteral("Montage\\"), true);
            });
            const Verdict saved = montage.Exchange(
                QStringLiteral("<Do:SaveAs><SoundFile:") + target + QStringLiteral("><Frequency:") +
                    QString::number(frequency) + QStringLiteral("><BitRate:") +
                    QString::number(bitRate) + QStringLiteral("><SoundType:") + soundType + u'>',
                kSaveAsReply, timings.SaveMs);
            // Only a confirmed export is a result: a file without it may be half written.
            if (saved != Verdict::Positive) failed = true;
            if (saved == Verdict::Ended) montage.Ended();
            if (!Lib_Systeme::File_Exist(target, kLabel, false)) {
                // The program's refusal says why, when the system told it.
                const QString reason =
                    saved == Verdict::Negative
                        ? Lib_Public::ExtraireBalise(MontageLink.MontageAnswer, kReasonTag)
                        : QString();
                montage.Framed(QStringLiteral("UDP: Err: File not created: ") + target +
                               (reason.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (") + OutsideLine::Logged(reason) + u')'));
            } else if (saved != Verdict::Positive) {
                montage.Framed(QStringLiteral("UDP: Err: File not confirmed: ") + target);
            } else {
                montage.Framed(QStringLiteral("UDP: File created: ") + target);
                result = target;
            }
            MontageLink.MontageWaiting = false;
        }

        // The program ends by itself after this one: its end is no failure here.
        if (!Closing() && !montage.Ended()) {
            montage.Exchange(QStringLiteral("<Do:Unload>"), kUnloadReply, timings.UnloadMs, -1,
                             false);
        }
        MontageLink.MontageWaiting = false;
    }

    montage.Framed(QStringLiteral("UDP: Try to kill: ") + path);
    // After its unload the program ends by itself (writing its log first, which takes a moment
    // on a busy computer): it is given a stop round's time to do so before it is stopped.
    if (!Closing()) {
        Lib_Systeme::PumpUntil([] { return Closing() || !MontageProgramRunning(); },
                               timings.StopRoundMs);
    }
    Kill_Application(kMontageTitle, false);
    MontageLink.MontageProcessId = 0;
    if (!Closing()) Lib_Systeme::WaitOnDuration(timings.PauseMs);
    return result;
}

}  // namespace Lib_Montage
