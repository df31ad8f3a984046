#pragma once
// Counts the passes one real-time thread makes over pointers the user-interface thread may take
// away: the count is odd while a pass runs. It lets the user-interface thread tell, without
// waiting and without the real-time thread ever waiting, when a pointer it unpublished can no
// longer be held by that thread.
//
// The pairing that makes it sound: the user-interface thread unpublishes the pointer (a
// sequentially consistent store), then reads the count; a pass increments the count, then reads
// the pointers (sequentially consistent loads). A pass that begins after that read of the count
// therefore sees the pointer gone; one that was running then is over once the count has moved.

#include <atomic>
#include <cstdint>

namespace corvala::audio {

class PassCounter {
  public:
    // --- the real-time thread ---
    class Pass {
      public:
        explicit Pass(PassCounter& counter) : counter_(counter) { counter_.count_.fetch_add(1); }
        ~Pass() { counter_.count_.fetch_add(1, std::memory_order_release); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

      private:
        PassCounter& counter_;
    };

    // --- any thread ---
    std::uint64_t now() const { return count_.load(); }
    bool running() const { return now() % 2 == 1; }
    // True once no pass that was running when the count read `seen` can still be running.
    bool passedSince(std::uint64_t seen) const { return seen % 2 == 0 || now() != seen; }

  private:
    std::atomic<std::uint64_t> count_{0};
};

} // namespace corvala::audio
