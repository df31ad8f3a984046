#include "record/RecordName.h"

#include <cstdio>
#include <filesystem>

namespace corvala::record {

std::string recordFilePath(const std::string& dataRoot, const std::tm& started) {
    char name[64];
    std::snprintf(name, sizeof name, "cVa_%04d_%02d_%02d_%02d_%02d_%02d.wav",
                  started.tm_year + 1900, started.tm_mon + 1, started.tm_mday, started.tm_hour,
                  started.tm_min, started.tm_sec);
    return dataRoot + "/record/" + name;
}

// From the file's own name: a data folder whose path holds "record" elsewhere must not shift it.
std::string recordTitle(const std::string& recordFileName) {
    return std::filesystem::path(recordFileName).stem().string();
}

std::string elapsedLabel(std::int64_t elapsedMs) {
    // All the minutes: a recording of a night's set runs for hours.
    const std::int64_t minutes = elapsedMs / 60000;
    return "stop " + std::to_string(minutes) + ":" + std::to_string(elapsedMs / 1000 % 60) + "." +
           std::to_string(elapsedMs % 1000);
}

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

} // namespace corvala::record
