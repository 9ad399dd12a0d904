/*
 * Synthesises the short mono sound effects from code. Each recipe function layers tones, noise and
 * bells into a buffer by adding them at start times given in seconds, while levels and frequencies
 * come in as curves over the layer's own time. Steps that work on the whole buffer, such as echo,
 * filtering and saturation, shape just what was added before them, so their place in a recipe
 * matters. RenderEffects walks a table of recipes and puts every result through the same finishing
 * chain. Noise seeds are constants in the recipes.
 */
#include "tools/bake/sound/Effects.h"

#include <algorithm>
#include <functional>

namespace qv::bake {
namespace {

using Curve = std::function<double(double)>;  // a value over seconds since the part starts

/// Adds an oscillator whose frequency and level follow curves, from `start` for `length` seconds.
void AddTone(Mono& out, double start, double length, Wave wave, const Curve& hz, const Curve& level,
             float gain) {
    Osc osc(wave);
    const size_t s0 = Samples(start), n = Samples(length);
    // The buffer grows but is not shortened here, so layers of different lengths can be added in
    // any order. New samples start at zero, which the += below relies on.
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SAMPLE_RATE;
        // The curves are read at the time since this layer's start, not since the start of the
        // effect. The oscillator gets a frequency for each sample and carries its own state, so a
        // glide needs no phase arithmetic in the curve.
        out[s0 + i] += gain * static_cast<float>(level(t)) * osc.Next(hz(t));
    }
}

/// Adds filtered noise; the filter's corner follows a curve.
void AddNoise(Mono& out, double start, double length, Biquad::Type type, const Curve& hz, double q,
              const Curve& level, float gain, uint64_t seed) {
    Rng rng(seed);
    Biquad f(type);
    const size_t s0 = Samples(start), n = Samples(length);
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SAMPLE_RATE;
        // The filter is retuned every 16 samples instead of at each one. Index 0 passes the test,
        // so the corner is set before the first sample goes through.
        if (i % 16 == 0) f.Set(hz(t), q);
        out[s0 + i] += gain * static_cast<float>(level(t)) * f.Process(rng.Noise());
    }
}

/// A struck metal tone: a few partials, the higher ones dying faster.
void AddBell(Mono& out, double start, double hz, double t60, float gain, bool harmonic = true) {
    // Each row is a frequency ratio to the base note and a relative level.
    static const double HARMONIC[][2] = {{1, 1.0}, {2, 0.35}, {3, 0.12}, {4.2, 0.07}};
    static const double METAL[][2] = {{1, 1.0}, {2.76, 0.4}, {5.4, 0.18}, {8.93, 0.08}};
    const auto& partials = harmonic ? HARMONIC : METAL;
    for (const auto& p : partials) {
        const double f = hz * p[0];
        // A partial close to or above half the sample rate would fold back as a false lower tone,
        // so it is left out.
        if (f > SAMPLE_RATE * 0.45) continue;
        // Ratio 1 gives exactly t60 and higher ratios give less: with t60 = 0.3, the 4.2 partial
        // lives 0.3 / 2.28, about 0.13 s. The same value is the tone's length, so short partials
        // also cost less to render.
        const double life = t60 / (0.6 + 0.4 * p[0]);
        AddTone(
            out, start, life, Wave::Sine, [f](double) { return f; },
            [life](double t) { return Decay(t, life, 0.001); }, gain * float(p[1]));
    }
}

// Wraps a fixed number so it can be passed where a curve is expected.
Curve Const(double v) {
    return [v](double) { return v; };
}
/// Exponential glide from a to b with time constant tau.
Curve Glide(double a, double b, double tau) {
    // At t = tau about 37 % of the gap is left: Glide(2400, 1300, 0.006) has come down to roughly
    // 1705 Hz after 6 ms. The target b is approached without a hard stop.
    return [=](double t) { return b + (a - b) * std::exp(-t / tau); };
}
// Binds the two times of Decay, leaving a level curve over elapsed time.
Curve Fall(double t60, double attack = 0.002) {
    return [=](double t) { return Decay(t, t60, attack); };
}

