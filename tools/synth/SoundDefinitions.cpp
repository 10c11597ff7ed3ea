/*
 * Turns a JSON description into flat lists of voices, each with its start, length, pitch and
 * shape, grouped by sound or piece of music. ParseSoundDefinitions walks the two sections;
 * one-shot sounds go through ParseVoice and music through ParseTrack, and both build on
 * ParseVoiceShape. Values are read through Number and Text, which check type or range on the way,
 * so a bad value stops parsing instead of being adjusted. Errors are exceptions, and WithContext
 * adds the name of the entry in which they arose.
 */
#include "SoundDefinitions.h"

#include <cmath>
#include <set>
#include <sstream>
#include <stdexcept>

namespace synth {

namespace {

using nlohmann::json;

// noreturn lets functions such as ParseWave end in a call to Fail without a return value.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error(reason);
}

// A missing key gives the fallback, which is not checked against the range. ParsePitch relies on
// that: it accepts a fallback of 0 although the lowest frequency is 20.
double Number(const json& object, const char* key, double fallback, double min, double max) {
    if (!object.contains(key))
        return fallback;
    const json& value = object.at(key);
    if (!value.is_number())
        Fail(std::string("\"") + key + "\" is not a number");
    const double v = value.get<double>();
    // Written as a negated "inside" test so that a NaN is refused too.
    if (!(v >= min && v <= max)) {
        Fail(std::string("\"") + key + "\" = " + std::to_string(v) + " is outside " + std::to_string(min) +
             ".." + std::to_string(max));
    }
    return v;
}

std::string Text(const json& object, const char* key) {
    if (!object.contains(key) || !object.at(key).is_string())
        Fail(std::string("\"") + key + "\" is missing");
    return object.at(key).get<std::string>();
}

Wave ParseWave(const std::string& name) {
    if (name == "sine")
        return Wave::Sine;
    if (name == "square")
        return Wave::Square;
    if (name == "triangle")
        return Wave::Triangle;
    if (name == "saw")
        return Wave::Saw;
    if (name == "noise")
        return Wave::Noise;
    Fail("unknown wave \"" + name + "\"");
}

Envelope ParseEnvelope(const json& v, const Envelope& base) {
    Envelope e;
    // Short attacks and releases click; these floors keep every edge smooth.
    e.attack = Number(v, "attack", base.attack, 0.002, 10.0);
    e.decay = Number(v, "decay", base.decay, 0.0, 10.0);
    e.sustain = Number(v, "sustain", base.sustain, 0.0, 1.0);
    e.release = Number(v, "release", base.release, 0.005, 10.0);
    return e;
}

// The sound-producing fields shared by one-shot voices and music tracks.
Voice ParseVoiceShape(const json& v) {
    if (!v.is_object())
        Fail("a voice is not an object");
    Voice voice;
    voice.wave = ParseWave(v.contains("wave") ? Text(v, "wave") : "sine");
    voice.duty = Number(v, "duty", 0.5, 0.05, 0.95);
    voice.volume = Number(v, "volume", 1.0, 0.0, 1.0);
    voice.lowpass = Number(v, "lowpass", 0.0, 0.0, 20000.0);
    voice.lowpassEnd = Number(v, "lowpassEnd", 0.0, 0.0, 20000.0);
    voice.vibratoRate = Number(v, "vibratoRate", 0.0, 0.0, 50.0);
    voice.vibratoDepth = Number(v, "vibratoDepth", 0.0, 0.0, 0.5);
    voice.envelope = ParseEnvelope(v, Envelope{});
    return voice;
}

// When both keys are present, the note wins and the frequency is not read.
double ParsePitch(const json& v, const char* freqKey, const char* noteKey, double fallback) {
    if (v.contains(noteKey))
        return NoteFrequency(Text(v, noteKey));
    return Number(v, freqKey, fallback, 20.0, 20000.0);
}

// A voice may list "notes": one voice per note, `step` seconds apart (arpeggios and jingles).
void ParseVoice(const json& v, std::vector<Voice>& out) {
    Voice voice = ParseVoiceShape(v);
    voice.start = Number(v, "start", 0.0, 0.0, 60.0);
    voice.length = Number(v, "length", 0.1, 0.0, 60.0);
    voice.freq = ParsePitch(v, "freq", "note", 440.0);
    if (v.contains("freqEnd") || v.contains("noteEnd"))
        voice.freqEnd = ParsePitch(v, "freqEnd", "noteEnd", 0.0);
    if (!v.contains("notes")) {
        out.push_back(voice);
        return;
    }
    const json& notes = v.at("notes");
    if (!notes.is_array() || notes.empty())
        Fail("\"notes\" is not a list of notes");
    // Without "step" the notes follow each other directly, one voice length apart.
    const double step = Number(v, "step", voice.length, 0.005, 10.0);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (!notes[i].is_string())
            Fail("\"notes\" holds a value that is not a note");
        Voice n = voice;
        n.freq = NoteFrequency(notes[i].get<std::string>());
        // Notes from a list do not glide, even if the voice gives an end pitch. Its own pitch is
        // replaced as well; only the shape, length and first start carry over.
        n.freqEnd = 0.0;
        // With start 0.5 and step 0.1, the third note begins at 0.7 s.
        n.start = voice.start + step * static_cast<double>(i);
        out.push_back(n);
    }
}

