/*
 * Synthesizes repeatable stereo test tracks with a known tempo, groove and key. rhythm lays a
 * chord progression and a drum pattern for one RhythmCase into a Track, which sums every sound
 * into left and right buffers and soft-clips them on the way out. All noise, jitter and velocities
 * come from the track's one generator, seeded by the case, so the same case yields the same
 * samples within a build. rhythmSet lists 100 cases, five grooves times twenty tempi, with swing
 * and key taken from a running seed.
 */
#include "support/Rhythms.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace corvala::testing {

namespace {

constexpr double kTau = 6.283185307179586;

class Track {
  public:
    // Both channels start zero-filled at seconds × rate frames, truncated: 2.5 s at 44,100 Hz is
    // 110,250 frames.
    Track(int rate, double seconds, unsigned seed)
        : rate_(rate), left_(std::size_t(seconds * rate)), right_(left_.size()), random_(seed) {}

    int rate() const { return rate_; }
    std::mt19937& random() { return random_; }

    // A sound placed at `atS`; `sample(t)` for t seconds into it, for `lengthS`.
    template <typename Shape> void add(double atS, double lengthS, double pan, Shape sample) {
        // Sounds are summed with +=, never overwritten. A negative start skips the sound's first
        // −start frames and frames past the end are dropped, so a sound may hang over either edge.
        // Left is scaled by 1 − pan and right by 1 + pan, so pan 0.3 gives 0.7 and 1.3.
        const long start = std::lround(atS * rate_);
        const long length = long(lengthS * rate_);
        for (long i = std::max(0L, -start); i < length; ++i) {
            const long at = start + i;
            if (at >= long(left_.size())) break;
            const double value = sample(double(i) / rate_);
            left_[std::size_t(at)] += float(value * (1 - pan));
            right_[std::size_t(at)] += float(value * (1 + pan));
        }
    }

    std::vector<float> interleaved() const {
        std::vector<float> out(left_.size() * 2);
        for (std::size_t i = 0; i < left_.size(); ++i) {
            // tanh soft-clips the summed layers, and the 0.9 keeps every output sample inside
            // ±0.9.
            out[2 * i] = float(std::tanh(left_[i]) * 0.9);
            out[2 * i + 1] = float(std::tanh(right_[i]) * 0.9);
        }
        return out;
    }

  private:
    int rate_;
    std::vector<float> left_, right_;
    std::mt19937 random_;
};

void kick(Track& track, double atS, double velocity) {
    track.add(atS, 0.3, 0, [velocity](double t) {
        // The phase's derivative gives the pitch, 50 + 100·e^(−t/0.03) Hz, which sweeps from 150
        // Hz down toward 50 Hz.
        const double phase = kTau * (50 * t + 100 * 0.03 * (1 - std::exp(-t / 0.03)));
        return velocity * 0.9 * std::exp(-t / 0.09) * std::sin(phase);
    });
}

void snare(Track& track, double atS, double velocity) {
    std::uniform_real_distribution<double> noise(-1, 1);
    auto& random = track.random();
    // Noise comes from the track's shared generator, captured by reference, so each sound's draws
    // shift all later ones. The order of calls is therefore part of the result.
    track.add(atS, 0.2, -0.1, [&](double t) {
        return velocity * (0.45 * noise(random) * std::exp(-t / 0.05) +
                           0.35 * std::sin(kTau * 190 * t) * std::exp(-t / 0.04));
    });
}

void hat(Track& track, double atS, double velocity) {
    std::uniform_real_distribution<double> noise(-1, 1);
    auto& random = track.random();
    // last starts at 0 for each hit, so one hat's first difference does not depend on the previous
    // hat.
    double last = 0;
    track.add(atS, 0.06, 0.3, [&](double t) {
        const double white = noise(random);
        const double high = white - last; // a first difference: the noise's highs
        last = white;
        return velocity * 0.25 * high * std::exp(-t / 0.012);
    });
}

double noteHz(int semitonesFromC, int octave) {
    // 261.6255653 Hz is middle C, C4, and each semitone multiplies by 2^(1/12), so noteHz(9, 4) is
    // 440 Hz.
    return 261.6255653 * std::pow(2.0, semitonesFromC / 12.0 + (octave - 4));
}

// A tone with a few harmonics, so the chroma sees a note and not only a sine.
void note(Track& track, double atS, double lengthS, double hz, double level, double pan) {
    track.add(atS, lengthS, pan, [=](double t) {
        // The envelope is a 10 ms linear attack and a 50 ms fade that reaches zero at lengthS.
        // Harmonics 1 to 4 are added at amplitude 1/h.
        const double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (lengthS - t) / 0.05);
        double value = 0;
        for (int h = 1; h <= 4; ++h) value += std::sin(kTau * hz * h * t) / h;
        return level * envelope * value;
    });
}

