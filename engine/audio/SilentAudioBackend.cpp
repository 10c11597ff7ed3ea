/*
 * Models playback with one flag per channel and one for music, set by play calls and cleared by
 * stop calls.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

bool SilentAudioBackend::PlaySound(int channel, const std::string&, float) {
    if (Valid(channel))
        playing_[static_cast<std::size_t>(channel)] = true;
    // Succeeds even for a channel out of range, which IsChannelPlaying then reports as idle.
    return true;
}

bool SilentAudioBackend::IsChannelPlaying(int channel) const {
    return Valid(channel) && playing_[static_cast<std::size_t>(channel)];
}

void SilentAudioBackend::StopChannel(int channel) {
    if (Valid(channel))
        playing_[static_cast<std::size_t>(channel)] = false;
}

bool SilentAudioBackend::PlayMusic(const std::string&, bool, float, float) {
    musicPlaying_ = true;
    return true;
}

void SilentAudioBackend::StopMusic(float) {
    musicPlaying_ = false;
}

}  // namespace engine