// Joins the lines into one sequence, so line breaks have no meaning, and drops "|", which serves
// only as a visual divider. "C4 - | . x" gives four steps.
std::vector<std::string> Tokens(const json& steps) {
    std::vector<std::string> lines;
    if (steps.is_string()) {
        lines.push_back(steps.get<std::string>());
    } else if (steps.is_array()) {
        for (const json& line : steps) {
            if (!line.is_string())
                Fail("\"steps\" holds a value that is not text");
            lines.push_back(line.get<std::string>());
        }
    } else {
        Fail("\"steps\" is not text or a list of texts");
    }
    std::vector<std::string> tokens;
    for (const auto& line : lines) {
        std::istringstream in(line);
        std::string token;
        while (in >> token) {
            if (token != "|")
                tokens.push_back(token);
        }
    }
    if (tokens.empty())
        Fail("\"steps\" is empty");
    return tokens;
}

// Steps: a note ("C4", "F#5"), "x" (a hit at the track's own pitch), "-" (hold the previous note) or
// "." (rest). A pattern shorter than the loop repeats; it must divide the loop evenly.
void ParseTrack(const json& t, double stepSeconds, int loopSteps, std::vector<Voice>& out) {
    const Voice shape = ParseVoiceShape(t);
    const double gate = Number(t, "gate", 0.9, 0.05, 1.0);
    const double hitFreq = Number(t, "freq", 440.0, 20.0, 20000.0);
    const double hitFreqEnd = Number(t, "freqEnd", 0.0, 0.0, 20000.0);
    const std::vector<std::string> tokens = Tokens(t.at("steps"));
    const int patternSteps = static_cast<int>(tokens.size());
    // In a loop of 16 steps, a pattern of 8 plays twice and one of 6 is refused. One of 32 is
    // refused too, as 16 % 32 is 16.
    if (loopSteps % patternSteps != 0) {
        Fail("a pattern of " + std::to_string(patternSteps) + " steps does not divide the loop of " +
             std::to_string(loopSteps));
    }
    for (int repeat = 0; repeat < loopSteps / patternSteps; ++repeat) {
        for (int i = 0; i < patternSteps; ++i) {
            const std::string& token = tokens[static_cast<std::size_t>(i)];
            // A "-" was already counted by the note before it. At the start of a pattern or after
            // a rest there is nothing to hold, so it stays silent.
            if (token == "." || token == "-")
                continue;
            int held = 1;
            // The count stops at the end of the pattern, so a note is not held into the next
            // repeat.
            while (i + held < patternSteps &&
                   tokens[static_cast<std::size_t>(i) + static_cast<std::size_t>(held)] == "-")
                ++held;
            Voice v = shape;
            // With steps of 0.125 s and a pattern of 16, step 4 of the second round starts at 20 *
            // 0.125 = 2.5 s. Held for two steps at gate 0.9, it lasts 0.225 s.
            v.start = stepSeconds * (repeat * patternSteps + i);
            v.length = stepSeconds * held * gate;
            v.freq = token == "x" ? hitFreq : NoteFrequency(token);
            // Only hits can glide to an end pitch; named notes stay level.
            v.freqEnd = token == "x" ? hitFreqEnd : 0.0;
            out.push_back(v);
        }
    }
}

