/*
 * Turns sound and music names into SDL_mixer calls. A play request looks its clip up in a cache,
 * loads the WAV file on a miss, sets the volume and starts playback. Sounds and music have
 * separate caches but share one set of names that failed to load. Mixer state belongs to the
 * process, so a file-level flag lets one backend exist at a time, from a successful open to its
 * destruction.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {

// Set only after the device has opened and cleared last in the destructor, so a failed open can be
// tried again.
bool deviceOpen = false;

// Maps 0..1 onto the mixer's integer scale of 0 to 128, rounding to nearest: 0.5 gives 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}
int Milliseconds(float seconds) {
    return static_cast<int>(std::lround(seconds * 1000.0f));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::filesystem::path soundsDir, int channels,
                                                           std::string& error) {
    if (deviceOpen) {
        error = "the audio device is already in use";
        return nullptr;
    }
    // Remembers whether audio was already initialised elsewhere; only a subsystem started here is
    // shut down again, on failure or in the destructor.
    const bool ownsSubsystem = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (ownsSubsystem && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        if (ownsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channels);
    deviceOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(soundsDir), ownsSubsystem));
}

MixerAudioBackend::MixerAudioBackend(std::filesystem::path soundsDir, bool ownsSubsystem)
    : soundsDir_(std::move(soundsDir)), ownsSubsystem_(ownsSubsystem) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Clips may only be freed once nothing plays them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Cleared by hand because members are destroyed after the destructor body, which would free
    // the clips after the mixer had closed.
    chunks_.clear();
    music_.clear();
    Mix_CloseAudio();
    if (ownsSubsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::filesystem::path MixerAudioBackend::PathOf(const std::string& name) const {
    return soundsDir_ / (name + ".wav");
}

Mix_Chunk* MixerAudioBackend::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end())
        return it->second.get();
    if (missing_.contains(name))
        return nullptr;
    const std::string path = PathOf(name).string();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        Log::Error("Sound \"{}\" not loaded from {}: {}", name, path, Mix_GetError());
        // A failed name is remembered, so later requests return early without touching the disk or
        // logging again.
        missing_.insert(name);
        return nullptr;
    }
    chunks_.emplace(name, chunk);
    return chunk;
}

Mix_Music* MixerAudioBackend::Music(const std::string& name) {
    if (auto it = music_.find(name); it != music_.end())
        return it->second.get();
    if (missing_.contains(name))
        return nullptr;
    const std::string path = PathOf(name).string();
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (music == nullptr) {
        Log::Error("Music \"{}\" not loaded from {}: {}", name, path, Mix_GetError());
        missing_.insert(name);
        return nullptr;
    }
    music_.emplace(name, music);
    return music;
}

bool MixerAudioBackend::PlaySound(int channel, const std::string& name, float volume) {
    Mix_Chunk* chunk = Chunk(name);
    if (chunk == nullptr)
        return false;
    // A channel keeps the volume of its previous sound, so it is set on every play, before the
    // first samples are mixed.
    Mix_Volume(channel, MixerVolume(volume));
    return Mix_PlayChannel(channel, chunk, 0) >= 0;
}

void MixerAudioBackend::SetChannelVolume(int channel, float volume) {
    Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudioBackend::IsChannelPlaying(int channel) const {
    return Mix_Playing(channel) != 0;
}

void MixerAudioBackend::StopChannel(int channel) {
    Mix_HaltChannel(channel);
}

bool MixerAudioBackend::PlayMusic(const std::string& name, bool loop, float fadeSeconds, float volume) {
    Mix_Music* music = Music(name);
    if (music == nullptr)
        return false;
    Mix_VolumeMusic(MixerVolume(volume));
    // Music loops count differently from the sound call above: 1 plays the track once and -1
    // repeats it without end, while a sound's 0 means no repeats.
    const int loops = loop ? -1 : 1;
    const int result = fadeSeconds > 0.0f ? Mix_FadeInMusic(music, loops, Milliseconds(fadeSeconds))
                                          : Mix_PlayMusic(music, loops);
    if (result != 0) {
        Log::Error("Music \"{}\" not started: {}", name, Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::StopMusic(float fadeSeconds) {
    // The fade runs in the background, so IsMusicPlaying stays true until it ends.
    if (fadeSeconds > 0.0f && Mix_PlayingMusic() != 0) {
        Mix_FadeOutMusic(Milliseconds(fadeSeconds));
    } else {
        Mix_HaltMusic();
    }
}

bool MixerAudioBackend::IsMusicPlaying() const {
    return Mix_PlayingMusic() != 0;
}

void MixerAudioBackend::SetMusicVolume(float volume) {
    Mix_VolumeMusic(MixerVolume(volume));
}

}  // namespace engine
