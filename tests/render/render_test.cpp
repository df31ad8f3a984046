// corvala-render as the program it is: the built binary renders a cue list of three tones, and
// the WAV it writes shows where each crossfade starts and how long it lasts; its summary counts
// the songs it mixed.

#include "render/RenderHarness.h"
#include "support/OutputLevel.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace corvala;
using namespace corvala::testing;

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = 441; // 10 ms: each tone sits exactly on a bin
constexpr double kAmplitude = 0.5;

struct Wav {
    int rate = 0, channels = 0, format = 0;
    std::vector<float> mono;
};

Wav readWav(const std::string& path) {
    SF_INFO info{};
    Wav wav;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return wav;
    wav.rate = info.samplerate;
    wav.channels = info.channels;
    wav.format = info.format;
    std::vector<float> frames(std::size_t(info.frames * info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2)
        wav.mono.push_back((frames[i] + frames[i + 1]) / 2);
    return wav;
}

// The level of one tone in each 10 ms window, 1 for the tone at full volume.
std::vector<double> toneLevels(const std::vector<float>& mono, double hz) {
    std::vector<double> levels;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / kRate);
    for (std::size_t start = 0; start + kWindow <= mono.size(); start += kWindow) {
        double s1 = 0, s2 = 0;
        for (int i = 0; i < kWindow; ++i) {
            const double s0 = mono[start + std::size_t(i)] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        levels.push_back(2 * std::sqrt(std::max(power, 0.0)) / kWindow / kAmplitude);
    }
    return levels;
}

// When (in seconds) the level first passes `level` going down (or up) after `from` seconds.
std::optional<double> crossing(const std::vector<double>& levels, double level, bool falling,
                               double from) {
    const double step = double(kWindow) / kRate;
    for (std::size_t k = std::size_t(from / step) + 1; k < levels.size(); ++k) {
        const double a = levels[k - 1], b = levels[k];
        if (falling ? (a >= level && b < level) : (a <= level && b > level))
            return (double(k) - 0.5 + (a - level) / (a - b)) * step;
    }
    return std::nullopt;
}

struct Ramp {
    double start, length;
};

// A linear ramp between 0 and 1 from where it passes 3/4 and 1/4.
std::optional<Ramp> ramp(const std::vector<double>& levels, bool falling, double from) {
    const auto early = crossing(levels, falling ? 0.75 : 0.25, falling, from);
    const auto late = crossing(levels, falling ? 0.25 : 0.75, falling, from);
    if (!early || !late) return std::nullopt;
    const double length = 2 * (*late - *early);
    return Ramp{*early - length / 4, length};
}

TEST(Render, ThreeSongsCrossfadeAtTheirMixOutPointsForTheSlideTime) {
    TempDir dir;
    const double tones[] = {500, 1000, 2000};
    std::vector<cue::CueEntry> entries;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "tone" + std::to_string(i + 1) + ".wav";
        entries.push_back(song(corvala::testing::writeSine(dir, name, FixtureFormat::Wav16, kRate,
                                                           2, 20LL * kRate, tones[i], kAmplitude),
                               "Tone " + std::to_string(i + 1)));
    }
    const std::string missing = dir.file("gone.wav");
    entries.insert(entries.begin() + 1, song(missing, "Gone"));
    const std::string cuePath = writeCueFile(dir, entries);
    const std::string wavPath = dir.file("mix.wav");

    const RenderRun run = runRender(quoted(cuePath) + " -o " + quoted(wavPath) + " --slide 4");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("skipped: " + missing + " does not exist"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("songs: 3, mixes: 3"), std::string::npos) << run.output;

    const Wav wav = readWav(wavPath);
    ASSERT_EQ(wav.rate, kRate);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::vector<std::vector<double>> levels;
    for (double hz : tones)
        levels.push_back(toneLevels(wav.mono, hz));

    // Each song's mix-out point is 20 - 4 - 3 = 13 s into it, found by a 40 ms tick.
    struct Mix {
        int out, in;
        bool inRamps; // at start-up both faders are up: the first incoming song cuts in
    };
    const Mix mixes[] = {{0, 1, false}, {1, 2, true}, {2, 0, true}};
    double songStart = 0;
    for (const Mix& mix : mixes) {
        const auto fadeOut = ramp(levels[std::size_t(mix.out)], true, songStart + 1);
        ASSERT_TRUE(fadeOut) << mix.out;
        EXPECT_NEAR(fadeOut->length, 4.0, 0.03);
        EXPECT_GE(fadeOut->start - songStart, 12.99);
        EXPECT_LE(fadeOut->start - songStart, 13.07);
        const auto fadeIn = ramp(levels[std::size_t(mix.in)], false, songStart + 1);
        ASSERT_TRUE(fadeIn) << mix.in;
        if (mix.inRamps) {
            EXPECT_NEAR(fadeIn->length, 4.0, 0.03);
            EXPECT_NEAR(fadeIn->start, fadeOut->start, 0.015);
        } else {
            EXPECT_LT(fadeIn->length, 0.05);
        }
        songStart = fadeOut->start;
    }
    // The render ends as the third song has been mixed out.
    const double seconds = double(wav.mono.size()) / kRate;
    EXPECT_NEAR(seconds, songStart + 4.0, 0.03);
}

