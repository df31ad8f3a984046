#pragma once
// The rendered mix on disk: 16-bit stereo 44100 Hz PCM WAV through libsndfile, RF64 once it
// outgrows the 4 GiB a RIFF header can count.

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
    // Interleaved stereo frames; those beyond the limit are dropped. False once a write has
    // failed (a full disk): the file then takes nothing more, so it ends where the mix broke off.
    bool write(const std::int16_t* samples, int frames);
    // The mix ends here, whatever the engine renders after it.
    void limitFrames(std::int64_t frames) { limit_ = frames; }
    std::int64_t framesWritten() const { return written_; }
    // Why a write failed; empty while every write went through.
    const std::string& failure() const { return failure_; }
    // Completes the header, so that the file is a valid WAV of the frames written, even after a
    // failed write. Empty on success, else why the file could not be completed.
    std::string close();

  private:
    void* file_ = nullptr; // SNDFILE*
    std::string path_;
    std::int64_t written_ = 0;
    std::int64_t limit_ = std::numeric_limits<std::int64_t>::max();
    std::string failure_;
};

} // namespace corvala::render
