#pragma once
// How a deck shows times and tempos.

#include "text/TimeText.h"

#include <array>
#include <string>

namespace corvala::deck {

using text::fixedDecimals;
using text::formatTime;
using text::TimeParts;
using text::timeParts;
using text::timeTexts;

// The digit images of a time display: minutes hundreds, tens and units, seconds tens and units,
// milliseconds hundreds, tens and units. 0 is blank, 1-9 the digit, 10 a zero; leading minute
// zeros are blank, so the hundreds show only from 100 minutes on (mixes and radio shows run for
// hours). Minutes beyond 999 show their last three digits.
using TimeDigits = std::array<int, 8>;
TimeDigits displayDigits(const TimeParts& parts);

// Above any tempo music has; a list cell beyond it is taken as no BPM.
inline constexpr double kHighestBpm = 1000;

struct Bpm {
    float root = 0;
    std::string text = "000";
};

// The BPM cell of a list ("128.0", "128,5", "0", "", "000.0") as the deck shows it: no BPM is
// "000"; otherwise the rounded number, with a "0" in front below 100.
Bpm parseBpm(const std::string& cell);

} // namespace corvala::deck
