#pragma once
// A channel's decoded read-ahead: seconds of source frames, decoded by a reader at normal
// priority (the device's "read-N" thread, or a caller preparing playback) and read by the
// real-time side, which never decodes, touches a file, locks or waits.
//
// The cache holds the source frames [begin, end) in a ring, frame f at f % capacity. The writer
// appends after `end`; to make room it moves `begin` on, but never past the consumer's `floor`
// (the first frame the consumer may still read) nor past the frames it keeps for going back
// (some seconds behind the floor, and a loop that fits). A consumer that jumps inside the window
// (a seek near by, a loop seam) goes on at once; one that jumps outside it asks the writer to
// start a new window there and plays silence until the frames are in.
//
// The pairing that makes a jump back safe: the writer stores the new `begin`, then reads the
// floor, and takes the room only when the floor is not below it; the consumer stores its new
// floor, then reads `begin`, and reads only when the floor is not below that. With sequentially
// consistent atomics one of the two sees the other, so the writer never overwrites a frame the
// consumer has started reading.
//
// Writer side: one thread at a time (the channel's reader lock). Consumer side: one thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace corvala::audio {

class ReadAheadCache {
  public:
    static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
    // Reads up to `frames` source frames into the buffer; fewer means the source ended.
    using Read = std::function<std::int64_t(float* interleaved, std::int64_t frames)>;
    // Moves the source to a frame; false when it cannot go there.
    using Seek = std::function<bool(std::int64_t frame)>;

    // `capacityFrames` in all; `keepBehindFrames` of them kept behind the consumer for going back.
    ReadAheadCache(int channels, std::int64_t capacityFrames, std::int64_t keepBehindFrames);

    std::int64_t capacity() const { return capacity_; }

    // --- writer ---
    // Answers a pending request for a new window, then tops the window up by up to
    // `maxFrames`. Returns the frames decoded.
    std::int64_t fill(const Read& read, const Seek& seek, std::int64_t maxFrames);
    // True when the consumer waits for a new window.
    bool requested() const;

    // --- consumer ---
    // Frames readable from `frame` on, after making `frame` the floor: -1 when the window does
    // not hold it. A frame at the source's end reads as available (nothing follows it).
    std::int64_t claim(std::int64_t frame);
    // Copies up to `frames` frames from `frame` on (claimed before); returns the frames copied.
    std::int64_t read(float* out, std::int64_t frame, std::int64_t frames);
    // Asks the writer for a new window that begins at `frame`.
    void request(std::int64_t frame);
    // True once the writer answered the last request.
    bool answered() const;
    // The source frame where the source ended, kNone while not reached.
    std::int64_t sourceEnd() const { return sourceEnd_.load(std::memory_order_acquire); }
    // Frames from `protectFrom` on (a loop begin) are kept while they fit; kNone: none.
    void protect(std::int64_t protectFrom) { protect_.store(protectFrom); }

  private:
    std::int64_t room(std::int64_t wanted);
    void restart(std::int64_t frame, const Seek& seek);

    int channels_;
    std::int64_t capacity_;
    std::int64_t keepBehind_;
    std::vector<float> frames_;
    std::vector<float> scratch_; // decoded before it is copied round the ring's end

    std::atomic<std::int64_t> begin_{0};
    std::atomic<std::int64_t> end_{0};
    std::atomic<std::int64_t> floor_{0};
    std::atomic<std::int64_t> protect_{kNone};
    std::atomic<std::int64_t> sourceEnd_{kNone};
    std::atomic<std::int64_t> requestFrame_{0};
    std::atomic<std::uint64_t> requests_{0};
    std::atomic<std::uint64_t> answers_{0};
};

} // namespace corvala::audio
