/*
 * Composes three looping background tunes and renders them to stereo. A song function fills a Song
 * with parts, which pair an instrument with a list of notes, and with drum hits, all placed on a
 * grid of sixteenth steps. MelodyWriter makes the lead lines from a seeded generator, so a tune is
 * fixed by its seed, plan, rhythms and chords. RenderSong turns steps into samples, mixes parts,
 * drums, echo and reverb, and cuts out one seamless loop. RenderMusic selects the song and sets
 * the final level.
 */
#include "tools/bake/sound/Music.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

namespace qv::bake {
namespace {

// ---------------------------------------------------------------- harmony

constexpr std::array<int, 7> MAJOR = {0, 2, 4, 5, 7, 9, 11};
// Semitone offsets of the seven degrees above the key's root, here for the natural minor scale.
constexpr std::array<int, 7> MINOR = {0, 2, 3, 5, 7, 8, 10};

/// A key: the MIDI note of degree 0 and the scale. Degrees may run past 7 (next octave) or below 0.
struct Key {
    int root;
    // Not owned: the songs point it at MAJOR or MINOR, which live as long as the program, so a Key
    // can be copied freely.
    const std::array<int, 7>* scale;
    int Midi(int degree) const {
        // Integer division rounds towards zero, so negative degrees need their own formula to
        // round down. Degree -1 gives octave -1 and index 6, the seventh note just below the root;
        // degree -7 gives octave -1 and index 0.
        const int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        return root + 12 * oct + (*scale)[size_t(degree - 7 * oct)];
    }
};

/// Degrees of the chord on `chordRoot` (triad, or with its seventh).
std::vector<int> ChordDegrees(int chordRoot, bool seventh) {
    // Chords are built by taking every other degree. Values above 6 are fine, as Key::Midi carries
    // them into the next octave: root 5 gives 5, 7 and 9.
    std::vector<int> d = {chordRoot, chordRoot + 2, chordRoot + 4};
    if (seventh) d.push_back(chordRoot + 6);
    return d;
}

bool IsChordTone(int degree, int chordRoot, bool seventh) {
    // The second modulo brings negative differences into 0..6, so the test ignores octaves. Degree
    // 7 over chord root 3 gives 4, the chord's fifth.
    const int rel = ((degree - chordRoot) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4 || (seventh && rel == 6);
}

/// The chord's notes voiced as close as possible around `centre` (MIDI), for smooth voice leading.
std::vector<int> Voicing(const Key& key, int chordRoot, bool seventh, int centre) {
    std::vector<int> out;
    for (int d : ChordDegrees(chordRoot, seventh)) {
        // The two loops fold each note into the twelve semitones from centre - 6 up to centre + 5,
        // where it has exactly one place. In C major around 68, the chord on degree 4 is 67, 71,
        // 74; the 74 drops to 62 and the sorted result is 62, 67, 71.
        int m = key.Midi(d);
        while (m < centre - 6) m += 12;
        while (m >= centre + 6) m -= 12;
        out.push_back(m);
    }
    // Folding can put the notes out of order, and SongChip's arpeggio counts on getting them from
    // low to high.
    std::sort(out.begin(), out.end());
    return out;
}

// ---------------------------------------------------------------- arrangement

struct Note {
    double step;    // 16th-note steps from the loop's start
    double length;  // in steps
    int midi;
    float velocity;
};

// A new drum needs a sound in AddDrum and a place in MixOf, where it would otherwise get full
// gain, centre position and no reverb.
enum class Drum { Kick, Snare, Clap, HatClosed, HatOpen, Shaker, Crash };
struct Hit {
    double step;
    Drum drum;
    float velocity;
};

/// An instrument adds one note into a mono buffer at sample `at`, held `hold` seconds.
using Instrument =
    std::function<void(Mono& out, size_t at, double hold, double hz, float velocity, uint64_t seed)>;

// The songs fill this by position, as instrument, notes, gain, pan, reverb, echo, duck, so
// reordering the fields changes their mixes. Pan must stay within -1..1, because RenderSong takes
// square roots of 1 - pan and 1 + pan.
struct Part {
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1, pan = 0, reverb = 0;
    float echo = 0;     // ping-pong echo mix (dotted eighth)
    bool duck = false;  // ducks under the kick (the "pumping" of dance music)
};

// The bars count sets the loop's length, and the song functions must fill that many bars
// themselves, including the melody plan, where one letter covers two bars.
struct Song {
    std::string path;
    int bpm = 120;
    int bars = 16;
    double swing = 0;  // 0..0.5 of a step: every second 16th is late by this much
    std::vector<Part> parts;
    std::vector<Hit> drums;
    float drumGain = 1;
};

// ---------------------------------------------------------------- instruments

void Render(Mono& out, size_t at, double seconds, const std::function<float(double t, size_t i)>& sample) {
    // The note is cut at the buffer's end and the buffer is not grown. The comparison guards the
    // unsigned subtraction, so a start beyond the end renders nothing instead of wrapping to a
    // huge count.
    const size_t n = std::min(Samples(seconds), out.size() > at ? out.size() - at : 0);
    // Samples are asked for strictly in order, once each, which lets the callbacks keep
    // oscillators, filters and phases running from call to call.
    for (size_t i = 0; i < n; ++i) out[at + i] += sample(double(i) / SAMPLE_RATE, i);
}

Instrument BassPluck() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        // Envelope, oscillators and filter are created inside the returned function, once per
        // note, so overlapping notes do not disturb each other. The other instruments follow the
        // same pattern.
        const Adsr env{0.004, 0.12, 0.55, 0.05};
        Osc saw(Wave::Saw), sq(Wave::Square), sub(Wave::Sine);
        Biquad lp(Biquad::Type::LowPass);
        Render(out, at, env.Length(hold), [&](double t, size_t i) {
            // Velocity scales the sweep as well as the loudness, so harder notes are brighter: at
            // velocity 1 the corner starts at 1960 Hz and closes towards 260 Hz.
            if (i % 16 == 0) lp.Set(260 + 1700 * std::exp(-t / 0.07) * vel, 1.3);
            const float x = lp.Process(0.6f * saw.Next(hz) + 0.4f * sq.Next(hz * 0.5));
            // The sine an octave below skips the low-pass, so the weight of the note stays even
            // while the filter moves.
            return vel * env.At(t, hold) * (x + 0.5f * sub.Next(hz * 0.5));
        });
    };
}

Instrument BassRound() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        const Adsr env{0.006, 0.25, 0.5, 0.07};
        Osc s(Wave::Sine), tr(Wave::Triangle);
        Render(out, at, env.Length(hold), [&](double t, size_t) {
            // Saturation comes before velocity and envelope, so the tone colour stays the same
            // from loud to quiet.
            return vel * env.At(t, hold) * Saturate(0.8f * s.Next(hz) + 0.35f * tr.Next(hz * 2), 1.6f);
        });
    };
}

