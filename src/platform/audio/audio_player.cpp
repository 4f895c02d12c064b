// The player's members before its engine exists: every call is refused.
#include "platform/audio/audio_player.h"

namespace Audio {

struct Player::Engine {};

Player::Player(QObject* parent) : QObject(parent) {}
Player::~Player() = default;

QString Player::ControlVersion() {
    return QStringLiteral("07.05.000");
}
QString Player::EngineVersion() {
    return {};
}
int32_t Player::DeviceCount() {
    return 0;
}
QString Player::DeviceName(int32_t) const {
    return {};
}
int32_t Player::InitDJSystem(int16_t, const std::array<int16_t, kStreams>&) {
    lastError_ = Result::NoValidDriver;
    return 0;
}
void Player::Release() {}
int32_t Player::SetPlayerOutputDevice(int16_t, int32_t) {
    return Result::InvalidPlayer;
}
int32_t Player::SetPlayerVolumeEx(int16_t, float, int32_t) {
    return Result::InvalidPlayer;
}
void Player::SetBufferLength(double) {}
int32_t Player::VuMeterCreate(int16_t, quintptr) {
    return Result::InvalidPlayer;
}
int32_t Player::VuMeterShow(int16_t, int32_t) {
    return Result::InvalidPlayer;
}
float Player::PeakLevel(int16_t) const {
    return 0;
}
int32_t Player::LoadSoundFast(int16_t, const QString&) {
    return Result::InvalidPlayer;
}
int32_t Player::SeekSound(int16_t, int32_t) {
    return Result::InvalidPlayer;
}
int32_t Player::SetSmoothingTimeLength(int16_t, int32_t, int32_t) {
    return Result::InvalidPlayer;
}
int32_t Player::PlaySound(int16_t) {
    return Result::InvalidPlayer;
}
int32_t Player::PauseSound(int16_t) {
    return Result::InvalidPlayer;
}
int32_t Player::ResumeSound(int16_t) {
    return Result::InvalidPlayer;
}
int32_t Player::StopSound(int16_t) {
    return Result::InvalidPlayer;
}
int32_t Player::CloseSound(int16_t) {
    return Result::InvalidPlayer;
}
int32_t Player::GetSoundFileDuration(const QString&) {
    return Result::InvalidFile;
}
int32_t Player::LoadedDuration(int16_t) const {
    return 0;
}
int32_t Player::Position(int16_t) const {
    return 0;
}
StreamStatus Player::Status(int16_t) const {
    return StreamStatus::Empty;
}

}  // namespace Audio
