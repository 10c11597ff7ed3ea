#pragma once
// AudioBackend: what AudioSystem needs from a sound device. Channels are the logical channels
// AudioSystem assigns (0 .. count-1); volumes are final values 0..1. A backend never throws.

#include <string>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    /// True when nothing is ever heard (headless runs, no device).
    virtual bool IsSilent() const = 0;
    /// Starts `name` on `channel`, replacing what it played; false when the clip cannot be had.
    virtual bool PlaySound(int channel, const std::string& name, float volume) = 0;
    virtual void SetChannelVolume(int channel, float volume) = 0;
    virtual bool IsChannelPlaying(int channel) const = 0;
    virtual void StopChannel(int channel) = 0;

    virtual bool PlayMusic(const std::string& name, bool loop, float fadeSeconds, float volume) = 0;
    virtual void StopMusic(float fadeSeconds) = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
};

}  // namespace engine
