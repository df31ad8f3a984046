/*
 * Tests how file and module sources open, measure and decode audio. Each test writes its input
 * into a TempDir with the support helpers, opens it with openFileSource or openModuleSource, and
 * decodes it through decodeAll. The checks cover: the length and decoded frame count of each
 * fixture format; that a seek lands on the same samples as playing through; exact MP3 lengths with
 * and without the encoder's Info frame; MP3s damaged midway; files behind an ID3v2 tag; modules;
 * bad inputs, which must be rejected with a given error or end early; files deleted or truncated
 * while open; and finding an ID3v1 block.
 */
#include "audio/Source.h"
#include "support/Fixtures.h"
#include "support/SourceReading.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace corvala::audio {
namespace {

namespace fs = std::filesystem;
namespace fx = corvala::testing;
using fx::FixtureFormat;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// Not a multiple of any codec's block or frame size, so padding would show.
constexpr std::int64_t kFrames = 2 * kRate + 123;
constexpr double kFrequency = 440.0;
constexpr double kAmplitude = 0.5;

// Far more frames than any fixture holds.
std::vector<float> decodeAll(Source& source, std::int64_t chunk = 4096) {
    // Chunks default to 4096 frames. The limit passed, 50 × kFrames, keeps a source that never
    // reports its end from decoding without bound.
    return fx::decodeAll(source, 50 * kFrames, chunk);
}

// Samples are interleaved, so the frame count is the sample count divided by the source's
// channels: 176646 stereo samples are 88323 frames.
std::int64_t framesIn(const std::vector<float>& samples, const Source& source) {
    return static_cast<std::int64_t>(samples.size()) / source.channels();
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> sineBytes(const fx::TempDir& dir, FixtureFormat format,
                                     const std::string& name) {
    // The sine is written with the shared rate, channels and length, and the file is read back as
    // raw bytes for tests that splice or cut it.
    return readBytes(fx::writeSine(dir, name, format, kRate, kChannels, kFrames));
}

std::vector<unsigned char> prefix(const std::vector<unsigned char>& bytes, std::size_t size) {
    // `size` must not exceed bytes.size(); every caller passes half the file or a small
    // header-sized count.
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

// The size of the MPEG-1 Layer III frame whose header starts at `at` (the fixtures' kind).
std::size_t mp3FrameSize(const std::vector<unsigned char>& bytes, std::size_t at) {
    static constexpr int kKbps[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                    112, 128, 160, 192, 224, 256, 320};
    static constexpr int kRates[] = {44100, 48000, 32000};
    // In an MPEG audio header the third byte holds the bitrate index in its high four bits, the
    // sample rate index in bits 3–2 and the padding flag in bit 1. The tables are indexed by those
    // fields.
    const int kbps = kKbps[bytes[at + 2] >> 4];
    const int rate = kRates[(bytes[at + 2] >> 2) & 0x3];
    const int padding = (bytes[at + 2] >> 1) & 0x1;
    // Layer III frame length in bytes is 144 × bitrate ÷ rate, plus one if padded. For 128 kbps at
    // 44100 Hz unpadded: 144000 × 128 / 44100 = 417 in integer division.
    return static_cast<std::size_t>(144000 * kbps / rate + padding);
}

// The bytes after the first `frames` frames replaced with noise.
std::vector<unsigned char> noiseAfterMp3Frames(std::vector<unsigned char> bytes, int frames) {
    std::size_t at = 0;
    // Walks header to header from byte 0, so the file must start directly with a frame and carry
    // no ID3v2 tag.
    for (int i = 0; i < frames; ++i) {
        at += mp3FrameSize(bytes, at);
    }
    // The fixed seed makes the noise, and so the test's outcome, the same on every run.
    std::mt19937 random(42);
    for (std::size_t i = at; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(random() & 0xff);
    }
    return bytes;
}

std::vector<unsigned char> textBytes() {
    // Text with no audio signature, used under audio and module names to check that the extension
    // alone does not make a file audio.
    const std::string text = "Playlist notes, not audio.\nTrack 1: intro\nTrack 2: outro\n";
    return {text.begin(), text.end()};
}

std::vector<unsigned char> noiseBytes(std::size_t size) {
    // Fixed seed: the same noise every run. It is used both as whole files and as the noise added
    // to the VBR test's signal.
    std::mt19937 random(7);
    std::vector<unsigned char> bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<unsigned char>(random() & 0xff);
    }
    return bytes;
}

// --- Each fixture format -------------------------------------------------------------------

struct FormatCase {
    const char* name;
    FixtureFormat format;
    const char* file;
    // Lossless formats decode within rounding of the written sine. The lossy codecs need the
    // looser 0.02.
    float sineTolerance; // how far a correctly aligned decode may stray from the written sine
};

const FormatCase kFormats[] = {
    {"Wav16", FixtureFormat::Wav16, "sine.wav", 1e-4f},
    {"WavFloat", FixtureFormat::WavFloat, "sine-float.wav", 1e-6f},
    {"Flac", FixtureFormat::Flac, "sine.flac", 1e-4f},
    {"Ogg", FixtureFormat::Ogg, "sine.ogg", 0.02f},
    {"Mp3", FixtureFormat::Mp3, "sine.mp3", 0.02f},
};

class FileFormats : public ::testing::TestWithParam<FormatCase> {
  protected:
    std::unique_ptr<Source> openSine() {
        const auto& param = GetParam();
        // The sine parameters are passed explicitly so that the seek test can regenerate the same
        // samples with fx::sine.
        const auto path = fx::writeSine(dir_, param.file, param.format, kRate, kChannels, kFrames,
                                        kFrequency, kAmplitude);
        EXPECT_FALSE(path.empty()) << "libsndfile did not write " << param.file;
        // The error starts as Unknown, so an opener that returns without setting it fails the Ok
        // check.
        EngineError error = EngineError::Unknown;
        auto source = openFileSource(path, error);
        EXPECT_EQ(error, EngineError::Ok);
        return source;
    }

    fx::TempDir dir_;
};

TEST_P(FileFormats, LengthAndDecodedFramesEqualTheFramesWritten) {
    const auto source = openSine();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sampleRate(), kRate);
    EXPECT_EQ(source->channels(), kChannels);
    EXPECT_EQ(source->lengthFrames(), kFrames);
    // Both the reported length and the number of frames actually decoded must equal the frames
    // written, with no codec padding or missing tail.
    EXPECT_EQ(framesIn(decodeAll(*source), *source), kFrames);
}

TEST_P(FileFormats, SeekToTheMiddleReadsWhatPlayingThroughReads) {
    const auto source = openSine();
    ASSERT_NE(source, nullptr);
    const auto through = decodeAll(*source);
    ASSERT_EQ(framesIn(through, *source), kFrames);

    // The +7 keeps the seek target off any block or frame boundary. For kFrames 88323 the target
    // is 44161 + 7 = 44168.
    const std::int64_t middle = kFrames / 2 + 7;
    constexpr std::int64_t kWindow = 2048;
    ASSERT_TRUE(source->seek(middle));
    std::vector<float> window(kWindow * kChannels);
    ASSERT_EQ(source->read(window.data(), kWindow), kWindow);

    const auto written = fx::sine(kRate, kChannels, kFrames, kFrequency, kAmplitude);
    for (std::size_t i = 0; i < window.size(); ++i) {
        // Index into the interleaved through-decode and the written sine at the seek frame: frame
        // × channels plus the window's sample offset.
        const std::size_t at = static_cast<std::size_t>(middle * kChannels) + i;
        // Matching the through-decode to 1e-6 shows the seek lands on the exact frame. Matching
        // the written sine within the format's tolerance shows the through-decode is itself
        // aligned, not offset by a codec delay.
        ASSERT_NEAR(window[i], through[at], 1e-6f) << "sample " << i << " after the seek";
        ASSERT_NEAR(window[i], written[at], GetParam().sineTolerance) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, FileFormats, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// --- MP3 length -----------------------------------------------------------------------------

struct Mp3Case {
    int rate;
    int channels;
    std::int64_t frames;
};

// MPEG-1, MPEG-2 and MPEG-2.5 rates; lengths around one frame (1152 or 576 samples).
const Mp3Case kMp3Cases[] = {
    {44100, 2, 1},     {44100, 1, 1151}, {44100, 2, 1152},          {44100, 2, 1153},
    {48000, 1, 48000}, {22050, 2, 577},  {22050, 1, 22050 * 3 + 5}, {8000, 2, 8000 * 2 + 1},
};

class Mp3Length : public ::testing::TestWithParam<Mp3Case> {};

TEST_P(Mp3Length, IsExactWithTheEncodersGaplessInfo) {
    // Cases cover one frame, lengths just under, at and over one 1152-sample MPEG-1 frame, the
    // 576-sample frames of lower rates, and a few seconds.
    const auto [rate, channels, frames] = GetParam();
    fx::TempDir dir;
    const auto path = fx::writeSine(dir, "short.mp3", FixtureFormat::Mp3, rate, channels, frames);
    ASSERT_FALSE(path.empty());
    EngineError error = EngineError::Unknown;
    const auto source = openFileSource(path, error);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sampleRate(), rate);
    EXPECT_EQ(source->channels(), channels);
    // The Info frame's frame count and gapless trimming must give the exact written length, even
    // for a single frame.
    EXPECT_EQ(source->lengthFrames(), frames);
    EXPECT_EQ(framesIn(decodeAll(*source), *source), frames);
}

INSTANTIATE_TEST_SUITE_P(Sources, Mp3Length, ::testing::ValuesIn(kMp3Cases), [](const auto& info) {
    // Test names read like 44100Hz_2ch_1152.
    return std::to_string(info.param.rate) + "Hz_" + std::to_string(info.param.channels) + "ch_" +
           std::to_string(info.param.frames);
});

// Without the Info frame there is no count of frames and no gapless trimming: the length
// must come from the frame headers and match every frame the decoder gives.
TEST(Mp3LengthWithoutInfoFrame, EqualsTheFramesDecodedForVariableBitrate) {
    fx::TempDir dir;
    const std::string path = dir.file("vbr.mp3");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    // Variable bitrate makes frame sizes differ, so the length cannot come from file size divided
    // by one frame size.
    int mode = SF_BITRATE_MODE_VARIABLE;
    sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
    // Quiet stretches and noise bursts, so that frame sizes vary widely.
    auto samples = fx::sine(kRate, kChannels, 10 * kRate, kFrequency, 0.3);
    const auto noise = noiseBytes(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // i runs over interleaved samples, so each second is kRate × kChannels of them. The odd
        // seconds 1, 3, 5, 7 and 9 get noise of up to ±0.3 on top of the 0.3 sine.
        if ((i / (kRate * kChannels)) % 2 == 1) {
            samples[i] += (noise[i] / 255.0f - 0.5f) * 0.6f;
        }
    }
    ASSERT_EQ(sf_writef_float(file, samples.data(), 10 * kRate), 10 * kRate);
    ASSERT_EQ(sf_close(file), 0);

    auto bytes = readBytes(path);
    // Drops the first frame from the encoded file, the Info frame the comment above refers to. The
    // bytes are measured with mp3FrameSize and the rest is written back in place.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mp3FrameSize(bytes, 0)));
    ASSERT_TRUE(fx::writeBytes(path, bytes));

    EngineError error = EngineError::Unknown;
    const auto source = openFileSource(path, error);
    ASSERT_NE(source, nullptr);
    const auto decoded = framesIn(decodeAll(*source), *source);
    // With no frame count in the file, the scanned length must agree with what the decoder
    // actually produces.
    EXPECT_EQ(source->lengthFrames(), decoded);
    // Encoder delay and padding stay in, so there is a little more than was written.
    EXPECT_GE(decoded, 10 * kRate);
    // Allows up to three 1152-sample frames of encoder delay and padding above the 441000 written
    // frames.
    EXPECT_LT(decoded, 10 * kRate + 3 * 1152);
}

// --- MP3 files damaged midway ----------------------------------------------------------------

struct DamageCase {
    const char* name;
    double at; // where the damaged stretch starts, as a share of the file
};

const DamageCase kDamageCases[] = {
    {"NearTheStart", 0.2}, {"InTheMiddle", 0.5}, {"NearTheEnd", 0.8}};

class DamagedMp3 : public ::testing::TestWithParam<DamageCase> {};

// Players decode past a damaged stretch (a bad sector, a broken download); the track must not
// end at the damage, neither in the length the scan reports nor in the frames decoded.
TEST_P(DamagedMp3, PlaysPastTheDamage) {
    constexpr std::int64_t kSongFrames = 30 * kRate;
    constexpr std::size_t kDamageBytes = 12 * 1024;
    fx::TempDir dir;
    const auto path =
        fx::writeSine(dir, "song.mp3", FixtureFormat::Mp3, kRate, kChannels, kSongFrames);
    ASSERT_FALSE(path.empty());
    auto bytes = readBytes(path);
    // `at` is a share of the file's byte size, so the damage starts at 20 %, 50 % or 80 % of the
    // bytes. The assert keeps the 12 KiB stretch inside the file.
    const auto from = static_cast<std::size_t>(GetParam().at * double(bytes.size()));
    ASSERT_LT(from + kDamageBytes, bytes.size());
    std::mt19937 random(1234);
    for (std::size_t i = from; i < from + kDamageBytes; ++i) {
        bytes[i] = static_cast<unsigned char>(random() & 0xff);
    }
    ASSERT_TRUE(fx::writeBytes(path, bytes));

    EngineError error = EngineError::Unknown;
    const auto source = openFileSource(path, error);
    ASSERT_NE(source, nullptr) << "error " << static_cast<int>(error);
    // Only about the damaged stretch's share of the song is lost, and a frame either side.
    const double damagedShare = double(kDamageBytes) / double(bytes.size());
    // Half again the damaged share of the song's frames may be lost, plus two MPEG-1 frames for
    // the partial frames at either edge of the damage.
    const auto lostAtMost = std::int64_t(1.5 * damagedShare * double(kSongFrames)) + 2 * 1152;
    const std::int64_t extraAtMost = 3 * 1152; // frames false-synced inside the damage
    const auto decoded = framesIn(decodeAll(*source), *source);
    // The same window applies to the scanned length and to the decode, so neither may stop at the
    // damage.
    for (const std::int64_t frames : {source->lengthFrames(), decoded}) {
        EXPECT_GT(frames, kSongFrames - lostAtMost);
        EXPECT_LT(frames, kSongFrames + extraAtMost);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, DamagedMp3, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

double rmsDb(const float* samples, std::size_t count) {
    // Mean square in decibels of power. A 0.5-amplitude sine has mean square 0.125, about −9.03
    // dB.
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return 10 * std::log10(sum / double(count));
}

// Random bytes pass now and then for frame headers of other rates and channel counts (8 kHz
// mono, 48 kHz stereo ...). Those frames are dropped, not decoded as the song's format nor taken
// for its end: the song plays on after the damage, at its own level.
TEST(DamagedMp3Music, DropsFramesOfAnotherFormatAndPlaysOn) {
    constexpr std::int64_t kSongFrames = 60 * kRate;
    fx::TempDir dir;
    const auto written = fx::music(kRate, kSongFrames);
    // Counted in interleaved samples: 441000 frames × 2 channels.
    const std::size_t tail = 10 * kRate * kChannels; // the last 10 s, well after the damage
    const double writtenTailDb = rmsDb(written.data() + written.size() - tail, tail);
    const auto clean = dir.file("clean.mp3");
    // A fixed 128 kbps encode of a generated music signal. It is copied and damaged for each seed,
    // so every seed starts from identical bytes.
    ASSERT_TRUE(fx::writeMp3AtBitrate(clean, 128, kRate, kChannels, written));
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto path = dir.file("damaged" + std::to_string(seed) + ".mp3");
        fs::copy_file(clean, path);
        fx::damageFile(path, 0.4, 20 * 1024, seed);
        EngineError error = EngineError::Unknown;
        const auto source = openFileSource(path, error);
        ASSERT_NE(source, nullptr) << "error " << static_cast<int>(error);
        const auto decoded = decodeAll(*source);
        const std::int64_t frames = framesIn(decoded, *source);
        // At least 55 of the 60 seconds must remain after the damage.
        EXPECT_GE(frames, 55 * kRate);
        EXPECT_LE(frames, kSongFrames + 3 * 1152);
        // Silence stands in for each dropped frame, so the stream still ends where the scanned
        // length (and the seek index) says.
        EXPECT_EQ(frames, source->lengthFrames());
        ASSERT_GE(decoded.size(), tail);
        // The last ten seconds must come out within 1 dB of the written level. Frames decoded with
        // a wrong format's parameters would change the level or the length.
        EXPECT_NEAR(rmsDb(decoded.data() + decoded.size() - tail, tail), writtenTailDb, 1.0);
    }
}

// --- Files behind an ID3v2 tag ------------------------------------------------------------

std::vector<unsigned char> id3v2Tag() {
    // A tag of 32 bytes after the header, sizes in 7-bit bytes, holding one title frame.
    std::vector<unsigned char> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 32};
    const std::string frame = "TIT2\0\0\0\x06\0\0\0Title";
    tag.insert(tag.end(), frame.begin(), frame.end());
    // Zero-pads the tag to its 10-byte header plus the 32 bytes its size field declares, so the
    // audio begins exactly where the tag says it ends.
    tag.resize(10 + 32, 0);
    return tag;
}

struct TaggedCase {
    const char* name;
    FixtureFormat format;
    const char* file;
};

class Id3v2Prefixed : public ::testing::TestWithParam<TaggedCase> {};

TEST_P(Id3v2Prefixed, OpensWithTheLengthWritten) {
    const auto& param = GetParam();
    fx::TempDir dir;
    auto bytes = id3v2Tag();
    const auto audio = sineBytes(dir, param.format, param.file);
    // The tag goes in front of the whole encoded file. The source must skip it and still report
    // the written length.
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    const auto path = dir.file(std::string("tagged-") + param.file);
    ASSERT_TRUE(fx::writeBytes(path, bytes));

    EngineError error = EngineError::Unknown;
    const auto source = openFileSource(path, error);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->lengthFrames(), kFrames);
    EXPECT_EQ(framesIn(decodeAll(*source), *source), kFrames);
}

// MPEG audio goes to one decoder; the tag must not send a FLAC file there for good.
INSTANTIATE_TEST_SUITE_P(Sources, Id3v2Prefixed,
                         ::testing::Values(TaggedCase{"Mp3", FixtureFormat::Mp3, "sine.mp3"},
                                           TaggedCase{"Flac", FixtureFormat::Flac, "sine.flac"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Modules ----------------------------------------------------------------------------------

class Modules : public ::testing::TestWithParam<int> {};

TEST_P(Modules, PlayTheirLengthWithSoundAndSeekExactly) {
    const int rate = GetParam();
    fx::TempDir dir;
    const auto path = dir.file("tiny.mod");
    // tinyModBytes is a small module fixture. The source renders it at the rate it is given, so
    // the length depends on that rate.
    ASSERT_TRUE(fx::writeBytes(path, fx::tinyModBytes()));
    EngineError error = EngineError::Unknown;
    const auto source = openModuleSource(path, rate, error);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(error, EngineError::Ok);
    EXPECT_EQ(source->sampleRate(), rate);
    EXPECT_EQ(source->channels(), 2);

    // 16 rows at speed 6 and 125 BPM: 96 ticks of 20 ms.
    const std::int64_t expected = std::llround(1.92 * rate);
    EXPECT_EQ(source->lengthFrames(), expected);
    const auto through = decodeAll(*source);
    ASSERT_EQ(framesIn(through, *source), expected);
    const float peak =
        std::abs(*std::max_element(through.begin(), through.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); }));
    // A peak above 0.1 shows the module's samples are actually heard, not rendered as silence of
    // the right length.
    EXPECT_GT(peak, 0.1f);

    // Half a row past the middle: right on a row start a seek drops the release of the note
    // that the new one cuts off, which playing through has.
    const std::int64_t middle = expected / 2 + expected / 32;
    constexpr std::int64_t kWindow = 2048;
    ASSERT_TRUE(source->seek(middle));
    std::vector<float> window(kWindow * 2);
    ASSERT_EQ(source->read(window.data(), kWindow), kWindow);
    for (std::size_t i = 0; i < window.size(); ++i) {
        // Module output is compared to the through-render within 1e-4 rather than exactly.
        ASSERT_NEAR(window[i], through[static_cast<std::size_t>(middle * 2) + i], 1e-4f)
            << "sample " << i << " after the seek";
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, Modules, ::testing::Values(44100, 48000));

// --- Bad input --------------------------------------------------------------------------------

enum class Opener { File, Module };
enum class Expect { Rejected, EndsEarly };

struct BadInput {
    const char* name;
    Opener opener;
    // Makes the input in the folder and returns its path.
    std::function<std::string(const fx::TempDir&)> make;
    Expect expect;
    // Only Rejected cases check the error. EndsEarly cases leave it as Ok and are checked by the
    // decode bounds instead.
    EngineError error = EngineError::Ok; // for Rejected
    bool needsNonRoot = false;           // permissions do not stop root from reading
};

std::string writeFile(const fx::TempDir& dir, const std::string& name,
                      const std::vector<unsigned char>& bytes) {
    const auto path = dir.file(name);
    // An empty path on a write failure is caught by the test's ASSERT_FALSE(path.empty()).
    return fx::writeBytes(path, bytes) ? path : std::string();
}

// The file without the end of its last Ogg page.
std::vector<unsigned char> withoutLastOggPageEnd(const std::vector<unsigned char>& bytes) {
    const std::string capture = "OggS";
    // Finds the start of the last Ogg page by its capture pattern. Keeping 40 bytes past that
    // leaves the final page incomplete, while all earlier pages stay whole.
    const auto last = std::find_end(bytes.begin(), bytes.end(), capture.begin(), capture.end());
    return {bytes.begin(), last + 40};
}

std::vector<unsigned char> damagedModule() {
    auto bytes = fx::tinyModBytes();
    // Overwrites the four bytes a ProTracker MOD keeps as its signature at offset 1080. The rest
    // of the module is intact.
    std::memcpy(&bytes[1080], "?!?!", 4);
    return bytes;
}

std::string unreadable(const fx::TempDir& dir, const std::string& name) {
    // A valid WAV whose permissions are then removed, so the open fails at the file system, not
    // while parsing.
    const auto path = writeFile(dir, name, sineBytes(dir, FixtureFormat::Wav16, "source.wav"));
    fs::permissions(path, fs::perms::none);
    return path;
}

const BadInput kBadInputs[] = {
    {"MissingFile", Opener::File, [](auto& d) { return d.file("missing.wav"); }, Expect::Rejected,
     EngineError::FileOpen},
    {"Directory", Opener::File, [](auto& d) { return d.path().string(); }, Expect::Rejected,
     EngineError::FileOpen},
    {"UnreadableFile", Opener::File, [](auto& d) { return unreadable(d, "locked.wav"); },
     Expect::Rejected, EngineError::FileOpen, true},
    {"EmptyFile", Opener::File, [](auto& d) { return writeFile(d, "empty.wav", {}); },
     Expect::Rejected, EngineError::NotAudio},
    {"EmptyMp3", Opener::File, [](auto& d) { return writeFile(d, "empty.mp3", {}); },
     Expect::Rejected, EngineError::NotAudio},
    {"TextNamedMp3", Opener::File, [](auto& d) { return writeFile(d, "notes.mp3", textBytes()); },
     Expect::Rejected, EngineError::NotAudio},
    {"TextNamedWav", Opener::File, [](auto& d) { return writeFile(d, "notes.wav", textBytes()); },
     Expect::Rejected, EngineError::NotAudio},
    {"NoiseNamedMp3", Opener::File,
     [](auto& d) { return writeFile(d, "noise.mp3", noiseBytes(20000)); }, Expect::Rejected,
     EngineError::NotAudio},
    {"ModuleAsFile", Opener::File,
     [](auto& d) { return writeFile(d, "tiny.mod", fx::tinyModBytes()); }, Expect::Rejected,
     EngineError::NotAudio},
    {"WavHeaderClaimsMoreData", Opener::File,
     [](auto& d) {
         // Half of a WAV whose header still declares the full data size. The source must open it
         // and end where the bytes end.
         const auto bytes = sineBytes(d, FixtureFormat::Wav16, "whole.wav");
         return writeFile(d, "cut.wav", prefix(bytes, bytes.size() / 2));
     },
     Expect::EndsEarly},
    {"FlacCutInHalf", Opener::File,
     [](auto& d) {
         const auto bytes = sineBytes(d, FixtureFormat::Flac, "whole.flac");
         return writeFile(d, "cut.flac", prefix(bytes, bytes.size() / 2));
     },
     Expect::EndsEarly},
    {"FlacCutAfterItsHeaders", Opener::File,
     [](auto& d) {
         // 100 bytes hold the FLAC headers but no audio frame, which must count as not audio.
         return writeFile(d, "cut.flac",
                          prefix(sineBytes(d, FixtureFormat::Flac, "whole.flac"), 100));
     },
     Expect::Rejected, EngineError::NotAudio},
    {"OggCutInItsHeaders", Opener::File,
     [](auto& d) {
         return writeFile(d, "cut.ogg", prefix(sineBytes(d, FixtureFormat::Ogg, "whole.ogg"), 200));
     },
     Expect::Rejected, EngineError::NotAudio},
    {"OggCutInItsLastPage", Opener::File,
     [](auto& d) {
         const auto bytes = sineBytes(d, FixtureFormat::Ogg, "whole.ogg");
         return writeFile(d, "cut.ogg", withoutLastOggPageEnd(bytes));
     },
     Expect::EndsEarly},
    {"Mp3CutInHalf", Opener::File,
     [](auto& d) {
         const auto bytes = sineBytes(d, FixtureFormat::Mp3, "whole.mp3");
         return writeFile(d, "cut.mp3", prefix(bytes, bytes.size() / 2));
     },
     Expect::EndsEarly},
    {"Mp3NoiseAfterTheInfoFrame", Opener::File,
     [](auto& d) {
         const auto bytes = sineBytes(d, FixtureFormat::Mp3, "whole.mp3");
         // Noise after frame 1 leaves only the Info frame and no decodable audio, so the file is
         // rejected. Noise after frame 2, below, keeps one audio frame, so it opens and ends
         // early.
         return writeFile(d, "noisy.mp3", noiseAfterMp3Frames(bytes, 1));
     },
     Expect::Rejected, EngineError::NotAudio},
    {"Mp3NoiseAfterTheFirstAudioFrame", Opener::File,
     [](auto& d) {
         const auto bytes = sineBytes(d, FixtureFormat::Mp3, "whole.mp3");
         return writeFile(d, "noisy.mp3", noiseAfterMp3Frames(bytes, 2));
     },
     Expect::EndsEarly},
    {"ModuleMissing", Opener::Module, [](auto& d) { return d.file("missing.mod"); },
     Expect::Rejected, EngineError::FileOpen},
    {"ModuleDirectory", Opener::Module, [](auto& d) { return d.path().string(); }, Expect::Rejected,
     EngineError::FileOpen},
    {"ModuleUnreadable", Opener::Module, [](auto& d) { return unreadable(d, "locked.mod"); },
     Expect::Rejected, EngineError::FileOpen, true},
    {"ModuleEmpty", Opener::Module, [](auto& d) { return writeFile(d, "empty.mod", {}); },
     Expect::Rejected, EngineError::NotAudio},
    {"ModuleWithDamagedSignature", Opener::Module,
     [](auto& d) { return writeFile(d, "damaged.mod", damagedModule()); }, Expect::Rejected,
     EngineError::NotAudio},
    {"ModuleCutInItsHeader", Opener::Module,
     [](auto& d) { return writeFile(d, "cut.mod", prefix(fx::tinyModBytes(), 600)); },
     Expect::Rejected, EngineError::NotAudio},
    {"TextAsModule", Opener::Module, [](auto& d) { return writeFile(d, "notes.mod", textBytes()); },
     Expect::Rejected, EngineError::NotAudio},
    {"NoiseAsModule", Opener::Module,
     [](auto& d) { return writeFile(d, "noise.mod", noiseBytes(20000)); }, Expect::Rejected,
     EngineError::NotAudio},
    {"WavAsModule", Opener::Module,
     [](auto& d) { return writeFile(d, "sine.wav", sineBytes(d, FixtureFormat::Wav16, "a.wav")); },
     Expect::Rejected, EngineError::NotAudio},
    {"Mp3AsModule", Opener::Module,
     [](auto& d) { return writeFile(d, "sine.mp3", sineBytes(d, FixtureFormat::Mp3, "a.mp3")); },
     Expect::Rejected, EngineError::NotAudio},
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, AreRejectedOrEndCleanly) {
    const auto& input = GetParam();
    // Permission cases cannot fail to open under root, so they are skipped rather than reported as
    // failures.
    if (input.needsNonRoot && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    fx::TempDir dir;
    const auto path = input.make(dir);
    ASSERT_FALSE(path.empty());
    EngineError error = EngineError::Unknown;
    // The module opener needs the output rate. kRate is used for every module case.
    const auto source = input.opener == Opener::File ? openFileSource(path, error)
                                                     : openModuleSource(path, kRate, error);
    // A rejected input must return no source and exactly the expected error.
    if (input.expect == Expect::Rejected) {
        EXPECT_EQ(source, nullptr);
        EXPECT_EQ(error, input.error);
        return;
    }
    ASSERT_NE(source, nullptr) << "error " << static_cast<int>(error);
    const auto decoded = framesIn(decodeAll(*source), *source);
    EXPECT_GT(decoded, 0);
    // Every EndsEarly input is cut from a kFrames-long sine. It must decode something, less than
    // the whole, and never more than its reported length.
    EXPECT_LT(decoded, kFrames);
    EXPECT_LE(decoded, source->lengthFrames());
}

INSTANTIATE_TEST_SUITE_P(Sources, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Files that change under a reader -------------------------------------------------------

enum class Change { Deleted, Truncated };

struct VanishingCase {
    FormatCase format;
    Change change;
};

class VanishingFiles : public ::testing::TestWithParam<VanishingCase> {};

TEST_P(VanishingFiles, JustEnd) {
    const auto [format, change] = GetParam();
    fx::TempDir dir;
    const auto path = fx::writeSine(dir, format.file, format.format, kRate, kChannels, kFrames);
    EngineError error = EngineError::Unknown;
    const auto source = openFileSource(path, error);
    ASSERT_NE(source, nullptr);
    std::vector<float> start(1024 * kChannels);
    // Reading first leaves the source mid-stream with its file open before the file is changed
    // underneath it.
    ASSERT_EQ(source->read(start.data(), 1024), 1024);

    if (change == Change::Deleted) {
        // On POSIX systems an unlinked file stays readable through handles already open, so the
        // full length is still expected.
        fs::remove(path);
    } else {
        // Truncation discards the data, so the test requires only that the source ends without
        // decoding more than was written.
        fs::resize_file(path, 0);
    }
    const auto rest = framesIn(decodeAll(*source), *source);
    if (change == Change::Deleted) {
        EXPECT_EQ(1024 + rest, kFrames) << "an open file stays readable after its removal";
    } else {
        EXPECT_LE(1024 + rest, kFrames);
    }
}

std::vector<VanishingCase> vanishingCases() {
    // Every fixture format paired with both changes: 5 formats × 2 = 10 cases.
    std::vector<VanishingCase> cases;
    for (const auto& format : kFormats) {
        cases.push_back({format, Change::Deleted});
        cases.push_back({format, Change::Truncated});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sources, VanishingFiles, ::testing::ValuesIn(vanishingCases()),
                         [](const auto& info) {
                             return std::string(info.param.format.name) +
                                    (info.param.change == Change::Deleted ? "Deleted"
                                                                          : "Truncated");
                         });

// --- ID3v1 ------------------------------------------------------------------------------------

struct Id3Case {
    const char* name;
    std::vector<unsigned char> bytes;
    bool found;
};

std::vector<unsigned char> withTrailer(std::size_t body, const char* tag) {
    // The body is 0x55 filler and the block is 'x' filler. `tag` is copied without its terminating
    // NUL, so only its letters replace the block's first bytes.
    std::vector<unsigned char> bytes(body, 0x55);
    std::vector<unsigned char> block(128, 'x');
    std::memcpy(block.data(), tag, std::strlen(tag));
    bytes.insert(bytes.end(), block.begin(), block.end());
    return bytes;
}

std::vector<Id3Case> id3Cases() {
    auto tagAtStart = withTrailer(0, "TAG");
    // A tag block at the very start, padded to 400 bytes so that the last 128 bytes are filler
    // without "TAG".
    tagAtStart.resize(400, 0x55);
    return {
        {"UpperCase", withTrailer(1000, "TAG"), true},
        {"LowerCase", withTrailer(1000, "tag"), true},
        {"MixedCase", withTrailer(1000, "TaG"), true},
        {"OnlyTheBlock", withTrailer(0, "TAG"), true},
        {"NoTag", withTrailer(1000, "XYZ"), false},
        {"TagNotInTheLast128Bytes", tagAtStart, false},
        {"ShorterThanABlock", {'T', 'A', 'G', 1, 2, 3}, false},
    };
}

class Id3v1 : public ::testing::TestWithParam<Id3Case> {};

TEST_P(Id3v1, IsTheLast128BytesWhenTheyStartWithTag) {
    const auto& param = GetParam();
    fx::TempDir dir;
    const auto path = dir.file("tagged.mp3");
    ASSERT_TRUE(fx::writeBytes(path, param.bytes));
    // The block must be the file's last 128 bytes. The cases show that "TAG" is matched in any
    // letter case and that a file shorter than 128 bytes has no block.
    const auto block = readId3v1Block(path);
    ASSERT_EQ(block.has_value(), param.found);
    if (block) {
        // The block returned must be byte for byte the last 128 bytes, not a copy of some other
        // part of the file.
        EXPECT_TRUE(std::equal(block->begin(), block->end(), param.bytes.end() - 128));
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, Id3v1, ::testing::ValuesIn(id3Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Id3v1Missing, IsNothing) {
    fx::TempDir dir;
    EXPECT_FALSE(readId3v1Block(dir.file("missing.mp3")).has_value());
    // A missing path and a directory both give an empty result rather than an error or a block.
    EXPECT_FALSE(readId3v1Block(dir.path().string()).has_value());
}

} // namespace
} // namespace corvala::audio
