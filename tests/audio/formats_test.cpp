// Every format a DJ's library holds, one short fixture each, encoded by the ffmpeg program: the
// length agrees with ffprobe to the millisecond, the first samples are the tone that went in,
// a seek lands on the very frame a straight decode gives there, and a file cut short plays what
// it holds without hanging.

#include "audio/Source.h"
#include "support/Fixtures.h"
#include "support/SourceReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace corvala::audio {
namespace {

namespace fx = corvala::testing;

constexpr int kRate = 44100;
constexpr double kSeconds = 2.5;
constexpr double kFrequency = 1000.0;
constexpr double kAmplitude = 0.5; // a real level: -6 dBFS

// What the length must agree with: the tone encoded, where the format keeps its encoder delay
// and padding (gapless); else ffprobe's figure from the container; for a raw stream, whose
// only length is a guess from the bit rate, the frames it decodes to.
enum class Length { Gapless, Probed, Decoded };

struct FormatCase {
    const char* name;
    const char* file;
    const char* encoder; // ffmpeg's arguments for the codec
    int rate;
    bool lossless;
    Length length;
};

const FormatCase kFormats[] = {
    {"AacInM4a", "tone.m4a", "-c:a aac -b:a 192k", 44100, false, Length::Gapless},
    {"AlacInM4a", "tone_alac.m4a", "-c:a alac", 44100, true, Length::Gapless},
    {"AdtsAac", "tone.aac", "-c:a aac -b:a 192k", 44100, false, Length::Decoded},
    {"Wma", "tone.wma", "-c:a wmav2 -b:a 192k", 44100, false, Length::Probed},
    {"Opus", "tone.opus", "-c:a libopus -b:a 160k", 48000, false, Length::Gapless},
    {"Flac", "tone.flac", "-c:a flac", 44100, true, Length::Gapless},
    {"Aiff", "tone.aiff", "-c:a pcm_s16be", 44100, true, Length::Gapless},
    {"Ogg", "tone.ogg", "-c:a libvorbis -q:a 6", 44100, false, Length::Gapless},
    {"Mp3", "tone.mp3", "-c:a libmp3lame -b:a 256k", 44100, false, Length::Gapless},
    {"At48kHz", "tone48.m4a", "-c:a aac -b:a 192k -ar 48000", 48000, false, Length::Gapless},
};

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

// The fixture, encoded from ffmpeg's own sine source (paths are the test's own temp folder).
std::string encode(const fx::TempDir& dir, const FormatCase& c) {
    const std::string path = dir.file(c.file);
    const std::string tone = "0.5*sin(2*PI*1000*t)";
    const std::string command = "ffmpeg -v error -y -f lavfi -i 'aevalsrc=" + tone + "|" + tone +
                                ":s=44100:d=" + std::to_string(kSeconds) + "' " + c.encoder + " '" +
                                path + "' 2>&1";
    run(command);
    return std::filesystem::exists(path) ? path : std::string();
}

double ffprobeSeconds(const std::string& path) {
    const std::string out =
        run("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + path + "'");
    return out.empty() ? -1.0 : std::stod(out);
}

std::vector<float> decodeAll(Source& source) {
    return fx::decodeAll(source, std::int64_t(10 * kSeconds * 48000));
}

double rms(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

class Formats : public ::testing::TestWithParam<FormatCase> {
  protected:
    fx::TempDir dir;
};

TEST_P(Formats, LengthFirstSamplesAndSeeksAreExact) {
    const FormatCase& c = GetParam();
    const std::string path = encode(dir, c);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not encode " << c.file;
    EngineError error = EngineError::Ok;
    auto source = openFileSource(path, error);
    ASSERT_TRUE(source) << int(error);
    ASSERT_EQ(source->sampleRate(), c.rate);
    ASSERT_EQ(source->channels(), 2);

    // Length: to the millisecond, and as many frames as decoding gives.
    const double seconds = double(source->lengthFrames()) / c.rate;
    if (c.length == Length::Gapless) {
        EXPECT_NEAR(seconds, kSeconds, 0.001);
    }
    if (c.length == Length::Probed) {
        EXPECT_NEAR(seconds, ffprobeSeconds(path), 0.001);
    }
    const std::vector<float> all = decodeAll(*source);
    EXPECT_EQ(std::int64_t(all.size()) / 2, source->lengthFrames());

    // The first samples are the tone: the sine itself for a lossless codec; for a lossy one, at
    // its level from the first 10 ms on (no encoder delay left in front of it).
    const std::size_t window = std::size_t(c.rate / 100) * 2;
    if (c.lossless) {
        for (std::size_t i = 0; i < 64; i += 2) {
            const double t = double(i / 2) / c.rate;
            EXPECT_NEAR(all[i], kAmplitude * std::sin(2 * std::numbers::pi * kFrequency * t), 2e-4)
                << i;
        }
    }
    // A raw stream keeps its encoder delay (nothing says how long it is); a codec that ends short
    // of the container's length ends in silence.
    const double expected = kAmplitude / std::sqrt(2.0);
    const std::size_t from = c.length == Length::Decoded ? 5 * window : window;
    EXPECT_NEAR(rms(all, from, window), expected, expected * 0.12);
    if (c.length != Length::Probed) {
        EXPECT_NEAR(rms(all, all.size() - 2 * window, window), expected, expected * 0.12);
    }

    // Seeks: the frames after a seek are those a straight decode gives there.
    for (const std::int64_t frame : {std::int64_t(0), std::int64_t(12345),
                                     source->lengthFrames() / 2, source->lengthFrames() - 1000}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(source->seek(frame));
        std::vector<float> after(2 * 256);
        ASSERT_EQ(source->read(after.data(), 256), 256);
        for (std::size_t i = 0; i < after.size(); ++i)
            ASSERT_NEAR(after[i], all[std::size_t(frame) * 2 + i], c.lossless ? 1e-6 : 2e-3) << i;
    }
}

// Cut at 60 %: it opens and plays what the file still holds, or is refused; it never hangs.
TEST_P(Formats, AFileCutShortPlaysWhatItHolds) {
    const FormatCase& c = GetParam();
    const std::string path = encode(dir, c);
    ASSERT_FALSE(path.empty());
    std::filesystem::resize_file(path, std::filesystem::file_size(path) * 6 / 10);
    EngineError error = EngineError::Ok;
    auto source = openFileSource(path, error);
    if (!source) {
        EXPECT_EQ(error, EngineError::NotAudio);
        return;
    }
    const std::vector<float> all = decodeAll(*source);
    EXPECT_GT(all.size(), 0u);
    EXPECT_LE(std::int64_t(all.size()) / 2, source->lengthFrames());
}

INSTANTIATE_TEST_SUITE_P(Audio, Formats, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Names that FFmpeg would read as a protocol or a list of files open nothing but the named file.
TEST(FormatsSafety, ANameIsOnlyEverALocalFile) {
    fx::TempDir dir;
    for (const char* name : {"http:example.m4a", "concat:a.m4a|b.m4a", "pipe:0"}) {
        SCOPED_TRACE(name);
        EngineError error = EngineError::Ok;
        EXPECT_FALSE(openFileSource(dir.file(name), error));
        EXPECT_EQ(error, EngineError::FileOpen);
    }
    const FormatCase aac = kFormats[0];
    const std::string path = encode(dir, aac);
    ASSERT_FALSE(path.empty());
    const std::string odd = dir.file("file:http:odd.m4a");
    std::filesystem::rename(path, odd);
    EngineError error = EngineError::Ok;
    auto source = openFileSource(odd, error);
    ASSERT_TRUE(source);
    EXPECT_GT(source->lengthFrames(), 0);
}

// Decoded frames go straight into the caller's buffer when they fit and wait for the next read
// when they do not: whatever the reads' sizes, the same samples come out, also after a seek.
TEST(FormatsReading, EveryReadSizeGivesTheSameSamples) {
    fx::TempDir dir;
    for (const FormatCase& c : {kFormats[0], kFormats[1], kFormats[3]}) {
        SCOPED_TRACE(c.name);
        const std::string path = encode(dir, c);
        ASSERT_FALSE(path.empty());
        EngineError error = EngineError::Ok;
        auto reference = openFileSource(path, error);
        ASSERT_TRUE(reference);
        const std::int64_t length = reference->lengthFrames();
        const std::vector<float> whole = fx::decodeAll(*reference, length + 1, length + 1);
        ASSERT_EQ(std::int64_t(whole.size()) / 2, length);
        for (const std::int64_t chunk : {7, 1000, 1024, 2048, 3000}) {
            SCOPED_TRACE(chunk);
            auto source = openFileSource(path, error);
            ASSERT_TRUE(source);
            EXPECT_EQ(fx::decodeAll(*source, length + 1, chunk), whole);
            ASSERT_TRUE(source->seek(777));
            const std::vector<float> after = fx::decodeAll(*source, length, chunk);
            ASSERT_EQ(after.size(), whole.size() - 777 * 2);
            EXPECT_TRUE(std::equal(after.begin(), after.end(), whole.begin() + 777 * 2));
        }
    }
}

// A store's protected AAC and audio in a codec without a decoder are refused with their reason,
// not as a corrupt file. The fixtures are an AAC file whose sample entry is renamed: to the
// FairPlay and common-encryption entries ("drms", "enca"), and to a codec no one knows (its
// decoder description hidden too).
TEST(FormatsRefusals, ProtectedAndUndecodableStreamsSayWhy) {
    fx::TempDir dir;
    const std::string plain = encode(dir, kFormats[0]);
    ASSERT_FALSE(plain.empty());
    const std::string bytes = fx::readFile(plain);
    const std::size_t entry = bytes.find("mp4a");
    const std::size_t description = bytes.find("esds");
    ASSERT_NE(entry, std::string::npos);
    ASSERT_NE(description, std::string::npos);
    struct Case {
        const char* file;
        const char* entry;
        bool hideDescription;
        EngineError error;
    };
    const Case cases[] = {
        {"fairplay.m4a", "drms", false, EngineError::Protected},
        {"cenc.m4a", "enca", false, EngineError::Protected},
        {"unknown.m4a", "xyz1", true, EngineError::Codec},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string crafted = bytes;
        crafted.replace(entry, 4, c.entry);
        if (c.hideDescription) crafted.replace(description, 4, "xsds");
        fx::writeFile(dir.file(c.file), crafted);
        EngineError error = EngineError::Ok;
        EXPECT_FALSE(openFileSource(dir.file(c.file), error));
        EXPECT_EQ(error, c.error);
    }
    EngineError error = EngineError::Ok;
    EXPECT_TRUE(openFileSource(plain, error));
    EXPECT_EQ(error, EngineError::Ok);
}

} // namespace
} // namespace corvala::audio