Mono Click() {
    Mono m;
    AddTone(m, 0, 0.05, Wave::Sine, Glide(2400, 1300, 0.006), Fall(0.03, 0.0005), 0.6f);
    AddTone(m, 0, 0.05, Wave::Sine, Const(640), Fall(0.04, 0.001), 0.35f);
    AddNoise(m, 0, 0.02, Biquad::Type::HighPass, Const(3500), 0.7, Fall(0.012, 0.0003), 0.35f, 11);
    return m;
}

Mono BallHit() {
    // A dry, round "tock": heard many times a second, so short and soft-edged.
    Mono m;
    AddTone(m, 0, 0.09, Wave::Sine, Glide(1150, 520, 0.007), Fall(0.07, 0.001), 0.8f);
    AddTone(m, 0, 0.05, Wave::Triangle, Const(1040), Fall(0.03), 0.2f);
    AddNoise(m, 0, 0.03, Biquad::Type::BandPass, Const(2600), 1.4, Fall(0.015, 0.0005), 0.45f, 22);
    return m;
}

Mono BallSplit() {
    Mono m;
    // The pitch climbs in a straight line from 360 Hz to 360 * 5.4 = 1944 Hz over the 0.2 s.
    AddTone(
        m, 0, 0.2, Wave::Sine, [](double t) { return 360 * (1 + 22 * t); }, Fall(0.17, 0.002), 0.7f);
    // A second, higher chirp enters 45 ms later, so the ear hears one thing become two.
    AddTone(
        m, 0.045, 0.15, Wave::Sine, [](double t) { return 1150 * (1 + 5 * t); }, Fall(0.1), 0.4f);
    AddTone(m, 0, 0.12, Wave::Sine, Glide(170, 85, 0.04), Fall(0.09), 0.55f);
    AddNoise(m, 0, 0.08, Biquad::Type::BandPass, Const(1900), 0.9, Fall(0.045, 0.0008), 0.7f, 33);
    return m;
}

Mono CoinCollect() {
    Mono m;
    AddBell(m, 0, MidiHz(83), 0.3, 0.55f);     // B5
    AddBell(m, 0.075, MidiHz(88), 0.5, 0.7f);  // E6
    AddTone(m, 0.075, 0.25, Wave::Square, Const(MidiHz(88)), Fall(0.12), 0.05f);
    Echo(m, 0.09, 0.25f, 0.22f, 6000);
    // The last bell ends at 0.575 s; the final resize fixes the length at 0.6 s whatever the echo
    // did.
    m.resize(Samples(0.6), 0.0f);
    return m;
}

Mono CoinFly() {
    Mono m;
    Rng rng(44);
    const int notes[] = {76, 79, 81, 83, 86, 88, 91, 93, 95};  // E major pentatonic, climbing
    for (int i = 0; i < 9; ++i) {
        const double at = i * 0.068 + rng.Unit() * 0.01;
        // Later notes are softer: the gain runs from 0.5 for the first down to 0.3 for the ninth.
        AddBell(m, at, MidiHz(notes[i]), 0.28, 0.5f - 0.025f * float(i), true);
    }
    // A half sine that starts at zero, peaks in the middle and is back at zero at 0.7 s. The min
    // holds the argument at PI so the level cannot swing negative.
    AddNoise(
        m, 0, 0.7, Biquad::Type::HighPass, Const(7000), 0.7,
        [](double t) { return 0.6 * std::sin(PI * std::min(1.0, t / 0.7)); }, 0.12f, 45);
    // Padding comes before the echo here, so the echo works on the full second, including the
    // silence after the last bell.
    m.resize(Samples(1.0), 0.0f);
    Echo(m, 0.11, 0.35f, 0.3f, 5000);
    return m;
}

