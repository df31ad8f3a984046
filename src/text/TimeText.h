#pragma once
// The one way times are written: lists, decks, markers and pop-ups all say "mm:ss.mmm".

#include <array>
#include <string>

namespace corvala::text {

struct TimeParts {
    int minutes = 0, seconds = 0, milliseconds = 0;
};

// Minutes (not limited to 59), seconds within the minute and milliseconds, from seconds
// rounded to the millisecond (59.9996 s is 01:00.000, never 00:59.1000).
TimeParts timeParts(double seconds);

// "mm:ss.mmm", at least two minute digits: 0 s -> "00:00.000", 125.5 s -> "02:05.500".
std::string formatTime(double seconds);

// A number with a fixed count of decimals and "." as separator, whatever the locale.
std::string fixedDecimals(double value, int decimals);

// The three texts of the time edits: "mm", "ss", "mmm".
std::array<std::string, 3> timeTexts(const TimeParts& parts);

} // namespace corvala::text