TEST(Render, SongsJustLongerThanTheSlideTimeAllPlayWithoutASilence) {
    TempDir dir;
    const double lengths[] = {30, 8.2, 30, 8.5, 30};
    std::vector<cue::CueEntry> entries;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "tone" + std::to_string(i + 1) + ".wav";
        const auto frames = std::int64_t(std::llround(lengths[i] * kRate));
        entries.push_back(song(corvala::testing::writeSine(dir, name, FixtureFormat::Wav16, kRate,
                                                           2, frames, 500.0 * (i + 1), kAmplitude),
                               "Tone " + std::to_string(i + 1), text::formatTime(lengths[i])));
    }
    const std::string wavPath = dir.file("mix.wav");
    const RenderRun run =
        runRender(quoted(writeCueFile(dir, entries)) + " -o " + quoted(wavPath) + " --slide 8");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("songs: 5, mixes: 5"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ended by itself"), std::string::npos) << run.output;

    const Wav wav = readWav(wavPath);
    std::vector<std::size_t> firstHeard, lastHeard;
    for (int i = 0; i < 5; ++i) {
        const auto levels = toneLevels(wav.mono, 500.0 * (i + 1));
        std::size_t first = levels.size(), last = 0;
        for (std::size_t k = 0; k < levels.size(); ++k)
            if (levels[k] > 0.5) {
                first = std::min(first, k);
                last = k;
            }
        ASSERT_LT(first, levels.size()) << "tone " << i + 1 << " never at half its level";
        firstHeard.push_back(first);
        lastHeard.push_back(last);
    }
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_GT(firstHeard[i], firstHeard[i - 1]) << "tone " << i + 1 << " in order";
        EXPECT_LE(firstHeard[i], lastHeard[i - 1] + 1) << "tone " << i + 1 << " without a gap";
    }
    // Each short tone plays to its end: what it has left after its own crossfade in is the
    // crossfade out, so it is above half its level until half that time before its end. Tone 2
    // cuts in (both faders are up at start-up); tone 4 comes in on an 8 s ramp.
    const double step = double(kWindow) / kRate;
    EXPECT_NEAR(double(lastHeard[1] - firstHeard[1] + 1) * step, 8.2 - 0.1, 0.03);
    EXPECT_NEAR(double(lastHeard[3] - firstHeard[3] + 1) * step, 8.5 - 4.0 - 0.25, 0.03);
    EXPECT_LE(corvala::testing::longestQuietRun(wav.mono, 0, 0.05), 1);
}

