#pragma once
// The running program's late buffers (the card ran dry) per device, kept in a small file under
// the data folder so that a script can watch them while the program plays; `corvala
// --late-buffers` prints it. Rewritten (atomically) by the heartbeat when a count changes.

#include <cstdint>
#include <string>
#include <vector>

namespace corvala::context {

inline constexpr const char* kLateBuffersFile = "temp/late-buffers.txt";

struct DeviceLateBuffers {
    std::string role; // "output" or "monitor"
    std::string name; // as the device panels show it
    std::uint64_t count = 0;

    bool operator==(const DeviceLateBuffers&) const = default;
};

// One line a device: "output: system (JACK): 0".
std::string lateBuffersText(const std::vector<DeviceLateBuffers>& devices);
// Replaces the file atomically (making its folder when missing); false on failure.
bool writeLateBuffers(const std::string& path, const std::vector<DeviceLateBuffers>& devices);

} // namespace corvala::context
