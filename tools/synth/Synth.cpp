/*
 * Mixes voices into one float buffer and scales the sum to a set peak. RenderSound and RenderMusic
 * size a zeroed buffer, let RenderVoice add each voice to it, and call Normalise last, once the
 * sum is complete. Within RenderVoice a sample passes from pitch sweep and vibrato through the
 * oscillator and low-pass to the envelope. Phase, noise value and filter memory are local to that
 * call, so voices share nothing but the buffer.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Smooths the step of a naive square/saw at a phase wrap; t is the phase, dt its increment.
double PolyBlep(double t, double dt) {
    // Rises from -1 at t = 0 to 0 at t = dt; the second branch rises from 0 to 1 just before the
    // wrap. With dt = 0 neither branch runs, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class NoiseSource {
  public:
    // Xorshift can never leave a zero state, so seed 0 is replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t state_;
};

double EnvelopeAt(const Envelope& e, double t, double gate) {
    const auto held = [&e](double at) {
        if (at < e.attack)
            return at / e.attack;
        at -= e.attack;
        if (at < e.decay)
            return 1.0 - (1.0 - e.sustain) * (at / e.decay);
        return e.sustain;
    };
    if (t < gate)
        return held(t);
    const double released = t - gate;
    if (released >= e.release)
        return 0.0;
    // The release starts from the level reached at the gate, so a note cut during its attack
    // doesn't jump: attack 0.1 and gate 0.05 fade out from 0.5.
    return held(gate) * (1.0 - released / e.release);
}

// Exponential glide from `from` to `to` over `span` seconds (pitch and cut-off sweeps sound even).
double Sweep(double from, double to, double t, double span) {
    // `from` must be above zero, as the ratio divides by it. Halfway from 880 to 220 gives 880 *
    // 0.25^0.5 = 440.
    if (to <= 0.0 || span <= 0.0)
        return from;
    const double u = std::clamp(t / span, 0.0, 1.0);
    return from * std::pow(to / from, u);
}

double Oscillate(const Voice& v, double phase, double dt, double held) {
    switch (v.wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            double s = phase < v.duty ? 1.0 : -1.0;
            s += PolyBlep(phase, dt);
            // The falling edge sits at `duty`; shifting the phase makes it land on 0, where
            // PolyBlep expects an edge. At duty 0.25 the centring below adds 0.5, giving levels
            // 1.5 and -0.5.
            s -= PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
            // A narrow pulse is off-centre; centring it keeps the envelope from thumping.
            return s - (2.0 * v.duty - 1.0);
        }
        case Wave::Noise:
            return held;
    }
    return 0.0;
}

void FadeEdges(std::vector<float>& samples, int sampleRate) {
    const std::size_t in = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 500));   // 2 ms
    const std::size_t out = std::min(samples.size(), static_cast<std::size_t>(sampleRate / 200));  // 5 ms
    for (std::size_t i = 0; i < in; ++i)
        samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

}  // namespace

void RenderVoice(const Voice& v, int sampleRate, std::uint32_t seed, std::vector<float>& out, bool wrap) {
    // Also keeps the modulo below from dividing by zero.
    if (out.empty())
        return;
    const double sr = sampleRate;
    const auto first = static_cast<long long>(std::llround(v.start * sr));
    const auto count = static_cast<long long>(std::ceil((v.End() - v.start) * sr));
    const double span = v.End() - v.start;
    const auto size = static_cast<long long>(out.size());
    NoiseSource noise(seed);
    double phase = 0.0;
    double held = noise.Next();
    double filtered = 0.0;
    for (long long i = 0; i < count; ++i) {
        long long at = first + i;
        if (at >= size) {
            if (!wrap)
                break;
            // Modulo rather than one subtraction, so a tail longer than the whole loop still lands
            // inside it.
            at %= size;
        }
        const double t = static_cast<double>(i) / sr;
        double freq = Sweep(v.freq, v.freqEnd, t, span);
        if (v.vibratoRate > 0.0)
            freq *= 1.0 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
        // Capped at half a cycle per sample, so the phase stays below 1.5 and one subtraction is
        // enough to wrap it.
        const double dt = std::min(freq / sr, 0.5);
        double s = Oscillate(v, phase, dt, held);
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // Noise is sample-and-hold at its pitch: low pitches rumble, high ones hiss.
            if (v.wave == Wave::Noise)
                held = noise.Next();
        }
        if (v.lowpass > 0.0) {
            const double cutoff = Sweep(v.lowpass, v.lowpassEnd, t, span);
            // One-pole coefficient, between 0 and 1 for a positive cut-off: 1000 Hz at 44100 gives
            // about 0.13.
            const double a = 1.0 - std::exp(-kTwoPi * cutoff / sr);
            filtered += a * (s - filtered);
            s = filtered;
        }
        out[static_cast<std::size_t>(at)] +=
            static_cast<float>(s * v.volume * EnvelopeAt(v.envelope, t, v.length));
    }
}

void Normalise(std::vector<float>& samples, double peak) {
    float largest = 0.0f;
    for (float s : samples)
        largest = std::max(largest, std::abs(s));
    // Silence stays silent instead of dividing by zero.
    if (largest <= 0.0f)
        return;
    const float scale = static_cast<float>(peak) / largest;
    for (float& s : samples)
        s *= scale;
}

std::vector<float> RenderSound(const Sound& sound, int sampleRate) {
    double end = 0.0;
    for (const Voice& v : sound.voices)
        end = std::max(end, v.End());
    std::vector<float> samples(static_cast<std::size_t>(std::ceil((end + 0.01) * sampleRate)), 0.0f);
    std::uint32_t seed = 1;
    // The odd multiplier gives each voice a distinct seed by its position, so reordering voices
    // changes their noise.
    for (const Voice& v : sound.voices)
        RenderVoice(v, sampleRate, seed++ * 2654435761u, samples, false);
    // Fades before normalising, since a fade over the loudest sample would otherwise leave the
    // result below the peak.
    FadeEdges(samples, sampleRate);
    Normalise(samples, sound.peak);
    return samples;
}

std::vector<float> RenderMusic(const Music& music, int sampleRate) {
    // No edge fades here: they would dip the volume at the loop point.
    std::vector<float> samples(static_cast<std::size_t>(std::llround(music.loopSeconds * sampleRate)), 0.0f);
    std::uint32_t seed = 1;
    for (const Voice& v : music.voices)
        RenderVoice(v, sampleRate, seed++ * 2654435761u, samples, true);
    Normalise(samples, music.peak);
    return samples;
}

}  // namespace synth
