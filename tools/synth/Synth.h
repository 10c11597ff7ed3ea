#pragma once
// Synth: renders voices into mono float samples. Oscillators keep a running phase, so pitch sweeps
// and vibrato never jump; square and saw edges are band-limited (polyBLEP) to keep high notes clean.
// Noise is deterministic (seeded per voice), so every build produces the same files.

#include "SoundDefinitions.h"

#include <cstdint>
#include <vector>

namespace synth {

/// Adds `voice` into `out` from sample `offset`; samples past the end wrap to the beginning when
/// `wrap` is set (music loops), else they are dropped.
void RenderVoice(const Voice& voice, int sampleRate, std::uint32_t seed, std::vector<float>& out, bool wrap);

/// The sound rendered, faded in and out over a few milliseconds and normalised to its peak.
std::vector<float> RenderSound(const Sound& sound, int sampleRate);
/// Exactly one loop; notes ringing past its end continue at its start, so the loop is seamless.
std::vector<float> RenderMusic(const Music& music, int sampleRate);

/// Scales `samples` so the largest magnitude equals `peak`.
void Normalise(std::vector<float>& samples, double peak);

}  // namespace synth
