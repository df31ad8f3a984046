// The engine on the manual clock when the machine lets it down: files too big to load, a disk
// that fills up under a recording, memory that runs out inside a call. Each ends as a failed
// call with its error code, never as a crash or an exception.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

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

// --- A recording that fills the disk -------------------------------------------------------

constexpr int kRate = 44100;
// Room for the header and 1000.5 frames: the last write breaks off inside a frame.
constexpr std::uintmax_t kFileLimit = 44 + 1000 * 4 + 2;
constexpr std::int64_t kFramesThatFit = 1000;

// Returns 0 when the engine said all it should about the failed recording, else prints what
// went wrong. Runs in a child process: the file size limit must not reach the test runner.
int recordIntoLimitedFile(const std::string& source, const std::string& target) {
    std::signal(SIGXFSZ, SIG_IGN); // writes past the limit then fail with EFBIG
    const rlimit limit{kFileLimit, kFileLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    AudioEngine engine{{.manualClock = true}};
    engine.init(kDefaultDevice);
    engine.recordInit(kDefaultDevice);
    const Handle record = engine.recordStartFile(target, 0);
    const Handle channel = engine.streamCreateFile(source, kSampleFloat);
    engine.play(channel);
    engine.renderManual(kRate / 2);
    const bool stoppedByItself = engine.isActive(record) == Activity::Stopped;
    const bool toldWhy = engine.recordError() == EngineError::Write;
    const bool stopFails = !engine.stopChannel(record) && engine.lastError() == EngineError::Write;
    std::fprintf(stderr, "record %u, stopped %d, error %d, stop fails %d\n", record,
                 stoppedByItself, toldWhy, stopFails);
    return record && stoppedByItself && toldWhy && stopFails ? 0 : 1;
}

// A full disk (here a file size limit) stops the recording with an error the program can show,
// and what was recorded up to there stays a valid WAV.
TEST(RecordingToAFullDisk, StopsWithAWriteErrorAndKeepsAValidFile) {
    TempDir dir;
    const auto source = dir.file("dc.wav");
    ASSERT_TRUE(corvala::testing::writeAudio(source, corvala::testing::FixtureFormat::WavFloat,
                                             kRate, 2, std::vector<float>(2 * kRate, 0.5f)));
    const auto target = dir.file("recording.wav");
    EXPECT_EXIT(_exit(recordIntoLimitedFile(source, target)), ::testing::ExitedWithCode(0), "");

    EXPECT_EQ(std::filesystem::file_size(target), 44 + kFramesThatFit * 4);
    SF_INFO info{};
    SNDFILE* file = sf_open(target.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.frames, kFramesThatFit);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, kRate);
    std::vector<short> samples(2 * kFramesThatFit);
    EXPECT_EQ(sf_readf_short(file, samples.data(), kFramesThatFit), kFramesThatFit);
    sf_close(file);
    EXPECT_EQ(samples.front(), 16384);
    EXPECT_EQ(samples.back(), 16384);
}

TEST(RecordingToAFile, ThatCannotBeCreatedIsRefused) {
    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    ASSERT_TRUE(engine.init(kDefaultDevice));
    ASSERT_TRUE(engine.recordInit(kDefaultDevice));
    EXPECT_EQ(engine.recordStartFile(dir.file("no/such/folder.wav"), 0), 0u);
    EXPECT_EQ(engine.lastError(), EngineError::Write);
}

// --- Memory that runs out inside a call --------------------------------------------------

long virtualBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// Asks a decode stream for a gigabyte of samples with far less memory to spare. Returns 0 when
// the call failed cleanly with Memory; an exception out of the call would abort the child.
int askForMoreThanMemoryAllows(const std::string& source) {
    AudioEngine engine{{.manualClock = true}};
    const Handle stream = engine.streamCreateFile(source, kStreamDecode | kSampleFloat);
    const auto room = static_cast<rlim_t>(virtualBytes() + 256 * kMiB);
    const rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
    std::vector<float> buffer(4 * kRate);
    const std::int64_t got = engine.getData(stream, buffer.data(), kDataFloat - 8);
    std::fprintf(stderr, "stream %u, got %lld, error %d\n", stream, static_cast<long long>(got),
                 static_cast<int>(engine.lastError()));
    return stream && got == -1 && engine.lastError() == EngineError::Memory ? 0 : 1;
}

TEST(MemoryRunningOut, FailsTheCallWithMemoryInsteadOfThrowing) {
    TempDir dir;
    const auto source = corvala::testing::writeSine(
        dir, "sine.wav", corvala::testing::FixtureFormat::WavFloat, kRate, 2, kRate);
    ASSERT_FALSE(source.empty());
    EXPECT_EXIT(_exit(askForMoreThanMemoryAllows(source)), ::testing::ExitedWithCode(0), "");
}

} // namespace
