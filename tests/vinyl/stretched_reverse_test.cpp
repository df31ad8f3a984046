// Reverse play after a tempo change, with the real stretch tool and a chirp whose frequency says
// where in the music it is: the reversed copy holds the source file, the deck plays the file the
// tool stretched, and the two meet at the same music, not at the same frame count.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "tempo/TempoChange.h"
#include "vinyl/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

constexpr int kRate = 44100;
constexpr int kSongSeconds = 60;
constexpr int kPercent = 25;
constexpr double kFaster = (100.0 + kPercent) / 100;
// The chirp: its frequency rises kSlopeHz every second from kBaseHz, so a frequency heard is a
// second of the music.
constexpr double kBaseHz = 300;
constexpr double kSlopeHz = 60;
constexpr int kWindowFrames = kRate / 5;

std::vector<float> chirp() {
    std::vector<float> samples;
    samples.reserve(std::size_t{kRate} * kSongSeconds * 2);
    for (std::int64_t i = 0; i < std::int64_t{kRate} * kSongSeconds; ++i) {
        const double t = double(i) / kRate;
        const auto value = static_cast<float>(
            0.5 * std::sin(2 * M_PI * (kBaseHz * t + kSlopeHz * t * t / 2)));
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

// The mean frequency of the left side: half-periods between the first and last zero crossing.
double crossingHz(const std::vector<float>& stereo) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        const float a = stereo[i - 2], b = stereo[i];
        if ((a < 0) == (b < 0)) continue;
        const double at = double(i / 2 - 1) + a / double(a - b);
        if (first < 0) first = at;
        last = at;
        ++crossings;
    }
    if (crossings < 2) return 0;
    return (crossings - 1) / 2.0 / ((last - first) / kRate);
}

class StretchedReverse : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    StretchedReverse() {
        std::filesystem::create_directories(dir.path() / "temp");
        const std::string song = dir.file("chirp.wav");
        fixtures::writeAudio(song, fixtures::FixtureFormat::Wav16, kRate, 2, chirp());
        deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Chirp", "01:00.000"));
    }
    vinyl::VinylDeck turntable() { return context.turntableOf(deck); }
    vinyl::DeckVinyl& vinyl() { return context.vinyl.of(deck); }

    // The deck paused, its whole track stretched by the tool, however slowly it is scheduled.
    bool stretchPaused() {
        deck::playDeck(context, deck);
        clock.advance(700);
        deck::pauseDeck(context, deck);
        context.tempoState.pitchOf(deck).tempoPercent = kPercent;
        tempo::applyTempo(context, context.tempoState, deck);
        for (int poll = 0; poll < 20 && context.tempoState.of(deck).toolBusy; ++poll) {
            if (const tempo::StretchJob* job = context.tempoState.stretchOf(deck).job.get())
                clock.jobs().wait(job->wholeJob());
            clock.advance(tempo::kStretchPollMs);
        }
        return context.tempoState.stretchOf(deck).played == tempo::PlayedFile::Stretched;
    }
    bool enableScratch() {
        vinyl::enableScratch(turntable());
        if (vinyl().job) clock.jobs().wait(vinyl().job->job());
        clock.advance(vinyl::kCopyPollMs);
        return vinyl().scratchEnabled;
    }
    std::vector<float> listen(int frames = kWindowFrames) {
        std::vector<float> out;
        engine.renderManual(frames, audio::kDefaultDevice, &out);
        return out;
    }
    // The second of the music heard in the middle of a forward window.
    double forwardMusic() { return (crossingHz(listen()) - kBaseHz) / kSlopeHz; }

    // Two windows one after the other of the record played backwards at an unknown speed r:
    // each is heard r times higher than the music it holds, and the music runs back r seconds a
    // second, so the difference of the two frequencies gives r and then where the music is.
    struct Backwards {
        double speed;    // seconds of music a second
        double musicSec; // at the middle of the first window
    };
    Backwards backwardsMusic() {
        const double first = crossingHz(listen());
        const double second = crossingHz(listen());
        const double window = double(kWindowFrames) / kRate;
        const double speed = std::sqrt((first - second) / (kSlopeHz * window));
        return {speed, (first / speed - kBaseHz) / kSlopeHz};
    }
    double channelSec() {
        const audio::Handle channel = deck.streams.channel();
        return engine.bytesToSeconds(channel, engine.position(channel));
    }

    deck::DeckState& deck = context.deck(1);
};

} // namespace

