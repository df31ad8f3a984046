// A deck's turntable on the manual and virtual clocks: the reversed copy enabled, direction
// switches landing on the mirrored frame, the scratch handle's speeds and rest, the start and
// brake ramps, the needle drop, and a load that abandons a copy being written.

#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "support/ToneSpectrum.h"
#include "tempo/Pitch.h"
#include "vinyl/Platter.h"
#include "vinyl/Scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kFrameBytes = 8; // float stereo

class Turntable : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    Turntable() {
        std::filesystem::create_directories(dir.path() / "temp");
        song = fixtures::writeSine(dir, "song.wav", fixtures::FixtureFormat::Wav16, kRate, 2,
                                   std::int64_t{kRate} * 200);
        deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Song", "03:20.000"));
    }
    vinyl::VinylDeck turntable() { return context.turntableOf(deck); }
    vinyl::DeckVinyl& vinyl() { return context.vinyl.of(deck); }

    void play() {
        deck::playDeck(context, deck);
        clock.advance(700);
    }
    // Waits for the copy's job, however slowly it is scheduled, then lets the program's poll
    // take its outcome.
    bool enableScratch() {
        vinyl::enableScratch(turntable());
        if (vinyl().job) clock.jobs().wait(vinyl().job->job());
        clock.advance(vinyl::kCopyPollMs);
        return !vinyl().scratchBuilding && vinyl().scratchEnabled;
    }
    std::int64_t frameOf(audio::Handle handle) { return engine.position(handle) / kFrameBytes; }
    audio::Handle forward() { return deck.streams.channel(); }
    audio::Handle reverse() { return deck.streams.reverseChannel(); }
    bool playing(audio::Handle handle) {
        return engine.isActive(handle) == audio::Activity::Playing;
    }
    float frequency(audio::Handle handle) {
        return engine.attribute(handle, audio::Attribute::Frequency).value_or(0);
    }
    void moveHand(int dy) {
        vinyl().pointer.y += dy;
        clock.advance(vinyl::kScratchTickMs);
    }

    std::string song;
    deck::DeckState& deck = context.deck(1);
};

TEST_F(Turntable, DirectionSwitchesLandOnTheMirroredFrame) {
    play();
    ASSERT_TRUE(enableScratch());
    EXPECT_EQ(vinyl().scratchLabel, "Scratch ready");
    const std::int64_t copyFrames = engine.length(reverse()) / kFrameBytes;
    EXPECT_EQ(copyFrames, engine.length(forward()) / kFrameBytes);
    EXPECT_FALSE(playing(reverse())); // primed and waiting
    // Seconds into the track, so that each round's 800 ms backwards stay inside the record.
    clock.advance(5000);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::int64_t heard = frameOf(forward());
        vinyl::toggleReverse(turntable());
        EXPECT_TRUE(deck.reversePlaying);
        EXPECT_EQ(vinyl().reverseLabel, "forward");
        EXPECT_TRUE(playing(reverse()));
        EXPECT_FALSE(playing(forward()));
        EXPECT_NEAR(frameOf(reverse()), copyFrames - heard, 1);

        clock.advance(800);                    // the heartbeat is back within 500 ms
        const double shownBack = deck.timeSec; // the display runs backwards with the record
        const std::int64_t heardBack = frameOf(reverse());
        EXPECT_NEAR(heardBack, copyFrames - heard + 800 * kRate / 1000, kRate / 100);
        EXPECT_NEAR(shownBack, double(copyFrames - heardBack) / kRate, 0.1);

        vinyl::toggleReverse(turntable());
        EXPECT_FALSE(deck.reversePlaying);
        EXPECT_EQ(vinyl().reverseLabel, "reverse");
        EXPECT_TRUE(playing(forward()));
        EXPECT_FALSE(playing(reverse()));
        EXPECT_NEAR(frameOf(forward()), copyFrames - heardBack, 1);
        clock.advance(400);
    }
}

