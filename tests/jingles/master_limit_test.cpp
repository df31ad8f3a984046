// The master output never passes full scale, whatever is piled on it: two decks of loud music
// with every effect on, the equaliser on each built-in preset ("Loudness" adds up to +14 dB)
// and all seven shipped jingles at once. Checked on the output and on the recording of it.

#include "audio/MasterLimiter.h"
#include "deck/DeckOperations.h"
#include "fx/Effects.h"
#include "fx/EqPresets.h"
#include "fx/Equaliser.h"
#include "jingles/Jingles.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

// Sample rate shared by the music fixtures and the recording; 30 * kRate gives 30 s of music per
// deck and kRate * 2 gives 88200 as the render length for each preset.
constexpr int kRate = 44100;

// The fixture gets dir, context and engine from AppHarness, because ::testing::Test has none of
// them; each test therefore starts from a new harness.
class MasterLimit : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    // Writes a 30 s stereo float WAV seeded by the deck number, so decks 1 and 2 get different
    // music, then loads it onto the deck of that number and starts it. An ASSERT here only returns
    // from this helper, not from the test.
    void playMusic(int number) {
        const std::string path = dir.file("music" + std::to_string(number) + ".wav");
        ASSERT_TRUE(fixtures::writeAudio(path, fixtures::FixtureFormat::WavFloat, kRate, 2,
                                         fixtures::music(kRate, 30 * kRate, unsigned(number))));
        deck::DeckState& deck = context.deck(number);
        deck::loadDeckEntry(context, deck, fixtures::cueEntry(path, "Music", "00:30.000"));
        deck::playDeck(context, deck);
    }
    void everyEffectOn(int number) {
        using fx::Switch;
        // Each of the seven switches is toggled exactly once, so the decks are expected to start
        // with all of them off.
        for (const Switch which : {Switch::Rotate, Switch::CutHigh, Switch::CutLow, Switch::Flanger,
                                   Switch::Reverb, Switch::Echo, Switch::Chorus})
            fx::toggleSwitch(engine, context.deck(number), context.effects.deck(number), which);
        fx::setEqualiserOn(engine, context.deck(number), context.effects.deck(number), true);
    }
};

TEST_F(MasterLimit, EverythingAtOnceStaysUnderFullScaleInTheOutputAndTheRecording) {
    jingles::initJingles(context.jingles, CORVALA_JINGLE_FOLDER "/../");
    playMusic(1);
    playMusic(2);
    everyEffectOn(1);
    everyEffectOn(2);
    ASSERT_TRUE(engine.recordInit(audio::kDefaultDevice));
    // Counts recorded samples at full scale; abs on an int makes -32768 into 32768, so it is
    // counted as well.
    int saturated = 0;
    std::int16_t loudestRecorded = 0;
    const audio::Handle record =
        engine.recordStart(kRate, 2, 0, [&](const std::int16_t* samples, int frames) {
            for (int i = 0; i < 2 * frames; ++i) {
                const int magnitude = std::abs(int(samples[i]));
                saturated += magnitude >= 32767;
                // The min caps 32768 at 32767 so the running maximum still fits an int16_t.
                loudestRecorded =
                    std::int16_t(std::max(int(loudestRecorded), std::min(magnitude, 32767)));
            }
            return true;
        });
    ASSERT_NE(record, 0u);

    float loudest = 0;
    // For each preset: apply it to both decks, retrigger every jingle pad, render, and check that
    // the peak stays under the ceiling while the output is clearly not silent.
    for (const fx::EqPreset& preset : fx::builtInPresets()) {
        SCOPED_TRACE(preset.name);
        for (int number : {1, 2})
            ASSERT_TRUE(fx::applyPreset(engine, context.deck(number), context.effects.deck(number),
                                        preset));
        for (int pad = 1; pad <= jingles::kJinglePads; ++pad)
            jingles::playJingle(engine, context.jingles, pad);
        std::vector<float> out;
        engine.renderManual(kRate * 2, audio::kDefaultDevice, &out);
        float peak = 0;
        for (const float sample : out)
            peak = std::max(peak, std::abs(sample));
        EXPECT_LE(peak, audio::MasterLimiter::kCeiling);
        EXPECT_GT(peak, 0.5f); // it all sounds
        loudest = std::max(loudest, peak);
    }
    engine.stopChannel(record);
    EXPECT_EQ(saturated, 0);
    // 16384 is half of 32768, so the recording must hold real signal, not merely stay under the
    // clip level.
    EXPECT_GT(loudestRecorded, 16384);
    EXPECT_TRUE(engine.recordFree());
    // Stores the loudest peak over all presets in the test report.
    RecordProperty("loudest", std::to_string(loudest));
}

} // namespace
