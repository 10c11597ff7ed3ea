#pragma once
// GameContext: what the game's features share for one run, owned by the session and handed to each
// feature's builder (`Build(scene, ctx)`): the player's profile, the configuration tables, the service
// addresses, the web pump, the audio, the run's seed, and the match's events and services. A test
// builds one instead of resetting globals one by one. The generator and the clock behind `seed` are
// the engine's (Random, Clock): the context's owner seeds and sets them.

#include "common/MatchEvents.h"
#include "common/MatchServices.h"

#include <cstdint>

namespace engine {
class AudioSystem;
class Input;
class ScreenStack;
class WebRequestPump;
}  // namespace engine
namespace Zanth {
class UserData;
}
class GameCfg;
struct ServiceEndpoints;

struct GameContext {
    Zanth::UserData* profile = nullptr;
    GameCfg* tables = nullptr;
    const ServiceEndpoints* endpoints = nullptr;
    engine::WebRequestPump* web = nullptr;
    /// Null in runs without sound (the match then plays nothing).
    engine::AudioSystem* audio = nullptr;
    /// The player's input and the screens in front of them (null in runs without a player).
    engine::Input* input = nullptr;
    engine::ScreenStack* screens = nullptr;
    std::uint64_t seed = 0;
    MatchEvents events;
    MatchServices services;
};