TEST_F(Turntable, TheHandSpeedsTheRecordUpToItsOwnRateAndRestingStopsIt) {
    play();
    ASSERT_TRUE(enableScratch());
    vinyl::scratchPress(turntable(), {300, 200});
    // Upwards 3 pixels a tick from the resting speed: 1000 Hz a pixel, up to the native rate.
    std::vector<int> speeds;
    for (int tick = 0; tick < 14; ++tick) {
        moveHand(-3);
        speeds.push_back(vinyl().scratchSpeed);
    }
    const std::vector<int> expected{14100, 17100, 20100, 23100, 26100, 29100, 32100,
                                    35100, 38100, 41100, 44100, 44100, 44100, 44100};
    EXPECT_EQ(speeds, expected);
    EXPECT_FLOAT_EQ(frequency(forward()), 44100);
    EXPECT_TRUE(playing(forward()));

    // 150 ms without vertical movement: what sounds stops and will start again slowly.
    clock.advance(10 * vinyl::kScratchTickMs);
    EXPECT_FALSE(playing(forward()));
    EXPECT_EQ(vinyl().scratchSpeed, vinyl::kIdleHz);
    EXPECT_FLOAT_EQ(frequency(forward()), vinyl::kIdleHz);

    // Downwards: the reversed copy sounds from the mirror of the forward position.
    const std::int64_t heard = frameOf(forward());
    moveHand(2);
    EXPECT_TRUE(deck.reversePlaying);
    EXPECT_EQ(vinyl().reverseLabel, "forward");
    EXPECT_TRUE(playing(reverse()));
    EXPECT_EQ(vinyl().scratchSpeed, vinyl::kIdleHz + 2000);
    EXPECT_FLOAT_EQ(frequency(reverse()), vinyl::kIdleHz + 2000);
    const std::int64_t copyFrames = engine.length(reverse()) / kFrameBytes;
    EXPECT_NEAR(frameOf(reverse()), copyFrames - heard, (vinyl::kScratchTickMs + 1) * kRate / 1000);
    EXPECT_EQ(vinyl().handleAngle, -3 * 14 + 2);

    // Let go: forward again from where the hand left the record, at the track's rate.
    const std::int64_t left = copyFrames - frameOf(reverse());
    vinyl::showPlatterState(turntable(), 0); // the platter turns
    vinyl::scratchRelease(turntable());
    EXPECT_FALSE(deck.reversePlaying);
    EXPECT_EQ(vinyl().reverseLabel, "reverse");
    EXPECT_FALSE(playing(reverse()));
    EXPECT_FLOAT_EQ(frequency(reverse()), deck.freqRoot);
    EXPECT_NEAR(frameOf(forward()), left, 1);
}

// A turn of the hand passes through standstill: the other direction starts at the resting speed
// from its very first frame. The speed once went on after the start, so the buffer the stream
// filled on starting played at full speed first (about 70 ms on a sound card).
TEST_F(Turntable, ADirectionChangeStartsSlowlyFromItsFirstFrame) {
    play();
    ASSERT_TRUE(enableScratch());
    vinyl::scratchPress(turntable(), {300, 200});
    for (int tick = 0; tick < 12; ++tick)
        moveHand(-3);
    ASSERT_EQ(vinyl().scratchSpeed, kRate); // forward at full speed
    moveHand(2);                            // the hand turns
    ASSERT_TRUE(playing(reverse()));
    const int speed = vinyl::kIdleHz + 2000;
    EXPECT_EQ(vinyl().scratchSpeed, speed);
    EXPECT_FLOAT_EQ(frequency(reverse()), float(speed));
    const std::int64_t start = frameOf(reverse());
    clock.advance(4 * vinyl::kScratchTickMs); // the hand rests, not yet long enough to stop
    ASSERT_TRUE(playing(reverse()));
    const double expected = double(speed) * 4 * vinyl::kScratchTickMs / 1000;
    EXPECT_NEAR(double(frameOf(reverse()) - start), expected, 0.1 * expected);
    vinyl::scratchRelease(turntable());
}

TEST_F(Turntable, ThePointerIsParkedOnTheHandleEveryTick) {
    play();
    ASSERT_TRUE(enableScratch());
    for (const bool parks : {true, false}) {
        SCOPED_TRACE(parks);
        std::vector<vinyl::ScreenPoint> parked;
        context.vinyl.parkPointer = [&](vinyl::ScreenPoint at) {
            parked.push_back(at);
            return parks;
        };
        vinyl().pointer = {310, 190};
        vinyl().scratchSpeed = vinyl::kIdleHz;
        vinyl::scratchPress(turntable(), {300, 200});
        moveHand(-4);
        moveHand(0);
        // Parked: back on the handle, which stays the reference, so a resting hand measures
        // nothing. Not parked: each tick measures from where the pointer was left.
        EXPECT_EQ(parked.size(), 3u);
        EXPECT_EQ(parked.back().y, parks ? 200 : 186);
        EXPECT_EQ(vinyl().scratchSpeed, vinyl::kIdleHz + 4000);
        EXPECT_EQ(vinyl().scratchIdleTicks, 1);
        EXPECT_NEAR(deck.timeSec, double(frameOf(forward())) / kRate, 0.02);
        vinyl::scratchRelease(turntable());
    }
}