/// A soft brass-like voice: saw and square through a low-pass that opens with the note.
void AddBrass(Mono& out, double start, double hold, int midi, float gain, bool vibrato) {
    const Adsr env{0.012, 0.15, 0.65, 0.25};
    const double length = env.Length(hold), hz = MidiHz(midi);
    Osc saw(Wave::Saw), sq(Wave::Square);
    Biquad lp(Biquad::Type::LowPass);
    const size_t s0 = Samples(start), n = Samples(length);
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SAMPLE_RATE;
        const float e = env.At(t, hold);
        // The envelope drives loudness and brightness together: at e = 0.65 the corner stands at
        // 2780 Hz, and it closes towards 700 Hz as the note dies.
        if (i % 16 == 0) lp.Set(700 + 3200 * e, 0.9);
        // Vibrato waits 0.25 s, so the start of a note is steady, and then bends the pitch by 0.4
        // % either way.
        const double v = vibrato && t > 0.25 ? 1 + 0.004 * std::sin(TAU * 5.5 * t) : 1.0;
        // The square runs 0.3 % sharp of the saw; the slow beating between them thickens the
        // voice.
        out[s0 + i] += gain * e * lp.Process(0.6f * saw.Next(hz * v) + 0.4f * sq.Next(hz * v * 1.003));
    }
}

Mono Reward() {
    Mono m;
    AddBrass(m, 0.0, 0.08, 72, 0.5f, false);
    AddBrass(m, 0.1, 0.08, 76, 0.5f, false);
    AddBrass(m, 0.2, 0.08, 79, 0.5f, false);
    // Three short notes climb to this held top note, which sounds over two quieter notes of the
    // same chord. Just the top voice has vibrato.
    AddBrass(m, 0.32, 0.75, 84, 0.6f, true);
    AddBrass(m, 0.32, 0.75, 76, 0.3f, false);
    AddBrass(m, 0.32, 0.75, 79, 0.3f, false);
    for (int i = 0; i < 4; ++i) AddBell(m, 0.32 + 0.06 * i, MidiHz(96 + (i % 2) * 4), 0.4, 0.15f);
    Echo(m, 0.14, 0.3f, 0.25f, 4000);
    return m;
}

/// A plucked string: a bright saw whose low-pass closes quickly.
void AddPluck(Mono& out, double start, int midi, double t60, float gain) {
    Osc saw(Wave::Saw), tri(Wave::Triangle);
    Biquad lp(Biquad::Type::LowPass);
    const double hz = MidiHz(midi);
    const size_t s0 = Samples(start), n = Samples(t60);
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / SAMPLE_RATE;
        // The corner starts at 6600 Hz and falls towards 600 Hz with a time constant of 80 ms,
        // which gives the sharp attack and dull tail.
        if (i % 16 == 0) lp.Set(600 + 6000 * std::exp(-t / 0.08), 0.8);
        out[s0 + i] +=
            gain * Decay(t, t60, 0.002) * lp.Process(0.7f * saw.Next(hz) + 0.5f * tri.Next(hz * 2));
    }
}

Mono Success() {
    Mono m;
    const int chord[] = {67, 71, 74, 79, 83};  // G major, strummed upwards
    for (int i = 0; i < 5; ++i) AddPluck(m, 0.028 * i, chord[i], 0.9, 0.3f);
    AddBell(m, 0.14, MidiHz(91), 0.7, 0.25f);
    AddBell(m, 0.22, MidiHz(95), 0.6, 0.18f);
    Echo(m, 0.12, 0.3f, 0.2f, 5000);
    m.resize(Samples(1.15), 0.0f);
    return m;
}

Mono LevelUp() {
    Mono m;
    const int run[] = {60, 64, 67, 72, 76, 79, 84};
    for (int i = 0; i < 7; ++i) {
        const double at = 0.055 * i;
        AddTone(m, at, 0.14, Wave::Pulse25, Const(MidiHz(run[i])), Fall(0.13, 0.002), 0.22f);
        AddTone(m, at, 0.14, Wave::Sine, Const(MidiHz(run[i] + 12)), Fall(0.1), 0.12f);
    }
    // The chord enters at 0.385 s, which is 7 * 0.055, the slot right after the last note of the
    // run. Changing the run's length or spacing means moving this start and the bell's as well.
    for (int n : {72, 76, 79, 84}) {
        const double hz = MidiHz(n);
        AddTone(
            m, 0.385, 0.5, Wave::Square, [hz](double t) { return hz * (1 + 0.005 * std::sin(TAU * 7 * t)); },
            Fall(0.5, 0.01), 0.1f);
    }
    AddBell(m, 0.385, MidiHz(96), 0.45, 0.2f);
    Echo(m, 0.1, 0.3f, 0.25f, 4500);
    m.resize(Samples(0.95), 0.0f);
    return m;
}

