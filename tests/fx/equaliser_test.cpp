// The equaliser and the effects that move it over time, on the virtual clock: the door closing
// and opening, the rate sweep, presets applied, and what a new track or a pause does to them.

#include "FxHarness.h"

#include "fx/EqPresets.h"
#include "fx/Equaliser.h"
#include "fx/EqualiserMoves.h"
#include "fx/FalseSweep.h"

#include <gtest/gtest.h>

namespace corvala::testing {
namespace {

using Positions = std::array<int, fx::kBands>;

Positions flat() {
    Positions p;
    p.fill(15);
    return p;
}

fx::EqPreset preset(const std::string& name) {
    for (const auto& p : fx::builtInPresets())
        if (p.name == name) return p;
    return {};
}

float bandGain(FxHarness& h, int band) {
    const auto params = h.engine.fxParameters(h.fxOf(1).bandFx[std::size_t(band)]);
    return params ? std::get<audio::ParamEqParams>(*params).gainDb : -99.0f;
}

TEST(Equaliser, SwitchingOnInstallsTheBandsAtTheirPositionsAndPlayInstallsThemAgain) {
    FxHarness h;
    auto& fx = h.fxOf(1);
    auto& deck = h.playingSine(1, 1000);
    fx::applyPreset(h.engine, deck, fx, preset("Loudness"));
    EXPECT_EQ(bandGain(h, 2), -99.0f); // off: only the positions change
    fx::setEqualiserOn(h.engine, deck, fx, true);
    EXPECT_EQ(bandGain(h, 2), 5.0f);  // band 3 at 10
    EXPECT_EQ(bandGain(h, 12), 4.0f); // band 13 at 11
    deck::playDeck(h.context, deck);  // a new channel gets the bands again
    EXPECT_EQ(bandGain(h, 2), 5.0f);
    fx::resetEqualiser(h.engine, deck, fx);
    EXPECT_EQ(fx.bandPosition, flat());
    EXPECT_EQ(bandGain(h, 2), 0.0f);
    EXPECT_EQ(fx::gainLabel(0), "15");
    EXPECT_EQ(fx::gainLabel(30), "-15");
    EXPECT_EQ(fx::gainLabel(15), "0");
}

// Each band is installed at the centre its label names: "60" at 60 Hz (the engine once held it
// at 80 Hz, +9 dB at 60 Hz for +12). Only a third of the rate caps the highest band.
TEST(Equaliser, EachBandSitsAtTheCentreItsLabelNames) {
    FxHarness h;
    auto& fx = h.fxOf(1);
    auto& deck = h.playingSine(1, 1000);
    fx::setEqualiserOn(h.engine, deck, fx, true);
    for (int band = 0; band < fx::kBands; ++band) {
        const auto params = h.engine.fxParameters(fx.bandFx[std::size_t(band)]);
        ASSERT_TRUE(params) << band;
        const float centre = fx::bands()[std::size_t(band)].centreHz;
        EXPECT_EQ(std::get<audio::ParamEqParams>(*params).centerHz,
                  std::min(centre, FxHarness::kRate / 3.0f))
            << fx::bands()[std::size_t(band)].label;
    }
    EXPECT_EQ(std::string(fx::bands()[0].label), "60");
}

// Closing takes bands 6-15 to the deepest cut one step a tick (15 ticks from flat); opening
// brings them back and then restores the equaliser the door found, the switch included.
TEST(Door, ClosesInFifteenTicksAndOpensBackToTheSavedEqualiser) {
    struct Case {
        const char* presetName;
        bool eqOn;
    };
    for (const Case c : {Case{"Flat", false}, Case{"Loudness", true}}) {
        FxHarness h;
        auto& fx = h.fxOf(1);
        auto& deck = h.playingSine(1, 1000, 0.3, 12);
        fx::applyPreset(h.engine, deck, fx, preset(c.presetName));
        fx::setEqualiserOn(h.engine, deck, fx, c.eqOn);
        const Positions before = fx.bandPosition;
        // One step a tick: the lowest position (the biggest boost) sets the ticks it takes.
        const int ticks = 30 - *std::min_element(before.begin() + 5, before.end());
        h.toggle(1, fx::Switch::Door);
        EXPECT_TRUE(fx.eqOn);
        h.clock.advance((ticks - 1) * fx::kDoorTickMs);
        EXPECT_TRUE(fx.doorTimer->isActive()) << c.presetName;
        h.clock.advance(fx::kDoorTickMs);
        EXPECT_FALSE(fx.doorTimer->isActive()) << c.presetName;
        for (int band = 5; band < fx::kBands; ++band)
            EXPECT_EQ(fx.bandPosition[std::size_t(band)], 30) << c.presetName << band;
        for (int band = 0; band < 5; ++band)
            EXPECT_EQ(fx.bandPosition[std::size_t(band)], before[std::size_t(band)]);
        EXPECT_EQ(bandGain(h, 14), -15.0f);
        h.toggle(1, fx::Switch::Door);
        h.clock.advance(15 * fx::kDoorTickMs);
        EXPECT_FALSE(fx.doorTimer->isActive()) << c.presetName;
        EXPECT_EQ(fx.bandPosition, before) << c.presetName;
        EXPECT_EQ(fx.eqOn, c.eqOn) << c.presetName;
    }
}

// Opened part way, a boosted band still stands above its flat position: the door brings it to
// flat like the others, so the animation ends and the saved equaliser comes back.
TEST(Door, OpenedWhileClosingStillEndsAndRestores) {
    FxHarness h;
    auto& fx = h.fxOf(1);
    auto& deck = h.playingSine(1, 1000);
    fx::applyPreset(h.engine, deck, fx, preset("Loudness")); // band 13 boosted at 11
    fx::setEqualiserOn(h.engine, deck, fx, true);
    const Positions before = fx.bandPosition;
    h.toggle(1, fx::Switch::Door);
    h.clock.advance(2 * fx::kDoorTickMs);
    h.toggle(1, fx::Switch::Door);
    h.clock.advance(10 * fx::kDoorTickMs);
    EXPECT_FALSE(fx.doorTimer->isActive());
    EXPECT_EQ(fx.bandPosition, before);
}

TEST(Door, ANewTrackStopsItAndRestoresTheEqualiser) {
    FxHarness h;
    auto& fx = h.fxOf(1);
    auto& deck = h.playingSine(1, 1000);
    h.toggle(1, fx::Switch::Door);
    h.clock.advance(5 * fx::kDoorTickMs);
    h.playingSine(1, 500); // loads, then plays
    EXPECT_FALSE(fx.doorOn);
    EXPECT_FALSE(fx.doorTimer->isActive());
    EXPECT_FALSE(fx.eqOn);
    EXPECT_EQ(deck.filePath, h.dir.file("deck1.wav"));
}

TEST(FalseSweep, FallsTurnsAtTheBottomClimbsAndTurnsAtTheTop) {
    int rate = 44100;
    bool falling = true;
    int lowest = rate, highest = rate, turns = 0;
    for (int tick = 0; tick < 600; ++tick) {
        const auto next = fx::nextSweep(rate, falling);
        if (next.falling != falling) ++turns;
        rate = next.rate;
        falling = next.falling;
        lowest = std::min(lowest, rate);
        highest = std::max(highest, rate);
    }
    EXPECT_EQ(lowest, 300);    // 44100 - 147 * 300; the next step would be below 100
    EXPECT_EQ(highest, 79800); // the next step would be above 80000
    EXPECT_EQ(turns, 2);
}

TEST(FalseSweep, StepsTheDeckEvery10MsAndGivesItsOwnRateBackWhenOff) {
    FxHarness h;
    auto& deck = h.playingSine(1, 1000);
    auto frequency = [&] {
        return h.engine.attribute(deck.streams.channel(), audio::Attribute::Frequency).value();
    };
    h.toggle(1, fx::Switch::False);
    h.clock.advance(3 * fx::kSweepTickMs);
    EXPECT_EQ(frequency(), 44100.0f - 900);
    deck::pauseDeck(h.context, deck); // a paused deck does not sweep
    h.clock.advance(5 * fx::kSweepTickMs);
    EXPECT_EQ(frequency(), 44100.0f - 900);
    deck::resumeDeck(h.context, deck); // Resume starts the sweep over from the track's rate
    h.clock.advance(fx::kSweepTickMs);
    EXPECT_EQ(frequency(), 44100.0f - 300);
    h.toggle(1, fx::Switch::False);
    EXPECT_EQ(frequency(), 44100.0f);
    h.clock.advance(5 * fx::kSweepTickMs);
    EXPECT_EQ(frequency(), 44100.0f);
}

TEST(Reverb, OnThroughAPauseAndOffLeavesNoReverb) {
    FxHarness h;
    auto& deck = h.playingSine(1, 440);
    auto level = [&] { return rms(h.render(4410), 0, 0, 4410); };
    h.render(4410);
    const double dry = level();
    h.toggle(1, fx::Switch::Reverb);
    h.render(20000);
    EXPECT_GT(level() / dry, 1.5); // 440 Hz comes back in phase after 1200 frames
    deck::pauseDeck(h.context, deck);
    deck::resumeDeck(h.context, deck);
    h.toggle(1, fx::Switch::Reverb);
    h.render(4410);
    EXPECT_NEAR(level() / dry, 1.0, 0.01);
}

} // namespace
} // namespace corvala::testing
