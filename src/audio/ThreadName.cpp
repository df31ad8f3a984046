#include "audio/ThreadName.h"

#include <pthread.h>

namespace corvala::audio {

void nameThread(std::thread& thread, const std::string& name) {
    constexpr std::size_t kMaxLength = 15;
    pthread_setname_np(thread.native_handle(), name.substr(0, kMaxLength).c_str());
}

} // namespace corvala::audio
