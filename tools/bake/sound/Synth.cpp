/*
 * Implements the per-sample generators and filters and the whole-signal effects of the
 * synthesiser. Oscillators and filters carry phase or history from one call to the next, so
 * samples must be requested in order, while the envelope is a pure function of time. Echo,
 * normalising, fading and trimming rewrite their signal in place; the reverb adds to a separate
 * output.
 */
#include "tools/bake/sound/Synth.h"

#include <algorithm>

namespace qv::bake {
namespace {

/// polyBLEP residual: removes the step discontinuity's aliasing around phase 0 (dt = phase increment).
double PolyBlep(double t, double dt) {
    // Just after the step the residual runs from -1 up to 0; just before it, from 0 up to 1.
    // Elsewhere it is zero.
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

}  // namespace

float Osc::Next(double hz) {
    // Capping the step at half a cycle keeps the two correction zones from overlapping and lets a
    // single subtraction wrap the phase.
    const double dt = std::min(0.5, hz / SAMPLE_RATE);
    const double p = _phase;
    double v = 0;
    switch (_wave) {
        case Wave::Sine:
            v = std::sin(TAU * p);
            break;
        case Wave::Triangle:
            v = p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
            break;
        case Wave::Saw:
            // The saw drops by 2 at the wrap, so the residual is subtracted: at p = 0 the result
            // is -1 + 1 = 0, the middle of the jump.
            v = 2 * p - 1 - PolyBlep(p, dt);
            break;
        case Wave::Square:
        case Wave::Pulse25: {
            const double duty = _wave == Wave::Square ? 0.5 : 0.25;
            v = p < duty ? 1.0 : -1.0;
            v += PolyBlep(p, dt);
            // q is the phase measured from the falling edge, wrapped into 0..1, so the same
            // residual serves there with opposite sign.
            double q = p - duty;
            if (q < 0) q += 1.0;
            v -= PolyBlep(q, dt);
            // High for a quarter and low for three quarters averages 0.25 - 0.75 = -0.5.
            if (_wave == Wave::Pulse25) v += 0.5;  // remove the duty cycle's offset
            break;
        }
    }
    _phase += dt;
    if (_phase >= 1.0) _phase -= 1.0;
    return static_cast<float>(v);
}

// Release starts from the level reached at `hold`, so a note let go during attack or decay doesn't
// jump. With the default settings and hold 0.055, the level is 1 - 0.3 * 0.5 = 0.85; halfway
// through release it is 0.85 * 0.25 = 0.2125.
float Adsr::At(double t, double hold) const {
    if (t < 0) return 0;
    auto held = [&](double u) {
        if (u < A) return u / A;
        if (u < A + D) return 1.0 - (1.0 - S) * (u - A) / D;
        return S;
    };
    if (t < hold) return static_cast<float>(held(t));
    const double level = held(hold);
    const double r = (t - hold) / R;
    return r >= 1 ? 0.0f : static_cast<float>(level * (1 - r) * (1 - r));
}

void Biquad::Set(double hz, double q) {
    // Staying below half the sample rate keeps sin(w), and with it alpha, positive for a positive
    // q.
    hz = std::clamp(hz, 10.0, SAMPLE_RATE * 0.45);
    const double w = TAU * hz / SAMPLE_RATE, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (_type) {
        case Type::LowPass:
            _b0 = (1 - cw) / 2, _b1 = 1 - cw, _b2 = (1 - cw) / 2;
            break;
        case Type::HighPass:
            _b0 = (1 + cw) / 2, _b1 = -(1 + cw), _b2 = (1 + cw) / 2;
            break;
        case Type::BandPass:
            _b0 = alpha, _b1 = 0, _b2 = -alpha;
            break;
    }
    _b0 /= a0, _b1 /= a0, _b2 /= a0;
    _a1 = -2 * cw / a0, _a2 = (1 - alpha) / a0;
}

// History holds past inputs and outputs rather than coefficient-dependent state, so it stays
// meaningful when Set is called between samples.
float Biquad::Process(float x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1, _x1 = x, _y2 = _y1, _y1 = y;
    return static_cast<float>(y);
}

// The slot is read before it is overwritten, so the line length is the delay. At 0.25 s, feedback
// 0.5 and mix 0.4, an impulse of 1 returns as 0.4 after 11025 samples, then as about 0.2 in total,
// spread out by the damping.
void Echo(Mono& signal, double seconds, float feedback, float mix, double dampHz) {
    std::vector<float> line(std::max<size_t>(1, Samples(seconds)), 0.0f);
    OnePole damp;
    damp.Set(dampHz);
    size_t pos = 0;
    for (float& s : signal) {
        const float delayed = line[pos];
        line[pos] = s + damp.Process(delayed) * feedback;
        pos = (pos + 1) % line.size();
        s += delayed * mix;
    }
}

void Echo(Stereo& signal, double seconds, float feedback, float mix, double dampHz) {
    // Ping-pong: the left input echoes right, then left again.
    const size_t n = std::max<size_t>(1, Samples(seconds));
    std::vector<float> a(n, 0.0f), b(n, 0.0f);
    OnePole da, db;
    da.Set(dampHz), db.Set(dampHz);
    size_t pos = 0;
    for (size_t i = 0; i < signal.Size(); ++i) {
        const float outA = a[pos], outB = b[pos];
        const float in = 0.5f * (signal.L[i] + signal.R[i]);
        // The mono sum enters line a only, and each line feeds the other: repeats are heard left
        // after one delay, right after two, left after three.
        a[pos] = in + db.Process(outB) * feedback;
        b[pos] = da.Process(outA) * feedback;
        pos = (pos + 1) % n;
        signal.L[i] += outA * mix;
        signal.R[i] += outB * mix;
    }
}

Reverb::Reverb(double size, float feedback, float damping) : _feedback(feedback), _damp(damping) {
    // Freeverb's tunings (at 44.1 kHz), with the right channel spread by 23 samples.
    static const int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int ALLPASS[] = {556, 441, 341};
    // At size 0.5 the scale is 0.85, making the first comb 948 samples left and 968 right. The
    // all-passes keep their length. Feedback must stay below 1 for the combs to die away.
    const double scale = 0.5 + size * 0.7;
    for (int c : COMBS) {
        _combsL.push_back({std::vector<float>(size_t(c * scale), 0.0f)});
        _combsR.push_back({std::vector<float>(size_t((c + 23) * scale), 0.0f)});
    }
    for (int a : ALLPASS) {
        _allL.push_back({std::vector<float>(size_t(a), 0.0f)});
        _allR.push_back({std::vector<float>(size_t(a + 23), 0.0f)});
    }
}

// Line contents survive between calls, so a later call continues the earlier tail. The tail is
// rendered only as far as `send` reaches, which therefore needs trailing silence to let it ring
// out.
void Reverb::Process(const Mono& send, Stereo& out, float wet) {
    auto run = [&](std::vector<Line>& combs, std::vector<Line>& alls, float x) {
        float acc = 0;
        for (auto& c : combs) {
            const float y = c.buf[c.pos];
            // The low-pass sits inside the loop, so highs fade faster with every pass.
            c.store = y * (1 - _damp) + c.store * _damp;
            c.buf[c.pos] = x + c.store * _feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            acc += y;
        }
        for (auto& a : alls) {
            const float b = a.buf[a.pos];
            a.buf[a.pos] = acc + b * 0.5f;
            a.pos = (a.pos + 1) % a.buf.size();
            acc = b - acc;
        }
        return acc;
    };
    const size_t n = std::min(send.size(), out.Size());
    for (size_t i = 0; i < n; ++i) {
        // Scaled down because six comb outputs are summed.
        const float x = send[i] * 0.05f;
        out.L[i] += run(_combsL, _allL, x) * wet;
        out.R[i] += run(_combsR, _allR, x) * wet;
    }
}

void Normalize(Mono& signal, float peak) {
    float m = 0;
    for (float s : signal) m = std::max(m, std::abs(s));
    if (m < 1e-9f) return;
    for (float& s : signal) s *= peak / m;
}

// One gain from the louder channel serves both, which preserves the stereo balance.
void Normalize(Stereo& signal, float peak) {
    float m = 0;
    for (size_t i = 0; i < signal.Size(); ++i)
        m = std::max({m, std::abs(signal.L[i]), std::abs(signal.R[i])});
    if (m < 1e-9f) return;
    for (size_t i = 0; i < signal.Size(); ++i) signal.L[i] *= peak / m, signal.R[i] *= peak / m;
}

// The outermost samples become exactly 0. Fades longer than the signal are cut to its length, and
// a zero-length fade skips its loop and the division.
void FadeEdges(Mono& signal, double inSeconds, double outSeconds) {
    const size_t n = signal.size();
    const size_t fi = std::min(n, Samples(inSeconds)), fo = std::min(n, Samples(outSeconds));
    for (size_t i = 0; i < fi; ++i) signal[i] *= float(i) / float(fi);
    for (size_t i = 0; i < fo; ++i) signal[n - 1 - i] *= float(i) / float(fo);
}

// If nothing reaches the threshold, `last` stays 0 and at most `keepSeconds` remain. The signal is
// never lengthened.
void TrimTail(Mono& signal, float threshold, double keepSeconds) {
    size_t last = 0;
    for (size_t i = 0; i < signal.size(); ++i)
        if (std::abs(signal[i]) >= threshold) last = i;
    signal.resize(std::min(signal.size(), last + Samples(keepSeconds)));
}

}  // namespace qv::bake