TEST(Render, RandomOrderNeverFollowsASongWithItself) {
    TempDir dir;
    const std::string cueList = writeToneList(dir, {9, 9, 9});
    const std::string wavPath = dir.file("mix.wav");
    const RenderRun run =
        runRender(quoted(cueList) + " -o " + quoted(wavPath) + " --slide 2 --random --songs 30");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("songs: 30, mixes: 30"), std::string::npos) << run.output;
    // "00:12.040  mix 3: Tone 2 (deck 1) with Tone 3"
    std::istringstream lines(run.output);
    std::string line, lastIncoming;
    int mixes = 0;
    while (std::getline(lines, line)) {
        const auto mix = line.find("  mix ");
        if (mix == std::string::npos) continue;
        const auto colon = line.find(": ", mix);
        const auto deck = line.find(" (deck ", colon);
        const auto with = line.find(") with ", deck);
        ASSERT_NE(with, std::string::npos) << line;
        const std::string incoming = line.substr(colon + 2, deck - colon - 2);
        const std::string outgoing = line.substr(with + 7);
        EXPECT_NE(incoming, outgoing) << line;
        if (!lastIncoming.empty()) {
            EXPECT_EQ(outgoing, lastIncoming) << line;
        }
        lastIncoming = incoming;
        ++mixes;
    }
    EXPECT_EQ(mixes, 30) << run.output;
}

TEST(Render, BadInputIsReportedAndNothingIsRendered) {
    TempDir dir;
    const std::string out = dir.file("never.wav");
    const std::string text = dir.file("notes.cdj");
    std::ofstream(text) << "Path of titles;From List;0 Cue Songs.;\r\n";
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {quoted(dir.file("absent.cdj")) + " -o " + quoted(out), "no cue list at"},
        {quoted(text) + " -o " + quoted(out), "no song that can be played"},
        {quoted(text), "no output file given"},
        {quoted(text) + " -o " + quoted(out) + " --slide 120", "--slide takes whole seconds"},
        {quoted(text) + " -o " + quoted(out) + " --songs 0", "--songs takes a number"},
    };
    for (const auto& c : cases) {
        const RenderRun run = runRender(c.arguments);
        EXPECT_NE(run.status, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::ifstream(out).good());
    }
}

TEST(Render, SummaryCountsTheSongsMixedOutOrEnded) {
    struct Case {
        std::vector<int> seconds;
        std::string songs;
        std::string summary;
        bool lastEnds; // the last song ends by itself
    };
    // A 1 s song is over before the 2 s crossfade that brings it in has finished.
    const Case cases[] = {
        {{10, 10, 10, 1}, "--songs 3", "songs: 3, mixes: 3,", false},
        {{10, 10, 10, 1}, "", "songs: 4, mixes: 3,", true},
        {{10, 10}, "--songs 1", "songs: 1, mixes: 1,", false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string cueList = writeToneList(dir, c.seconds);
        const std::string wavPath = dir.file("mix.wav");
        const RenderRun run =
            runRender(quoted(cueList) + " -o " + quoted(wavPath) + " --slide 2 " + c.songs);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.summary), std::string::npos) << c.songs << run.output;
        EXPECT_EQ(run.output.find("ended by itself") != std::string::npos, c.lastEnds)
            << run.output;
    }
}

// A downloaded MP3 with a bad sector 40 % of the way in renders to its end, not to the damage.
TEST(Render, ADamagedMp3PlaysOnPastTheDamage) {
    TempDir dir;
    const std::string path = writeDamagedMp3(dir, "downloaded.mp3");
    ASSERT_FALSE(path.empty());
    const std::string cueList = writeCueFile(dir, {song(path, "Downloaded", "01:00.000")});
    const std::string wavPath = dir.file("mix.wav");
    const RenderRun run = runRender(quoted(cueList) + " -o " + quoted(wavPath));
    ASSERT_EQ(run.status, 0) << run.output;
    const Wav wav = readWav(wavPath);
    EXPECT_GE(double(wav.mono.size()) / kRate, 55.0) << run.output;
    // Music, not silence, just before the 55 s mark.
    ASSERT_GE(wav.mono.size(), std::size_t(55 * kRate));
    double sum = 0;
    for (std::size_t i = 54 * kRate; i < std::size_t(55 * kRate); ++i)
        sum += double(wav.mono[i]) * wav.mono[i];
    EXPECT_GT(10 * std::log10(sum / kRate), -30.0);
}

} // namespace
