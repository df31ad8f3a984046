// Writes the program's seven jingles, jingle1.mp3 to jingle7.mp3, into the folder it is given.
// Every sound is synthesised here (an air horn, a riser, a drum roll, a rewind, a laser, a
// siren and a scratch), so the pads play on a fresh machine with nothing downloaded.
//
// Written through libsndfile as floats: whole-number samples would reach the MP3 encoder
// unscaled and clip.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

using Mono = std::vector<float>;

// A sound of `seconds` whose sample at time t (seconds) `shape` gives.
Mono synth(double seconds, const std::function<double(double)>& shape) {
    Mono out(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(shape(double(i) / kRate));
    return out;
}

// A phase that follows a changing frequency, one sample at a time.
struct Oscillator {
    double phase = 0;
    double next(double frequencyHz) {
        phase += frequencyHz / kRate;
        phase -= std::floor(phase);
        return phase;
    }
};

double saw(double phase) {
    return 2 * phase - 1;
}

double noise() {
    static std::mt19937 generator(7);
    static std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    return uniform(generator);
}

Mono airHorn() {
    Oscillator a, b, c;
    return synth(1.6, [&](double t) {
        const bool on = t < 0.18 || (t > 0.25 && t < 0.43) || t > 0.5;
        const double tone = saw(a.next(466)) + saw(b.next(470)) + 0.6 * saw(c.next(932));
        return on ? 0.35 * tone : 0.0;
    });
}

Mono riser() {
    Oscillator tone;
    return synth(2.0, [&](double t) {
        const double rise = t / 2.0;
        const double frequency = 150 * std::pow(16.0, rise);
        return rise * rise * (0.6 * std::sin(kTau * tone.next(frequency)) + 0.25 * noise());
    });
}

Mono drumRoll() {
    // Hits closer and louder as the roll goes on, ending on one long hit.
    std::vector<double> hits;
    for (double t = 0, gap = 0.12; t < 1.4; t += gap, gap = std::max(0.035, gap * 0.93))
        hits.push_back(t);
    hits.push_back(1.5);
    return synth(2.1, [&](double t) {
        double sum = 0;
        for (double hit : hits) {
            if (t < hit) break;
            const double decay = hit == hits.back() ? 6.0 : 28.0;
            sum += (0.3 + 0.5 * hit / 1.5) * std::exp(-(t - hit) * decay);
        }
        return std::min(1.0, sum) * (0.8 * noise() + 0.2 * std::sin(kTau * 180 * t));
    });
}

Mono tapeRewind() {
    Oscillator tone;
    return synth(1.4, [&](double t) {
        // Music spun backwards fast: a chopped tone falling in pitch as the spin slows.
        const double speed = 1.0 - 0.7 * t / 1.4;
        const double chop = 0.5 + 0.5 * std::sin(kTau * 23 * speed * t);
        return 0.5 * chop * saw(tone.next(900 * speed)) + 0.1 * noise() * speed;
    });
}

Mono laser() {
    Oscillator tone;
    return synth(1.2, [&](double t) {
        const double shot = std::fmod(t, 0.3) / 0.3;
        const double frequency = 3000 * std::pow(0.06, shot);
        return 0.6 * (1 - shot) * std::sin(kTau * tone.next(frequency));
    });
}

Mono siren() {
    Oscillator tone;
    return synth(2.0, [&](double t) {
        const double frequency = 900 + 300 * std::sin(kTau * 1.5 * t);
        return 0.5 * std::sin(kTau * tone.next(frequency)) + 0.1 * std::sin(2 * kTau * tone.phase);
    });
}

Mono scratch() {
    // A chord read forwards and backwards by a hand moving the record.
    double position = 0;
    return synth(1.3, [&](double t) {
        const double speed = 2.2 * std::sin(kTau * 3.2 * t);
        position += speed / kRate;
        const double sound = std::sin(kTau * 220 * position) +
                             0.5 * std::sin(kTau * 330 * position) +
                             0.2 * noise() * std::abs(speed) / 2.2;
        return 0.4 * sound * std::min(1.0, std::abs(speed));
    });
}

// Peaks at 0.8 with 5 ms fades, so that no jingle clicks or clips.
void finish(Mono& sound) {
    float peak = 0;
    for (float sample : sound)
        peak = std::max(peak, std::abs(sample));
    const std::size_t fade = kRate / 200;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        const double edge = double(std::min({i, sound.size() - 1 - i, fade})) / fade;
        sound[i] = static_cast<float>(sound[i] * (peak > 0 ? 0.8 / peak : 0) * edge);
    }
}

bool writeMp3(const std::string& path, const Mono& sound) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> stereo(sound.size() * 2);
    for (std::size_t i = 0; i < sound.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = sound[i];
    const bool whole =
        sf_writef_float(file, stereo.data(), sf_count_t(sound.size())) == sf_count_t(sound.size());
    return sf_close(file) == 0 && whole;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_jingles FOLDER\n");
        return 2;
    }
    const std::function<Mono()> makers[] = {airHorn, riser, drumRoll, tapeRewind,
                                            laser,   siren, scratch};
    int number = 1;
    for (const auto& make : makers) {
        Mono sound = make();
        finish(sound);
        const std::string path =
            std::string(argv[1]) + "/jingle" + std::to_string(number++) + ".mp3";
        if (!writeMp3(path, sound)) {
            std::fprintf(stderr, "make_jingles: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
