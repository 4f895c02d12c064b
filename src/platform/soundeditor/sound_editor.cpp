// The editor itself: its state lives on the thread that owns it and changes only there; a job's
// thread works on copies and hands its outcome back as a queued call, which also emits the events.
// A going editor cancels its job and joins the thread; the calls still queued die with it.
#include "platform/soundeditor/sound_editor.h"

#include <QFileInfo>
#include <QMetaObject>
#include <cmath>
#include <functional>

#include "platform/eventloop/handed_over.h"
#include "platform/soundeditor/job_kinds.h"
#include "platform/soundeditor/job_thread.h"
#include "platform/soundeditor/mp3_export.h"
#include "platform/soundeditor/peaks.h"
#include "platform/soundeditor/sound.h"
#include "platform/soundeditor/sound_jobs.h"

// A clip is numbers and a hold on its file's facts, which no thread changes once the file is
// loaded: it crosses to the editor's thread as it is.
namespace EventLoop {
template <>
inline constexpr bool kCrossesAsItIs<SoundEditor::Engine::Clip> = true;
}  // namespace EventLoop

namespace SoundEditor {

using Engine::Job;
using Engine::JobContext;

// Holds the editor's whole state. The work of a job runs on the worker's thread with copies of
// what it needs and uses this struct there only to post; the posted lambdas then read and change
// the fields on the editor's thread, so the fields need no lock.
struct Editor::Private {
    explicit Private(Editor* editor) : q(editor) {}

    Editor* const q;
    // Shared and const: a job can keep hold of the sound it started with, and a change of sound
    // swaps the pointer instead of altering clips another holder may be reading.
    std::shared_ptr<const Engine::Sound> sound;
    std::shared_ptr<const Engine::PeakSummary> waveform;  // once analysed
    std::vector<Engine::Clip> items;                      // the mix items, until CloseSound
    bool selected = false;
    int32_t selectionStart = 0;
    // Here and in displayEnd, -1 stands for the end of the sound and is kept as given; it is
    // resolved where it is checked or used.
    int32_t selectionEnd = -1;
    int32_t displayStart = 0;
    int32_t displayEnd = -1;
    int32_t lastError = 0;
    QString lastErrorReason;
    Job job = Job::None;
    int percent = 0;
    Engine::JobThread worker;

    // Records a refusal and returns its code, so callers can write it as one return statement. The
    // reason is cleared because words left from an earlier failed export would not belong to the
    // new code. A later success leaves lastError as it is.
    int32_t Fail(int32_t code) {
        lastError = code;
        lastErrorReason.clear();
        return code;
    }

    int64_t Duration() const { return sound ? sound->durationMs : 0; }

    // Whether start..end lies within the sound; end -1 becomes the sound's end.
    bool InRange(int32_t start, int32_t& end) const {
        if (!sound || start < 0) return false;
        if (end == -1) end = static_cast<int32_t>(Duration());
        // An empty range passes, so callers that need some sound also compare the resolved end
        // with start. In a sound of 5000 ms, start 5000 with end -1 resolves to 5000..5000:
        // SetSelection accepts it, SetDisplayRange refuses it. An end below -1 fails here, as
        // start is at least 0.
        return start <= end && end <= Duration();
    }

    template <class F, class... Carried>
    void Post(F&& call, const Carried&... carried) {
        // The carried values reach the call as its arguments on the editor's thread, which is how
        // a job hands over its results.
        EventLoop::PostTo(q, std::forward<F>(call), carried...);
    }

    // Drops what belongs to the current sound. The mix items and the last error stay:
    // MixAutomationExecute relies on the items outliving this call, and CloseSound clears them
    // itself.
    void Forget() {
        sound.reset();
        waveform.reset();
        selected = false;
        selectionStart = 0;
        selectionEnd = -1;
        displayStart = 0;
        displayEnd = -1;
    }

