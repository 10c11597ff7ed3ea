#pragma once
// MixerAudioBackend: SDL2_mixer on the audio device. Clips are WAV files named after their sound
// (`<folder>/<name>.wav`), loaded on first use and kept; a clip that cannot be loaded is reported once
// and then skipped quietly. Only one mixer device can be open in a process at a time.

#include "engine/audio/AudioBackend.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class MixerAudioBackend : public AudioBackend {
  public:
    /// Opens the device with `channels` mixing channels; nullptr and `error` set when it cannot.
    static std::unique_ptr<MixerAudioBackend> Open(std::filesystem::path soundsDir, int channels,
                                                   std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool IsSilent() const override { return false; }
    bool PlaySound(int channel, const std::string& name, float volume) override;
    void SetChannelVolume(int channel, float volume) override;
    bool IsChannelPlaying(int channel) const override;
    void StopChannel(int channel) override;

    bool PlayMusic(const std::string& name, bool loop, float fadeSeconds, float volume) override;
    void StopMusic(float fadeSeconds) override;
    bool IsMusicPlaying() const override;
    void SetMusicVolume(float volume) override;

  private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct FreeMusic {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };

    MixerAudioBackend(std::filesystem::path soundsDir, bool ownsSubsystem);
    Mix_Chunk* Chunk(const std::string& name);
    Mix_Music* Music(const std::string& name);
    std::filesystem::path PathOf(const std::string& name) const;

    std::filesystem::path soundsDir_;
    bool ownsSubsystem_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;
    std::map<std::string, std::unique_ptr<Mix_Music, FreeMusic>> music_;
    std::set<std::string> missing_;
};

}  // namespace engine
