#pragma once
// SilentAudioBackend: accepts every call and plays nothing. A channel counts as playing from its
// sound's start until it is stopped (there is no clip length to run out), and music until stopped, so
// the channel assignment and the music state behave as with a device.

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    explicit SilentAudioBackend(int channels) : playing_(static_cast<std::size_t>(channels), false) {}

    bool IsSilent() const override { return true; }
    bool PlaySound(int channel, const std::string& name, float volume) override;
    void SetChannelVolume(int, float) override {}
    bool IsChannelPlaying(int channel) const override;
    void StopChannel(int channel) override;

    bool PlayMusic(const std::string& name, bool loop, float fadeSeconds, float volume) override;
    void StopMusic(float fadeSeconds) override;
    bool IsMusicPlaying() const override { return musicPlaying_; }
    void SetMusicVolume(float) override {}

  private:
    bool Valid(int channel) const {
        return channel >= 0 && static_cast<std::size_t>(channel) < playing_.size();
    }

    std::vector<bool> playing_;
    bool musicPlaying_ = false;
};

}  // namespace engine