    void EmitStarted(Job kind) {
        switch (kind) {
            case Job::Load: emit q->SoundLoadingStarted(); break;
            case Job::Analysis: emit q->WaveAnalysisStart(); break;
            case Job::Mix: emit q->MixAutomationStarted(); break;
            case Job::Export: emit q->SoundExportStarted(); break;
            case Job::None: break;
        }
    }

    void EmitProgress(Job kind, int value) {
        const auto small = static_cast<int16_t>(value);
        switch (kind) {
            case Job::Load: emit q->SoundLoadingPerc(small); break;
            case Job::Analysis: emit q->WaveAnalysisPerc(small); break;
            case Job::Mix: emit q->MixAutomationPerc(small); break;
            case Job::Export: emit q->SoundExportPerc(value); break;
            case Job::None: break;
        }
    }

    // Starts a job: its started event first, then its progress, then whatever work posts last.
    void Run(Job kind, std::function<void(JobContext&)> work) {
        // Set before the thread starts, so Busy() already refuses other jobs when the caller
        // returns, even though the started event is still queued.
        job = kind;
        percent = 0;
        // Queued before the worker starts, so nothing the job posts can get ahead of the started
        // event.
        Post([this, kind] { EmitStarted(kind); });
        worker.Start(std::move(work), [this, kind](int value) {
            // The percentage is stored in the posted call, not where the job reports it, so
            // StatusText reads it on the thread that writes it.
            Post([this, kind, value] {
                percent = value;
                EmitProgress(kind, value);
            });
        });
    }

