#pragma once
// SoundDefinitions: the sound list the synthesiser renders, read from JSON. A one-shot sound is a set
// of voices (oscillator or noise with a pitch sweep, an ADSR envelope and an optional low-pass sweep);
// a music loop is a tempo and tracks of step patterns that become voices. Parsing throws
// std::runtime_error with a readable reason on any problem.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.6;
    double release = 0.05;
};

struct Voice {
    Wave wave = Wave::Sine;
    double start = 0.0;   // seconds from the sound's start
    double length = 0.1;  // gate: the release starts here
    double freq = 440.0;
    double freqEnd = 0.0;  // 0: no sweep
    double duty = 0.5;
    double volume = 1.0;
    double lowpass = 0.0;  // Hz, 0: off
    double lowpassEnd = 0.0;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // fraction of the frequency
    Envelope envelope;

    double End() const { return start + length + envelope.release; }
};

struct Sound {
    std::string name;
    double peak = 0.8;  // the normalised peak, a fraction of full scale
    std::vector<Voice> voices;
};

struct Music {
    std::string name;
    double peak = 0.7;
    double loopSeconds = 0.0;
    std::vector<Voice> voices;  // starts inside the loop; tails wrap around to its beginning
};

struct SoundDefinitions {
    int sampleRate = 44100;
    std::vector<Sound> sounds;
    std::vector<Music> music;
};

SoundDefinitions ParseSoundDefinitions(const nlohmann::json& root);
/// "A4" -> 440 Hz; accepts sharps and flats ("F#3", "Bb2"). Throws on anything else.
double NoteFrequency(const std::string& note);

}  // namespace synth