Instrument BassChip() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        const Adsr env{0.002, 0.05, 0.8, 0.02};
        Osc tr(Wave::Triangle);
        Render(out, at, env.Length(hold),
               [&](double t, size_t) { return vel * env.At(t, hold) * tr.Next(hz); });
    };
}

Instrument ChordStab() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        const Adsr env{0.004, 0.16, 0.25, 0.12};
        Osc a(Wave::Saw), b(Wave::Saw, 0.33), c(Wave::Square, 0.5);
        Biquad lp(Biquad::Type::LowPass);
        Render(out, at, env.Length(hold), [&](double t, size_t i) {
            const float e = env.At(t, hold);
            if (i % 16 == 0) lp.Set(900 + 2600 * e, 0.8);
            // The two saws sit 0.4 % below and above the note, and their beating widens the chord
            // while the square holds the true pitch.
            return vel * e *
                   lp.Process(0.4f * a.Next(hz * 0.996) + 0.4f * b.Next(hz * 1.004) + 0.2f * c.Next(hz));
        });
    };
}

Instrument ElectricPiano() {
    // Two-operator FM: a bell-like attack that mellows into a sine.
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        const double release = 0.25;
        Osc mod(Wave::Sine), tine(Wave::Sine);
        double phase = 0;
        Render(out, at, hold + release, [&](double t, size_t) {
            // The modulation depth sets the brightness. At velocity 1 it starts at 2.0 and fades
            // with a time constant of 0.35 s; softer notes start nearer to a plain sine.
            const double index = (0.4 + 1.6 * vel) * std::exp(-t / 0.35);
            // The second term is the metallic strike: a partial at 14 times the pitch that is
            // mostly gone after 30 ms.
            const double m = index * mod.Next(hz) + 0.25 * std::exp(-t / 0.03) * tine.Next(hz * 14);
            phase += hz / SAMPLE_RATE;
            // Decay may still be sounding when the note is let go, so this ramp runs from 1 at the
            // end of the hold to 0 at the end of the render, which avoids a click.
            const double rel = t > hold ? std::max(0.0, 1 - (t - hold) / release) : 1.0;
            return static_cast<float>(vel * Decay(t, 2.5, 0.003) * rel * std::sin(TAU * phase + m));
        });
    };
}

Instrument Pad() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        const Adsr env{0.35, 0.5, 0.8, 0.6};
        Osc a(Wave::Saw), b(Wave::Saw, 0.5);
        Biquad lp(Biquad::Type::LowPass);
        // The corner does not move in this voice, so it is set once and not inside the sample
        // loop.
        lp.Set(1100, 0.7);
        Render(out, at, env.Length(hold), [&](double t, size_t) {
            return vel * env.At(t, hold) * lp.Process(0.5f * a.Next(hz * 0.995) + 0.5f * b.Next(hz * 1.005));
        });
    };
}

Instrument ChipArp() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        Osc p(Wave::Pulse25);
        // The decay has a fixed length, so hold decides just where the note is cut. In SongChip a
        // note lasts 0.064 + 0.12 s, longer than the 0.16 s given to Decay.
        Render(out, at, hold + 0.12,
               [&](double t, size_t) { return vel * Decay(t, 0.16, 0.001) * p.Next(hz); });
    };
}

