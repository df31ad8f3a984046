// Switching an effect on or off, moving equaliser bands, the door and the rate sweep must not
// put a step into the output. A 440 Hz sine plays through each change on the manual clock; no
// sample-to-sample step around the change may exceed the largest step the sine itself has in
// the steady output just before or just after it.

#include "FxHarness.h"

#include "fx/Equaliser.h"
#include "fx/EqualiserMoves.h"
#include "fx/FalseSweep.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvala::testing {
namespace {

using Action = std::function<void(FxHarness&, deck::DeckState&, fx::DeckFx&)>;

struct ClickCase {
    const char* name;
    Action before; // sets the scene, long before the change
    Action change;
    // A band boosted by 15 dB keeps a quieter tone under full scale, where the master limiter
    // would take over: its own steps are measured in its tests.
    double amplitude = 0.3;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

Action toggle(fx::Switch which) {
    return [which](FxHarness& h, deck::DeckState&, fx::DeckFx&) { h.toggle(1, which); };
}

Action nothing() {
    return [](FxHarness&, deck::DeckState&, fx::DeckFx&) {};
}

Action band(int index, int position) {
    return [=](FxHarness& h, deck::DeckState& deck, fx::DeckFx& fx) {
        fx::setBandPosition(h.engine, deck, fx, index, position);
    };
}

Action both(Action first, Action second) {
    return [=](FxHarness& h, deck::DeckState& deck, fx::DeckFx& fx) {
        first(h, deck, fx);
        second(h, deck, fx);
    };
}

Action equaliser(bool on) {
    return [=](FxHarness& h, deck::DeckState& deck, fx::DeckFx& fx) {
        fx::setEqualiserOn(h.engine, deck, fx, on);
    };
}

// The sweep's ticks run by hand here, so the output can be caught around each one.
Action sweepTicks(int ticks) {
    return [=](FxHarness& h, deck::DeckState& deck, fx::DeckFx& fx) {
        for (int i = 0; i < ticks; ++i) {
            fx::falseTick(deck, fx);
            h.render(441);
        }
    };
}

Action doorTicks(int ticks) {
    return [=](FxHarness& h, deck::DeckState& deck, fx::DeckFx& fx) {
        for (int i = 0; i < ticks; ++i) {
            fx::doorTick(h.engine, deck, fx);
            h.render(441);
        }
    };
}

float largestStep(const std::vector<float>& stereo, int from, int to) {
    float largest = 0;
    for (int frame = std::max(from, 1); frame < to; ++frame)
        for (int side = 0; side < 2; ++side)
            largest = std::max(largest, std::abs(stereo[std::size_t(2 * frame + side)] -
                                                 stereo[std::size_t(2 * frame - 2 + side)]));
    return largest;
}

class NoClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(NoClick, AtTheChange) {
    const ClickCase& c = GetParam();
    FxHarness h;
    auto& deck = h.playingSine(1, 440, c.amplitude, 6);
    auto& fx = h.fxOf(1);
    c.before(h, deck, fx);
    h.render(20000);
    std::vector<float> out;
    h.recording = &out;
    h.render(4410);
    const int changeAt = 4410;
    c.change(h, deck, fx);
    // What the change rendered itself (ticks), then a fade or glide (512 at most) before the
    // output is steady again.
    const int settled = int(out.size()) / 2 + 700;
    h.render(8820);
    const int end = std::min(int(out.size()) / 2, settled + 2000);
    // The change is heard from the next block on. Both steady windows lie close to the
    // change, since a flanger's level drifts with its sweep.
    const int heardAt = changeAt;
    const float steady =
        std::max(largestStep(out, heardAt - 1000, heardAt), largestStep(out, settled, end));
    const float atChange = largestStep(out, heardAt, settled);
    EXPECT_GT(steady, 0.01f);
    // A fade itself adds its slope (a level over 256 frames) to the steps: a few percent.
    EXPECT_LE(atChange, steady * 1.05f) << c.name;
}

ClickCase cases[] = {
    {"rotate on", nothing(), toggle(fx::Switch::Rotate)},
    {"rotate off", toggle(fx::Switch::Rotate), toggle(fx::Switch::Rotate)},
    {"reverb on", nothing(), toggle(fx::Switch::Reverb)},
    {"reverb off", toggle(fx::Switch::Reverb), toggle(fx::Switch::Reverb)},
    {"flanger on", nothing(), toggle(fx::Switch::Flanger)},
    {"flanger off", toggle(fx::Switch::Flanger), toggle(fx::Switch::Flanger)},
    {"echo on", nothing(), toggle(fx::Switch::Echo)},
    {"echo off", toggle(fx::Switch::Echo), toggle(fx::Switch::Echo)},
    {"chorus on", nothing(), toggle(fx::Switch::Chorus)},
    {"chorus off", toggle(fx::Switch::Chorus), toggle(fx::Switch::Chorus)},
    {"cut low on", nothing(), toggle(fx::Switch::CutLow)},
    {"cut low off", toggle(fx::Switch::CutLow), toggle(fx::Switch::CutLow)},
    {"cut hi on", nothing(), toggle(fx::Switch::CutHigh)},
    {"equaliser on, cut", band(3, 30), equaliser(true)},
    {"equaliser off, boosted", both(band(3, 0), equaliser(true)), equaliser(false), 0.17},
    {"band cut by 30 dB", both(band(3, 0), equaliser(true)), band(3, 30), 0.17},
    {"band boosted by 30 dB", both(band(3, 30), equaliser(true)), band(3, 0), 0.17},
    {"reset from a boost", both(band(3, 0), equaliser(true)),
     [](FxHarness& h, deck::DeckState& deck, fx::DeckFx& fx) {
         fx::resetEqualiser(h.engine, deck, fx);
     },
     0.17},
    {"door steps", toggle(fx::Switch::Door), doorTicks(8)},
    {"sweep steps", toggle(fx::Switch::False), sweepTicks(10)},
    {"sweep off", both(toggle(fx::Switch::False), sweepTicks(10)), toggle(fx::Switch::False)},
};

INSTANTIATE_TEST_SUITE_P(Effects, NoClick, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
} // namespace corvala::testing
