// A channel's block ring across a seek: the blocks made before it stay until the device callback
// drops them, and the new lead must fit behind them, so that a start or seek never has to wait
// for the callback and never starts short.

#include "audio/Channel.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kRate = 44100;
constexpr int kLead = 4;
constexpr std::int64_t kTarget = 30000;

// A mono float file whose sample at frame f is f / 100000, so a sample names its frame.
std::unique_ptr<Source> openRamp(const TempDir& dir) {
    std::vector<float> ramp(2 * kRate);
    for (std::size_t f = 0; f < ramp.size(); ++f)
        ramp[f] = static_cast<float>(f) / 100000.0f;
    const auto path = dir.file("ramp.wav");
    EXPECT_TRUE(corvala::testing::writeAudio(path, FixtureFormat::WavFloat, kRate, 1, ramp));
    EngineError error = EngineError::Ok;
    return openFileSource(path, error);
}

TEST(ChannelSeek, FillsAWholeNewLeadBehindTheBlocksMadeBeforeIt) {
    struct Case {
        const char* name;
        int blocksHeardBeforeSeek; // how far the callback had got into the old lead
    };
    const Case cases[] = {{"old lead untouched", 0}, {"old lead half heard", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Channel channel(1, openRamp(dir), kSampleFloat, false, 2 * kLead, ResampleQuality::Linear);
        channel.sounding = true;
        std::vector<float> out(2 * kBlockFrames * (kLead + 1));
        {
            std::lock_guard lock(channel.mutex);
            channel.produce(kRate, kLead);
        }
        channel.mixInto(out.data(), c.blocksHeardBeforeSeek * kBlockFrames);
        {
            std::lock_guard lock(channel.mutex);
            channel.seek(kTarget);
            channel.produce(kRate, kLead);
        }

        // The callback's next cycle: the old blocks go, a whole lead from the target follows.
        std::fill(out.begin(), out.end(), 0.0f);
        channel.dropStaleBlocks();
        channel.mixInto(out.data(), kLead * kBlockFrames);
        EXPECT_FALSE(channel.stalled());
        EXPECT_EQ(channel.heardFrame(), kTarget + kLead * kBlockFrames);
        EXPECT_NEAR(out[0], kTarget / 100000.0f, 1e-4);
        EXPECT_NEAR(out[2 * (kLead * kBlockFrames - 1)],
                    (kTarget + kLead * kBlockFrames - 1) / 100000.0f, 1e-4);

        // And no more than the lead: the blocks before the seek did not count towards it.
        channel.mixInto(out.data(), kBlockFrames);
        EXPECT_TRUE(channel.stalled());
    }
}

} // namespace
