// The game's sound clips, synthesised: mono, 22050 Hz, 16-bit. A fixed-seed noise generator
// keeps every run identical.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/Outputs.h"

namespace assetgen {
namespace {

// Clips are built by adding layers in floating point: each clip function sizes a Buffer in
// seconds, sums Tone and NoiseBurst calls into it and returns it, in two cases after a pass
// through Room. Levels inside a clip matter only relative to each other, because Wav rescales the
// finished buffer to the peak that BuildSounds passes. Each clip that uses noise seeds its own
// generator, so editing one clip leaves the bytes of the others unchanged. Within such a clip the
// order and number of draws shape the result.
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

// A xorshift generator. The seed must not be 0: shifts and xors keep a zero state at zero, and
// Next would then return -1 for ever.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed) {}
    // -1..1
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // The remainder runs from 0 to 20000, so both ends, -1 and 1, can occur, in steps of
        // 0.0001.
        return static_cast<float>(s_ % 20001u) / 10000.0f - 1.0f;
    }
    float Uniform() { return (Next() + 1.0f) * 0.5f; }

private:
    std::uint32_t s_;
};

// Equal temperament: 69 gives 440 Hz and every 12 steps double or halve it, so 81 gives 880 and 57
// gives 220.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

struct Buffer {
    std::vector<float> s;
    bool wrap = false;  // a loop: what runs past the end continues at the start

    explicit Buffer(float seconds, bool loop = false)
        : s(static_cast<std::size_t>(seconds * kRate), 0.0f), wrap(loop) {}

    // Samples are summed, so layers mix in any order. Without wrap, positions outside the buffer
    // are dropped, which lets a note overrun the end. With wrap the buffer must not be empty, as
    // the index is taken modulo its length.
    void Add(long i, float v) {
        const long n = static_cast<long>(s.size());
        if (wrap) {
            // The remainder of a negative index is negative in C++, hence the second step: for n =
            // 10, index -1 gives -1, then 9.
            s[static_cast<std::size_t>(((i % n) + n) % n)] += v;
        } else if (i >= 0 && i < n) {
            s[static_cast<std::size_t>(i)] += v;
        }
    }
};

enum class Wave { Sine, Bell, Triangle, Soft, Pluck };

// The phase counts cycles, not radians, and only its fraction is used. Waves with overtones can go
// beyond 1; Wav levels that out later.
float Osc(Wave w, float phase) {
    const float x = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * x);
        case Wave::Bell:
            return std::sin(2 * kPi * x) + 0.35f * std::sin(4 * kPi * x) + 0.12f * std::sin(6 * kPi * x);
        case Wave::Triangle:
            // Starts at its top: x = 0 gives 1, x = 0.5 gives -1. The attack ramp in Tone is what
            // makes such a note begin from silence.
            return 4.0f * std::fabs(x - 0.5f) - 1.0f;
        case Wave::Soft:
            return std::sin(2 * kPi * x) + 0.3f * std::sin(6 * kPi * x) + 0.15f * std::sin(10 * kPi * x);
        case Wave::Pluck:
            return std::sin(2 * kPi * x) + 0.5f * std::sin(4 * kPi * x) + 0.25f * std::sin(8 * kPi * x);
    }
    return 0.0f;
}

// One note: attack, then exponential decay with time constant `decay`; glides from f0 to f1.
void Tone(Buffer& b, float start, float length, float f0, float f1, float amp, Wave w, float attack = 0.005f,
          float decay = 0.3f, float vibrato = 0.0f) {
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(length * kRate);
    float phase = 0.0f;
    for (long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float k = length > 0 ? t / length : 0.0f;
        float f = f0 + (f1 - f0) * k;
        // Sways the pitch 5.5 times a second by the given fraction; 0.012 means 1.2% up and down.
        if (vibrato > 0) {
            f *= 1.0f + vibrato * std::sin(2 * kPi * 5.5f * t);
        }
        // The phase is accumulated because the frequency changes from sample to sample. Computing
        // f * t instead would glide twice as far: a slide from 180 to 90 Hz would reach 0 Hz at
        // its end.
        phase += f / kRate;
        // The two halves meet at 1 when t equals attack. An attack of 0 skips the ramp and its
        // division, but decay must be above 0.
        float env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        // Short fade at the very end so no note clicks off.
        const float tail = (length - t) / 0.01f;
        // The fade covers the last 10 ms: 5 ms before the end tail is 0.5 and halves the envelope.
        if (tail < 1.0f) {
            env *= tail > 0 ? tail : 0;
        }
        b.Add(first + i, amp * env * Osc(w, phase));
    }
}

