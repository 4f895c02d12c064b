// The mix engine: the editors' preparation, the load of one track (bounded, and ended at once by
// a load the editor reports failed), the placement of up to four tracks into the mix editor, the
// mix run and the MP3 export. The waits for the mix and the export are bounded by the work: two
// minutes plus twice the mix's length.
#include <QFileInfo>
#include <QSlider>
#include <cmath>

#include "core/log_writer.h"
#include "montage/frm_main_montage.h"
#include "montage/montage_errors.h"
#include "montage/montage_log.h"
#include "montage/placement.h"
#include "montage/window_layout.h"
#include "platform/paths/path_mapper.h"
#include "platform/soundeditor/sound_editor.h"
#include "system/ticks.h"

namespace {

// Loads sounds into the track editors, places them in the mix editor, runs the mix and exports the
// result. ChargerSonSurPiste fills a track's record in pistes_ once its editor has the sound;
// Mixage_01_Generer gives those records, the editors' durations and bedLevel_ to PlanMix and turns
// the plan into mix items; Mixage_02_Exporter writes out what the mix editor then holds, so it
// comes last. Each of the three starts an editor job, then waits on member flags such as
// trackLoading_, mixDone_ and exportDone_. A closing program, seen in montageClosing_, ends these
// waits early.
const QString kModule = QStringLiteral("Frm_Main_Montage:");
const QString kInitLabel = QStringLiteral("Frm_Main_Montage:InitGeneral");
const QString kLoadLabel = QStringLiteral("Frm_Main_Montage:ChargerSonSurPiste");
const QString kMixLabel = QStringLiteral("Frm_Main_Montage:Mixage_01_Generer");
const QString kExportLabel = QStringLiteral("Frm_Main_Montage:Mixage_02_Exporter");
const QString kMixSuffix = QStringLiteral(":Track:Mixe");

// These values index the editors, pistes_ and the durations alike. The bed's 3 is repeated in
// mix_controls.cpp, whose slider writes the same record, so the two must change together.
constexpr int16_t kOpening = 0;
constexpr int16_t kFollowing = 1;
constexpr int16_t kSong = 2;
constexpr int16_t kBed = 3;

constexpr int64_t kLoadBoundMs = 120000;
// A mix or an export: this much, plus kWorkFactor times the mix's length.
constexpr int64_t kWorkBoundMs = 120000;
// A mix of 180000 ms is thus given 120000 + 2 * 180000 = 480000 ms, eight minutes.
constexpr int64_t kWorkFactor = 2;
// The pause after each mix item, and after the mix.
constexpr int32_t kItemPauseMs = 1000;
constexpr int32_t kMixPauseMs = 5000;

}  // namespace

// Each editor is prepared in a Trap of its own, so that an exception in one does not keep the
// others from being prepared or the records from being reset.
void Frm_Main_Montage::InitGeneral() {
    Lib_Zunder_Montage::Trap(kInitLabel, [&] { InitSettingEditeurMix(); });
    for (int16_t track = 0; track < int16_t(pistes_.size()); ++track) {
        Lib_Zunder_Montage::Trap(kInitLabel, [&] { InitSettingEditeurPistes(track); });
    }
    pistes_ = PistesMontage{};
    bedLevel_ = 0;
}

// The mix's waveform starts blank in its rectangle, until a mix is analysed.
void Frm_Main_Montage::InitSettingEditeurMix() {
    pictureMix_ = MontageLayout::Pixels(MontageLayout::kPictureMix);
    // The mix's flag sits just past those of the tracks, at index 4 of the five.
    waveformShown_[pistes_.size()] = false;
    update(pictureMix_);
}

void Frm_Main_Montage::InitSettingEditeurPistes(int16_t track) {
    picturePistes_[size_t(track)] =
        MontageLayout::Pixels(MontageLayout::kPicturePistes[size_t(track)]);
    waveformShown_[size_t(track)] = false;
    update(picturePistes_[size_t(track)]);
}