Instrument SquareLead(Wave wave) {
    return [wave](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        const Adsr env{0.01, 0.12, 0.7, 0.09};
        Osc o(wave), sub(Wave::Triangle);
        Biquad lp(Biquad::Type::LowPass);
        lp.Set(3800, 0.7);
        Render(out, at, env.Length(hold), [&](double t, size_t) {
            // The sine counts from the moment the vibrato starts, so it begins at zero and the
            // pitch does not jump at 0.18 s.
            const double vib = t > 0.18 ? 1 + 0.006 * std::sin(TAU * 5.8 * (t - 0.18)) : 1.0;
            return vel * env.At(t, hold) * lp.Process(0.7f * o.Next(hz * vib) + 0.3f * sub.Next(hz * vib));
        });
    };
}

Instrument Mallet() {
    return [](Mono& out, size_t at, double hold, double hz, float vel, uint64_t) {
        Osc mod(Wave::Sine);
        double phase = 0;
        // The length follows the hold but stops at 0.9 s, while the loudness comes from the decay
        // alone, as with a struck bar.
        Render(out, at, std::min(hold + 0.3, 0.9), [&](double t, size_t) {
            // A modulator two octaves up dies within a few hundredths of a second, leaving a hard
            // strike and then a nearly pure sine.
            const double m = 2.2 * std::exp(-t / 0.025) * mod.Next(hz * 4);
            phase += hz / SAMPLE_RATE;
            return static_cast<float>(vel * Decay(t, 0.7, 0.001) * std::sin(TAU * phase + m));
        });
    };
}

void AddDrum(Mono& out, size_t at, Drum drum, float vel, uint64_t seed) {
    // The noise depends on the seed alone, so giving each hit its own seed keeps repeated drums
    // from sounding identical.
    Rng rng(seed);
    switch (drum) {
        case Drum::Kick: {
            Osc s(Wave::Sine);
            Render(out, at, 0.4, [&](double t, size_t) {
                // The pitch drops from 161 Hz towards 46 Hz with a time constant of 28 ms; this
                // fast fall is what makes a sine sound like a drum.
                const double hz = 46 + 115 * std::exp(-t / 0.028);
                // The beater's click is noise that fades out linearly over the first 4 ms.
                const float click = t < 0.004 ? 0.4f * rng.Noise() * float(1 - t / 0.004) : 0.0f;
                return vel * (Decay(t, 0.38, 0.001) * Saturate(1.3f * s.Next(hz), 1.4f) + click);
            });
            break;
        }
        case Drum::Snare: {
            Biquad bp(Biquad::Type::BandPass);
            bp.Set(1900, 0.7);
            Osc tone(Wave::Triangle);
            Render(out, at, 0.25, [&](double t, size_t) {
                // The noise lasts longer than the drum's body: the 185 Hz tone is given 0.08 s,
                // the noise 0.2 s.
                return vel * (Decay(t, 0.2, 0.001) * 1.4f * bp.Process(rng.Noise()) +
                              0.5f * Decay(t, 0.08, 0.001) * tone.Next(185));
            });
            break;
        }
        case Drum::Clap: {
            Biquad bp(Biquad::Type::BandPass);
            bp.Set(1300, 1.1);
            Render(out, at, 0.28, [&](double t, size_t) {
                double e = Decay(t - 0.021, 0.16, 0.001);
                // Three short bursts at 0, 9 and 17 ms imitate several hands before the longer
                // tail that is timed from 21 ms. The comparison acts as a factor of 0 or 1, so a
                // burst adds nothing before its start.
                for (double b : {0.0, 0.009, 0.017}) e += Decay(t - b, 0.018, 0.0005) * (t >= b);
                return vel * float(e) * 1.6f * bp.Process(rng.Noise());
            });
            break;
        }
        case Drum::HatClosed:
        case Drum::HatOpen:
        case Drum::Crash: {
            Biquad hp(Biquad::Type::HighPass);
            // The hats and the crash are the same filtered noise. The crash differs by its lower
            // corner, and the life below separates all three.
            hp.Set(drum == Drum::Crash ? 4500 : 7200, 0.8);
            const double life = drum == Drum::HatClosed ? 0.045 : drum == Drum::HatOpen ? 0.28 : 1.6;
            Render(out, at, life,
                   [&](double t, size_t) { return vel * Decay(t, life, 0.0008) * hp.Process(rng.Noise()); });
            break;
        }
        case Drum::Shaker: {
            Biquad bp(Biquad::Type::BandPass);
            bp.Set(6500, 1.0);
            Render(out, at, 0.09, [&](double t, size_t) {
                // The level ramps up over 12 ms before it decays, giving a soft swish where the
                // other drums have a sharp attack.
                const double e = t < 0.012 ? t / 0.012 : std::exp(-(t - 0.012) / 0.022);
                return vel * float(e) * 1.3f * bp.Process(rng.Noise());
            });
            break;
        }
    }
}

/// Where each drum sits in the stereo field and how much room it gets.
struct DrumMix {
    float gain, pan, reverb;
};
// Pan and reverb are read as in Part: RenderSong scales the reverb send by the gain too, so
// turning a drum down also turns down its room.
DrumMix MixOf(Drum d) {
    switch (d) {
        case Drum::Kick:
            return {1.0f, 0.0f, 0.0f};
        case Drum::Snare:
            return {0.55f, 0.05f, 0.25f};
        case Drum::Clap:
            return {0.5f, -0.05f, 0.3f};
        case Drum::HatClosed:
            return {0.22f, 0.3f, 0.05f};
        case Drum::HatOpen:
            return {0.2f, 0.3f, 0.1f};
        case Drum::Shaker:
            return {0.18f, -0.35f, 0.1f};
        case Drum::Crash:
            return {0.2f, -0.2f, 0.2f};
    }
    // Reached just when the value matches none of the cases above.
    return {1, 0, 0};
}

