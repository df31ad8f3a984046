// MP3 files whose good start is followed by a long stretch without audio (zeros, as a broken
// copy or a pre-allocated download leaves them): decoding stops a few MB into the stretch, keeps
// what decoded and says so, instead of searching gigabytes for the next frame on every open. A
// short hole is played past, and an ID3v2 tag's padding is not taken for one.

#include "audio/Source.h"
#include "audio/SyncFreeRun.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvala::audio {
namespace {

namespace fs = std::filesystem;
namespace fx = corvala::testing;
using detail::SyncFreeRun;

constexpr int kRate = 44100;
constexpr std::int64_t kSongFrames = 5 * kRate;
constexpr std::int64_t kMB = 1 << 20;

std::string mp3Bytes(const fx::TempDir& dir, const std::string& name) {
    return fx::readFile(fx::writeSine(dir, name, fx::FixtureFormat::Mp3, kRate, 2, kSongFrames));
}

std::int64_t decodedFrames(Source& source) {
    std::vector<float> block(4096 * static_cast<std::size_t>(source.channels()));
    std::int64_t frames = 0;
    for (std::int64_t got = 1; got > 0; frames += got)
        got = source.read(block.data(), 4096);
    return frames;
}

std::string id3v2WithPadding(std::int64_t padding) {
    std::string tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift : {21, 14, 7, 0})
        tag.push_back(static_cast<char>((padding >> shift) & 0x7f));
    return tag + std::string(static_cast<std::size_t>(padding), '\0');
}

struct PaddedCase {
    const char* name;
    std::string before;      // ahead of the first song
    std::int64_t zeros;      // zeros after it
    bool secondSong;         // a second song after the zeros
    std::int64_t songsHeard; // how many of the songs decode
    bool cutShort;
};

class ZeroPaddedMp3 : public ::testing::TestWithParam<PaddedCase> {};

TEST_P(ZeroPaddedMp3, DecodesUpToALongStretchWithoutAudio) {
    const PaddedCase& c = GetParam();
    fx::TempDir dir;
    const std::string song = mp3Bytes(dir, "song.mp3");
    const std::string path = dir.file("padded.mp3");
    {
        std::ofstream out(path, std::ios::binary);
        out << c.before << song;
    }
    // The zeros are a hole in the file: a gigabyte costs no disk.
    fs::resize_file(path, fs::file_size(path) + std::uintmax_t(c.zeros));
    if (c.secondSong) std::ofstream(path, std::ios::binary | std::ios::app) << song;

    EngineError error = EngineError::Unknown;
    const auto source = openFileSource(path, error);
    ASSERT_NE(source, nullptr) << int(error);
    EXPECT_EQ(source->cutShort(), c.cutShort);
    const std::int64_t decoded = decodedFrames(*source);
    EXPECT_EQ(source->lengthFrames(), decoded);
    // A song decodes with the encoder's delay and padding: a little more than was written.
    EXPECT_GE(decoded, c.songsHeard * kSongFrames);
    EXPECT_LT(decoded, c.songsHeard * (kSongFrames + 3 * 1152));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ZeroPaddedMp3,
    ::testing::Values(PaddedCase{"AGigabyteOfZerosEndsTheSong", "", 1024 * kMB, false, 1, true},
                      PaddedCase{"ALongStretchHidesWhatFollowsIt", "", 2 * SyncFreeRun::kLongestRun,
                                 true, 1, true},
                      PaddedCase{"AShortHoleIsPlayedPast", "", kMB, true, 2, false},
                      PaddedCase{"TagPaddingIsNoStretch", id3v2WithPadding(6 * kMB), 0, false, 1,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The run is counted in the bytes the decoder reads, whatever the size of its reads.
TEST(SyncFreeRun, EndsAtTheFirstRunTooLongWhateverTheReads) {
    std::vector<unsigned char> bytes(3 * SyncFreeRun::kLongestRun, 0);
    constexpr std::int64_t kLastSync = 1000;
    bytes[kLastSync] = 0xff;
    bytes[kLastSync + 1] = 0xfb;
    for (std::size_t read : {std::size_t(1) << 10, std::size_t(4096 + 7), std::size_t(1) << 22}) {
        SyncFreeRun run;
        for (std::size_t at = 0; at < bytes.size(); at += read)
            run.take(std::int64_t(at), bytes.data() + at, std::min(read, bytes.size() - at));
        ASSERT_TRUE(run.end()) << read;
        EXPECT_EQ(*run.end(), kLastSync + SyncFreeRun::kLongestFrame) << read;
    }
    SyncFreeRun whole;
    whole.take(0, bytes.data(), SyncFreeRun::kLongestRun);
    EXPECT_FALSE(whole.end()) << "a run not yet too long is no end";
}

} // namespace
} // namespace corvala::audio