// Every pitch reset (the slider's "=" and right click and the platter lamp all reset the pitch;
// Play opens the channel anew) takes the reversed copy back to its own rate with the main
// channel: played backwards, the 440 Hz song is heard at 440 Hz, not at the old pitch.
TEST_F(Turntable, APitchResetTakesTheReversedCopyBackToItsOwnRate) {
    play();
    ASSERT_TRUE(enableScratch());
    tempo::DeckPitch& pitch = context.tempoState.pitchOf(deck);
    const std::pair<const char*, std::function<void()>> resets[] = {
        {"reset", [&] { tempo::resetPitch(context, pitch, deck); }},
        {"play", [&] { deck::playDeck(context, deck); }},
    };
    for (const auto& [name, reset] : resets) {
        SCOPED_TRACE(name);
        tempo::movePitch(context, pitch, deck, tempo::kPitchCentre - 40); // faster
        const float raised = frequency(reverse());
        ASSERT_GT(raised, kRate * 1.1f); // a tone the spectrum tells apart
        reset();
        clock.advance(700);
        EXPECT_FLOAT_EQ(frequency(reverse()), kRate);
        vinyl::toggleReverse(turntable());
        ASSERT_TRUE(playing(reverse()));
        clock.advance(100);
        std::vector<float> out;
        engine.renderManual(8192, audio::kDefaultDevice, &out);
        std::vector<float> left;
        for (std::size_t i = 0; i < out.size(); i += 2)
            left.push_back(out[i]);
        const fixtures::ToneSpectrum spectrum(left, kRate);
        EXPECT_GT(spectrum.levelDb(440), spectrum.levelDb(440 * raised / kRate) + 30);
        vinyl::toggleReverse(turntable());
    }
}

TEST_F(Turntable, AHandOnAnEmptyPlatterIsAskedForTheNeedleFirst) {
    vinyl::scratchPress(turntable(), {300, 200});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Put the needle on the LP please, (click somewhere on the LP)...");
    EXPECT_FALSE(vinyl().scratchEngaged);
}

TEST_F(Turntable, TheBigPlayButtonPlaysTheReversedCopyWhileItsControlShows) {
    play();
    ASSERT_TRUE(enableScratch());
    const std::int64_t heard = frameOf(forward());
    deck::pressBigPlay(context, deck);
    EXPECT_TRUE(deck.reversePlaying);
    EXPECT_TRUE(playing(reverse()));
    EXPECT_FALSE(playing(forward()));
    EXPECT_NEAR(frameOf(reverse()), engine.length(reverse()) / kFrameBytes - heard, 1);
}

TEST_F(Turntable, StartAndBrakeRampTheSpeedLikeARealTurntable) {
    vinyl::platterStartStop(turntable());
    ASSERT_NE(forward(), 0u);
    EXPECT_EQ(vinyl().platterState, 0);
    // 500 Hz every 10 ms: 44100 Hz after 89 steps, the arm on the record, the caption "pause".
    clock.advance(10 * 44);
    EXPECT_EQ(vinyl().rampFreq, 22000);
    EXPECT_FLOAT_EQ(frequency(forward()), 22000);
    EXPECT_EQ(vinyl().startCaption, "start");
    clock.advance(10 * 45);
    EXPECT_EQ(vinyl().rampFreq, 44100);
    EXPECT_FLOAT_EQ(frequency(forward()), 44100);
    EXPECT_EQ(vinyl().startCaption, "pause");
    EXPECT_FLOAT_EQ(vinyl().armAngle, vinyl::kArmAtStart);
    EXPECT_TRUE(playing(forward()));

    vinyl::platterStartStop(turntable());
    EXPECT_EQ(vinyl().platterState, 1);
    clock.advance(10 * 40);
    EXPECT_EQ(vinyl().rampFreq, 44100 - 40 * 500);
    EXPECT_TRUE(playing(forward()));
    clock.advance(10 * 49); // 500 Hz a step down to 100 Hz and one more
    EXPECT_EQ(vinyl().rampFreq, 100);
    EXPECT_EQ(deck.transport, deck::Transport::Paused);
    EXPECT_EQ(vinyl().startCaption, "start");

    // Started again from the brake: from standstill up to speed, resuming where it stopped.
    const std::int64_t stopped = frameOf(forward());
    vinyl::platterStartStop(turntable());
    EXPECT_EQ(vinyl().platterState, 3);
    clock.advance(10 * 90);
    EXPECT_EQ(deck.transport, deck::Transport::Playing);
    EXPECT_EQ(vinyl().startCaption, "pause");
    EXPECT_GT(frameOf(forward()), stopped);
    EXPECT_LT(frameOf(forward()), stopped + kRate);
}