// ---------------------------------------------------------------- melody

/// A phrase: onsets, lengths (steps) and scale degrees, relative to the phrase's start.
struct Phrase {
    std::vector<Note> notes;  // midi holds the scale degree here
};

/// Picks 2-bar rhythms from `rhythms` (onset lists in steps; lengths run to the next onset) and fits
/// pitches: chord tones on the beat, steps of the scale between, within [lo, hi] degrees.
class MelodyWriter {
public:
    // Low and high are scale degrees, not MIDI notes, and both are allowed. Key and chords are
    // copied, so the writer does not depend on the caller's objects afterwards. The chord list
    // holds one entry per bar and must not be empty.
    MelodyWriter(const Key& key, const std::vector<int>& chords, bool sevenths, int lo, int hi, uint64_t seed)
        : _key(key), _chords(chords), _sevenths(sevenths), _lo(lo), _hi(hi), _rng(seed) {}

    /// Writes the whole tune from a plan like "AaBA": a capital letter is a new (or repeated) phrase,
    /// the small letter a variant of it with a new ending. Each letter is two bars.
    std::vector<Note> Write(const std::string& plan, const std::vector<std::vector<int>>& rhythms) {
        // Phrases are kept under their capital letter, in degrees and relative to their own start,
        // so they can be reused over other bars.
        std::map<char, Phrase> made;
        std::vector<Note> out;
        for (size_t p = 0; p < plan.size(); ++p) {
            const char c = plan[p];
            const char base = static_cast<char>(std::toupper(c));
            const int bar0 = int(p) * 2;
            Phrase ph;
            if (!made.count(base)) {
                // The first time a letter turns up, in either case, its phrase is invented. The
                // rhythm list must not be empty.
                ph = Invent(bar0, rhythms[size_t(_rng.Range(0, int(rhythms.size())))]);
                made[base] = ph;
            } else {
                // Even an exact repeat is refitted, because the chords under the new bars may
                // differ. The stored phrase stays as first invented, so changes do not pile up
                // from one repeat to the next.
                ph = Refit(made[base], bar0, c != base);
            }
            const bool last = p + 1 == plan.size();
            if (last) EndOnTonic(ph);
            // Here phrase time becomes song time and degrees become MIDI notes: a note at step 3
            // of the third phrase lands on step 4 * 16 + 3 = 67.
            for (Note n : ph.notes) {
                n.step += bar0 * 16;
                n.midi = _key.Midi(n.midi);
                out.push_back(n);
            }
        }
        return out;
    }

private:
    int ChordAt(int bar) const { return _chords[size_t(bar) % _chords.size()]; }

    int NearestChordTone(int from, int chord, int bias) {
        // Searches outwards one degree at a time and tries the bias side first at each distance.
        // From degree 10 over chord root 0, bias 1 finds 11 and bias -1 finds 9. If nothing fits
        // inside the range, the starting degree comes back unchanged.
        for (int d = 0; d < 7; ++d)
            for (int s : {bias, -bias}) {
                const int c = from + s * d;
                if (c >= _lo && c <= _hi && IsChordTone(c, chord, _sevenths)) return c;
            }
        return from;
    }

    /// Next pitch after `prev`: mostly towards `target` (the phrase's contour), chord tones on the beat.
    int Pitch(int prev, double step, int bar0, int target) {
        // A phrase spans two bars, so steps from 16 on take the chord of the second one.
        const int chord = ChordAt(bar0 + int(step) / 16);
        const bool strong = std::fmod(step, 4.0) == 0;
        int dir = target > prev ? 1 : target < prev ? -1 : (_rng.Chance(0.5) ? 1 : -1);
        // About a quarter of the moves go against the contour. The range checks below must come
        // after this, so that a random turn cannot push the line further past an edge.
        if (_rng.Chance(0.25)) dir = -dir;
        if (prev >= _hi - 1) dir = -1;
        if (prev <= _lo + 1) dir = 1;
        if (strong) return NearestChordTone(prev + dir * _rng.Range(0, 3), chord, dir);
        const int leap = _rng.Chance(0.65) ? 1 : 2;
        // Off the beat the line moves by one or two degrees whether or not that hits a chord tone;
        // such notes pass between the strong ones.
        return std::clamp(prev + dir * leap, _lo, _hi);
    }

    /// An arch over the phrase: rises to a peak somewhere in its middle and comes back down.
    int Contour(double step, int start, int height, double peakAt) const {
        // The phrase is 32 steps long, and peakAt must lie strictly between 0 and 1 or a division
        // by zero follows. With start 9, height 4 and peakAt 0.5, step 8 gives x = 0.25, half the
        // rise, so degree 11 if the range allows it.
        const double x = step / 32.0;
        const double up = x < peakAt ? x / peakAt : (1 - x) / (1 - peakAt);
        return std::clamp(start + int(std::lround(height * up)), _lo, _hi);
    }

