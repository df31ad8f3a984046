#pragma once
// A recording on disk: a 16-bit stereo 44100 Hz PCM WAV file, written by the recording thread.
// A write that fails (a full disk, a file size limit) ends the file where it broke off; its
// header then counts the whole frames on disk, so what was recorded stays a playable WAV.
// The header's sizes are also rewritten after every second of audio, so a program killed in
// the middle of a long mix leaves a WAV that players read to within about a second of the end.

#include "audio/EngineTypes.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace corvala::audio {

class RecordFile {
  public:
    // Creates the file, or empties it; null with `error` Write when it cannot be created.
    static std::unique_ptr<RecordFile> create(const std::string& path, EngineError& error);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Interleaved stereo frames. False once a write has failed: the file takes nothing more.
    bool write(const std::int16_t* samples, int frames);
    // Completes the header and closes the file. Write when a write or the header failed.
    EngineError finish();

  private:
    explicit RecordFile(int fd) : fd_(fd) {}

    bool updateHeader();

    // A little under a second: live, the header of every second of audio is synced.
    static constexpr std::chrono::milliseconds kSyncEvery{900};

    int fd_;
    std::chrono::steady_clock::time_point lastSync_{};
    std::int64_t dataBytes_ = 0;
    std::int64_t headerCounts_ = 0; // the data bytes the header on disk counts
    bool failed_ = false;
};

} // namespace corvala::audio
