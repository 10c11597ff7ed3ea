/*
 * Ties the stored volumes, the attached audio system and the two mute events together. A setter
 * clamps the value, saves it, raises the event and only then passes it to the system if one is
 * attached, so volumes can be changed before Attach, which reads them back from storage. Without a
 * system, the playback calls do nothing.
 */
#include "menu/AudioController.h"

#include "engine/audio/AudioSystem.h"
#include "profile/Const.h"
#include "profile/LocalData.h"

#include <algorithm>

namespace Zanth {
namespace {

using Keys = Const::PrefKeys::GameSettingKeys;

// Clamps on reading as well, so a stored 1.7 comes back as 1.
float StoredVolume(const char* key) {
    return std::clamp(Helper::LocalData::GetData<float>(key, false, 1.0f), 0.0f, 1.0f);
}

}  // namespace

AudioController& AudioController::Instance() {
    static AudioController controller;
    return controller;
}

engine::Event<bool>& AudioController::MusicMute() {
    static engine::Event<bool> event;
    return event;
}

engine::Event<bool>& AudioController::SoundMute() {
    static engine::Event<bool> event;
    return event;
}

// The pointer is borrowed, so it must be replaced or set to null before the audio system is
// destroyed.
void AudioController::Attach(engine::AudioSystem* audio) {
    audio_ = audio;
    if (!audio_)
        return;
    audio_->SetVolume(engine::AudioKind::Music, StoredVolume(Keys::MusicVolume));
    audio_->SetVolume(engine::AudioKind::Sound, StoredVolume(Keys::SoundVolume));
}

void AudioController::PlayMusic(const std::string& clip, float volumePercentage) {
    (void)volumePercentage;  // one music track at the music volume
    if (audio_ && !clip.empty())
        audio_->PlayMusic(clip);
}

void AudioController::ReleaseMusic() {
    if (audio_)
        audio_->StopMusic();
}

void AudioController::PlaySound(const std::string& clip, Audio_Type type, float volumePercentage,
                                float pitch) {
    (void)pitch;  // the clips are rendered at their pitch
    if (!audio_ || clip.empty())
        return;
    // On this path volumePercentage has no effect; the clip takes the music track.
    if (type == Audio_Type::Music) {
        audio_->PlayMusic(clip, false);
        return;
    }
    audio_->PlaySound(clip, std::clamp(volumePercentage, 0.0f, 1.0f));
}

void AudioController::SetMusicVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Helper::LocalData::SaveData(Keys::MusicVolume, volume, false);
    MusicMute().Raise(volume == 0.0f);
    if (audio_)
        audio_->SetVolume(engine::AudioKind::Music, volume);
}

void AudioController::SetSoundVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Helper::LocalData::SaveData(Keys::SoundVolume, volume, false);
    SoundMute().Raise(volume == 0.0f);
    if (audio_)
        audio_->SetVolume(engine::AudioKind::Sound, volume);
}

// Raises the event even when nothing changed, so a MusicMute handler must not call this or it
// would recurse.
float AudioController::GetMusicVolume() {
    const float volume = StoredVolume(Keys::MusicVolume);
    MusicMute().Raise(volume == 0.0f);
    return volume;
}

float AudioController::GetSoundVolume() {
    const float volume = StoredVolume(Keys::SoundVolume);
    SoundMute().Raise(volume == 0.0f);
    return volume;
}

// The stored volumes stay as they are.
void AudioController::ResetForTests() {
    Instance().audio_ = nullptr;
    MusicMute().Clear();
    SoundMute().Clear();
}

}  // namespace Zanth
