// Where corvala-render writes its mix: a write that fails stops the render and says so, and
// the file keeps what was written as a valid WAV.

#include "render/RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace corvala::testing;

namespace {

TEST(RenderOutput, FailedWriteStopsTheRenderAndKeepsAValidWav) {
    TempDir dir;
    const std::string cueList = writeToneList(dir, 2, 5);
    struct Case {
        std::string prelude;
        std::string output;
        std::string message;
        bool keepsPartialWav;
    };
    const Case cases[] = {
        // Files may not grow past 50 KiB, as on a nearly full disk: the render breaks off.
        {"ulimit -f 100; ", dir.file("mix.wav"), "failed after", true},
        {"", "/dev/full", "cannot write /dev/full", false},
    };
    for (const Case& c : cases) {
        const RenderRun run = runRender(quoted(cueList) + " -o " + quoted(c.output), c.prelude);
        EXPECT_NE(run.status, 0) << c.output;
        EXPECT_NE(run.output.find("corvala-render: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("written"), std::string::npos) << run.output;
        if (!c.keepsPartialWav) continue;
        const WavInfo wav = wavInfo(c.output);
        ASSERT_TRUE(wav.opened) << c.output;
        EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_GT(wav.info.frames, 0);
        EXPECT_LT(wav.info.frames, 44100); // far from the whole mix
        const std::string bytes = readFile(c.output);
        std::uint32_t riffSize = 0;
        std::memcpy(&riffSize, bytes.data() + 4, 4);
        EXPECT_EQ(riffSize, bytes.size() - 8);
    }
}

} // namespace
