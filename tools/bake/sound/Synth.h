#pragma once
// The sound baker's synthesiser: oscillators, noise, envelopes, filters, delay and reverb, all offline at
// 44.1 kHz in 32-bit float. Everything is deterministic: noise comes from seeded generators.
#include <cmath>
#include <cstdint>
#include <vector>

namespace qv::bake {

constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2 * PI;

using Mono = std::vector<float>;

/// Stereo signal, both channels the same length.
struct Stereo {
    Mono L, R;
    explicit Stereo(size_t n = 0) : L(n, 0.0f), R(n, 0.0f) {}
    size_t Size() const { return L.size(); }
};

inline size_t Samples(double seconds) { return static_cast<size_t>(std::llround(seconds * SAMPLE_RATE)); }
inline double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

/// xorshift64*: uniform noise in [-1, 1] and uniform draws, seeded.
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next() {
        _s ^= _s >> 12, _s ^= _s << 25, _s ^= _s >> 27;
        return _s * 0x2545F4914F6CDD1Dull;
    }
    /// Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    float Noise() { return static_cast<float>(Unit() * 2.0 - 1.0); }
    /// Uniform integer in [lo, hi).
    int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % uint64_t(hi - lo)); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t _s;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

/// A phase-accumulating oscillator; saw and square edges are smoothed (polyBLEP) so high notes do not alias.
class Osc {
public:
    explicit Osc(Wave wave = Wave::Sine, double phase = 0) : _wave(wave), _phase(phase) {}
    /// Next sample at frequency hz.
    float Next(double hz);
    void SetWave(Wave w) { _wave = w; }

private:
    Wave _wave;
    double _phase;
};

/// Attack-decay-sustain-release, as a function of time since note-on for a note held `hold` seconds.
struct Adsr {
    double A = 0.005, D = 0.1, S = 0.7, R = 0.1;
    float At(double t, double hold) const;
    /// Time until the envelope is silent.
    double Length(double hold) const { return hold + R; }
};

/// Exponential decay reaching 1/1000 (−60 dB) after `t60` seconds, with a short linear attack.
inline float Decay(double t, double t60, double attack = 0.002) {
    if (t < 0) return 0;
    const double a = t < attack ? t / attack : 1.0;
    return static_cast<float>(a * std::exp(-6.907755 * t / t60));
}

/// RBJ biquad filter (low-pass, high-pass, band-pass); coefficients may change every sample.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };
    explicit Biquad(Type type = Type::LowPass) : _type(type) {}
    void Set(double hz, double q);
    float Process(float x);

private:
    Type _type;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

/// One-pole smoother / low-pass.
class OnePole {
public:
    void Set(double hz) { _a = static_cast<float>(1.0 - std::exp(-TAU * hz / SAMPLE_RATE)); }
    float Process(float x) { return _y += _a * (x - _y); }

private:
    float _a = 1, _y = 0;
};

/// Feedback delay (echo) with a damped feedback path, in place on a signal.
void Echo(Mono& signal, double seconds, float feedback, float mix, double dampHz = 5000);
/// Stereo ping-pong echo, in place.
void Echo(Stereo& signal, double seconds, float feedback, float mix, double dampHz = 5000);

/// A small Schroeder/Freeverb-style room: parallel damped combs into series all-passes, per channel.
class Reverb {
public:
    /// size 0..1 scales the comb lengths (room size), damping 0..1, feedback sets the decay.
    Reverb(double size, float feedback, float damping);
    /// Adds the reverberated `send` (mono) to `out` at `wet`.
    void Process(const Mono& send, Stereo& out, float wet);

private:
    struct Line {
        std::vector<float> buf;
        size_t pos = 0;
        float store = 0;
    };
    std::vector<Line> _combsL, _combsR, _allL, _allR;
    float _feedback, _damp;
};

/// Scales `signal` so its peak is `peak`; silent signals are left alone.
void Normalize(Mono& signal, float peak);
void Normalize(Stereo& signal, float peak);
/// Short linear fades at both ends, so a clip never starts or stops on a jump.
void FadeEdges(Mono& signal, double inSeconds, double outSeconds);
/// Drops the tail below `threshold`, keeping `keepSeconds` after the last louder sample.
void TrimTail(Mono& signal, float threshold, double keepSeconds);
/// Gentle saturation: tanh with unity slope at zero.
inline float Saturate(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }

}  // namespace qv::bake
