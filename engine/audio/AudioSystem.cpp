/*
 * Plays sounds and music through a backend chosen once at construction. A sound request passes
 * from the event to the volume check, then to a pooled channel and the backend. Each channel
 * remembers its sound's own scale, so later volume or mute changes can be applied to what is
 * already playing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Clamp01(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN reads as 0

// A request for 0 gives 1 channel, one for 1000 gives 256.
int ChannelsWanted(int channels) {
    return std::clamp(channels, 1, 256);
}

std::unique_ptr<AudioBackend> MakeBackend(const AudioOptions& options) {
    const int channels = ChannelsWanted(options.channels);
    if (options.headless)
        return std::make_unique<SilentAudioBackend>(channels);
    std::string error;
    if (auto mixer = MixerAudioBackend::Open(options.soundsDir, channels, error))
        return mixer;
    // A device that cannot be opened is not fatal: callers get the silent backend with the same
    // channel count.
    Log::Warning("Audio device not opened ({}); sound is off", error);
    return std::make_unique<SilentAudioBackend>(channels);
}

}  // namespace

// Backend, pool and slot table get the same count because one channel number is used with all
// three.
AudioSystem::AudioSystem(const AudioOptions& options)
    : backend_(MakeBackend(options)),
      pool_(ChannelsWanted(options.channels)),
      channels_(static_cast<std::size_t>(ChannelsWanted(options.channels))) {}

AudioSystem::~AudioSystem() = default;

// Listeners are told of the request even when nothing will be heard. The result is -1 when the
// volume is zero or the backend cannot start the clip.
int AudioSystem::PlaySound(const std::string& name, float volumeScale) {
    onSoundRequested.Raise(name);
    const float scale = Clamp01(volumeScale);
    const float volume = Effective(AudioKind::Sound) * scale;
    if (volume <= 0.0f)
        return -1;
    const int channel = pool_.Acquire([this](int c) { return backend_->IsChannelPlaying(c); });
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    slot.sound = name;
    slot.scale = scale;
    if (!backend_->PlaySound(channel, name, volume)) {
        slot.sound.clear();
        return -1;
    }
    return channel;
}

// The recorded names stay, so ChannelSound tells what a channel last started, not whether it is
// still playing.
void AudioSystem::StopAllSounds() {
    for (int c = 0; c < ChannelCount(); ++c)
        backend_->StopChannel(c);
}

const std::string& AudioSystem::ChannelSound(int channel) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    if (channel < 0 || channel >= ChannelCount())
        return none;
    return channels_[static_cast<std::size_t>(channel)].sound;
}

bool AudioSystem::PlayMusic(const std::string& name, bool loop, float fadeSeconds) {
    // A negative, infinite or NaN fade becomes 0, an immediate change.
    const float fade = std::isfinite(fadeSeconds) ? std::max(fadeSeconds, 0.0f) : 0.0f;
    if (!backend_->PlayMusic(name, loop, fade, Effective(AudioKind::Music))) {
        currentMusic_.clear();
        return false;
    }
    currentMusic_ = name;
    return true;
}

void AudioSystem::StopMusic(float fadeSeconds) {
    backend_->StopMusic(std::isfinite(fadeSeconds) ? std::max(fadeSeconds, 0.0f) : 0.0f);
    currentMusic_.clear();
}

void AudioSystem::SetVolume(AudioKind kind, float volume) {
    (kind == AudioKind::Music ? musicVolume_ : soundVolume_) = Clamp01(volume);
    ApplyVolumes();
}

void AudioSystem::SetMuted(bool muted) {
    // Kept apart from the two volumes, so unmuting needs no saved copy of them.
    muted_ = muted;
    ApplyVolumes();
}

void AudioSystem::ApplyVolumes() {
    backend_->SetMusicVolume(Effective(AudioKind::Music));
    for (int c = 0; c < ChannelCount(); ++c) {
        // With an effective sound volume of 0.4, a sound started at scale 0.5 is set to 0.2.
        backend_->SetChannelVolume(
            c, Effective(AudioKind::Sound) * channels_[static_cast<std::size_t>(c)].scale);
    }
}

}  // namespace engine
