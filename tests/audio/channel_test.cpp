// A channel's consumer never reads the file: it plays from the read-ahead cache the reader
// fills. A seek inside the cache is heard at once; one outside it is silence until the reader
// has answered, then sound from the frame asked for; a loop seam inside the cache never waits.

#include "audio/Channel.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvala::audio;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 20; // longer than the cache

// A mono float file whose sample at frame f is f / 1e6, so a sample names its frame.
std::unique_ptr<Source> openRamp(const TempDir& dir) {
    std::vector<float> ramp(static_cast<std::size_t>(kSeconds) * kRate);
    for (std::size_t f = 0; f < ramp.size(); ++f)
        ramp[f] = static_cast<float>(f) / 1e6f;
    const auto path = dir.file("ramp.wav");
    EXPECT_TRUE(corvala::testing::writeAudio(path, FixtureFormat::WavFloat, kRate, 1, ramp));
    EngineError error = EngineError::Ok;
    return openFileSource(path, error);
}

class ChannelCache : public ::testing::Test {
  protected:
    TempDir dir;
    Channel channel{1, openRamp(dir), kSampleFloat, false, 2, ResampleQuality::Linear};
    std::vector<float> out = std::vector<float>(2 * kBlockFrames);

    void SetUp() override { channel.sounding = true; }
    void read(std::int64_t frames) {
        std::lock_guard lock(channel.readMutex);
        channel.readAhead(frames);
    }
    // One block as the callback hears it; the left sample of its first frame.
    float block() {
        std::fill(out.begin(), out.end(), 0.0f);
        channel.applyCommands();
        channel.mixInto(out.data(), kBlockFrames, kRate);
        return out[0];
    }
    static float sampleOf(std::int64_t frame) { return static_cast<float>(frame) / 1e6f; }
};

TEST_F(ChannelCache, PlaysNothingBeforeTheReaderThenTheFileFromItsStart) {
    EXPECT_EQ(block(), 0.0f);
    EXPECT_TRUE(channel.stalled());
    read(kRate);
    EXPECT_NEAR(block(), sampleOf(0), 1e-6);
    EXPECT_NEAR(out[2 * (kBlockFrames - 1)], sampleOf(kBlockFrames - 1), 1e-6);
}

TEST_F(ChannelCache, SeeksInsideTheCacheAreHeardAtOnceAndOutsideAfterTheReader) {
    read(4 * kRate);
    block();
    struct Case {
        const char* name;
        std::int64_t target;
        bool inside;
    };
    const Case cases[] = {{"ahead inside", 3 * kRate, true},
                          {"back inside", kRate / 2, true},
                          {"far ahead, outside", 15 * kRate, false},
                          {"back to the start, outside the new window", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(channel.seek(c.target));
        EXPECT_EQ(channel.heardFrame(), c.target); // reported at once either way
        if (!c.inside) {
            EXPECT_EQ(block(), 0.0f); // silence, never a wait
            EXPECT_EQ(channel.heardFrame(), c.target);
            read(kRate);
        }
        EXPECT_NEAR(block(), sampleOf(c.target), 1e-6);
        EXPECT_EQ(channel.heardFrame(), c.target + kBlockFrames);
    }
    EXPECT_EQ(channel.dryBlocks(), 0u); // waiting after a seek outside is not a dry block
}

TEST_F(ChannelCache, LoopsFromTheCacheWithoutTheReader) {
    read(3 * kRate);
    const LoopFrames loop{kRate / 2, kRate / 2 + 1000};
    channel.seek(loop.begin);
    channel.setLoop(loop);
    // 40 passes of the loop with no reader work at all: every seam is served from the cache.
    std::uint64_t heardBefore = channel.loopWraps();
    for (int i = 0; i < 40 * 1000 / kBlockFrames; ++i)
        block();
    EXPECT_GE(channel.loopWraps() - heardBefore, 39u);
    EXPECT_EQ(channel.dryBlocks(), 0u);
    EXPECT_GE(channel.heardFrame(), loop.begin);
    EXPECT_LT(channel.heardFrame(), loop.end);
}

TEST_F(ChannelCache, AReaderBehindCountsDryBlocks) {
    read(Channel::kReadyFrames); // just enough for the first blocks
    int sounded = 0;
    for (int i = 0; i < 64; ++i)
        sounded += block() != 0.0f || i == 0;
    EXPECT_LT(sounded, 64);
    EXPECT_GT(channel.dryBlocks(), 0u);
}

} // namespace