// At +25 % and late in the track, "reverse" goes on backwards from the music the deck played,
// at the tempo's pace, the display runs back on the stretched track's time, and "forward"
// goes on from where the record went back to.
TEST_F(StretchedReverse, ReverseAndForwardMeetAtTheSameMusicAtTheTempo) {
    ASSERT_TRUE(stretchPaused());
    ASSERT_NEAR(deck.lengthMs, kSongSeconds * 1000 / kFaster, 50);
    const double lateSec = 40; // of the stretched track: 50 s of the music
    deck.streams.seek(lateSec);
    deck::resumeDeck(context, deck);
    ASSERT_TRUE(enableScratch());
    clock.advance(700);

    // The stretched file holds the music at 1.25 seconds a second of its own.
    const double heardChannel = channelSec() + double(kWindowFrames) / kRate / 2;
    const double forward = forwardMusic();
    EXPECT_NEAR(forward, heardChannel * kFaster, 0.15);

    vinyl::toggleReverse(turntable());
    ASSERT_TRUE(deck.reversePlaying);
    const Backwards back = backwardsMusic();
    EXPECT_NEAR(back.speed, kFaster, 0.03);
    // The first window starts where the forward one ended, half a window of music after the
    // forward window's middle; its own middle lies as far back from there.
    EXPECT_NEAR(back.musicSec, forward, 0.15);
    const double windowMusic = double(kWindowFrames) / kRate * kFaster;

    clock.advance(1000); // the heartbeat shows the time on the stretched track's axis
    const audio::Handle reverse = deck.streams.reverseChannel();
    const double sourceSec =
        engine.bytesToSeconds(reverse, engine.length(reverse) - engine.position(reverse));
    EXPECT_NEAR(deck.timeSec, sourceSec / kFaster, 0.1);

    vinyl::toggleReverse(turntable());
    ASSERT_FALSE(deck.reversePlaying);
    EXPECT_NEAR(channelSec(), sourceSec / kFaster, 0.01);
    EXPECT_NEAR(forwardMusic(), sourceSec + windowMusic / 2, 0.15);
}

// A scratch hand's speed is the record's speed: the reversed copy runs faster by the tempo so the
// music moves as fast backwards as forwards, and each turn of the hand lands on the same music.
TEST_F(StretchedReverse, TheScratchHandMovesTheMusicAtTheSamePaceBothWays) {
    ASSERT_TRUE(stretchPaused());
    deck.streams.seek(30);
    deck::resumeDeck(context, deck);
    ASSERT_TRUE(enableScratch());
    clock.advance(700);
    const double musicBefore = channelSec() * kFaster;

    vinyl::scratchPress(turntable(), {300, 200});
    vinyl().pointer.y += 5; // down: backwards
    clock.advance(vinyl::kScratchTickMs);
    ASSERT_TRUE(deck.reversePlaying);
    const audio::Handle reverse = deck.streams.reverseChannel();
    const float hz = engine.attribute(reverse, audio::Attribute::Frequency).value_or(0);
    EXPECT_NEAR(hz, vinyl().scratchSpeed * kFaster, 1);
    const double sourceSec =
        engine.bytesToSeconds(reverse, engine.length(reverse) - engine.position(reverse));
    EXPECT_NEAR(sourceSec, musicBefore, 0.5);

    vinyl().pointer.y -= 5; // up: forwards again
    clock.advance(vinyl::kScratchTickMs);
    ASSERT_FALSE(deck.reversePlaying);
    const double turnedAt =
        engine.bytesToSeconds(reverse, engine.length(reverse) - engine.position(reverse));
    EXPECT_NEAR(channelSec() * kFaster, turnedAt, 0.02);
    vinyl::scratchRelease(turntable());
}
