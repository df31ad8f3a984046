#pragma once
// A ring of fixed-size audio blocks between making a channel's sound and mixing it, both in the
// device callback (or the manual clock's caller). Every block is allocated when the ring is
// made, so neither side allocates.

#include <atomic>
#include <cstdint>
#include <vector>

namespace corvala::audio {

inline constexpr int kBlockFrames = 256;
inline constexpr int kMaxChannels = 2; // samples per frame a block holds (mono or stereo)

struct Block {
    float samples[kBlockFrames * kMaxChannels];
    int frames = 0;
    // Source frame of the first sample, and source frames per output frame, so the consumer
    // can tell which source position is being heard.
    double sourceStart = 0;
    double sourceStep = 1;
    std::uint32_t generation = 0; // blocks of an older generation were made before a seek
    // A loop wrapped inside the block: from frame `wrapAt` on (-1: never) the source frames
    // count on from `wrapStart`, the loop begin. kBlockFrames means the next block starts there.
    // A loop so short that it wrapped twice in one block keeps the last wrap; the frames before
    // it fold back by the loop's length.
    int wrapAt = -1;
    int wraps = 0;
    double wrapStart = 0;
    double loopBegin = 0, loopEnd = 0;
    bool last = false; // the source ended with this block
};

class BlockRing {
  public:
    explicit BlockRing(int capacity) : blocks_(static_cast<std::size_t>(capacity)) {}

    int capacity() const { return static_cast<int>(blocks_.size()); }
    int size() const {
        return static_cast<int>(write_.load(std::memory_order_acquire) -
                                read_.load(std::memory_order_acquire));
    }
    bool full() const { return size() >= capacity(); }
    // Blocks published and blocks consumed since the ring was made.
    std::uint64_t published() const { return write_.load(std::memory_order_acquire); }
    std::uint64_t consumed() const { return read_.load(std::memory_order_acquire); }

    // Producer side: the block to fill, valid until publish().
    Block& next() { return blocks_[write_.load(std::memory_order_relaxed) % blocks_.size()]; }
    void publish() { write_.fetch_add(1, std::memory_order_release); }

    // Consumer side: the oldest block, or null when the ring is empty.
    Block* front() {
        auto read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire)) return nullptr;
        return &blocks_[read % blocks_.size()];
    }
    void pop() { read_.fetch_add(1, std::memory_order_release); }

  private:
    std::vector<Block> blocks_;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};

} // namespace corvala::audio