// Noise through a one-pole low-pass (cutoff in Hz), optionally minus its own low-pass (a band).
void NoiseBurst(Buffer& b, Noise& rng, float start, float length, float amp, float cutoff, float lowCut,
                float decay) {
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(length * kRate);
    // Turns a cutoff into the share of the gap closed per sample: 5000 Hz gives about 0.76, 300 Hz
    // only about 0.08, hence a much duller sound.
    const float a = 1.0f - std::exp(-2 * kPi * cutoff / kRate);
    const float al = 1.0f - std::exp(-2 * kPi * lowCut / kRate);
    float lp = 0.0f;
    float lp2 = 0.0f;
    for (long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // One draw is taken per sample, even where Add drops the result, so a new length shifts
        // what later bursts get from the same generator.
        lp += a * (rng.Next() - lp);
        // The second filter follows what lies below lowCut, and subtracting it leaves the band
        // between the two cutoffs.
        lp2 += al * (lp - lp2);
        // The 1 ms ramp, about 22 samples, keeps the burst from starting with a jump.
        const float env = std::exp(-t / decay) * std::min(1.0f, t / 0.001f);
        b.Add(first + i, amp * env * (lowCut > 0 ? lp - lp2 : lp));
    }
}

// A little room: two feedback echoes mixed in, for the bell-like clips.
void Room(Buffer& b, float mix) {
    // Delays in samples: 1345 here and 2138 below.
    const std::size_t d1 = static_cast<std::size_t>(0.061f * kRate);
    const std::size_t d2 = static_cast<std::size_t>(0.097f * kRate);
    std::vector<float> out = b.s;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float e = 0.0f;
        // The index is unsigned, so i - d1 would wrap round to a huge value without this test.
        if (i >= d1) {
            e += out[i - d1] * 0.35f;
        }
        if (i >= d2) {
            e += out[i - d2] * 0.25f;
        }
        // Written back into the array the echoes are read from, so echoes echo again. They die
        // away while 0.6 * mix stays below 1; at 0.8 it is 0.48. The length does not grow, so
        // echoes past the end are cut.
        out[i] += e * mix;
    }
    b.s = out;
}

// Scales to the given peak and writes a 16-bit mono WAV.
std::string Wav(const Buffer& b, float peak) {
    // The small floor keeps the division below finite for a silent or empty buffer, which then
    // stays silent.
    float max = 1e-6f;
    for (float v : b.s) {
        max = std::max(max, std::fabs(v));
    }
    const float k = peak / max;
    std::string data;
    data.reserve(b.s.size() * 2);
    for (float v : b.s) {
        // Full scale maps to -32767..32767; a peak of 0.8 becomes 26214.
        const long q = std::lround(std::clamp(v * k, -1.0f, 1.0f) * 32767.0f);
        // Going through the unsigned type gives the two's complement bits, so the shift below
        // yields a plain high byte: -1 becomes FF FF.
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(q));
        data.push_back(static_cast<char>(u & 0xFF));
        data.push_back(static_cast<char>(u >> 8));
    }
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    std::string out = "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data chunk
    // header, then the samples.
    u32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    u32(out, 16);
    u16(out, 1);  // PCM
    u16(out, 1);  // mono
    u32(out, kRate);
    // Bytes per second; the next two fields are bytes per sample frame and bits per sample, and
    // the three must agree.
    u32(out, kRate * 2);
    u16(out, 2);
    u16(out, 16);
    out += "data";
    u32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

Buffer Heaven() {
    Buffer b(1.6f);
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i) {
        // Each note is shorter by its own delay, so all end at 1.3 s and leave 0.3 s for the
        // echoes of Room.
        Tone(b, 0.09f * static_cast<float>(i), 1.3f - 0.09f * static_cast<float>(i), Note(notes[i]),
             Note(notes[i]), 0.5f, Wave::Bell, 0.01f, 0.45f);
    }
    Room(b, 0.8f);
    return b;
}