// Returns true only when the sound is loaded and the track's record has been filled from the
// arguments. It blocks until then, for two minutes at most.
bool Frm_Main_Montage::ChargerSonSurPiste(int32_t track, const QString& soundFile, int32_t intro,
                                          int32_t fadeInPos, int32_t fadeInLen, int32_t fadeOutPos,
                                          int32_t fadeOutLen, int32_t nextSong, float level) {
    // No editor for that track: nothing can ever load, so there is nothing to wait for.
    if (track < 0 || track >= int32_t(pistes_.size())) {
        TraceLogMontage(QStringLiteral("Err: No track ") + QString::number(track) +
                        QStringLiteral(": ") + Lib_Zunder_Montage::Logged(soundFile));
        return false;
    }
    const auto index = int16_t(track);
    SoundEditor::Editor& editor = *activeSoundEditorPistes_[size_t(index)];
    PisteMontage& piste = pistes_[size_t(index)];
    bool result = true;
    // Both flags are set before LoadSound: set after it, they would wipe out an end or a failure
    // reported during the call, and the wait below would run to its bound.
    trackLoading_ = true;
    loadFailed_ = false;

    const QString native = Paths::ToNative(soundFile);
    const int32_t loaded = editor.LoadSound(native);
    // After a refusal there is no load to wait for, so the flag is cleared here and the record
    // loses its file name.
    if (loaded != 0) {
        trackLoading_ = false;
        const QString caller = kLoadLabel + Lib_Zunder_Montage::TrackSuffix(index);
        // The editor's "invalid sound file" would hide the usual cause: the file is not there.
        if (!QFileInfo::exists(native)) {
            Lib_Zunder_Montage::ReportEditorFailure(
                QStringLiteral("Sound file not found: ") + Lib_Zunder_Montage::Logged(soundFile) +
                    QStringLiteral(" |Path: ") + Lib_Zunder_Montage::Logged(native),
                index, QStringLiteral("LoadSound"), caller);
        } else {
            Lib_Zunder_Montage::ReportEditorResult(loaded, index, QStringLiteral("LoadSound"),
                                                   caller);
        }
        piste.SoundFile.clear();
        return false;
    }
    // The bed's level is kept here as a magnitude, -12 becoming 12, and reaches PlanMix beside the
    // signed LevelDb stored in the record below.
    if (index == kBed) bedLevel_ = std::fabs(level);

    const bool ended =
        Lib_Systeme::PumpUntil([&] { return !trackLoading_ || montageClosing_; }, kLoadBoundMs);
    // Closing is tested first because it also makes the wait succeed: without this test, a load
    // cut short by the end of the program would be recorded as a loaded sound.
    if (montageClosing_) {
        trackLoading_ = false;
        result = false;
    } else if (!ended) {
        Lib_Public::TraceLogEncadre(-1, index, -1,
                                    QStringLiteral("Err: Too long duration to load: ") +
                                        Lib_Zunder_Montage::Logged(soundFile));
        trackLoading_ = false;
        result = false;
        // Gives up the slow load. Mixage_01_Generer chooses tracks by the durations the editors
        // report, not by the records, so a sound left in the editor could still enter the mix.
        editor.CloseSound();
    } else if (loadFailed_) {
        // The editor took the file, then could not read it: its loaded event has said why.
        piste.SoundFile.clear();
        return false;
    }
    if (!result) return false;

    // The record is written only now, after a load that ended well, because the editor's duration
    // belongs to the new sound only from this point.
    piste.SoundFile = soundFile;
    piste.Duration = editor.SoundDuration();
    piste.FadeInPos = fadeInPos;
    piste.FadeInLen = fadeInLen;
    piste.IntroPos = intro;
    piste.FadeOutPos = fadeOutPos;
    piste.FadeOutLen = fadeOutLen;
    piste.NextSongPos = nextSong;
    piste.LevelDb = level;
    return true;
}

// A track's selection, or the whole sound when it has none or an empty one.
void Frm_Main_Montage::GetSelectedRange(int16_t track, int32_t& start, int32_t& end) {
    bool available = false;
    activeSoundEditorPistes_[size_t(track)]->GetSelection(available, start, end);
    if (!available) {
        start = 0;
        end = -1;
    }
    // Only the end changes: a selection from 5000 to 5000 becomes 5000 and -1, which AddMixItem
    // counts as running from 5000 ms to the sound's end.
    if (start == end) end = -1;
}

