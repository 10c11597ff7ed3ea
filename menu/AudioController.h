#pragma once
// AudioController: the game's way to play music and sounds, over the run's audio system, with the
// two remembered volumes ("musicVolume", "soundVolume", default 1). Setting or reading a volume
// raises MusicMute / SoundMute with whether it is 0, which the settings panel shows.

#include "engine/core/Event.h"

#include <string>

namespace engine {
class AudioSystem;
}

namespace Zanth {

enum class Audio_Type { Music = 0, Sound = 1 };

class AudioController {
  public:
    static constexpr int AUDIO_SOURCES_AMOUNT = 4;

    static AudioController& Instance();
    /// Plays through `audio` (null: plays nothing) and applies the stored volumes to it.
    void Attach(engine::AudioSystem* audio);
    engine::AudioSystem* audio() const { return audio_; }

    void PlayMusic(const std::string& clip, float volumePercentage = 1.0f);
    void ReleaseMusic();
    void PlaySound(const std::string& clip, Audio_Type type = Audio_Type::Sound,
                   float volumePercentage = 1.0f, float pitch = 1.0f);

    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    float GetMusicVolume();
    float GetSoundVolume();

    static engine::Event<bool>& MusicMute();
    static engine::Event<bool>& SoundMute();

    /// Detaches and clears the events (tests).
    static void ResetForTests();

  private:
    engine::AudioSystem* audio_ = nullptr;
};

}  // namespace Zanth