// Twelve seconds: C - Am - F - G, one bar each at 80 beats a minute, with a soft pad, a bass
// and a plucked arpeggio. Rendered into a circular buffer so the end flows into the start.
Buffer Music() {
    const float beat = 0.75f;
    const float bar = 4 * beat;
    Buffer b(4 * bar, true);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int bass[4] = {36, 33, 29, 31};
    // Arpeggio pattern over the chord (indices into chord + octave), eight eighth notes a bar.
    const int pattern[8] = {0, 1, 2, 4, 3, 2, 1, 2};
    // One entry per eighth note, 0.375 s apart; -1 is a rest. A note lasts 0.825 s and so rings
    // over the next ones.
    const int melody[4][8] = {{76, -1, 79, 76, 74, -1, 72, -1},
                              {72, -1, 76, -1, 74, 72, 69, -1},
                              {69, -1, 72, 74, 76, -1, 74, 72},
                              {74, -1, 71, -1, 67, 69, 71, -1}};
    for (int c = 0; c < 4; ++c) {
        const float t0 = static_cast<float>(c) * bar;
        for (int n : chords[c]) {
            // The pad outlasts its bar by 0.4 s to overlap the 0.35 s attack of the next chord. In
            // the last bar that overlap wraps round to the first.
            Tone(b, t0, bar + 0.4f, Note(n), Note(n), 0.09f, Wave::Triangle, 0.35f, 2.5f, 0.002f);
        }
        Tone(b, t0, beat * 1.9f, Note(bass[c]), Note(bass[c]), 0.3f, Wave::Soft, 0.01f, 0.6f);
        // The fifth above the root, on the third beat.
        Tone(b, t0 + 2 * beat, beat * 1.9f, Note(bass[c] + 7), Note(bass[c] + 7), 0.22f, Wave::Soft, 0.01f,
             0.6f);
        for (int i = 0; i < 8; ++i) {
            const int idx = pattern[i];
            // Indices 0 to 2 are the chord an octave up, 3 and 4 its first two notes two octaves
            // up: over C, 0 gives 72 and 4 gives 88.
            const int note = idx < 3 ? chords[c][idx] + 12 : chords[c][idx - 3] + 24;
            Tone(b, t0 + static_cast<float>(i) * beat / 2, beat * 1.2f, Note(note), Note(note), 0.08f,
                 Wave::Pluck, 0.004f, 0.22f);
            if (melody[c][i] > 0) {
                Tone(b, t0 + static_cast<float>(i) * beat / 2, beat * 1.1f, Note(melody[c][i]),
                     Note(melody[c][i]), 0.16f, Wave::Bell, 0.01f, 0.38f, 0.003f);
            }
        }
    }
    return b;
}

Buffer Correct() {
    Buffer b(0.35f);
    Tone(b, 0.0f, 0.2f, Note(88), Note(88), 0.5f, Wave::Bell, 0.003f, 0.08f);
    Tone(b, 0.09f, 0.25f, Note(93), Note(93), 0.5f, Wave::Bell, 0.003f, 0.1f);
    return b;
}

Buffer Slap() {
    Buffer b(0.2f);
    Noise rng(0x51A9u);
    NoiseBurst(b, rng, 0.0f, 0.2f, 1.0f, 5000.0f, 600.0f, 0.025f);
    Tone(b, 0.0f, 0.1f, 180.0f, 90.0f, 0.5f, Wave::Sine, 0.001f, 0.03f);
    return b;
}

Buffer Failed() {
    Buffer b(0.45f);
    Tone(b, 0.0f, 0.18f, Note(57), Note(56), 0.4f, Wave::Soft, 0.005f, 0.2f);
    Tone(b, 0.17f, 0.27f, Note(53), Note(51), 0.4f, Wave::Soft, 0.005f, 0.25f);
    return b;
}

Buffer Kiss() {
    Buffer b(0.18f);
    Noise rng(0x1155u);
    Tone(b, 0.0f, 0.12f, 1100.0f, 2600.0f, 0.5f, Wave::Sine, 0.002f, 0.04f);
    NoiseBurst(b, rng, 0.0f, 0.05f, 0.25f, 7000.0f, 2000.0f, 0.01f);
    return b;
}

