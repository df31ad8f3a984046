#pragma once
// The names a recording goes by: its file, its title in the Record list and the elapsed time
// on the record label.

#include <cstdint>
#include <ctime>
#include <string>

namespace corvala::record {

// DataRoot/record/cVa_yyyy_mm_dd_hh_mm_ss.wav for the local time `started`.
std::string recordFilePath(const std::string& dataRoot, const std::tm& started);

// "cVa_" + date + "_" + time: the file's name without its folder and ".wav".
std::string recordTitle(const std::string& recordFileName);

// "stop " + minutes (all of them, past the hour) + ":" + seconds + "." + milliseconds, without leading zeros.
std::string elapsedLabel(std::int64_t elapsedMs);

std::tm localNow();

} // namespace corvala::record
