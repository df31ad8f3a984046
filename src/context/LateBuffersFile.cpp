/*
 * Turns each device's late-buffer count into one text line and writes all the lines as one file,
 * making the file's folder first.
 */
#include "context/LateBuffersFile.h"

#include "text/ListFile.h"

#include <filesystem>

namespace corvala::context {

std::string lateBuffersText(const std::vector<DeviceLateBuffers>& devices) {
    std::string text;
    // An empty device list gives an empty text, so the file is replaced by an empty one.
    for (const DeviceLateBuffers& device : devices)
        text += device.role + ": " + device.name + ": " + std::to_string(device.count) + "\n";
    return text;
}

bool writeLateBuffers(const std::string& path, const std::vector<DeviceLateBuffers>& devices) {
    std::error_code ignored; // the next write reports what really fails
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return text::writeFileAtomically(path, lateBuffersText(devices));
}

} // namespace corvala::context
