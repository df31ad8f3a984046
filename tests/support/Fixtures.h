#pragma once
// Audio fixtures written by the tests themselves (libsndfile writes WAV, FLAC, Ogg and MP3;
// a tiny tracker module is built from bytes). Nothing is downloaded or committed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvala::testing {

// A fresh folder under the system temporary folder, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

enum class FixtureFormat { Wav16, WavFloat, Flac, Ogg, Mp3 };

// Writes interleaved float samples in the given format; false when libsndfile refuses.
bool writeAudio(const std::string& path, FixtureFormat format, int sampleRate, int channels,
                const std::vector<float>& interleaved);

// `frames` frames of a sine of `frequencyHz` and `amplitude` on every channel.
std::vector<float> sine(int sampleRate, int channels, std::int64_t frames, double frequencyHz,
                        double amplitude);

// Writes a sine fixture; returns the path (empty when writing failed).
std::string writeSine(const TempDir& dir, const std::string& name, FixtureFormat format,
                      int sampleRate, int channels, std::int64_t frames, double frequencyHz = 440.0,
                      double amplitude = 0.5);

// `frames` frames of stereo music at the level of a mastered record: a kick on every beat at
// 120 BPM, a bass line, a chord and hi-hat noise, peaks near -0.5 dBFS and loud (RMS about
// -12 dBFS), so effects and gain stages meet the levels real tracks bring. `seed` varies the noise.
std::vector<float> music(int sampleRate, std::int64_t frames, unsigned seed = 1);

// Writes an MP3 at a constant bitrate (`kbps`), as most downloaded tracks are; false when
// libsndfile refuses.
bool writeMp3AtBitrate(const std::string& path, int kbps, int sampleRate, int channels,
                       const std::vector<float>& interleaved);

// Overwrites `count` bytes from `at` (a share of the file) with random bytes from `seed`, as a
// bad sector or a broken download would.
void damageFile(const std::string& path, double at, std::size_t count, unsigned seed);

// A downloaded track with a bad sector: 60 s of `music` as a 128 kbps MP3 with 20 KiB of random
// bytes (from `seed`) 40 % of the way in. Returns the path (empty when writing failed).
std::string writeDamagedMp3(const TempDir& dir, const std::string& name, unsigned seed = 1);

// The bytes of a small, valid 4-channel ProTracker module ("M.K.") that plays a few rows of
// one looped square-wave sample.
std::vector<unsigned char> tinyModBytes();

bool writeBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A 16-bit mono WAV of `seconds` of silence at `sampleRate`, written as a sparse file (a header
// and a hole), so a mix of hours costs no disk space. Returns the path (empty on failure).
std::string writeLongSilence(const TempDir& dir, const std::string& name, int seconds,
                             int sampleRate = 8000);

// The little-endian whole number of `size` bytes at `at`, as file headers keep them.
inline std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size = 4) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}
inline std::uint32_t le32(const std::string& bytes, std::size_t at) {
    return littleEndian(bytes, at, 4);
}
inline std::uint32_t le16(const std::string& bytes, std::size_t at) {
    return littleEndian(bytes, at, 2);
}

// One second of AAC in M4A made by the ffmpeg program, its sample entry renamed to `entry`: a
// store's "drms" or "enca" makes it a protected file. Returns the path (empty when ffmpeg failed).
std::string writeM4aWithEntry(const TempDir& dir, const std::string& name, const char* entry);

// A whole file as bytes (empty when it cannot be read).
std::string readFile(const std::filesystem::path& path);

// Writes bytes to a file, creating its folders first.
void writeFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace corvala::testing
