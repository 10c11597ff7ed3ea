#pragma once
// AudioSystem: the game's music and one-shot sounds, by name. Clips are the WAV files in the sounds
// folder (`<soundsDir>/<name>.wav`, the build renders them into RINGBLADE_GENERATED_SOUNDS_DIR),
// loaded on first use and cached. One music track plays at a time; sounds share a pool of channels
// (16 by default) and, when all are busy, the sound that started first is cut for the new one.
//
// The device opens at construction. Headless runs, or a device that cannot be opened (one warning
// is logged), get a silent backend that accepts every call and plays nothing, so callers never check.
// Volumes per kind are 0..1 (clamped) and start at 1; the game stores them itself. Mute silences
// everything without touching the volumes. A sound asked for at an effective volume of 0 is skipped.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioKind.h"
#include "engine/audio/ChannelPool.h"
#include "engine/core/Event.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioOptions {
    /// No device: the silent backend.
    bool headless = false;
    std::filesystem::path soundsDir;
    int channels = 16;
};

class AudioSystem {
  public:
    explicit AudioSystem(const AudioOptions& options);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool IsSilent() const { return backend_->IsSilent(); }
    int ChannelCount() const { return pool_.Count(); }

    /// Plays a one-shot sound at `volumeScale` (0..1) of the sound volume. Returns its channel, or -1
    /// when nothing plays (muted, volume 0, or the clip is missing).
    int PlaySound(const std::string& name, float volumeScale = 1.0f);
    void StopAllSounds();
    /// The sound a channel was last given ("" before any), for tests and debug overlays.
    const std::string& ChannelSound(int channel) const;

    /// Replaces the current music (fading in over `fadeSeconds`); false when the clip is missing.
    bool PlayMusic(const std::string& name, bool loop = true, float fadeSeconds = 0.0f);
    void StopMusic(float fadeSeconds = 0.0f);
    bool IsMusicPlaying() const { return backend_->IsMusicPlaying(); }
    /// The music last started and not stopped since ("" when none).
    const std::string& CurrentMusic() const { return currentMusic_; }

    void SetVolume(AudioKind kind, float volume);
    float Volume(AudioKind kind) const { return kind == AudioKind::Music ? musicVolume_ : soundVolume_; }
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    /// Every sound asked for by name, whether or not it plays (silent runs hear them too).
    Event<const std::string&> onSoundRequested;

  private:
    struct Channel {
        std::string sound;
        float scale = 1.0f;
    };

    float Effective(AudioKind kind) const { return muted_ ? 0.0f : Volume(kind); }
    void ApplyVolumes();

    std::unique_ptr<AudioBackend> backend_;
    ChannelPool pool_;
    std::vector<Channel> channels_;
    std::string currentMusic_;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
    bool muted_ = false;
};

}  // namespace engine
