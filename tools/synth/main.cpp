// ringblade-synth: renders the game's sounds and music loops from their JSON definitions into WAV files.
// Usage: ringblade-synth <definitions.json> <output dir> [<stamp file>]
// Runs at build time; any problem in the definitions fails the build with the reason.

#include "SoundDefinitions.h"
#include "Synth.h"
#include "WavWriter.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Run(const std::filesystem::path& definitions, const std::filesystem::path& outDir,
        const std::filesystem::path& stamp) {
    std::ifstream in(definitions, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read the definitions");
    const synth::SoundDefinitions defs = synth::ParseSoundDefinitions(nlohmann::json::parse(in));
    std::filesystem::create_directories(outDir);
    for (const auto& sound : defs.sounds) {
        synth::WriteWav(outDir / (sound.name + ".wav"), synth::RenderSound(sound, defs.sampleRate),
                        defs.sampleRate);
    }
    for (const auto& music : defs.music) {
        synth::WriteWav(outDir / (music.name + ".wav"), synth::RenderMusic(music, defs.sampleRate),
                        defs.sampleRate);
    }
    if (!stamp.empty()) {
        std::ofstream(stamp) << (defs.sounds.size() + defs.music.size()) << " files\n";
    }
    std::printf("ringblade-synth: %zu sounds and %zu music loops in %s\n", defs.sounds.size(),
                defs.music.size(), outDir.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: ringblade-synth <definitions.json> <output dir> [<stamp file>]\n");
        return 2;
    }
    try {
        return Run(argv[1], argv[2], argc == 4 ? std::filesystem::path(argv[3]) : std::filesystem::path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringblade-synth: %s: %s\n", argv[1], e.what());
        return 1;
    }
}