// Adds one mix item; a success is followed by a pause, and the item's end lengthens the mix.
bool Frm_Main_Montage::AddMixItem(int16_t track, int32_t start, int32_t end, float volume,
                                  int32_t offset, int64_t& mixLength) {
    const SoundEditor::Editor& source = *activeSoundEditorPistes_[size_t(track)];
    const int32_t result =
        activeSoundEditorMix_->MixAutomationItemAddFromEditor(source, start, end, volume, offset);
    // A refused item is reported and leaves mixLength as it was. Mixage_01_Generer does not look
    // at the returned value, so the mix goes on with the other tracks.
    if (result != 0) {
        Lib_Zunder_Montage::ReportEditorResult(result, track,
                                               QStringLiteral("MixAutomationItemAddFromEditor"),
                                               kMixLabel + kMixSuffix);
        return false;
    }
    // Items may overlap, so the mix's length is the furthest end, not a sum. An item at offset
    // 20000 that runs from 1000 to the end of a 181000 ms sound ends at 20000 + 180000 = 200000.
    // The inner qMax keeps a reversed range from counting as negative, and 64 bits keep the
    // addition from overflowing.
    const int64_t itemEnd = end < 0 ? source.SoundDuration() : end;
    mixLength = qMax(mixLength, int64_t(offset) + qMax<int64_t>(itemEnd - start, 0));
    Lib_Systeme::WaitOnDuration(kItemPauseMs);
    return true;
}

// Builds and runs a new mix from what the track editors hold now. The previous mix is closed
// first; a failure to close it is only logged.
bool Frm_Main_Montage::Mixage_01_Generer() {
    const int32_t closed = activeSoundEditorMix_->CloseSound();
    if (closed != 0) {
        Lib_Zunder_Montage::ReportEditorResult(closed, -1, QStringLiteral("CloseSound"),
                                               kMixLabel + kMixSuffix);
    }
    // A duration of 0 or less leaves the opening, song or following track out of the mix; the bed
    // depends on plan.Bed instead.
    std::array<int32_t, 4> durations{};
    for (size_t track = 0; track < durations.size(); ++track) {
        durations[track] = activeSoundEditorPistes_[track]->SoundDuration();
    }
    const MixPlan plan = Lib_Zunder_Montage::PlanMix(pistes_, durations, bedLevel_);
    int64_t mixLength = 0;
    int32_t start = 0;
    int32_t end = -1;

    if (durations[kOpening] > 0) {
        GetSelectedRange(kOpening, start, end);
        AddMixItem(kOpening, start, end,
                   Lib_Zunder_Montage::VolumeOfLevel(pistes_[kOpening].LevelDb), 0, mixLength);
    }

    if (durations[kSong] > 0) {
        if (plan.SongSelection) {
            const int32_t set =
                activeSoundEditorPistes_[kSong]->SetSelection(plan.SongStart, plan.SongEnd);
            if (set != 0) {
                Lib_Zunder_Montage::ReportEditorResult(
                    set, kSong, QStringLiteral("SetSelection"),
                    kMixLabel + Lib_Zunder_Montage::TrackSuffix(kSong));
            }
        }
        TraceLogMontage(QStringLiteral("Song: Selection: Start: ") +
                        QString::number(plan.SongStart) + QStringLiteral(" ms |End: ") +
                        QString::number(plan.SongEnd) + QStringLiteral(" ms"));
        // The range is read back from the editor instead of taken from the plan. If the plan sets
        // no selection, or the editor refused it, the song is still mixed with whatever selection
        // the editor has.
        GetSelectedRange(kSong, start, end);
        AddMixItem(kSong, start, end, Lib_Zunder_Montage::VolumeOfLevel(pistes_[kSong].LevelDb),
                   plan.SongOffset, mixLength);
    }

    for (const QString& line : plan.NextSongLines) TraceLogMontage(line);

    if (plan.Bed) {
        TraceLogMontage(QStringLiteral("Bed: SelectionStart: ") + QString::number(plan.BedStart) +
                        QStringLiteral(" ms |SelectionEnd: ") + QString::number(plan.BedEnd) +
                        QStringLiteral(" ms"));
        const int32_t set =
            activeSoundEditorPistes_[kBed]->SetSelection(plan.BedStart, plan.BedEnd);
        // Unlike the song, the bed is left out when its selection is refused.
        if (set != 0) {
            Lib_Zunder_Montage::ReportEditorResult(
                set, kBed, QStringLiteral("SetSelection"),
                kMixLabel + Lib_Zunder_Montage::TrackSuffix(kBed));
        } else {
            GetSelectedRange(kBed, start, end);
            TraceLogMontage(
                QStringLiteral("Bed: Level: ") + Lib_Zunder_Montage::NumberText(plan.BedLevelDb) +
                QStringLiteral(" dB |Value: ") + Lib_Zunder_Montage::NumberText(plan.BedVolume));
            // The bed takes the song's offset, so both items start together in the mix. Its volume
            // comes from the plan, where the other tracks convert the LevelDb of their record.
            AddMixItem(kBed, start, end, plan.BedVolume, plan.SongOffset, mixLength);
        }
    }

    if (durations[kFollowing] > 0) {
        GetSelectedRange(kFollowing, start, end);
        AddMixItem(kFollowing, start, end,
                   Lib_Zunder_Montage::VolumeOfLevel(pistes_[kFollowing].LevelDb),
                   plan.FollowingOffset, mixLength);
    }

    // Cleared before the run starts: a mixDone_ left over from an earlier mix would end the wait
    // at once.
    mixDone_ = false;
    mixStarted_ = false;
    if (isVisible()) activateWindow();
    const int32_t executed = activeSoundEditorMix_->MixAutomationExecute();
    if (executed != 0) {
        Lib_Zunder_Montage::ReportEditorResult(executed, -1, QStringLiteral("MixAutomationExecute"),
                                               kMixLabel + kMixSuffix);
        return false;
    }
    if (!WaitForEditor(mixStarted_, mixDone_, kWorkBoundMs + kWorkFactor * mixLength)) {
        // A stop of the program ends the wait too: that is no time-out.
        if (!montageClosing_) {
            Lib_Public::TraceLogEncadre(-1, -1, -1,
                                        QStringLiteral("Err: Too long duration to mix"));
        }
        return false;
    }
    Lib_Systeme::WaitOnDuration(kMixPauseMs);
    return !mixFailed_;
}

