/*
 * Splits seconds into minutes, seconds and milliseconds after rounding once to whole milliseconds,
 * then zero-pads each part for formatTime and the time edits.
 */
#include "text/TimeText.h"

#include <charconv>
#include <cmath>

namespace corvala::text {

namespace {
// Padding only adds digits, so 125 minutes stays "125".
std::string padded(int value, int width) {
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < width)
        text.insert(text.begin(), '0');
    return text;
}
} // namespace

TimeParts timeParts(double seconds) {
    // Every part comes from this one rounded count, so they always agree. For example, 61.0004 s
    // gives 61000 ms, which is 1 minute, 1 second and 0 milliseconds.
    const auto totalMs = static_cast<long long>(std::llround(seconds * 1000.0));
    TimeParts parts;
    parts.minutes = static_cast<int>(totalMs / 60000);
    parts.seconds = static_cast<int>((totalMs / 1000) % 60);
    parts.milliseconds = static_cast<int>(totalMs % 1000);
    return parts;
}

std::array<std::string, 3> timeTexts(const TimeParts& parts) {
    return {padded(parts.minutes, 2), padded(parts.seconds, 2), padded(parts.milliseconds, 3)};
}

std::string formatTime(double seconds) {
    const auto texts = timeTexts(timeParts(seconds));
    return texts[0] + ":" + texts[1] + "." + texts[2];
}

// to_chars ignores the locale, which keeps "." as the separator. For example, 1.5 with 2 decimals
// gives "1.50".
std::string fixedDecimals(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

} // namespace corvala::text
