// The renderer's WAV writer on its own: the header it leaves, and what a failed write leaves.

#include "render/WavWriter.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace corvala;
using corvala::testing::TempDir;

namespace {

constexpr int kBlock = 1000;

// Frame i holds (i, -i), so every frame read back says where it was written.
std::vector<std::int16_t> numberedFrames(int first, int count) {
    std::vector<std::int16_t> samples;
    for (int i = first; i < first + count; ++i) {
        samples.push_back(std::int16_t(i));
        samples.push_back(std::int16_t(-i));
    }
    return samples;
}

struct ReadBack {
    SF_INFO info{};
    std::vector<std::int16_t> samples;
};

ReadBack readBack(const std::string& path) {
    ReadBack back;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &back.info);
    if (!file) return back;
    back.samples.resize(std::size_t(back.info.frames * 2));
    sf_readf_short(file, back.samples.data(), back.info.frames);
    sf_close(file);
    return back;
}

// The chunk names of a RIFF file up to "data".
std::vector<std::string> riffChunks(const std::string& path) {
    const std::string bytes = corvala::testing::readFile(path);
    std::vector<std::string> names;
    if (bytes.size() < 12) return names;
    names.push_back(bytes.substr(0, 4));
    for (std::size_t at = 12; at + 8 <= bytes.size() && names.back() != "data";) {
        names.push_back(bytes.substr(at, 4));
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        at += 8 + size + (size & 1);
    }
    return names;
}

TEST(WavWriter, ShortMixIsPlainRiffWavWithRoomLeftForRf64) {
    TempDir dir;
    const std::string path = dir.file("mix.wav");
    render::WavWriter writer;
    ASSERT_EQ(writer.open(path), "");
    const auto samples = numberedFrames(0, kBlock);
    ASSERT_TRUE(writer.write(samples.data(), kBlock));
    ASSERT_EQ(writer.close(), "");

    // Opened as RF64 with auto-downgrade: a RIFF file with the JUNK chunk libsndfile keeps for
    // the 64-bit sizes (plain WAV has none, RF64 without downgrade starts "RF64").
    const std::vector<std::string> chunks = riffChunks(path);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.front(), "RIFF");
    EXPECT_EQ(chunks[1], "fmt ");
    EXPECT_NE(std::find(chunks.begin(), chunks.end(), "JUNK"), chunks.end());
    const ReadBack back = readBack(path);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(back.info.frames, kBlock);
    EXPECT_EQ(back.samples, samples);
}

struct ChildResult {
    std::int64_t framesWritten = -1;
    char failure[200] = {};
};

// Writes blocks into `path` in a child process whose files may not grow past `limitBytes`
// (as on a full disk, writes then fail), until a write fails.
ChildResult writeUntilFull(const std::string& path, rlim_t limitBytes) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        ChildResult result;
        render::WavWriter writer;
        if (writer.open(path).empty()) {
            for (int first = 0; first < 100 * kBlock; first += kBlock) {
                const auto samples = numberedFrames(first, kBlock);
                if (!writer.write(samples.data(), kBlock)) break;
            }
            const std::string closing = writer.close();
            result.framesWritten = writer.framesWritten();
            std::snprintf(result.failure, sizeof result.failure, "%s",
                          (writer.failure() + closing).c_str());
        }
        _exit(write(channel[1], &result, sizeof result) == sizeof result ? 0 : 1);
    }
    close(channel[1]);
    ChildResult result;
    if (read(channel[0], &result, sizeof result) != sizeof result) result = {};
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return result;
}

TEST(WavWriter, FailedWriteStopsTheFileAtTheWholeFramesWritten) {
    TempDir dir;
    const std::string path = dir.file("mix.wav");
    // An odd limit cuts the last write inside a frame.
    const ChildResult result = writeUntilFull(path, 40001);
    ASSERT_GT(result.framesWritten, 0);
    EXPECT_NE(std::string(result.failure).find("too large"), std::string::npos) << result.failure;

    const ReadBack back = readBack(path);
    EXPECT_EQ(back.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    ASSERT_EQ(back.info.frames, result.framesWritten);
    EXPECT_EQ(back.samples, numberedFrames(0, int(result.framesWritten)));
    // The header counts exactly what is in the file.
    const std::string bytes = corvala::testing::readFile(path);
    std::uint32_t riffSize = 0;
    std::memcpy(&riffSize, bytes.data() + 4, 4);
    EXPECT_EQ(riffSize, bytes.size() - 8);
    EXPECT_EQ(bytes.size() % 2, 0u);
}

} // namespace