Music ParseMusic(const json& m) {
    Music music;
    music.name = Text(m, "name");
    music.peak = Number(m, "peak", 0.7, 0.05, 0.95);
    const double bpm = Number(m, "bpm", 120.0, 30.0, 300.0);
    // The cast cuts off fractions, so 2.5 steps per beat counts as 2.
    const int stepsPerBeat = static_cast<int>(Number(m, "stepsPerBeat", 4, 1, 16));
    const int beatsPerBar = static_cast<int>(Number(m, "beatsPerBar", 4, 1, 16));
    const int bars = static_cast<int>(Number(m, "bars", 4, 1, 64));
    const int loopSteps = stepsPerBeat * beatsPerBar * bars;
    // With the defaults a step lasts 60 / 120 / 4 = 0.125 s, and 4 * 4 * 4 = 64 steps make a loop
    // of 8 s.
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    music.loopSeconds = stepSeconds * loopSteps;
    if (!m.contains("tracks") || !m.at("tracks").is_array())
        Fail("\"tracks\" is missing");
    // All tracks append to the same list and count from the start of the loop, so they sound
    // together.
    for (const json& track : m.at("tracks"))
        ParseTrack(track, stepSeconds, loopSteps, music.voices);
    // Reached with an empty track list or with tracks made of rests only.
    if (music.voices.empty())
        Fail("the music has no notes");
    return music;
}

Sound ParseSound(const json& s) {
    Sound sound;
    sound.name = Text(s, "name");
    sound.peak = Number(s, "peak", 0.8, 0.05, 0.95);
    if (!s.contains("voices") || !s.at("voices").is_array() || s.at("voices").empty()) {
        Fail("\"voices\" is missing");
    }
    for (const json& v : s.at("voices"))
        ParseVoice(v, sound.voices);
    return sound;
}

// Sounds and music share one set of names, so a piece of music cannot reuse the name of a sound.
void CheckName(const std::string& name, std::set<std::string>& seen) {
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
        Fail("bad sound name \"" + name + "\"");
    if (!seen.insert(name).second)
        Fail("the name \"" + name + "\" is used twice");
}

// Runs fn and puts the entry's name in front of an error's text. JSON library exceptions, such as
// a missing "steps", also come out as runtime_error.
template <typename Fn>
auto WithContext(const std::string& what, Fn fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        Fail(what + ": " + e.what());
    }
}

}  // namespace

// Counts semitones from A4 = 440 Hz, with octaves starting at C. C4 is 0 - 9 = -9 semitones away,
// about 261.6 Hz; "Cb4" gives -10, the pitch of B3.
double NoteFrequency(const std::string& note) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        Fail("bad note \"" + note + "\"");
    int semitone = kSemitones[note[0] - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // The octave must be a single last digit from 0 to 8, so "C10" fails. For "A#" the length test
    // fails first and no character past the end is examined.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8')
        Fail("bad note \"" + note + "\"");
    const int octave = note[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

SoundDefinitions ParseSoundDefinitions(const json& root) {
    if (!root.is_object())
        Fail("the top level is not an object");
    SoundDefinitions defs;
    defs.sampleRate = static_cast<int>(Number(root, "sampleRate", 44100, 8000, 96000));
    std::set<std::string> names;
    if (root.contains("sounds")) {
        for (const json& s : root.at("sounds")) {
            Sound sound =
                WithContext("sound " + s.value("name", std::string("?")), [&] { return ParseSound(s); });
            CheckName(sound.name, names);
            defs.sounds.push_back(std::move(sound));
        }
    }
    if (root.contains("music")) {
        for (const json& m : root.at("music")) {
            Music music =
                WithContext("music " + m.value("name", std::string("?")), [&] { return ParseMusic(m); });
            CheckName(music.name, names);
            defs.music.push_back(std::move(music));
        }
    }
    // Either section may be absent, but together they must define at least one entry.
    if (names.empty())
        Fail("no sounds are defined");
    return defs;
}

}  // namespace synth
