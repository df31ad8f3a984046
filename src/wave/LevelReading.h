#pragma once
// One level reading of a decode stream, as the engine packs it: left in the low 16 bits, right
// in the high 16 bits, each 0 … 32768.

#include <cstdint>

namespace corvala::wave {

struct LevelReading {
    std::uint16_t left = 0;
    std::uint16_t right = 0;
};

// The engine answers a stream that has nothing more to decode with all bits set; that word is
// not a level (it would read as 65535 on both sides), so it counts as silence.
inline LevelReading splitLevel(std::uint32_t word) {
    if (word == 0xFFFFFFFFu) return {};
    return {static_cast<std::uint16_t>(word & 0xFFFF), static_cast<std::uint16_t>(word >> 16)};
}

// round((left + right) / 2) with halves going to the even neighbour, as the program rounds
// everywhere, so the peak that sets the trim matches the trim's own arithmetic.
inline int meanLevel(LevelReading reading) {
    const int sum = reading.left + reading.right;
    const int half = sum / 2;
    return (sum % 2 != 0 && half % 2 != 0) ? half + 1 : half;
}

} // namespace corvala::wave
