// The sound editor the montage program drives: one per track and one for the mix. It loads a
// sound file, analyses its waveform, keeps a selection, and (the mix editor) mixes items taken
// from other editors and exports the mix as an MP3 file. Loads, analyses, mixes and exports run
// on worker threads, in blocks, so memory does not grow with the sounds' length; their progress
// and outcome come back as signals on the thread that owns the editor. FFmpeg stays behind this
// interface. Results are 0 on success or a negative code of the player error table.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <memory>

namespace SoundEditor {

// The negative results the editors give (texts in the player error table).
namespace Result {
inline constexpr int32_t Ok = 0;
inline constexpr int32_t OutOfRange = -3;      // a parameter out of its range
inline constexpr int32_t InvalidFile = -6;     // not a sound file this editor reads
inline constexpr int32_t CreateFailed = -8;    // the export file cannot be made
inline constexpr int32_t NoSound = -20;        // the operation needs a loaded sound
inline constexpr int32_t NotAnalysed = -65;    // the waveform is still not analysed
inline constexpr int32_t InvalidExport = -82;  // export settings the encoder refuses
inline constexpr int32_t EncoderFailed = -84;  // the encoder failed to start or to write
inline constexpr int32_t Busy = -110;          // a load, analysis, mix or export is running
inline constexpr int32_t Empty = -111;         // the editor holds no sound
inline constexpr int32_t NotFound = -113;      // no such item
}  // namespace Result

// The minimum and maximum sample of one column of the waveform, -1.0 to 1.0.
struct Peak {
    float low = 0;
    float high = 0;
};

// Removes from nativeFolder, and from the folders right in it, the files of exports that never
// ended because their process did (killed in the middle of one); an export under way keeps its
// own. Returns the files removed.
QStringList RemoveUnfinishedExports(const QString& nativeFolder);

class Editor : public QObject {
    Q_OBJECT

public:
    explicit Editor(QObject* parent = nullptr);
    ~Editor() override;

    // Starts loading a sound file (native path). 0 when the load started: SoundLoadingStarted,
    // SoundLoadingPerc and SoundLoadingDone follow. A file that cannot be opened as sound gives
    // InvalidFile at once, or SoundLoadingDone(false) when that is found out later.
    int32_t LoadSound(const QString& nativePath);
    // Forgets the sound and the mix items; Busy while a job runs. While any job runs the editor
    // also refuses LoadSound, Analyze, the item additions, MixAutomationExecute and ExportToFile.
    int32_t CloseSound();
    // The loaded sound's (or the executed mix's) duration in ms, 0 when there is none.
    int32_t SoundDuration() const;
    // The last negative result, 0 when none.
    int32_t LastError() const;
    // The system's own words for the last failure when it gave some (an export whose file could
    // not be written: "No space left on device"), empty otherwise.
    QString LastErrorReason() const;
    // Whether a job (load, analysis, mix, export) runs.
    bool Busy() const;

    // Starts the waveform analysis: WaveAnalysisStart, WaveAnalysisPerc, WaveAnalysisDone. An
    // analysis that fails still ends with WaveAnalysisDone, the waveform then empty and the
    // reason in LastError.
    int32_t Analyze();
    // The analysed waveform in columns over the display range (the whole sound by default),
    // empty before the analysis.
    QVector<Peak> Waveform(int columns) const;
    // The range of the sound the waveform shows, in ms; end -1 is the end of the sound.
    int32_t SetDisplayRange(int32_t start, int32_t end);
    // The selection in ms (end -1: the end of the sound). SetSelection refuses a range outside
    // the sound (OutOfRange) and an editor without sound (NoSound); GetSelection reads back what
    // was set (available false, 0 and -1 before any selection of the sound).
    int32_t SetSelection(int32_t start, int32_t end);
    void GetSelection(bool& available, int32_t& start, int32_t& end) const;

    // The mix editor's items: the range start..end (ms, end -1: the end) of source's sound at a
    // constant volume in percent (100: as it is), starting offset ms into the mix. The items stay
    // until CloseSound; a source may be a mix editor too (its items in that range are taken).
    int32_t MixAutomationItemAddFromEditor(const Editor& source, int32_t start, int32_t end,
                                           float volumePercent, int32_t offset);
    // Runs the mix of the items: MixAutomationStarted, MixAutomationPerc, MixAutomationDone.
    // Afterwards the editor holds the mix as its sound (duration, analysis, export). The mix is
    // not rendered: an export decodes and mixes its items as it encodes, so a long mix costs
    // no memory; overlapping items add up, held to full scale.
    int32_t MixAutomationExecute();
    // Exports the range start..end (ms, end -1: the end) of the sound as an MP3 file (native
    // path) at frequency Hz, channels (1 or 2) and bitRate bit/s, written to a temporary file
    // renamed on success: SoundExportStarted, SoundExportPerc, SoundExportDone.
    int32_t ExportToFile(int32_t frequency, int32_t channels, int32_t bitRate, int32_t start,
                         int32_t end, const QString& nativePath);

    // "h:mm:ss.t" of the sound's duration, empty without sound.
    QString DurationText() const;
    // Above 0 while a job runs; StatusText says which ("Mixage", "Export", ...).
    int32_t State() const;
    QString StatusText() const;

signals:
    void SoundLoadingStarted();
    void SoundLoadingPerc(int16_t percent);
    void SoundLoadingDone(bool success);
    void WaveAnalysisStart();
    void WaveAnalysisPerc(int16_t percent);
    void WaveAnalysisDone();
    // The duration changed (a sound loaded, a mix executed, the sound closed).
    void DurationChanged();
    void MixAutomationStarted();
    void MixAutomationPerc(int16_t percent);
    void MixAutomationDone(int32_t result);
    void SoundExportStarted();
    void SoundExportPerc(int32_t percent);
    void SoundExportDone(int32_t result);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace SoundEditor