TEST_F(Turntable, TheNeedleDropSeeksOrSetsTheMixPointByRadius) {
    play();
    struct Case {
        int radius;
        vinyl::NeedleButton button;
        bool moves;
        double positionSec; // -1: unchanged
        float armAngle;
        double mixSec; // -1: unchanged
    };
    using vinyl::NeedleButton;
    for (const Case c : {Case{97, NeedleButton::Left, true, 100, 327, -1},
                         Case{160, NeedleButton::Left, true, 0, 342, -1},
                         Case{20, NeedleButton::Left, true, 200, 312, -1},
                         Case{170, NeedleButton::Left, false, -1, 0, -1},
                         Case{400, NeedleButton::Left, false, -1, 0, -1},
                         Case{97, NeedleButton::Right, true, -1, 0, 100}}) {
        SCOPED_TRACE(c.radius);
        const double before = engine.bytesToSeconds(forward(), engine.position(forward()));
        const float armBefore = vinyl().armAngle;
        EXPECT_EQ(vinyl::needleDrop(turntable(), c.radius, c.button), c.moves);
        const double after = engine.bytesToSeconds(forward(), engine.position(forward()));
        EXPECT_NEAR(after, c.positionSec < 0 ? before : c.positionSec, 0.01);
        EXPECT_FLOAT_EQ(vinyl().armAngle, c.positionSec < 0 ? armBefore : c.armAngle);
        if (c.mixSec >= 0) {
            EXPECT_NEAR(deck.mixOutMs, c.mixSec * 1000, 1);
            EXPECT_NEAR(deck.mixOutFraction, 0.5, 1e-6);
        }
    }
}

TEST_F(Turntable, LoadingAbandonsACopyBeingWritten) {
    play();
    vinyl::enableScratch(turntable());
    EXPECT_TRUE(vinyl().scratchBuilding);
    vinyl::enableScratch(turntable()); // presses are ignored meanwhile
    EXPECT_TRUE(vinyl().scratchBuilding);
    deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Song", "03:20.000"));
    // The copy was cancelled and its job ended with the load, however slowly the writer is
    // scheduled: a copy left to finish would have taken its name.
    EXPECT_EQ(vinyl().job, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "temp" / "reverse.wav"));
    EXPECT_FALSE(vinyl().scratchBuilding);
    EXPECT_FALSE(vinyl().scratchEnabled);
    EXPECT_EQ(vinyl().scratchLabel, "Enable scratch");
    EXPECT_EQ(vinyl().platterState, 4);
    clock.advance(200);
    EXPECT_EQ(reverse(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "temp" / "reverse.wav.part"));
}

TEST_F(Turntable, TheFunctionKeyGivesThePlatterTheStateOfWhatItDid) {
    deck::loadDeckEntry(context, context.deck(2), fixtures::cueEntry(song, "Two", "03:20.000"));
    context.vinyl.platterShown = true;
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        deck::DeckState& one = context.deck(number);
        vinyl::DeckVinyl& v = context.vinyl.of(one);
        const auto key = [&] { vinyl::transportKey(context.turntableOf(one)); };
        key(); // stopped: plays, the record turns
        EXPECT_EQ(one.transport, deck::Transport::Playing);
        EXPECT_EQ(v.platterState, 0);
        EXPECT_EQ(v.startCaption, "pause");
        key(); // playing: pauses
        EXPECT_EQ(one.transport, deck::Transport::Paused);
        EXPECT_EQ(v.platterState, 1);
        EXPECT_EQ(v.startCaption, "start");
        key(); // paused: resumes, turning again
        EXPECT_EQ(one.transport, deck::Transport::Playing);
        EXPECT_EQ(v.platterState, 3);
        EXPECT_EQ(v.startCaption, "pause");
    }
}

TEST_F(Turntable, AFullDiskSaysSoAndLeavesScratchOff) {
    play();
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool enabled = enableScratch();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(enabled);
    EXPECT_FALSE(vinyl().scratchBuilding);
    EXPECT_EQ(vinyl().scratchLabel, "Enable scratch");
    EXPECT_EQ(reverse(), 0u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cannot be made"), std::string::npos) << messages[0];
}

} // namespace
