/*
 * Turns a time in milliseconds into the three edit texts and the labels built from them, and reads
 * typed edits back into a time. pointTimeTexts rounds to whole milliseconds, then splits and
 * zero-pads the parts; each label function only joins those parts with its own separators.
 * readTyped and nudged parse all three edits with wholeNumber and give up when any part is not a
 * whole number.
 */
#include "points/PointTime.h"

#include <cmath>
#include <cstdlib>

namespace corvala::points {

namespace {
// Zeros go in front up to `width`; a longer text stays whole, so 125 minutes at width 2 stays
// "125".
std::string padded(long value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

std::string padded(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

// Only text that strtol reads to its very end counts: "12" gives 12, while "12a" and an empty edit
// give nothing.
std::optional<long> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

std::string joined(const TimeFields& t, const char* between, const char* beforeMs) {
    return t[0] + between + t[1] + beforeMs + t[2];
}
} // namespace

TimeFields pointTimeTexts(double ms) {
    // 62003.4 ms rounds to 62003, which is 3 ms and 62 s, so the texts are "01", "02", "003".
    const long whole = std::lround(ms);
    const long msPart = whole % 1000;
    const long seconds = whole / 1000;
    return {padded(seconds / 60, 2), padded(seconds % 60, 2), padded(msPart, 3)};
}

std::string mixLabelText(double ms) {
    return "mix:" + joined(pointTimeTexts(ms), ":", ".");
}
std::string loopBeginLabelText(double ms) {
    return "in loop:" + joined(pointTimeTexts(ms), ":", ":");
}
std::string loopEndLabelText(double ms) {
    return joined(pointTimeTexts(ms), ":", ":") + ":end loop";
}
std::string loopReadoutText(double ms) {
    return joined(pointTimeTexts(ms), ":", ":");
}

std::optional<TypedTime> readTyped(const TimeFields& fields) {
    const auto minutes = wholeNumber(fields[0]);
    auto seconds = wholeNumber(fields[1]);
    const auto millis = wholeNumber(fields[2]);
    if (!minutes || !seconds || !millis) return std::nullopt;
    TimeFields kept = fields;
    if (*seconds > 59) {
        *seconds -= 60;
        kept[1] = std::to_string(*seconds);
    }
    kept = {padded(kept[0], 2), padded(kept[1], 2), padded(kept[2], 3)};
    // Example: "1", "75", "5" are kept as "01", "15", "005" and give 60000 + 15000 + 5 = 75005 ms.
    return TypedTime{kept, *minutes * 60000.0 + *seconds * 1000.0 + double(*millis)};
}

TimeFields nudged(const TimeFields& fields, Direction direction) {
    const auto minutes = wholeNumber(fields[0]);
    const auto seconds = wholeNumber(fields[1]);
    const auto millis = wholeNumber(fields[2]);
    if (!minutes || !seconds || !millis) return fields;
    const bool up = direction == Direction::Up;
    if (up ? *millis < 999 : *millis > 0)
        return {fields[0], fields[1], std::to_string(*millis + (up ? 1 : -1))};
    // The seconds carry into the minutes, past the hour too (a track may last hours); below
    // 00:00 the step goes round to 59:59, as a time of day would.
    long total = *minutes * 60 + *seconds + (up ? 1 : -1);
    if (total < 0) total = 3599;
    return {padded(total / 60, 2), padded(total % 60, 2), up ? "000" : "999"};
}

} // namespace corvala::points
