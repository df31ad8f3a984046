#pragma once
// Marks the work of the real-time threads (the device callback's render), so that a test build
// can make any allocation, free or lock taken there loud (tests/support/RealtimeGuard.cpp):
// such a call may wait for another thread or for the system, and the sound card runs dry.
// Marking costs one thread-local store; in the program nothing reads the mark.

namespace corvala::audio {

bool onRealtimeThread() noexcept;

// The current thread does real-time work while this lives.
class RealtimeScope {
  public:
    RealtimeScope() noexcept;
    ~RealtimeScope();
    RealtimeScope(const RealtimeScope&) = delete;
    RealtimeScope& operator=(const RealtimeScope&) = delete;

  private:
    bool was_;
};

// Work that is not real-time although a real-time scope is open: the manual clock's consumer
// reading its file itself, which only the offline renderer and the tests do.
class OffRealtime {
  public:
    OffRealtime() noexcept;
    ~OffRealtime();
    OffRealtime(const OffRealtime&) = delete;
    OffRealtime& operator=(const OffRealtime&) = delete;

  private:
    bool was_;
};

} // namespace corvala::audio
