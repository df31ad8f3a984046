/*
 * Builds the audio fixtures that tests read. A temporary folder owns every file, sine and music
 * generators make float signals, and writers encode those signals through libsndfile by way of
 * writeWith. A ProTracker module and a sparse WAV header are built from hand-made bytes. Other
 * helpers change written files in place, either by overwriting a stretch with seeded random bytes
 * or by renaming an MP4 sample entry in a file made by ffmpeg. Seeds make each generated signal
 * and each damage repeatable, so a failing test sees the same bytes on every run.
 */
#include "support/Fixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace corvala::testing {

namespace fs = std::filesystem;

// mkdtemp fills in the six X characters in place and creates the folder, which is why the
// pattern's own buffer is passed and then kept as the path. A failure throws, so no test runs
// without its folder.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "corvala-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // Tests may leave files without permissions behind; give them back so removal succeeds.
    std::error_code ignored;
    // Permissions are added at each entry before increment steps into it, so a folder left without
    // search permission becomes enterable first. Every call takes an error_code, so the destructor
    // does not throw.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

namespace {

// Maps a fixture format to libsndfile's major-format and encoding bits. A value outside the enum
// gives 0, which leaves sf_open to refuse it.
int sndfileFormat(FixtureFormat format) {
    switch (format) {
    case FixtureFormat::Wav16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case FixtureFormat::WavFloat:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case FixtureFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case FixtureFormat::Ogg:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case FixtureFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

// `configure` sets the encoder up before the first sample goes in.
bool writeWith(const std::string& path, int format, int sampleRate, int channels,
               const std::vector<float>& interleaved,
               const std::function<bool(SNDFILE*)>& configure) {
    // Rejects input that is not whole frames: with 2 channels, 5 samples would leave half a frame,
    // so the call returns false before any file is opened.
    if (channels <= 0 || interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        return false;
    }
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    // A null handle means libsndfile refused this combination of format, rate and channel count.
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    // configure runs after open and before any sample is written, and a refusal closes the handle
    // before returning.
    if (!configure(file)) {
        sf_close(file);
        return false;
    }
    // Without clipping, integer formats wrap samples at full scale around to the other sign.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // In blocks: libvorbis crashes when handed minutes of audio in one write.
    constexpr sf_count_t kBlock = 65536;
    // Counts frames, not samples, so offsets into interleaved advance by at × channels. A
    // 150,000-frame input is written as 65,536, 65,536 and 18,928 frames, and the loop stops at
    // the first short write.
    const auto frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    bool written = true;
    for (sf_count_t at = 0; written && at < frames; at += kBlock) {
        const sf_count_t count = std::min(kBlock, frames - at);
        written = sf_writef_float(file, interleaved.data() + at * channels, count) == count;
    }
    // The close result counts too, so a file whose close fails is reported as not written.
    const bool closed = sf_close(file) == 0;
    return written && closed;
}

} // namespace

bool writeAudio(const std::string& path, FixtureFormat format, int sampleRate, int channels,
                const std::vector<float>& interleaved) {
    // No extra encoder setup is needed here, so the configure step accepts the file as it is.
    return writeWith(path, sndfileFormat(format), sampleRate, channels, interleaved,
                     [](SNDFILE*) { return true; });
}

bool writeMp3AtBitrate(const std::string& path, int kbps, int sampleRate, int channels,
                       const std::vector<float>& interleaved) {
    // libsndfile picks the constant bitrate from the compression level, 0 for 320 kbps down
    // to 1 for 32 kbps (MPEG-1 rates).
    const double level = std::clamp((320.0 - kbps) / (320.0 - 32.0), 0.0, 1.0);
    // With kbps 128 the level is (320 − 128) / 288 ≈ 0.667. Rates above 320 clamp to 0 and rates
    // below 32 clamp to 1.
    return writeWith(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, sampleRate, channels,
                     interleaved, [level](SNDFILE* file) {
                         int mode = SF_BITRATE_MODE_CONSTANT;
                         double value = level;
                         // The mode command answers 0 even when it took effect.
                         sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
                         // The mode command's success is judged by sf_error afterwards, while the
                         // compression level must answer SF_TRUE. Either failure makes writeWith
                         // close the file and return false.
                         return sf_error(file) == SF_ERR_NO_ERROR &&
                                sf_command(file, SFC_SET_COMPRESSION_LEVEL, &value,
                                           sizeof(value)) == SF_TRUE;
                     });
}

void damageFile(const std::string& path, double at, std::size_t count, unsigned seed) {
    std::string bytes = readFile(path);
    // at is a fraction of the file size: at 0.4 of a 960,000-byte file the damage starts at byte
    // 384,000. The run stops at the end of the file, so the size never changes, and at 1 or more
    // changes nothing. The same seed writes the same bytes.
    const auto from = static_cast<std::size_t>(at * double(bytes.size()));
    std::mt19937 random(seed);
    for (std::size_t i = from; i < std::min(bytes.size(), from + count); ++i)
        bytes[i] = static_cast<char>(random() & 0xff);
    writeFile(path, bytes);
}

std::string writeDamagedMp3(const TempDir& dir, const std::string& name, unsigned seed) {
    const std::string path = dir.file(name);
    // 60 s of stereo at 44.1 kHz is 2,646,000 frames. A failed encode returns an empty path before
    // any damage is done.
    if (!writeMp3AtBitrate(path, 128, 44100, 2, music(44100, 60 * 44100))) return {};
    damageFile(path, 0.4, 20 * 1024, seed);
    return path;
}

std::vector<float> music(int sampleRate, std::int64_t frames, unsigned seed) {
    constexpr double kTau = 2.0 * std::numbers::pi;
    // The beat length is in frames, for example 22,050 frames at 44.1 kHz.
    const double beat = 0.5 * sampleRate; // 120 BPM
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    static constexpr double kBassHz[] = {55.0, 55.0, 73.42, 65.41};
    static constexpr double kChordHz[] = {220.0, 277.18, 329.63};
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        // inBeat is the time in seconds since the last beat and restarts at 0 on every beat, so
        // the kick and its decay repeat each beat.
        const double inBeat = std::fmod(double(i), beat) / sampleRate;
        // Four beats make a bar, cycling through the four bass notes. At 44.1 kHz a bar is 88,200
        // frames (2 s), so frame 200,000 falls in bar 2.
        const auto bar = static_cast<std::size_t>(double(i) / (4 * beat)) % 4;
        // The phase's derivative gives the kick's pitch: 50 + 66·e^(−30t) Hz, falling from 116 Hz
        // at the beat to 50 Hz while the amplitude decays.
        const double kick =
            0.55 * std::exp(-inBeat * 18.0) *
            std::sin(kTau * (50.0 * inBeat + 2.2 * (1.0 - std::exp(-inBeat * 30.0))));
        const double bass = 0.22 * std::sin(kTau * kBassHz[bar] * t);
        double chord = 0;
        for (const double hz : kChordHz)
            chord += 0.07 * std::sin(kTau * hz * t);
        // Shifting by half a beat starts the hi-hat's decay midway between beats.
        const double offBeat = std::fmod(double(i) + beat / 2, beat) / sampleRate;
        const double hat = 0.12 * std::exp(-offBeat * 60.0) * noise(random);
        // Each channel draws its own noise, so left and right differ. The order of the draws fixes
        // the sequence for a given seed.
        const double left = kick + bass + chord + hat + 0.02 * noise(random);
        const double right = kick + bass + 0.9 * chord + 0.8 * hat + 0.02 * noise(random);
        out[static_cast<std::size_t>(2 * i)] = static_cast<float>(left);
        out[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(right);
    }
    // Scaling is based on the whole buffer's peak. With zero frames the peak stays 0 and the scale
    // is 1, which avoids a division by zero.
    float peak = 0;
    for (const float sample : out)
        peak = std::max(peak, std::abs(sample));
    const float scale = peak > 0 ? 0.944f / peak : 1.0f; // -0.5 dBFS, as a mastered record
    for (float& sample : out)
        sample *= scale;
    return out;
}

std::vector<float> sine(int sampleRate, int channels, std::int64_t frames, double frequencyHz,
                        double amplitude) {
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    // This is the phase advance per frame in radians: 440 Hz at 44,100 Hz is about 0.0627.
    const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        const auto value = static_cast<float>(amplitude * std::sin(step * double(frame)));
        for (int channel = 0; channel < channels; ++channel) {
            // Frame f, channel c lands at f × channels + c, and every channel gets the same value.
            samples[static_cast<std::size_t>(frame * channels + channel)] = value;
        }
    }
    return samples;
}

std::string writeSine(const TempDir& dir, const std::string& name, FixtureFormat format,
                      int sampleRate, int channels, std::int64_t frames, double frequencyHz,
                      double amplitude) {
    const std::string path = dir.file(name);
    const auto samples = sine(sampleRate, channels, frames, frequencyHz, amplitude);
    // The path is returned only when writing succeeded, so callers test for an empty string.
    return writeAudio(path, format, sampleRate, channels, samples) ? path : std::string();
}

namespace {

// The ProTracker header is a 20-byte title, 31 sample records of 30 bytes, song length, restart
// byte, a 128-entry order table and the four-byte tag: 20 + 930 + 2 + 128 + 4 = 1084.
constexpr std::size_t kModHeaderSize = 1084;
// One pattern is 64 rows of 4 channels at 4 bytes a cell, which is 1,024 bytes.
constexpr std::size_t kModPatternSize = 64 * 4 * 4;
constexpr int kSquareBytes = 64;

// Stores a 16-bit value high byte first, as the module format does.
void putWord(std::vector<unsigned char>& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<unsigned char>((value >> 8) & 0xff);
    bytes[at + 1] = static_cast<unsigned char>(value & 0xff);
}

// A cell: sample number, Amiga period, effect command and its parameter.
void putNote(std::vector<unsigned char>& bytes, int row, int channel, int sample, int period,
             int effect = 0, int param = 0) {
    // Cells run row by row across the four channels, so row 4, channel 1 starts at 1084 + (16 + 1)
    // × 4 = 1152.
    const std::size_t at = kModHeaderSize + static_cast<std::size_t>((row * 4 + channel) * 4);
    // The sample number is split in two. Its high nibble shares the first byte with the top 4 bits
    // of the 12-bit period, and its low nibble shares the third byte with the effect.
    bytes[at] = static_cast<unsigned char>((sample & 0xf0) | ((period >> 8) & 0x0f));
    bytes[at + 1] = static_cast<unsigned char>(period & 0xff);
    bytes[at + 2] = static_cast<unsigned char>(((sample & 0x0f) << 4) | (effect & 0x0f));
    bytes[at + 3] = static_cast<unsigned char>(param);
}

} // namespace

std::vector<unsigned char> tinyModBytes() {
    // The vector holds the header, one pattern and the sample data. All of it starts at zero, so
    // every unset cell, sample record and order entry is empty.
    std::vector<unsigned char> bytes(kModHeaderSize + kModPatternSize + kSquareBytes, 0);
    const std::string title = "corvala test";
    std::copy(title.begin(), title.end(), bytes.begin());

    // Sample 1: a square wave looped over its whole length, at full volume.
    const std::size_t sample = 20;
    const std::string name = "square";
    std::copy(name.begin(), name.end(), bytes.begin() + sample);
    // Record lengths count 16-bit words, so 64 bytes is 32 words. Volume 64 is the maximum, and
    // loop start 0 with loop length 32 words loops the whole sample. The finetune byte at +24
    // stays 0.
    putWord(bytes, sample + 22, kSquareBytes / 2);
    bytes[sample + 25] = 64;
    putWord(bytes, sample + 26, 0);
    putWord(bytes, sample + 28, kSquareBytes / 2);

    bytes[950] = 1;   // song length: one order
    bytes[951] = 127; // the restart byte old trackers write
    bytes[952] = 0;   // order 0 plays pattern 0
    const std::string tag = "M.K.";
    // The tag sits at byte 1080, the last four bytes before the pattern data, and marks the
    // 31-sample, 4-channel layout.
    std::copy(tag.begin(), tag.end(), bytes.begin() + 1080);

    // C, E, G, C' across two channels; the pattern break ends the song after 16 rows.
    putNote(bytes, 0, 0, 1, 428);
    putNote(bytes, 4, 1, 1, 339);
    putNote(bytes, 8, 0, 1, 285);
    putNote(bytes, 12, 1, 1, 214);
    // Channel 2 carries only the effect: sample 0 and period 0 start no note.
    putNote(bytes, 15, 2, 0, 0, 0xd, 0x00);

    const std::size_t data = kModHeaderSize + kModPatternSize;
    // The sample data follows the single pattern as signed 8-bit values: a square of period 16
    // bytes, 8 at +96 and 8 at −96, so the 64 bytes hold four cycles.
    for (int i = 0; i < kSquareBytes; ++i) {
        const int period = 16;
        bytes[data + static_cast<std::size_t>(i)] = static_cast<unsigned char>(
            static_cast<signed char>((i % period) < period / 2 ? 96 : -96));
    }
    return bytes;
}

std::string writeLongSilence(const TempDir& dir, const std::string& name, int seconds,
                             int sampleRate) {
    // 16-bit mono takes two bytes a frame, so an hour at 8,000 Hz is 57,600,000 data bytes. The
    // size fields are 32-bit, so seconds × rate × 2 plus 36 must stay below 2^32.
    const std::uint32_t dataBytes = std::uint32_t(seconds) * std::uint32_t(sampleRate) * 2;
    std::vector<unsigned char> header;
    header.reserve(44);
    auto text = [&](std::string_view four) {
        for (const char c : four)
            header.push_back(static_cast<unsigned char>(c));
    };
    // Appends the low size bytes of value, least significant first, as RIFF stores them.
    auto number = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            header.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the data.
    number(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    number(16, 4);
    number(1, 2); // PCM
    number(1, 2); // mono
    number(std::uint32_t(sampleRate), 4);
    // The byte rate (rate × 2) and the block align of 2 both follow from one channel of 2-byte
    // samples. The next field gives 16 bits per sample.
    number(std::uint32_t(sampleRate) * 2, 4);
    number(2, 2);
    number(16, 2);
    text("data");
    number(dataBytes, 4);
    const std::string path = dir.file(name);
    if (!writeBytes(path, header)) return {};
    std::error_code error;
    // Extending the file adds zero bytes, which are silence in 16-bit PCM. A failed resize returns
    // an empty path, but the header file is left in place.
    std::filesystem::resize_file(path, header.size() + dataBytes, error);
    return error ? std::string() : path;
}

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Opening with trunc discards any earlier contents of the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failed open, write or flush each give false.
    return static_cast<bool>(out);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so an unreadable path gives an empty
    // string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // create_directories does nothing when the folders already exist.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace corvala::testing

namespace corvala::testing {

std::string writeM4aWithEntry(const TempDir& dir, const std::string& name, const char* entry) {
    const std::string path = dir.file(name);
    // ffmpeg generates one second of a 1 kHz tone and encodes it as AAC. -y overwrites any
    // existing file, and all output is discarded, so only the exit status matters.
    const std::string command = "ffmpeg -v error -y -f lavfi -i sine=frequency=1000:duration=1"
                                " -c:a aac '" +
                                path + "' >/dev/null 2>&1";
    // A nonzero status from the shell, including when ffmpeg cannot be run, gives an empty path.
    if (std::system(command.c_str()) != 0) return {};
    std::string bytes = readFile(path);
    // The first occurrence of the bytes mp4a is taken as the sample entry's type. A file without
    // it returns an empty path.
    const std::size_t at = bytes.find("mp4a");
    if (at == std::string::npos) return {};
    // Only the first four characters of entry are used, and they overwrite the file's bytes in
    // place.
    bytes.replace(at, 4, std::string(entry).substr(0, 4));
    writeFile(path, bytes);
    return path;
}

} // namespace corvala::testing
