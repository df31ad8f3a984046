/*
 * Names threads through pthread_setname_np, cutting names to the kernel's 15-character limit,
 * beyond which the call fails.
 */
#include "audio/ThreadName.h"

#include <pthread.h>

namespace corvala::audio {

namespace {
constexpr std::size_t kMaxLength = 15;
}

void nameThread(std::thread& thread, const std::string& name) {
    pthread_setname_np(thread.native_handle(), name.substr(0, kMaxLength).c_str());
}

void nameCurrentThread(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, kMaxLength).c_str());
}

} // namespace corvala::audio