    Phrase Invent(int bar0, const std::vector<int>& onsets) {
        Phrase ph;
        // Starts in the lower part of the range to leave room for the arch. The max keeps the
        // random range from being empty when low and high are close together.
        const int start = _lo + _rng.Range(1, std::max(2, (_hi - _lo) / 2));
        const int height = _rng.Range(3, 7);
        const double peakAt = 0.35 + 0.3 * _rng.Unit();
        int prev = start;
        for (size_t i = 0; i < onsets.size(); ++i) {
            const double step = onsets[i];
            const double next = i + 1 < onsets.size() ? onsets[i + 1] : 32.0;
            // A note runs to the next onset but at most 6 steps, less 0.3 for a small gap, and
            // never under 1 step. Onsets 0 and 3 give 2.7, a last onset at 24 gives 5.7, and
            // neighbours one step apart give 1.
            const double len = std::max(1.0, std::min(next - step, 6.0) - 0.3);
            prev = Pitch(prev, step, bar0, Contour(step, start, height, peakAt));
            // Notes on steps 0, 8, 16 and 24 get full velocity, the others 0.75.
            ph.notes.push_back({step, len, prev, 0.75f + 0.25f * (std::fmod(step, 8.0) == 0)});
        }
        return ph;
    }

    /// The same phrase over other chords: strong notes that clash move to the nearest chord tone; a
    /// variant also gets a new last quarter.
    Phrase Refit(const Phrase& src, int bar0, bool variant) {
        Phrase ph = src;
        int prev = ph.notes.empty() ? (_lo + _hi) / 2 : ph.notes[0].midi;
        for (auto& n : ph.notes) {
            // Step 24 begins the last two beats of the second bar. From there a variant draws new
            // pitches that lean towards the middle of the range, while the rhythm stays as it was.
            if (variant && n.step >= 24) {
                n.midi = Pitch(prev, n.step, bar0, (_lo + _hi) / 2);
            } else if (std::fmod(n.step, 4.0) == 0) {
                const int chord = ChordAt(bar0 + int(n.step) / 16);
                // Clashes are repaired on the beat alone; notes between beats keep their pitch as
                // passing notes, so the phrase stays recognisable.
                if (!IsChordTone(n.midi, chord, _sevenths)) n.midi = NearestChordTone(n.midi, chord, 1);
            }
            prev = n.midi;
        }
        return ph;
    }

    void EndOnTonic(Phrase& ph) {
        if (ph.notes.empty()) return;
        Note& n = ph.notes.back();
        int best = n.midi;
        // Looks for the nearest degree divisible by 7, the key's root in some octave, within the
        // range. Degree 12 in 7..16 tests distances 0 and 1 in vain and then finds 14. With no
        // root in range the note is left alone.
        for (int d = 0; d < 7; ++d) {
            if (((n.midi - d) % 7 + 7) % 7 == 0 && n.midi - d >= _lo) {
                best = n.midi - d;
                break;
            }
            if (((n.midi + d) % 7 + 7) % 7 == 0 && n.midi + d <= _hi) {
                best = n.midi + d;
                break;
            }
        }
        n.midi = best;
    }

    Key _key;
    std::vector<int> _chords;
    bool _sevenths;
    int _lo, _hi;
    Rng _rng;
};

// ---------------------------------------------------------------- the songs

/// One chord per bar, from a progression repeated over the song.
int ChordOfBar(const std::vector<int>& progression, int bar) {
    // Bars past the end wrap around, so SongFunk can ask for the bar after the last one and gets
    // the chord that opens the loop.
    return progression[size_t(bar) % progression.size()];
}

