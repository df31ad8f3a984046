#pragma once
// Names the engine's own threads, so that top, perf and a debugger show which of them runs what:
// "read-N" and "pacer-N" for device N, "record" for the recorder. PortAudio's callback thread is
// PortAudio's and keeps its name. The program's workers are named the same way when they start
// (context::Jobs).

#include <string>
#include <thread>

namespace corvala::audio {

// The kernel keeps 15 characters of a thread's name; longer names are cut to that.
void nameThread(std::thread& thread, const std::string& name);
// The same for the calling thread, so that a thread is named before it does anything.
void nameCurrentThread(const std::string& name);

} // namespace corvala::audio