// Waits for an editor job's started, then done flag, within one bound; false on time-out or
// when the program closes meanwhile.
bool Frm_Main_Montage::WaitForEditor(const bool& started, const bool& done, int64_t boundMs) {
    // Both waits draw on one budget: with a bound of 120000 ms and a start seen after 30000, the
    // second has 90000 left. The flags come in by reference so that changes made during the wait
    // are seen. The first wait also accepts done, so a job whose start was missed does not use up
    // the bound.
    const int64_t start = GetTickCountMs();
    const auto left = [&] { return qMax<int64_t>(boundMs - (GetTickCountMs() - start), 0); };
    if (!Lib_Systeme::PumpUntil([&] { return started || done || montageClosing_; }, left())) {
        return false;
    }
    if (!Lib_Systeme::PumpUntil([&] { return done || montageClosing_; }, left())) return false;
    // Closing ends the waits as a success, so it is turned into a failure here; callers then check
    // montageClosing_ to tell it from a time-out.
    return !montageClosing_;
}

bool Frm_Main_Montage::Mixage_02_Exporter(const QString& soundFile, int32_t frequency,
                                          int32_t bitRate, int32_t channels,
                                          const QString& soundType) {
    const int32_t duration = activeSoundEditorMix_->SoundDuration();
    // An empty mix editor or a type other than MP3, in upper or lower case, is refused without a
    // log line and before the flags of an earlier export are touched.
    if (duration < 1) return false;
    if (soundType.toUpper() != QStringLiteral("MP3")) return false;

    const int32_t start = 0;
    const int32_t end = -1;
    exportDone_ = false;
    exportStarted_ = false;
    exportFile_ = soundFile;
    TraceLogMontage(QStringLiteral("Export SoundFile: ") + Lib_Zunder_Montage::Logged(soundFile) +
                    QStringLiteral(" |Frequency: ") + QString::number(frequency) +
                    QStringLiteral(" |BitRate: ") + QString::number(bitRate) +
                    QStringLiteral(" |Channels: ") + QString::number(channels) +
                    QStringLiteral(" |SelectionPositionStart: ") + QString::number(start) +
                    QStringLiteral(" |SelectionPositionEnd: ") + QString::number(end));
    // ExportToFile takes the channels before the bit rate, the reverse of this method's own
    // parameters. All are int32_t, so the compiler would not notice a swap. The range 0 to -1
    // stands for the whole mix.
    const int32_t result = activeSoundEditorMix_->ExportToFile(frequency, channels, bitRate, start,
                                                               end, Paths::ToNative(soundFile));
    if (result != 0) {
        exportReason_ = activeSoundEditorMix_->LastErrorReason();
        Lib_Zunder_Montage::ReportEditorFailure(
            Lib_Zunder_Montage::ExportFailureText(result, soundFile, exportReason_), -1,
            QStringLiteral("ExportToFile"), kExportLabel + kMixSuffix);
        return false;
    }
    if (!WaitForEditor(exportStarted_, exportDone_,
                       kWorkBoundMs + kWorkFactor * int64_t(duration))) {
        if (!montageClosing_) {
            Lib_Public::TraceLogEncadre(
                -1, -1, -1, QStringLiteral("Err: Too long duration to export: ") + soundFile);
        }
        return false;
    }
    return !exportFailed_;
}