Buffer Click() {
    Buffer b(0.07f);
    Tone(b, 0.0f, 0.07f, 1500.0f, 1100.0f, 0.6f, Wave::Sine, 0.001f, 0.018f);
    Tone(b, 0.0f, 0.03f, 3000.0f, 2600.0f, 0.2f, Wave::Sine, 0.0005f, 0.006f);
    return b;
}

Buffer Hell() {
    Buffer b(1.3f);
    Noise rng(0x4E11u);
    // This voice and the next lie 3 Hz apart at the start and 2 Hz at the end, so they beat slowly
    // against each other.
    Tone(b, 0.0f, 1.3f, 62.0f, 38.0f, 0.5f, Wave::Soft, 0.05f, 0.6f);
    Tone(b, 0.0f, 1.3f, 65.0f, 40.0f, 0.4f, Wave::Soft, 0.05f, 0.6f);
    NoiseBurst(b, rng, 0.0f, 1.3f, 0.6f, 300.0f, 0.0f, 0.5f);
    return b;
}

Buffer Applaud() {
    Buffer b(2.2f);
    Noise rng(0xA991u);
    // Many hands: claps come thick at first and thin out.
    for (int i = 0; i < 170; ++i) {
        const float u = rng.Uniform();
        // Squaring crowds the claps towards the start: u = 0.5 gives 0.52 s, so about half begin
        // in the first quarter.
        const float t = 0.02f + 2.0f * u * u;
        const float amp = 0.3f + 0.3f * rng.Uniform();
        // Later claps are also quieter. The latest start, 2.02 s, still leaves a factor of about
        // 0.16, so the level never turns negative.
        NoiseBurst(b, rng, t, 0.06f, amp * (1.0f - t / 2.4f), 2500.0f + 1500.0f * rng.Uniform(), 700.0f,
                   0.012f);
    }
    return b;
}

Buffer Success() {
    Buffer b(1.1f);
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        Tone(b, 0.1f * static_cast<float>(i), 0.25f, Note(notes[i]), Note(notes[i]), 0.45f, Wave::Pluck,
             0.004f, 0.15f);
    }
    for (int n : {72, 76, 79, 84}) {
        Tone(b, 0.32f, 0.75f, Note(n), Note(n), 0.3f, Wave::Bell, 0.01f, 0.35f, 0.003f);
    }
    Room(b, 0.5f);
    return b;
}

Buffer FailedTune() {
    Buffer b(1.0f);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        Tone(b, 0.2f * static_cast<float>(i), 0.22f, Note(notes[i]), Note(notes[i]), 0.45f, Wave::Triangle,
             0.01f, 0.3f);
    }
    Tone(b, 0.6f, 0.4f, Note(64), Note(62), 0.45f, Wave::Triangle, 0.01f, 0.4f, 0.012f);
    return b;
}

Buffer Drag() {
    Buffer b(0.06f);
    Tone(b, 0.0f, 0.06f, 880.0f, 990.0f, 0.5f, Wave::Sine, 0.002f, 0.015f);
    return b;
}

}  // namespace

// Has no way to fail, so the error text is left unnamed and the result is always true. The keys
// are paths below the assets folder.
bool BuildSounds(Outputs& out, std::string&) {
    out["Sounds/Heaven.wav"] = Wav(Heaven(), 0.8f);
    out["Sounds/BGM.wav"] = Wav(Music(), 0.7f);
    out["Sounds/CorrectOperation.wav"] = Wav(Correct(), 0.8f);
    out["Sounds/Slap.wav"] = Wav(Slap(), 0.85f);
    out["Sounds/OperationFailed.wav"] = Wav(Failed(), 0.75f);
    out["Sounds/Kiss.wav"] = Wav(Kiss(), 0.7f);
    out["Sounds/UniversalBtnClick.wav"] = Wav(Click(), 0.7f);
    out["Sounds/Hell.wav"] = Wav(Hell(), 0.8f);
    out["Sounds/Applaud.wav"] = Wav(Applaud(), 0.8f);
    out["Sounds/SuccessSound.wav"] = Wav(Success(), 0.8f);
    out["Sounds/FaildSound.wav"] = Wav(FailedTune(), 0.75f);
    out["Sounds/DragSound.wav"] = Wav(Drag(), 0.6f);
    return true;
}

}  // namespace assetgen
