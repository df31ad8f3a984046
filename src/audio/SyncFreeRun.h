#pragma once
// Where an MPEG audio file stops holding audio. The decoder searches on past damage to the next
// frame (a bad sector, a broken download), but a file whose good start is followed by gigabytes
// of zeros would then be searched byte by byte to its end on every open. A frame header begins
// with 0xFF, and a stretch of frames holds one every few kilobytes; so once kLongestRun bytes
// have passed with no possible frame header, the audio is taken to end with the frame that may
// begin at the last one. The thread that opens the file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace corvala::audio::detail {

class SyncFreeRun {
  public:
    // A few MB: far more than any damaged stretch of a playable file, little enough that an
    // open of a file of zeros takes well under a second.
    static constexpr std::int64_t kLongestRun = 4 << 20;

    // `runStart`: where frames may begin (after an ID3v2 tag, whose pictures and padding hold
    // no frames).
    explicit SyncFreeRun(std::int64_t runStart = 0) : lastSync_(runStart) {}

    // The longest frame there is (free format at 640 kbit/s and 32 kHz is 2881 bytes), with
    // room to spare.
    static constexpr std::int64_t kLongestFrame = 8 << 10;

    // The file's bytes from offset `at` on, read in order.
    void take(std::int64_t at, const unsigned char* bytes, std::size_t size);
    // Where the audio ends, once a run too long was found: the rest of the file is left out.
    std::optional<std::int64_t> end() const { return end_; }

  private:
    std::int64_t lastSync_;
    std::optional<std::int64_t> end_;
};

// Where frames may begin in a file starting with `head` (its first 10 bytes): after the ID3v2
// tag there is one, else at 0.
std::int64_t audioStart(const unsigned char* head, std::size_t size);

// Where the audio of `file` ends: at its first run too long, or nothing when the whole file may
// hold frames. Read once before the decoder opens the file, so that the decoder sees a file
// that ends there (it learns a file's size at open and skips ahead by seeking). Leaves the
// file at its start.
std::optional<std::int64_t> findAudioEnd(std::FILE* file);

} // namespace corvala::audio::detail