    // The job's outcome has arrived: its thread is ending.
    void Finish(int32_t result, const QString& reason = {}) {
        // The outcome is the last thing a job's work posts, so this wait is short. Joining comes
        // before job is reset because from then on a new job may use the same worker.
        worker.Join();
        job = Job::None;
        // Zero leaves the previous error in place; a failure replaces both the code and the
        // reason, which is empty for the jobs that give none.
        if (result < 0) {
            lastError = result;
            lastErrorReason = reason;
        }
    }
};

Editor::Editor(QObject* parent) : QObject(parent), d_(std::make_unique<Private>(this)) {}

Editor::~Editor() {
    // Cancel comes first, or the join would last as long as the job still had to run. The join
    // must end before d_ goes, since the job's lambdas hold plain pointers to it and to the
    // editor.
    d_->worker.Cancel();
    d_->worker.Join();
}

int32_t Editor::LoadSound(const QString& nativePath) {
    if (Busy()) return d_->Fail(Result::Busy);
    if (nativePath.isEmpty() || !QFileInfo(nativePath).isFile()) {
        return d_->Fail(Result::InvalidFile);
    }
    // Tested before Forget, which resets the sound, but emitted later from the queue, when
    // SoundDuration() already gives 0.
    if (d_->sound) d_->Post([this] { emit DurationChanged(); });
    // The old sound goes as soon as a load starts, so a load that fails later leaves the editor
    // empty. The refusals above leave the old sound in place.
    d_->Forget();
    Private* d = d_.get();
    d->Run(Job::Load, [this, d, nativePath](JobContext& job) {
        std::shared_ptr<const Engine::SourceFile> file;
        const int32_t result = Engine::LoadFile(nativePath, job, file);
        d->Post(
            [this, d, result](const std::shared_ptr<const Engine::SourceFile>& loaded) {
                // Finish comes before the signals, so a slot connected to them finds the editor no
                // longer busy and can start the next job.
                d->Finish(result);
                if (result == Result::Ok) {
                    d->sound = Engine::WholeFile(loaded);
                    emit DurationChanged();
                }
                emit SoundLoadingDone(result == Result::Ok);
            },
            file);
    });
    return Result::Ok;
}

int32_t Editor::CloseSound() {
    if (Busy()) return d_->Fail(Result::Busy);
    if (d_->sound) d_->Post([this] { emit DurationChanged(); });
    d_->Forget();
    d_->items.clear();
    return Result::Ok;
}

int32_t Editor::SoundDuration() const {
    return static_cast<int32_t>(d_->Duration());
}

int32_t Editor::LastError() const {
    return d_->lastError;
}

QString Editor::LastErrorReason() const {
    return d_->lastErrorReason;
}

bool Editor::Busy() const {
    return d_->job != Job::None;
}

int32_t Editor::Analyze() {
    if (Busy()) return d_->Fail(Result::Busy);
    if (!d_->sound) return d_->Fail(Result::NoSound);
    Private* d = d_.get();
    d->Run(Job::Analysis, [this, d, sound = d_->sound](JobContext& job) {
        std::shared_ptr<const Engine::Sound> analysed;
        std::shared_ptr<const Engine::PeakSummary> summary;
        const int32_t result = Engine::AnalyseSound(*sound, job, analysed, summary);
        d->Post(
            [this, d, result](const std::shared_ptr<const Engine::Sound>& newSound,
                              const std::shared_ptr<const Engine::PeakSummary>& peaks) {
                d->Finish(result);
                if (result == Result::Ok) {
                    // The analysed sound replaces the old one because its files now carry their
                    // summaries: another analysis, or a mix that takes clips from here, need not
                    // scan them again.
                    d->sound = newSound;
                    d->waveform = peaks;
                }
                emit WaveAnalysisDone();
            },
            analysed, summary);
    });
    return Result::Ok;
}

QVector<Peak> Editor::Waveform(int columns) const {
    if (!d_->waveform) return {};
    const int64_t end = d_->displayEnd == -1 ? d_->Duration() : d_->displayEnd;
    return Engine::Columns(*d_->waveform, d_->displayStart, end, columns);
}

int32_t Editor::SetDisplayRange(int32_t start, int32_t end) {
    if (!d_->sound) return d_->Fail(Result::NoSound);
    if (!d_->waveform) return d_->Fail(Result::NotAnalysed);
    int32_t resolved = end;
    if (!d_->InRange(start, resolved) || resolved == start) return d_->Fail(Result::OutOfRange);
    d_->displayStart = start;
    // Stores the end as given, not the resolved one, so -1 keeps meaning the end of the sound;
    // Waveform resolves it at each call.
    d_->displayEnd = end;
    return Result::Ok;
}

int32_t Editor::SetSelection(int32_t start, int32_t end) {
    if (!d_->sound) return d_->Fail(Result::NoSound);
    int32_t resolved = end;
    if (!d_->InRange(start, resolved)) return d_->Fail(Result::OutOfRange);
    d_->selected = true;
    d_->selectionStart = start;
    d_->selectionEnd = end;
    return Result::Ok;
}

void Editor::GetSelection(bool& available, int32_t& start, int32_t& end) const {
    available = d_->selected;
    start = d_->selectionStart;
    end = d_->selectionEnd;
}

int32_t Editor::MixAutomationItemAddFromEditor(const Editor& source, int32_t start, int32_t end,
                                               float volumePercent, int32_t offset) {
    if (Busy()) return d_->Fail(Result::Busy);
    if (!source.d_->sound) return d_->Fail(Result::NoSound);
    int32_t resolved = end;
    // The finite test is needed besides the sign test: a NaN volume compares false with 0 and
    // would otherwise become the gain of the clips.
    if (!source.d_->InRange(start, resolved) || resolved == start || offset < 0 ||
        !std::isfinite(volumePercent) || volumePercent < 0) {
        return d_->Fail(Result::OutOfRange);
    }
    // Taking 2000..5000 at 50 percent and offset 8000 from a source of one clip at gain 1 gives a
    // clip starting at 2000 in the file, 3000 long, at gain 0.5, placed at 8000. A source that is
    // a mix can give several clips. They share the file facts, so the source may close its sound
    // afterwards.
    const std::vector<Engine::Clip> clips = Engine::ClipsInRange(
        source.d_->sound->clips, start, resolved, volumePercent / 100.0, offset);
    d_->items.insert(d_->items.end(), clips.begin(), clips.end());
    return Result::Ok;
}

int32_t Editor::MixAutomationExecute() {
    if (Busy()) return d_->Fail(Result::Busy);
    if (d_->items.empty()) return d_->Fail(Result::Empty);
    Private* d = d_.get();
    d->Run(Job::Mix, [this, d, items = d_->items](JobContext& job) {
        // The job just checks that each file still opens; no sample is mixed here. If one does
        // not, the editor keeps the sound it had.
        const int32_t result = Engine::CheckFiles(items, job);
        d->Post(
            [this, d, result](const std::vector<Engine::Clip>& mixed) {
                d->Finish(result);
                if (result == Result::Ok) {
                    auto mix = std::make_shared<Engine::Sound>();
                    mix->clips = mixed;
                    // The mix lasts until its latest clip ends, whatever their order: clips ending
                    // at 11000 and 9000 give 11000, silence before the first one included.
                    mix->durationMs = Engine::EndOf(mixed);
                    mix->mixed = true;
                    // The waveform, selection and display range described the previous sound. This
                    // must precede the assignment below, as it also resets sound. The items stay,
                    // so more can be added and the mix run again.
                    d->Forget();
                    d->sound = std::move(mix);
                    emit DurationChanged();
                }
                emit MixAutomationDone(result);
            },
            items);
    });
    return Result::Ok;
}

int32_t Editor::ExportToFile(int32_t frequency, int32_t channels, int32_t bitRate, int32_t start,
                             int32_t end, const QString& nativePath) {
    if (Busy()) return d_->Fail(Result::Busy);
    if (!d_->sound) return d_->Fail(Result::Empty);
    int32_t resolved = end;
    if (!d_->InRange(start, resolved) || resolved == start) return d_->Fail(Result::OutOfRange);
    const Engine::ExportSettings settings{frequency, channels, bitRate};
    if (const int32_t checked = Engine::CheckExportSettings(settings); checked != Result::Ok) {
        return d_->Fail(checked);
    }
    if (nativePath.isEmpty()) return d_->Fail(Result::CreateFailed);
    Private* d = d_.get();
    // Offset 0 moves the start of the range to the start of the export. For 2000..5000, a clip
    // placed at 1000, 10000 long and read from 0, becomes one read from 1000, 3000 long, placed at
    // 0.
    auto clips = Engine::ClipsInRange(d_->sound->clips, start, resolved, 1, 0);
    // The length travels beside the clips because they need not fill the range: where it covers a
    // gap in a mix, they may end early or be missing altogether.
    d->Run(Job::Export, [this, d, clips = std::move(clips), length = int64_t{resolved - start},
                         settings, nativePath](JobContext& job) {
        const Engine::ExportOutcome outcome =
            Engine::ExportMp3(clips, length, settings, nativePath, job);
        d->Post(
            [this, d](int32_t result, const QString& reason) {
                d->Finish(result, reason);
                emit SoundExportDone(result);
            },
            outcome.result, outcome.reason);
    });
    return Result::Ok;
}

QString Editor::DurationText() const {
    if (!d_->sound) return {};
    // Works in tenths of a second, cutting off the rest: 3725400 ms is 37254 tenths, so 1 hour, 62
    // % 60 = 2 minutes, 3725 % 60 = 5 seconds and 4 tenths, shown as 1:02:05.4.
    const int64_t tenths = d_->Duration() / 100;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(tenths / 36000)
        .arg(tenths / 600 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths / 10 % 60, 2, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

int32_t Editor::State() const {
    return static_cast<int32_t>(d_->job);
}

QString Editor::StatusText() const {
    if (d_->job == Job::None) return {};
    // The job's value is the index into kJobTexts, so the order of the texts must follow that of
    // the Job values.
    return QStringLiteral("%1: %2 %")
        .arg(QString::fromUtf8(Engine::kJobTexts[static_cast<int>(d_->job)]))
        .arg(d_->percent);
}

}  // namespace SoundEditor
