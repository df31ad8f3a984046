#pragma once
// A single-producer/single-consumer FIFO of interleaved stereo float frames, allocated once.
// Carries the master output to the recorder and the microphone input to the output device
// without locks, so neither device callback ever waits.

#include <algorithm>
#include <atomic>
#include <cstdint>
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
        for (int i = 0; i < n * 2; ++i)
            samples_[(write * 2 + i) % samples_.size()] = frames[i];
        write_.store(write + n, std::memory_order_release);
        return n;
    }

    // Consumer: reads up to `count` frames; returns the frames read.
    int pop(float* frames, int count) {
        auto read = read_.load(std::memory_order_relaxed);
        int n = std::min(count, static_cast<int>(write_.load(std::memory_order_acquire) - read));
        for (int i = 0; i < n * 2; ++i)
            frames[i] = samples_[(read * 2 + i) % samples_.size()];
        read_.store(read + n, std::memory_order_release);
        return n;
    }

  private:
    std::vector<float> samples_;
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};

} // namespace corvala::audio
