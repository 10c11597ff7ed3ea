/*
 * Checks the audio system in two settings. The SilentAudio tests build it headless and rely only
 * on what its own calls return: channel numbers, clamped volumes and the current music name. The
 * MixerAudio tests open a device through SDL's dummy driver and compare the system's answers with
 * what SDL_mixer itself reports for the same channels. That driver is chosen by an environment
 * variable, which has to be set before a system is constructed. Where logging matters, a
 * LogCapture is created ahead of the calls whose warnings and errors are counted.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AudioKind;
using engine::AudioOptions;
using engine::AudioSystem;
using engine::LogCapture;
using engine::LogLevel;

AudioOptions Headless(int channels = 16) {
    AudioOptions options;
    options.headless = true;
    options.channels = channels;
    return options;
}

AudioOptions Device() {
    AudioOptions options;
    options.soundsDir = RINGBLADE_GENERATED_SOUNDS_DIR;
    return options;
}

// Adds warnings and errors together, so one comparison with zero shows that neither was logged;
// messages of other levels don't count.
int Problems(const LogCapture& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

TEST(SilentAudio, AcceptsEveryCallQuietly) {
    LogCapture log;
    AudioSystem audio(Headless());
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_GE(audio.PlaySound("NoSuchSound"), 0);
    EXPECT_GE(audio.PlaySound("Hit", 0.5f), 0);
    EXPECT_TRUE(audio.PlayMusic("NoSuchMusic", true, 1.5f));
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "NoSuchMusic");
    // NaN as the third argument must not make the call fail, and the new name replaces the old one
    // without a stop in between.
    EXPECT_TRUE(audio.PlayMusic("MenuMusic", false, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(audio.CurrentMusic(), "MenuMusic");
    audio.StopMusic(-3.0f);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.CurrentMusic(), "");
    audio.SetMuted(true);
    audio.SetMuted(false);
    audio.StopAllSounds();
    EXPECT_EQ(Problems(log), 0);
}

TEST(SilentAudio, FullPoolReusesTheOldestChannel) {
    AudioSystem audio(Headless());
    ASSERT_EQ(audio.ChannelCount(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(audio.PlaySound("s" + std::to_string(i)), i);
    // Sounds s0 to s15 filled channels 0 to 15, so the seventeenth takes channel 0 from s0 and the
    // eighteenth takes channel 1 from s1. Channel 2 still holds s2 because nothing has displaced
    // it yet.
    EXPECT_EQ(audio.PlaySound("s16"), 0);
    EXPECT_EQ(audio.PlaySound("s17"), 1);
    EXPECT_EQ(audio.ChannelSound(0), "s16");
    EXPECT_EQ(audio.ChannelSound(2), "s2");
    EXPECT_EQ(audio.PlaySound("s18"), 2);  // channel 2 now holds the oldest sound still playing

    audio.StopAllSounds();
    EXPECT_EQ(audio.PlaySound("after"), 0);  // idle channels come before reuse, lowest first
    EXPECT_EQ(audio.PlaySound("after2"), 1);

    AudioSystem small(Headless(3));
    EXPECT_EQ(small.ChannelCount(), 3);
    std::vector<int> got;
    got.reserve(7);
    for (int i = 0; i < 7; ++i)
        got.push_back(small.PlaySound("x"));
    // The first three plays fill channels 0 to 2. The fourth finds the pool full and takes the
    // oldest, 0, which then becomes the newest, so reuse goes round in order.
    EXPECT_EQ(got, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(SilentAudio, VolumesClampToZeroToOne) {
    struct Case {
        float in, expected;
    };
    // NaN needs its own row: it compares false with both bounds, so a clamp made only of
    // comparisons could let it through. It has to end as 0, while infinity ends as 1.
    const std::vector<Case> cases = {
        {-1.0f, 0.0f},
        {0.0f, 0.0f},
        {0.25f, 0.25f},
        {1.0f, 1.0f},
        {2.5f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    AudioSystem audio(Headless());
    EXPECT_EQ(audio.Volume(AudioKind::Music), 1.0f);
    EXPECT_EQ(audio.Volume(AudioKind::Sound), 1.0f);
    for (AudioKind kind : {AudioKind::Music, AudioKind::Sound}) {
        for (const auto& c : cases) {
            audio.SetVolume(kind, c.in);
            // Exact comparison is sound here, as 0, 0.25 and 1 are all exactly representable as
            // floats.
            EXPECT_EQ(audio.Volume(kind), c.expected) << static_cast<int>(kind) << " " << c.in;
        }
    }
}

TEST(SilentAudio, SoundsAtZeroVolumeOrMutedAreSkipped) {
    AudioSystem audio(Headless());
    audio.SetVolume(AudioKind::Sound, 0.0f);
    // -1 means no channel was used. Either factor being zero is enough: the volume of the kind
    // here, the volume of the single call below.
    EXPECT_EQ(audio.PlaySound("Hit"), -1);
    audio.SetVolume(AudioKind::Sound, 0.8f);
    EXPECT_EQ(audio.PlaySound("Hit", 0.0f), -1);
    audio.SetMuted(true);
    EXPECT_EQ(audio.PlaySound("Hit"), -1);
    EXPECT_EQ(audio.Volume(AudioKind::Sound), 0.8f);  // mute leaves the remembered volume alone
    audio.SetMuted(false);
    // Getting channel 0 also proves that none of the three skipped calls took up a channel.
    EXPECT_EQ(audio.PlaySound("Hit"), 0);
}

// A real SDL2_mixer device on SDL's dummy driver: playback calls run for real, nothing is heard.
class MixerAudio : public ::testing::Test {
  protected:
    // The last argument overwrites a value already in the environment. SDL reads the variable when
    // audio is initialised, so it must be in place before a test constructs its AudioSystem.
    void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(MixerAudio, PlaysSoundsAndMusicWithTheirVolumes) {
    LogCapture log;
    AudioSystem audio(Device());
    ASSERT_FALSE(audio.IsSilent());

    audio.SetVolume(AudioKind::Sound, 0.5f);
    const int channel = audio.PlaySound("Success", 0.5f);
    // Stops the test on -1, because SDL_mixer reads channel -1 as all channels and the checks
    // below would no longer concern this sound.
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // A volume of -1 only queries. SDL_mixer's full volume is 128, so 0.5 * 0.5 * 128 = 32;
    // raising the sound volume to 1 then gives 0.5 * 128 = 64.
    EXPECT_EQ(Mix_Volume(channel, -1), 32);  // 0.5 * 0.5 of full volume
    audio.SetVolume(AudioKind::Sound, 1.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 64);  // a playing sound follows the volume

    audio.SetVolume(AudioKind::Music, 0.25f);
    ASSERT_TRUE(audio.PlayMusic("MenuMusic"));
    EXPECT_TRUE(Mix_PlayingMusic());
    // 0.25 * 128 = 32. Muting drives music and channel to 0 in the mixer, and unmuting must bring
    // back this same 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
    audio.SetMuted(true);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    audio.SetMuted(false);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    ASSERT_TRUE(audio.PlayMusic("MatchMusicA", true, 0.5f));
    EXPECT_EQ(audio.CurrentMusic(), "MatchMusicA");
    audio.StopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Problems(log), 0);
}

TEST_F(MixerAudio, FullPoolReusesTheOldestChannel) {
    AudioSystem audio(Device());
    ASSERT_FALSE(audio.IsSilent());
    // A ten-second clip keeps every channel busy for the whole test.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(audio.PlaySound("MenuMusic"), i);
    // With -1 Mix_Playing returns the number of busy channels, so this confirms that the pool
    // really is full before reuse is tested.
    EXPECT_EQ(Mix_Playing(-1), 16);
    EXPECT_EQ(audio.PlaySound("Hit"), 0);
    EXPECT_EQ(audio.ChannelSound(0), "Hit");
    EXPECT_EQ(audio.PlaySound("Hit"), 1);
    audio.StopAllSounds();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(audio.PlaySound("Hit"), 0);
}

TEST_F(MixerAudio, MissingClipsAreReportedOnceAndSkipped) {
    LogCapture log;
    AudioSystem audio(Device());
    ASSERT_FALSE(audio.IsSilent());
    EXPECT_EQ(audio.PlaySound("NoSuchSound"), -1);
    EXPECT_EQ(audio.PlaySound("NoSuchSound"), -1);
    EXPECT_FALSE(audio.PlayMusic("NoSuchMusic"));
    EXPECT_FALSE(audio.PlayMusic("NoSuchMusic"));
    EXPECT_EQ(audio.CurrentMusic(), "");
    // Four failed calls but two errors, one for each missing name; repeating a name adds nothing
    // to the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_GE(audio.PlaySound("Hit"), 0);
}

TEST_F(MixerAudio, EveryGeneratedClipLoads) {
    LogCapture log;
    AudioSystem audio(Device());
    ASSERT_FALSE(audio.IsSilent());
    // The folder's contents decide what is tested, so a newly generated clip is covered without a
    // change here. The iteration order is unspecified, and no check depends on it.
    for (const auto& entry : std::filesystem::directory_iterator(RINGBLADE_GENERATED_SOUNDS_DIR)) {
        if (entry.path().extension() != ".wav")
            continue;
        const std::string name = entry.path().stem().string();
        // Each clip goes through both loading paths, as a sound and as music, whichever use it was
        // made for.
        EXPECT_GE(audio.PlaySound(name), 0) << name;
        EXPECT_TRUE(audio.PlayMusic(name)) << name;
    }
    EXPECT_EQ(Problems(log), 0);
}

TEST_F(MixerAudio, SecondDeviceUserFallsBackToSilence) {
    AudioSystem first(Device());
    ASSERT_FALSE(first.IsSilent());
    // Created after the first system, so the single warning counted below belongs to the second
    // one.
    LogCapture log;
    AudioSystem second(Device());
    EXPECT_TRUE(second.IsSilent());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_GE(first.PlaySound("Hit"), 0);
}

TEST_F(MixerAudio, UnavailableDeviceFallsBackToSilenceWithOneWarning) {
    // Replaces the dummy driver chosen in SetUp with a name SDL cannot open.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        // The scope ends this silent system before the dummy driver is restored, so the recovery
        // below starts with no other system alive.
        AudioSystem audio(Device());
        EXPECT_TRUE(audio.IsSilent());
        EXPECT_GE(audio.PlaySound("Hit"), 0);
        EXPECT_TRUE(audio.PlayMusic("MenuMusic"));
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    AudioSystem recovered(Device());
    EXPECT_FALSE(recovered.IsSilent());
}

}  // namespace
