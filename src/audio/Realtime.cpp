/*
 * A per-thread flag marks real-time work; each scope saves the flag when made and restores it when
 * destroyed, so scopes nest.
 */
#include "audio/Realtime.h"

namespace corvala::audio {

namespace {
thread_local bool realtime = false;
} // namespace

bool onRealtimeThread() noexcept {
    return realtime;
}

RealtimeScope::RealtimeScope() noexcept : was_(realtime) {
    realtime = true;
}

RealtimeScope::~RealtimeScope() {
    realtime = was_;
}

// Clears the mark until destroyed, when an enclosing scope's mark returns.
OffRealtime::OffRealtime() noexcept : was_(realtime) {
    realtime = false;
}

OffRealtime::~OffRealtime() {
    realtime = was_;
}

} // namespace corvala::audio
