// The real-time guard test build: linked into a test program, it makes every allocation, free
// and mutex lock taken inside a real-time scope (audio/Realtime.h: the device callback's render)
// abort the program with the call's stack, so a violation cannot pass as a test that happened
// not to glitch. The program itself never links this file.

#include "audio/Realtime.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

[[noreturn]] void violation(const char* what) {
    const corvala::audio::OffRealtime reporting; // the report itself may allocate
    const char* head = "\nreal-time violation: ";
    (void)!write(STDERR_FILENO, head, std::strlen(head));
    (void)!write(STDERR_FILENO, what, std::strlen(what));
    (void)!write(STDERR_FILENO, " inside the device callback's render\n", 37);
    void* frames[64];
    const int depth = backtrace(frames, 64);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    std::abort();
}

void check(const char* what) {
    if (corvala::audio::onRealtimeThread()) violation(what);
}

// backtrace loads its unwinder on first use, which allocates: do that now, not in a violation.
const bool unwinderLoaded = [] {
    void* frame[1];
    return backtrace(frame, 1) >= 0;
}();

void* allocate(std::size_t size, const char* what) {
    check(what);
    void* memory = std::malloc(size ? size : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment, const char* what) {
    check(what);
    const auto align = static_cast<std::size_t>(alignment);
    void* memory = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void release(void* memory) {
    if (memory) check("operator delete");
    std::free(memory);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size, "operator new");
}
void* operator new[](std::size_t size) {
    return allocate(size, "operator new[]");
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    check("operator new");
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    check("operator new[]");
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment, "operator new");
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment, "operator new[]");
}
void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}

namespace {
using MutexLock = int (*)(pthread_mutex_t*);
// Looked up without a guarded static: its guard could take the very lock being wrapped.
std::atomic<MutexLock> foundLock{nullptr};
MutexLock systemLock() {
    MutexLock lock = foundLock.load(std::memory_order_acquire);
    if (!lock) {
        lock = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
        foundLock.store(lock, std::memory_order_release);
    }
    return lock;
}
} // namespace

// std::mutex::lock calls this through the program's own symbol table, so this definition takes
// every lock the program's code takes.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    check("a mutex lock");
    return systemLock()(mutex);
}
