#include "deck/TimeFormat.h"

#include <charconv>
#include <cmath>

namespace corvala::deck {

namespace {
std::string trimmedCell(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

TimeDigits displayDigits(const TimeParts& parts) {
    auto image = [](int digit) { return digit == 0 ? 10 : digit; };
    const int minutes = parts.minutes % 1000;
    TimeDigits digits{};
    digits[0] = minutes >= 100 ? image(minutes / 100) : 0;
    digits[1] = minutes >= 10 ? image(minutes / 10 % 10) : 0;
    digits[2] = minutes >= 1 ? image(minutes % 10) : 0;
    digits[3] = image(parts.seconds / 10);
    digits[4] = image(parts.seconds % 10);
    digits[5] = image(parts.milliseconds / 100);
    digits[6] = image(parts.milliseconds / 10 % 10);
    digits[7] = image(parts.milliseconds % 10);
    return digits;
}

Bpm parseBpm(const std::string& cell) {
    const std::string text = trimmedCell(cell);
    if (text.empty() || text == "0" || text == "000.0") return {};
    // A comma or a point separates the decimals, whatever the locale says.
    std::string normalised = text;
    for (char& c : normalised)
        if (c == ',') c = '.';
    double value = 0;
    const char* first = normalised.data();
    const auto [end, error] = std::from_chars(first, first + normalised.size(), value);
    Bpm bpm;
    // "inf", "nan" and absurd tempos from a hand-edited list read as no BPM.
    if (error != std::errc() || end == first || !(value > 0 && value < kHighestBpm)) return bpm;
    bpm.root = static_cast<float>(value);
    const long rounded = std::lrint(value); // halves to even: 128.5 shows 128
    // The leading zero keeps three digits; 99.6 rounds to 100 and needs none.
    bpm.text = std::to_string(rounded);
    if (rounded < 100) bpm.text.insert(bpm.text.begin(), '0');
    return bpm;
}

} // namespace corvala::deck
