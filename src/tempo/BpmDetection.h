#pragma once
// BPM detection of one audio file, run to the end before it returns (the library adder asks
// it for each new file).

#include <string>

namespace corvala::tempo {

// The file's tempo in beats per minute; 0 when none was found.
float detectBpm(const std::string& path);

} // namespace corvala::tempo
