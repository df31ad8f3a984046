#pragma once
// The rendered mix on disk: 16-bit stereo 44100 Hz PCM WAV through libsndfile.

#include <cstdint>
#include <limits>
#include <string>

namespace corvala::render {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Empty on success, else why the file could not be created.
    std::string open(const std::string& path);
    // Interleaved stereo frames; those beyond the limit are dropped.
    bool write(const std::int16_t* samples, int frames);
    // The mix ends here, whatever the engine renders after it.
    void limitFrames(std::int64_t frames) { limit_ = frames; }
    std::int64_t framesWritten() const { return written_; }
    void close();

  private:
    void* file_ = nullptr; // SNDFILE*
    std::int64_t written_ = 0;
    std::int64_t limit_ = std::numeric_limits<std::int64_t>::max();
};

} // namespace corvala::render