/// Bright, four-on-the-floor pop in C major, 118 bpm: pumping chord stabs, octave bass, a square lead.
Song SongBright() {
    Song s;
    s.path = "Audios/background";
    s.bpm = 118;
    s.bars = 16;
    const Key key{60, &MAJOR};
    const std::vector<int> prog = {0, 4, 5, 3};  // I V vi IV

    Part bass{BassPluck(), {}, 0.55f, 0.0f, 0.0f};
    Part stabs{ChordStab(), {}, 0.24f, 0.0f, 0.3f, 0.12f, true};
    Part lead{SquareLead(Wave::Square), {}, 0.2f, 0.0f, 0.25f, 0.18f};
    for (int bar = 0; bar < s.bars; ++bar) {
        const int c = ChordOfBar(prog, bar);
        // Two octaves below the chord's root: 36 for the first chord.
        const int r = key.Midi(c) - 24;
        // Semitones above the bass root, one for each eighth note: the root, its octave and one
        // fifth.
        const int pattern[8] = {0, 0, 12, 0, 0, 12, 7, 12};
        for (int i = 0; i < 8; ++i)
            bass.notes.push_back({double(bar * 16 + i * 2), 1.6, r + pattern[i], i % 2 ? 0.8f : 1.0f});
        // The stabs fall halfway between the four kicks of the bar, and the part also ducks, so
        // chord and kick take turns.
        for (int st : {2, 6, 10, 14})
            for (int m : Voicing(key, c, false, 68))
                stabs.notes.push_back({double(bar * 16 + st), 1.2, m, 0.9f});
        for (int b = 0; b < 4; ++b) s.drums.push_back({double(bar * 16 + b * 4), Drum::Kick, 1.0f});
        s.drums.push_back({double(bar * 16 + 4), Drum::Clap, 1.0f});
        s.drums.push_back({double(bar * 16 + 12), Drum::Clap, 1.0f});
        for (int st = 0; st < 16; ++st) {
            // The open hat replaces the closed one on the third sixteenth of each beat, where the
            // stabs sound too.
            const bool off = st % 4 == 2;
            if (off)
                s.drums.push_back({double(bar * 16 + st), Drum::HatOpen, 0.8f});
            else
                s.drums.push_back({double(bar * 16 + st), Drum::HatClosed, st % 2 ? 0.45f : 0.7f});
        }
    }
    // A snare run into the top of the loop, and a crash where it starts again.
    for (int st = 12; st < 16; ++st)
        s.drums.push_back({double(15 * 16 + st), Drum::Snare, 0.4f + 0.15f * (st - 12)});
    s.drums.push_back({0, Drum::Crash, 0.8f});
    s.drums.push_back({8 * 16, Drum::Crash, 0.6f});

    MelodyWriter mw(key, prog, false, 7, 16, 1001);
    // Eight letters of two bars fill the 16 bars exactly; a change to the bar count needs a plan
    // to match. Each rhythm lists rising onsets below 32, since a note's length is measured to the
    // next onset.
    lead.notes = mw.Write("AaBAAaBC", {{0, 3, 6, 8, 10, 12, 16, 19, 22, 24},
                                       {0, 2, 4, 7, 10, 12, 14, 16, 20, 24, 26},
                                       {2, 4, 6, 8, 12, 16, 18, 20, 22, 24, 28}});
    s.parts = {bass, stabs, lead};
    return s;
}

/// Laid-back swung funk in F major, 96 bpm: electric piano sevenths, a round syncopated bass, mallets.
Song SongFunk() {
    Song s;
    s.path = "Audios/background2";
    s.bpm = 96;
    s.bars = 16;
    // At 96 bpm a step is 0.156 s, so the second sixteenth of each pair comes about 44 ms late.
    s.swing = 0.28;
    const Key key{53, &MAJOR};
    const std::vector<int> prog = {1, 4, 0, 5};  // ii7 V7 Imaj7 vi7

    Part bass{BassRound(), {}, 0.6f, 0.0f, 0.0f};
    Part keys{ElectricPiano(), {}, 0.2f, -0.1f, 0.35f, 0.1f};
    Part pad{Pad(), {}, 0.07f, 0.15f, 0.4f};
    Part lead{Mallet(), {}, 0.3f, 0.1f, 0.3f, 0.2f};
    for (int bar = 0; bar < s.bars; ++bar) {
        const int c = ChordOfBar(prog, bar), next = ChordOfBar(prog, bar + 1);
        // Roots above 45 drop another octave, which keeps the bass line in one low register: the
        // four chords give 43, 36, 41 and 38.
        const int r = key.Midi(c) - 12 + (key.Midi(c) - 12 > 45 ? -12 : 0);
        const int nextRoot = key.Midi(next) - 12 + (key.Midi(next) - 12 > 45 ? -12 : 0);
        const double b0 = bar * 16;
        bass.notes.push_back({b0 + 0, 2.6, r, 1.0f});
        bass.notes.push_back({b0 + 3, 0.8, r + 12, 0.6f});
        bass.notes.push_back({b0 + 6, 1.6, r, 0.85f});
        bass.notes.push_back({b0 + 8, 1.6, r + 7, 0.9f});
        bass.notes.push_back({b0 + 11, 0.8, r + 12, 0.6f});
        bass.notes.push_back({b0 + 12, 1.6, r + 7, 0.85f});
        bass.notes.push_back({b0 + 14, 1.6, nextRoot - 1, 0.7f});  // leading tone into the next bar
        const auto v = Voicing(key, c, true, 64);
        // Start and length in steps of the three chord hits in a bar; the short middle one is
        // played softer.
        for (auto [st, len] : {std::pair{0.0, 5.5}, {6.0, 1.5}, {10.0, 5.5}})
            for (int m : v) keys.notes.push_back({b0 + st, len, m, st == 6.0 ? 0.6f : 0.8f});
        for (int m : Voicing(key, c, false, 72)) pad.notes.push_back({b0, 15.5, m, 0.8f});
        s.drums.push_back({b0 + 0, Drum::Kick, 1.0f});
        s.drums.push_back({b0 + 7, Drum::Kick, 0.7f});
        s.drums.push_back({b0 + 10, Drum::Kick, 0.85f});
        s.drums.push_back({b0 + 4, Drum::Snare, 1.0f});
        s.drums.push_back({b0 + 12, Drum::Snare, 1.0f});
        // A quiet extra snare on the last sixteenth of every second bar leads into the next.
        if (bar % 2) s.drums.push_back({b0 + 15, Drum::Snare, 0.3f});
        for (int st = 0; st < 16; ++st) s.drums.push_back({b0 + st, Drum::Shaker, st % 2 ? 0.55f : 0.9f});
        if (bar % 4 == 3) s.drums.push_back({b0 + 14, Drum::HatOpen, 0.6f});
    }
    MelodyWriter mw(key, prog, true, 7, 15, 2002);
    lead.notes = mw.Write("AaBbAaCA", {{0, 3, 6, 10, 12, 14, 19, 22, 24},
                                       {2, 4, 7, 10, 14, 16, 18, 20, 26},
                                       {0, 1, 3, 6, 8, 11, 16, 17, 19, 22, 24}});
    s.parts = {bass, keys, pad, lead};
    return s;
}

