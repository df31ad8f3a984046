#include "audio/ReadAheadCache.h"

#include <algorithm>
#include <cstring>

namespace corvala::audio {

namespace {
// Frames decoded per read: long enough for the decoders to work on whole frames.
constexpr std::int64_t kChunkFrames = 4096;
} // namespace

ReadAheadCache::ReadAheadCache(int channels, std::int64_t capacityFrames,
                               std::int64_t keepBehindFrames)
    // A small cache (a short file, cached whole) keeps less behind, so that a file longer than
    // its header said still streams through it.
    : channels_(channels), capacity_(capacityFrames),
      keepBehind_(std::min(keepBehindFrames, capacityFrames / 4)),
      frames_(static_cast<std::size_t>(capacityFrames * channels)),
      scratch_(static_cast<std::size_t>(kChunkFrames * channels)) {}

bool ReadAheadCache::requested() const {
    return requests_.load(std::memory_order_acquire) != answers_.load(std::memory_order_acquire);
}

std::int64_t ReadAheadCache::fill(const Read& read, const Seek& seek, std::int64_t maxFrames) {
    const auto asked = requests_.load(std::memory_order_acquire);
    if (asked != answers_.load(std::memory_order_relaxed)) {
        restart(requestFrame_.load(std::memory_order_acquire), seek);
        answers_.store(asked, std::memory_order_release);
    }
    std::int64_t total = 0;
    while (total < maxFrames && sourceEnd_.load(std::memory_order_relaxed) == kNone) {
        const std::int64_t n = room(std::min(kChunkFrames, maxFrames - total));
        if (n <= 0) break;
        const std::int64_t got = std::max<std::int64_t>(0, read(scratch_.data(), n));
        const std::int64_t end = end_.load(std::memory_order_relaxed);
        const std::int64_t at = end % capacity_;
        const std::int64_t first = std::min(got, capacity_ - at);
        const auto width = static_cast<std::size_t>(channels_);
        std::memcpy(frames_.data() + at * channels_, scratch_.data(),
                    sizeof(float) * width * static_cast<std::size_t>(first));
        std::memcpy(frames_.data(), scratch_.data() + first * channels_,
                    sizeof(float) * width * static_cast<std::size_t>(got - first));
        end_.store(end + got, std::memory_order_release);
        total += got;
        if (got < n) sourceEnd_.store(end + got, std::memory_order_release);
    }
    return total;
}

// Frames that may be written after the window's end now: moves the window's begin on where the
// consumer, the frames kept for going back and a protected loop allow (see the header).
std::int64_t ReadAheadCache::room(std::int64_t wanted) {
    const std::int64_t end = end_.load(std::memory_order_relaxed);
    std::int64_t begin = begin_.load(std::memory_order_relaxed);
    const std::int64_t needed = end + wanted - capacity_;
    if (needed > begin) {
        const std::int64_t floor = floor_.load();
        std::int64_t limit = std::min(floor, floor - keepBehind_);
        limit = std::min(limit, protect_.load());
        const std::int64_t moved = std::min(needed, limit);
        if (moved > begin) {
            begin_.store(moved);
            if (floor_.load() < moved)
                begin_.store(begin); // the consumer went back meanwhile: leave its frames be
            else
                begin = moved;
        }
    }
    return std::min(wanted, capacity_ - (end - begin));
}

// A new window at `frame`. Only asked for by a consumer that reads nothing until it is answered.
void ReadAheadCache::restart(std::int64_t frame, const Seek& seek) {
    const bool moved = seek(frame);
    begin_.store(frame);
    end_.store(frame, std::memory_order_release);
    // A source that cannot go there has nothing to give from there: the consumer ends.
    sourceEnd_.store(moved ? kNone : frame, std::memory_order_release);
}

std::int64_t ReadAheadCache::claim(std::int64_t frame) {
    floor_.store(frame);
    const std::int64_t begin = begin_.load();
    const std::int64_t end = end_.load(std::memory_order_acquire);
    const std::int64_t sourceEnd = sourceEnd_.load(std::memory_order_acquire);
    if (frame >= begin && frame <= end) return end - frame;
    if (sourceEnd != kNone && frame >= sourceEnd && begin <= sourceEnd) return 0;
    return -1;
}

std::int64_t ReadAheadCache::read(float* out, std::int64_t frame, std::int64_t frames) {
    const std::int64_t n =
        std::clamp<std::int64_t>(end_.load(std::memory_order_acquire) - frame, 0, frames);
    const std::int64_t at = frame % capacity_;
    const std::int64_t first = std::min(n, capacity_ - at);
    const auto width = static_cast<std::size_t>(channels_);
    std::memcpy(out, frames_.data() + at * channels_,
                sizeof(float) * width * static_cast<std::size_t>(first));
    std::memcpy(out + first * channels_, frames_.data(),
                sizeof(float) * width * static_cast<std::size_t>(n - first));
    floor_.store(frame + n);
    return n;
}

void ReadAheadCache::request(std::int64_t frame) {
    requestFrame_.store(frame, std::memory_order_release);
    requests_.fetch_add(1, std::memory_order_acq_rel);
}

bool ReadAheadCache::answered() const {
    return !requested();
}

} // namespace corvala::audio
