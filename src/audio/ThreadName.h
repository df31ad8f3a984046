#pragma once
// Names the engine's own threads, so that top, perf and a debugger show which of them runs what:
// "mix-N" and "pacer-N" for device N, "record" for the recorder. PortAudio's callback thread is
// PortAudio's and keeps its name.

#include <string>
#include <thread>

namespace corvala::audio {

// The kernel keeps 15 characters of a thread's name; longer names are cut to that.
void nameThread(std::thread& thread, const std::string& name);

} // namespace corvala::audio
