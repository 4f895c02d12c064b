// (being written: every operation refuses until the engine lands)
#include "platform/soundeditor/sound_editor.h"

namespace SoundEditor {

struct Editor::Private {};

Editor::Editor(QObject* parent) : QObject(parent), d_(std::make_unique<Private>()) {}
Editor::~Editor() = default;
int32_t Editor::LoadSound(const QString&) {
    return Result::InvalidFile;
}
int32_t Editor::CloseSound() {
    return Result::Ok;
}
int32_t Editor::SoundDuration() const {
    return 0;
}
int32_t Editor::LastError() const {
    return 0;
}
bool Editor::Busy() const {
    return false;
}
int32_t Editor::Analyze() {
    return Result::NoSound;
}
QVector<Peak> Editor::Waveform(int) const {
    return {};
}
int32_t Editor::SetDisplayRange(int32_t, int32_t) {
    return Result::NoSound;
}
int32_t Editor::SetSelection(int32_t, int32_t) {
    return Result::NoSound;
}
void Editor::GetSelection(bool& available, int32_t& start, int32_t& end) const {
    available = false;
    start = 0;
    end = -1;
}
int32_t Editor::MixAutomationItemAddFromEditor(const Editor&, int32_t, int32_t, float, int32_t) {
    return Result::NoSound;
}
int32_t Editor::MixAutomationExecute() {
    return Result::Empty;
}
int32_t Editor::ExportToFile(int32_t, int32_t, int32_t, int32_t, int32_t, const QString&) {
    return Result::Empty;
}
QString Editor::DurationText() const {
    return {};
}
int32_t Editor::State() const {
    return 0;
}
QString Editor::StatusText() const {
    return {};
}

}  // namespace SoundEditor