// The key's chords, one a bar: I, IV, V, I for a major key; i, iv, v, i for a minor one.
void harmony(Track& track, const RhythmCase& c, double barS, int bars) {
    // key runs from 0 to 23. Keys 0–11 are major on tonic key, and keys 12–23 are minor on key −
    // 12, so key 14 is minor on tonic 2.
    const int tonic = c.key % 12;
    const bool minor = c.key >= 12;
    const int third = minor ? 3 : 4;
    const int degrees[] = {0, 5, 7, 0};
    for (int bar = 0; bar < bars; ++bar) {
        const int root = tonic + degrees[bar % 4];
        const double atS = firstBeatS(c) + bar * barS;
        // Each bar gets a triad of root, third and fifth in octave 4. In octave 2 the root plays
        // for the first half bar and the fifth for the second.
        for (int interval : {0, third, 7}) note(track, atS, barS, noteHz(root + interval, 4), 0.06, 0.2);
        note(track, atS, barS / 2, noteHz(root, 2), 0.12, 0);
        note(track, atS + barS / 2, barS / 2, noteHz(root + 7, 2), 0.1, 0);
    }
}

void drums(Track& track, const RhythmCase& c, double beatS, int beats) {
    // Hits wander with a standard deviation of 3 ms and vary in velocity between 0.85 and 1.0.
    std::normal_distribution<double> jitterS(0, 0.003);
    std::uniform_real_distribution<double> velocity(0.85, 1.0);
    auto& random = track.random();
    for (int beat = 0; beat < beats; ++beat) {
        const int inBar = beat % 4;
        const int bar = beat / 4;
        const double onS = firstBeatS(c) + beat * beatS + jitterS(random);
        // The offbeat is placed swing beats after the beat. 0.5 gives straight eighths, while 0.62
        // at 120 BPM lands it 0.31 s after the beat instead of 0.25 s.
        const double offS = firstBeatS(c) + (beat + c.swing) * beatS + jitterS(random);
        // Breaks rest in bars 6 and 7 of every eight. The jitter is drawn before this check, so
        // resting beats still use up draws.
        const bool resting = c.groove == Groove::Breaks && bar % 8 >= 6;
        if (resting) continue;
        switch (c.groove) {
        case Groove::FourToTheFloor:
            kick(track, onS, velocity(random));
            if (inBar % 2 == 1) snare(track, onS, 0.8 * velocity(random));
            hat(track, offS, 0.9 * velocity(random));
            hat(track, onS, 0.4 * velocity(random));
            break;
        case Groove::Backbeat:
        case Groove::Breaks:
            if (inBar % 2 == 0) kick(track, onS, velocity(random));
            // Adds an extra kick on the offbeat after the bar's third beat.
            if (inBar == 2) kick(track, offS, 0.7 * velocity(random));
            if (inBar % 2 == 1) snare(track, onS, velocity(random));
            hat(track, onS, 0.6 * velocity(random));
            hat(track, offS, 0.5 * velocity(random));
            break;
        case Groove::EqualEighths:
            if (inBar == 0) kick(track, onS, 0.5 * velocity(random));
            hat(track, onS, 1.6 * velocity(random));
            hat(track, offS, 1.6 * velocity(random));
            break;
        case Groove::Sparse:
            kick(track, onS, velocity(random));
            break;
        }
    }
}

} // namespace

// The first beat lands between 0.25 and 0.31 s, set by seed mod 7.
double firstBeatS(const RhythmCase& rhythmCase) { return 0.25 + 0.01 * (rhythmCase.seed % 7); }

std::vector<float> rhythm(const RhythmCase& c, int sampleRate, double seconds) {
    Track track(sampleRate, seconds, c.seed);
    const double beatS = 60.0 / c.bpm;
    // Counts the beats that start before the end: 10 s at 120 BPM with the first beat at 0.26 s
    // gives int(9.74 / 0.5) + 1 = 20.
    const int beats = int((seconds - firstBeatS(c)) / beatS) + 1;
    // The extra bar covers a final partial bar, and Track::add drops whatever runs past the end.
    harmony(track, c, 4 * beatS, beats / 4 + 1);
    drums(track, c, beatS, beats);
    return track.interleaved();
}

std::vector<RhythmCase> rhythmSet() {
    const double tempi[] = {60, 68, 75, 84, 90, 96, 100, 108, 115, 120, 124,
                            128, 133, 140, 150, 160, 170, 174, 185, 200};
    const Groove grooves[] = {Groove::FourToTheFloor, Groove::Backbeat, Groove::Breaks,
                              Groove::EqualEighths, Groove::Sparse};
    std::vector<RhythmCase> set;
    unsigned seed = 1;
    for (Groove groove : grooves) {
        for (double bpm : tempi) {
            RhythmCase c;
            c.bpm = bpm;
            c.groove = groove;
            // Every third seed swings. key steps by 7 mod 24, so seed 1 gets key 7 and seed 2 gets
            // key 14.
            c.swing = seed % 3 == 0 ? 0.62 : 0.5;
            c.key = int((seed * 7) % 24);
            c.seed = seed++;
            // Names look like four-60 for seed 1 and four-75-swing for seed 3. They are unique
            // because each groove takes each tempo once.
            c.name = std::string(grooveName(groove)) + "-" + std::to_string(int(bpm)) +
                     (c.swing > 0.5 ? "-swing" : "");
            set.push_back(c);
        }
    }
    return set;
}

const char* grooveName(Groove groove) {
    switch (groove) {
    case Groove::FourToTheFloor: return "four";
    case Groove::Backbeat: return "backbeat";
    case Groove::Breaks: return "breaks";
    case Groove::EqualEighths: return "eighths";
    case Groove::Sparse: return "sparse";
    }
    // A value outside the enum gets "?".
    return "?";
}

} // namespace corvala::testing