Mono Appear() {
    Mono m;
    // Noise and tone share this curve, so they open and close together over 0.34 s.
    const auto swell = [](double t) { return std::sin(PI * std::min(1.0, t / 0.34)); };
    // The band's centre rises by equal ratios in equal times, from 500 Hz to 5000 Hz, passing
    // about 1580 Hz halfway.
    AddNoise(
        m, 0, 0.34, Biquad::Type::BandPass, [](double t) { return 500 * std::pow(10.0, t / 0.34); }, 2.0,
        swell, 0.9f, 55);
    AddTone(
        m, 0, 0.34, Wave::Sine, [](double t) { return 480 + 600 * t / 0.34; }, swell, 0.22f);
    AddBell(m, 0.2, MidiHz(91), 0.25, 0.25f);
    return m;
}

Mono Monster() {
    // A throaty growl: a frequency-modulated saw with a wobbling low-pass, driven into saturation.
    Mono m(Samples(1.2), 0.0f);
    Osc car(Wave::Saw), mod(Wave::Sine);
    Biquad lp(Biquad::Type::LowPass);
    Rng rng(66);
    Biquad breath(Biquad::Type::BandPass);
    breath.Set(450, 1.2);
    const Adsr env{0.08, 0.3, 0.8, 0.35};
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = double(i) / SAMPLE_RATE;
        // The base pitch starts at 70 Hz, is near 98 Hz at 0.45 s and sinks to 56.5 Hz by 0.9 s,
        // after which just the slow fall remains.
        const double contour = 70 + 35 * std::sin(PI * std::min(1.0, t / 0.9)) - 15 * t;
        const double hz = contour * (1 + 0.04 * std::sin(TAU * 6.5 * t));
        // The modulator runs at half the carrier's pitch, which adds tones below the note and
        // makes the voice rough.
        const double fm = 1 + 0.6 * mod.Next(hz * 0.5);
        if (i % 16 == 0) lp.Set(350 + 1300 * (0.5 + 0.5 * std::sin(TAU * 3 * t)) * env.At(t, 0.8), 2.5);
        const float e = env.At(t, 0.8);
        const float x = lp.Process(car.Next(hz * fm)) + 0.35f * breath.Process(rng.Noise());
        // The envelope is applied after the saturation, so the growl fades without losing its
        // distortion.
        m[i] = e * Saturate(1.4f * x, 1.8f);
    }
    return m;
}

/// An explosion: low-passed noise whose corner falls, a sub-bass thump and a crackle.
void AddBlast(Mono& m, double start, double t60, double bright, float gain, uint64_t seed) {
    AddNoise(
        m, start, t60, Biquad::Type::LowPass, [=](double t) { return 180 + bright * std::exp(-t / 0.12); },
        0.8, Fall(t60, 0.003), 0.9f * gain, seed);
    AddTone(m, start, t60 * 0.8, Wave::Sine, Glide(120, 38, 0.12), Fall(t60 * 0.75, 0.002), 1.0f * gain);
    // The crackle draws from seed + 1, so callers keep that number free: BossDie uses 99 and 101
    // for its two blasts.
    Rng rng(seed + 1);
    const size_t s0 = Samples(start);
    for (int k = 0; k < 40; ++k) {
        // The window for a grain widens with k while its level drops. The first lands within about
        // 9 ms at half gain, the last anywhere in 0.35 s at a fortieth of that, so the crackle is
        // dense and loud at the start and thins out.
        const size_t at = s0 + Samples(rng.Unit() * 0.35 * (k + 1) / 40.0);
        const float amp = gain * 0.5f * float(1.0 - k / 40.0);
        // A grain is 60 samples of noise with a linear fade. Unlike AddTone and AddNoise this loop
        // does not grow the buffer, so grains are cut at its end.
        for (size_t j = 0; j < 60 && at + j < m.size(); ++j)
            m[at + j] += amp * rng.Noise() * float(1 - j / 60.0);
    }
}

