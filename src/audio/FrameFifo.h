#pragma once
// A single-producer/single-consumer FIFO of interleaved stereo float frames, allocated once.
// Carries the master output to the recorder and the microphone input to the output device
// without locks, so neither device callback ever waits.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvala::audio {

class FrameFifo {
  public:
    explicit FrameFifo(int frames) : samples_(static_cast<std::size_t>(frames) * 2) {}

    int capacity() const { return static_cast<int>(samples_.size() / 2); }
    int available() const {
        return static_cast<int>(write_.load(std::memory_order_acquire) -
                                read_.load(std::memory_order_acquire));
    }

    // Producer: writes what fits; returns the frames written (the rest is dropped).
    int push(const float* frames, int count) {
        auto write = write_.load(std::memory_order_relaxed);
        int room = capacity() - static_cast<int>(write - read_.load(std::memory_order_acquire));
        int n = std::min(count, room);
        writeRing(frames, write, n);
        write_.store(write + n, std::memory_order_release);
        return n;
    }

    // Consumer: reads up to `count` frames; returns the frames read.
    int pop(float* frames, int count) {
        auto read = read_.load(std::memory_order_relaxed);
        int n = std::min(count, static_cast<int>(write_.load(std::memory_order_acquire) - read));
        readRing(frames, read, n);
        read_.store(read + n, std::memory_order_release);
        return n;
    }

  private:
    // Where frame `at` starts in the ring, and how many of `count` frames' samples fit before
    // the wrap: a push or a pop is two block copies at the most, so the device callback's push
    // costs a memcpy.
    std::pair<std::size_t, std::size_t> span(std::uint64_t at, int count) const {
        const std::size_t start = static_cast<std::size_t>(at * 2 % samples_.size());
        const std::size_t total = static_cast<std::size_t>(count) * 2;
        return {start, std::min(total, samples_.size() - start)};
    }
    void writeRing(const float* frames, std::uint64_t at, int count) {
        const auto [start, first] = span(at, count);
        std::copy_n(frames, first, samples_.data() + start);
        std::copy_n(frames + first, std::size_t(count) * 2 - first, samples_.data());
    }
    void readRing(float* frames, std::uint64_t at, int count) const {
        const auto [start, first] = span(at, count);
        std::copy_n(samples_.data() + start, first, frames);
        std::copy_n(samples_.data(), std::size_t(count) * 2 - first, frames + first);
    }

    std::vector<float> samples_;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};

} // namespace corvala::audio
