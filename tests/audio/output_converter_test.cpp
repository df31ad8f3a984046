// The mix reaching a card at 48 or 96 kHz: what the card gets is the mix's waveform at the
// card's rate, on time, at its level, with no seam between buffers of any length.

#include "audio/OutputConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using corvala::audio::OutputConverter;

namespace {

constexpr int kMixRate = 44100;

// A mix of two tones at a real level, made in whatever pieces the converter asks for.
struct ToneMix {
    std::int64_t frame = 0;
    static float at(double seconds) {
        return float(0.6 * std::sin(2 * std::numbers::pi * 1000 * seconds) +
                     0.3 * std::sin(2 * std::numbers::pi * 6300 * seconds));
    }
    void operator()(float* stereo, int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            stereo[2 * i] = at(double(frame) / kMixRate);
            stereo[2 * i + 1] = -stereo[2 * i];
        }
    }
};

TEST(OutputConverter, TheCardGetsTheMixAtItsRateOnTimeAndWithoutSeams) {
    struct Case {
        int cardRate, bufferFrames;
    };
    const Case cases[] = {{48000, 256}, {48000, 333}, {96000, 4096}, {96000, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cardRate << " Hz, " << c.bufferFrames << " frames");
        OutputConverter converter(kMixRate, c.cardRate, 4096);
        ASSERT_TRUE(converter.ready());
        ToneMix mix;
        const int total = c.cardRate / 2; // half a second of card time
        std::vector<float> card(std::size_t(total) * 2);
        for (int done = 0; done < total; done += c.bufferFrames)
            converter.convert(card.data() + 2 * done, std::min(c.bufferFrames, total - done), mix);
        // Past the filter's first reach, every frame is the tones at the card's time.
        double worst = 0;
        for (int i = 200; i < total; ++i) {
            const float expected = ToneMix::at(double(i) / c.cardRate);
            worst = std::max(worst, double(std::abs(card[2 * i] - expected)));
            ASSERT_FLOAT_EQ(card[2 * i + 1], -card[2 * i]) << "frame " << i;
        }
        EXPECT_LT(worst, 2e-3) << "about -54 dB from the ideal";
        // The mix made keeps pace with the card: no piece is skipped or made twice.
        EXPECT_NEAR(double(mix.frame) / kMixRate, 0.5, 0.002);
    }
}

TEST(OutputConverter, ARateBelowTheMixesIsRefused) {
    EXPECT_FALSE(OutputConverter(kMixRate, 22050, 512).ready());
}

} // namespace