/// Energetic chiptune in E minor, 140 bpm: sixteenth arpeggios, triangle bass, a pulse lead.
Song SongChip() {
    Song s;
    s.path = "Audios/background3";
    s.bpm = 140;
    s.bars = 24;
    const Key key{64, &MINOR};
    const std::vector<int> prog = {0, 5, 2, 6};  // i VI III VII

    Part bass{BassChip(), {}, 0.55f, 0.0f, 0.0f};
    Part arp{ChipArp(), {}, 0.12f, -0.25f, 0.2f, 0.15f};
    Part lead{SquareLead(Wave::Pulse25), {}, 0.16f, 0.1f, 0.25f, 0.2f};
    for (int bar = 0; bar < s.bars; ++bar) {
        const int c = ChordOfBar(prog, bar);
        const double b0 = bar * 16;
        const int r = key.Midi(c) - 24;
        for (int i = 0; i < 8; ++i) bass.notes.push_back({b0 + i * 2, 1.4, r + (i % 2 ? 12 : 0), 1.0f});
        // Every fourth bar adds a sixteenth-note fill over the running eighths, switching between
        // the octave and the fifth above it.
        if (bar % 4 == 3)
            for (int i = 12; i < 16; ++i) bass.notes.push_back({b0 + i, 0.7, r + 12 + (i % 2) * 7, 0.8f});
        auto tones = Voicing(key, c, false, 72);
        // A fourth tone, the lowest one an octave up, completes the arpeggio. The order table goes
        // up and back through indices 0..3, so it needs exactly these four: the first chord gives
        // 67, 71, 76 and 79.
        tones.push_back(tones[0] + 12);
        const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int st = 0; st < 16; ++st)
            arp.notes.push_back({b0 + st, 0.6, tones[size_t(order[st % 8])], st % 4 ? 0.7f : 1.0f});
        s.drums.push_back({b0 + 0, Drum::Kick, 1.0f});
        s.drums.push_back({b0 + 8, Drum::Kick, 1.0f});
        if (bar % 2) s.drums.push_back({b0 + 10, Drum::Kick, 0.8f});
        s.drums.push_back({b0 + 4, Drum::Snare, 1.0f});
        s.drums.push_back({b0 + 12, Drum::Snare, 1.0f});
        for (int st = 0; st < 16; st += 2)
            s.drums.push_back({b0 + st, Drum::HatClosed, st % 4 ? 0.5f : 0.8f});
        // Three snares at the end of every eighth bar announce the next section.
        if (bar % 8 == 7)
            for (int st = 13; st < 16; ++st) s.drums.push_back({b0 + st, Drum::Snare, 0.55f});
    }
    s.drums.push_back({0, Drum::Crash, 0.7f});
    s.drums.push_back({16 * 8, Drum::Crash, 0.6f});
    MelodyWriter mw(key, prog, false, 5, 15, 3003);
    // Twelve letters of two bars make up the 24 bars.
    lead.notes = mw.Write("AaBbAaCcAaBA", {{0, 2, 4, 6, 8, 10, 12, 16, 18, 20, 24},
                                           {0, 3, 6, 8, 12, 14, 16, 19, 22, 24, 28},
                                           {0, 4, 6, 8, 10, 12, 16, 20, 22, 24}});
    s.parts = {bass, arp, lead};
    return s;
}

// ---------------------------------------------------------------- rendering

