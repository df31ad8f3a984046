// The engine on the manual clock when the machine lets it down: files too big to load, a disk
// that fills up under a recording, memory that runs out inside a call. Each ends as a failed
// call with its error code, never as a crash or an exception.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>

using namespace corvala::audio;
using corvala::testing::TempDir;

namespace {

constexpr std::uintmax_t kMiB = 1024 * 1024;

long peakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct OversizedCase {
    const char* name;
    std::uintmax_t bytes;
};

const OversizedCase kOversized[] = {
    {"JustOverWhatAModuleCanBe", 65 * kMiB},
    {"TwoGiB", 2048 * kMiB},
    {"EightGiB", 8192 * kMiB},
};

class OversizedModule : public ::testing::TestWithParam<OversizedCase> {};

// A module's header grown to gigabytes (a damaged file, or a hostile one) is refused without
// being read into memory.
TEST_P(OversizedModule, IsRefusedWithoutReadingIt) {
    TempDir dir;
    const auto path = dir.file("huge.mod");
    ASSERT_TRUE(corvala::testing::writeBytes(path, corvala::testing::tinyModBytes()));
    std::filesystem::resize_file(path, GetParam().bytes); // sparse: takes no room on disk
    AudioEngine engine{{.manualClock = true}};
    ASSERT_TRUE(engine.init(kDefaultDevice));
    const long before = peakRssKiB();
    EXPECT_EQ(engine.musicLoad(path, kMusicPrescan), 0u);
    EXPECT_EQ(engine.lastError(), EngineError::NotAudio);
    EXPECT_EQ(engine.streamCreateFile(path, 0), 0u);
    EXPECT_NE(engine.lastError(), EngineError::Ok);
    EXPECT_LT(peakRssKiB() - before, 200 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Engine, OversizedModule, ::testing::ValuesIn(kOversized),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
