// The jobs that read sounds without writing one: loading a file, checking a mix's files, and
// analysing a sound's waveform. Each runs on the editor's worker thread and answers a result code
// of sound_editor.h.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/soundeditor/job_context.h"
#include "platform/soundeditor/sound.h"

namespace SoundEditor::Engine {

// The facts of the sound file at nativePath (its length by decoding it when the container cannot
// state it exactly); InvalidFile when it is not a sound.
int32_t LoadFile(const QString& nativePath, JobContext& job,
                 std::shared_ptr<const SourceFile>& loaded);

// Whether every file of the clips still opens as sound (InvalidFile when one does not).
int32_t CheckFiles(const std::vector<Clip>& clips, JobContext& job);

// The waveform summary of the sound, and the sound again with its files' summaries filled in
// (what was scanned once is not scanned again).
int32_t AnalyseSound(const Sound& sound, JobContext& job, std::shared_ptr<const Sound>& analysed,
                     std::shared_ptr<const PeakSummary>& summary);

}  // namespace SoundEditor::Engine
