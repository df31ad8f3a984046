#pragma once
// How times and tempos are written on screen and in lists.

#include <array>
#include <string>

namespace corvala::deck {

struct TimeParts {
    int minutes = 0, seconds = 0, milliseconds = 0;
};

// Minutes (not limited to 59), seconds within the minute and milliseconds, from seconds
// rounded to the millisecond (59.9996 s is 01:00.000, never 00:59.1000).
TimeParts timeParts(double seconds);

// "mm:ss.mmm", at least two minute digits: 0 s -> "00:00.000", 125.5 s -> "02:05.500".
std::string formatTime(double seconds);

// The three texts of the time edits: "mm", "ss", "mmm".
std::array<std::string, 3> timeTexts(const TimeParts& parts);

// The seven digit images of a time display: minutes tens and units, seconds tens and units,
// milliseconds hundreds, tens and units. 0 is blank, 1-9 the digit, 10 a zero; leading minute
// zeros are blank. Minutes beyond 99 show their last two digits.
std::array<int, 7> displayDigits(const TimeParts& parts);

// A number with a fixed count of decimals and "." as separator, whatever the locale.
std::string fixedDecimals(double value, int decimals);

struct Bpm {
    float root = 0;
    std::string text = "000";
};

// The BPM cell of a list ("128.0", "128,5", "0", "", "000.0") as the deck shows it: no BPM is
// "000"; otherwise the rounded number, with a "0" in front below 100.
Bpm parseBpm(const std::string& cell);

} // namespace corvala::deck
