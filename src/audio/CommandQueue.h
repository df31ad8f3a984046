#pragma once
// A fixed-size single-producer/single-consumer queue of commands from the user-interface thread
// to a real-time thread: every slot exists from the start, so neither side allocates, and
// neither waits (a full queue refuses the command; the sender may retry).

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace corvala::audio {

template <class T, std::size_t Capacity> class CommandQueue {
  public:
    // --- producer ---
    bool push(const T& command) {
        const auto write = write_.load(std::memory_order_relaxed);
        if (write - read_.load(std::memory_order_acquire) >= Capacity) return false;
        slots_[write % Capacity] = command;
        write_.store(write + 1, std::memory_order_release);
        return true;
    }
    // --- consumer ---
    bool pop(T& command) {
        const auto read = read_.load(std::memory_order_relaxed);
        if (read == write_.load(std::memory_order_acquire)) return false;
        command = slots_[read % Capacity];
        read_.store(read + 1, std::memory_order_release);
        return true;
    }
    // --- either side ---
    bool empty() const {
        return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire);
    }

  private:
    std::array<T, Capacity> slots_{};
    std::atomic<std::uint64_t> write_{0};
    std::atomic<std::uint64_t> read_{0};
};

} // namespace corvala::audio