Mono Bomb() {
    Mono m(Samples(0.85), 0.0f);
    AddBlast(m, 0, 0.8, 3200, 1.0f, 77);
    // Saturating the finished sum, not each layer, lets thump and noise press on each other like
    // one loud sound.
    for (float& s : m) s = Saturate(s, 1.8f);
    return m;
}

Mono Rocket() {
    Mono m(Samples(0.65), 0.0f);
    AddNoise(m, 0, 0.06, Biquad::Type::HighPass, Const(1600), 0.7, Fall(0.05, 0.0005), 0.8f, 88);
    AddBlast(m, 0.005, 0.55, 2400, 0.8f, 89);
    for (float& s : m) s = Saturate(s, 1.6f);
    return m;
}

Mono BossDie() {
    Mono m(Samples(2.0), 0.0f);
    AddBlast(m, 0, 1.6, 4000, 1.0f, 99);
    AddBlast(m, 0.38, 1.0, 2500, 0.6f, 101);
    AddTone(m, 0, 1.5, Wave::Saw, Glide(190, 42, 0.5), Fall(1.4, 0.01), 0.35f);
    AddTone(m, 0, 1.2, Wave::Sine, Glide(75, 28, 0.4), Fall(1.1), 0.8f);
    Biquad lp(Biquad::Type::LowPass);
    lp.Set(2500, 0.7);
    // The filter softens the mix before it is driven, and the echo comes after, so the repeats are
    // not distorted again.
    for (float& s : m) s = Saturate(lp.Process(s), 1.5f);
    Echo(m, 0.19, 0.35f, 0.3f, 1500);
    return m;
}

Mono GunFire() {
    Mono m;
    AddTone(m, 0, 0.15, Wave::Square, Glide(1500, 260, 0.035), Fall(0.14, 0.001), 0.35f);
    AddNoise(m, 0, 0.03, Biquad::Type::HighPass, Const(2200), 0.7, Fall(0.02, 0.0005), 0.5f, 111);
    Biquad lp(Biquad::Type::LowPass);
    lp.Set(5000, 0.7);
    for (float& s : m) s = lp.Process(s);
    return m;
}

// Ties a resource name to the function that renders it. The two need not match: ball_break_02 is
// rendered by BallHit.
struct Recipe {
    const char* name;
    Mono (*render)();
    float peak;  // loudness in the mix: frequent sounds sit lower
};

}  // namespace

std::vector<Effect> RenderEffects() {
    static const Recipe RECIPES[] = {
        {"button_click_04", Click, 0.5f},
        {"ball_break_01", BallSplit, 0.75f},
        {"ball_break_02", BallHit, 0.45f},
        {"monster", Monster, 0.6f},
        {"gun_fire", GunFire, 0.6f},
        {"reward", Reward, 0.8f},
        {"boss_die", BossDie, 0.8f},
        {"bomb", Bomb, 0.8f},
        {"rocket", Rocket, 0.8f},
        {"coin_fly", CoinFly, 0.7f},
        {"success", Success, 0.8f},
        {"levelup", LevelUp, 0.8f},
        {"coin_collect", CoinCollect, 0.7f},
        {"appear", Appear, 0.6f},
    };
    std::vector<Effect> out;
    for (const auto& r : RECIPES) {
        Mono m = r.render();
        // A new filter for each effect keeps the end of one sound from leaking into the next.
        Biquad dc(Biquad::Type::HighPass);  // no sub-audible offset under the thumps
        dc.Set(30, 0.707);
        for (float& x : m) x = dc.Process(x);
        // The order of these steps matters. Trimming after the offset is gone lets silence fall
        // under the threshold, the fade must act on the final ends, and normalising last makes the
        // peak hold for the samples that are kept.
        TrimTail(m, 2e-4f, 0.02);
        FadeEdges(m, 0.0015, 0.015);
        Normalize(m, r.peak);
        out.push_back({std::string("Audios/Effect/") + r.name, std::move(m)});
    }
    return out;
}

}  // namespace qv::bake