/// Renders the song twice in a row and keeps the second pass: a loop whose start already holds
/// everything that rings over from its end, so playing it round and round never clicks.
Stereo RenderSong(const Song& song) {
    const double stepSeconds = 60.0 / song.bpm / 4;
    const size_t loop = Samples(song.bars * 16 * stepSeconds);
    const size_t total = 2 * loop + Samples(3.0);
    auto sampleOf = [&](double step, int pass) {
        // Steps whose position within a pair is 1 or more are pushed back by the swing, so with
        // 0.28 step 1 sounds at 1.28 and step 2 stays put.
        const double swung = std::fmod(step, 2.0) >= 1.0 ? step + song.swing : step;
        // The pass offset is added in whole samples after rounding, so both passes place their
        // notes at the same positions within the loop.
        return Samples(swung * stepSeconds) + size_t(pass) * loop;
    };

    Stereo mix(total);
    Mono reverbSend(total, 0.0f);
    std::vector<size_t> kicks;
    for (const Hit& h : song.drums)
        if (h.drum == Drum::Kick)
            for (int pass = 0; pass < 2; ++pass) kicks.push_back(sampleOf(h.step, pass));
    // The two passes are pushed alternately for each hit, so the list is out of order until
    // sorted, and the ducking sweep needs rising positions.
    std::sort(kicks.begin(), kicks.end());

    // Counts up through notes, hits and passes in a fixed order, so each gets its own noise and a
    // rebuild draws the same seeds again.
    uint64_t seed = 1;
    for (const Part& part : song.parts) {
        // Each part has its own buffer, so ducking, pan and echo touch that part alone.
        Mono bus(total, 0.0f);
        for (int pass = 0; pass < 2; ++pass)
            for (const Note& n : part.notes)
                part.instrument(bus, sampleOf(n.step, pass), n.length * stepSeconds, MidiHz(n.midi),
                                n.velocity, seed++);
        if (part.duck) {
            size_t k = 0;
            for (size_t i = 0; i < total; ++i) {
                while (k + 1 < kicks.size() && kicks[k + 1] <= i) ++k;
                // Before the first kick, or in a song without kicks, the level stays untouched.
                if (kicks.empty() || kicks[k] > i) continue;
                const double since = double(i - kicks[k]) / SAMPLE_RATE;
                // The level falls to 45 % at the kick and climbs back: 90 ms later it is at about
                // 80 %.
                bus[i] *= static_cast<float>(1.0 - 0.55 * std::exp(-since / 0.09));
            }
        }
        // Equal-power panning: the squares of the two gains add up to the square of the part's
        // gain, so loudness holds steady across the field. A centred part gets about 0.71 of its
        // gain on each side.
        const float gl = part.gain * std::sqrt(0.5f * (1 - part.pan)),
                    gr = part.gain * std::sqrt(0.5f * (1 + part.pan));
        Stereo wet(part.echo > 0 ? total : 0);
        for (size_t i = 0; i < total; ++i) {
            mix.L[i] += gl * bus[i];
            mix.R[i] += gr * bus[i];
            // The reverb send is mono and taken before panning, so a part's position does not
            // change how much room it gets.
            reverbSend[i] += part.reverb * part.gain * bus[i];
            if (part.echo > 0) wet.L[i] = gl * bus[i], wet.R[i] = gr * bus[i];
        }
        if (part.echo > 0) {
            Stereo dry = wet;
            Echo(wet, stepSeconds * 3, 0.35f, 1.0f, 3500);
            for (size_t i = 0; i < total; ++i) {
                // Echo leaves the direct sound in its result, and that is already in the mix.
                // Subtracting the dry copy adds just the repeats.
                mix.L[i] += part.echo * (wet.L[i] - dry.L[i]);
                mix.R[i] += part.echo * (wet.R[i] - dry.R[i]);
            }
        }
    }
    for (const Hit& h : song.drums) {
        const DrumMix dm = MixOf(h.drum);
        const float g = song.drumGain * dm.gain;
        const float gl = g * std::sqrt(0.5f * (1 - dm.pan)), gr = g * std::sqrt(0.5f * (1 + dm.pan));
        for (int pass = 0; pass < 2; ++pass) {
            // The buffer is longer than the longest drum, the crash at 1.6 s, because Render would
            // cut anything that does not fit.
            Mono hit(Samples(1.7), 0.0f);
            AddDrum(hit, 0, h.drum, h.velocity, seed++);
            const size_t at = sampleOf(h.step, pass);
            for (size_t j = 0; j < hit.size() && at + j < total; ++j) {
                mix.L[at + j] += gl * hit[j];
                mix.R[at + j] += gr * hit[j];
                reverbSend[at + j] += dm.reverb * g * hit[j];
            }
        }
    }
    Reverb room(0.6, 0.82f, 0.35f);
    // Runs once after all parts and drums have fed the send, so they share one room.
    room.Process(reverbSend, mix, 1.0f);

    // Remove the sub-audible offset that kicks and saturated bass leave, before the loop is cut out of
    // the steady state.
    for (Mono* ch : {&mix.L, &mix.R}) {
        Biquad dc(Biquad::Type::HighPass);
        dc.Set(25, 0.707);
        for (float& x : *ch) x = dc.Process(x);
    }
    Stereo out(loop);
    // The second pass already contains the tails of the first. Its own tails, past 2 * loop, are
    // dropped, since the same notes ring over the loop's start.
    std::copy(mix.L.begin() + long(loop), mix.L.begin() + long(2 * loop), out.L.begin());
    std::copy(mix.R.begin() + long(loop), mix.R.begin() + long(2 * loop), out.R.begin());
    // Gentle bus saturation at a known level takes the edge off drum peaks.
    Normalize(out, 1.0f);
    for (size_t i = 0; i < loop; ++i)
        out.L[i] = Saturate(out.L[i], 1.5f), out.R[i] = Saturate(out.R[i], 1.5f);
    return out;
}

}  // namespace

MusicTrack RenderMusic(int index) {
    // Index 0 and 1 select the first two songs; any other value gives the third.
    const Song song = index == 0 ? SongBright() : index == 1 ? SongFunk() : SongChip();
    MusicTrack t;
    t.path = song.path;
    t.bpm = song.bpm;
    t.bars = song.bars;
    t.samples = RenderSong(song);
    // The saturation in RenderSong changes the peak, so the level is set again here, the same for
    // each track.
    Normalize(t.samples, 0.6f);
    return t;
}

}  // namespace qv::bake
