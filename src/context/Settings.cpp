#include "context/Settings.h"

#include "text/ListFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace corvala::context {

namespace {

constexpr std::size_t kCustomMixField = 12;
constexpr std::size_t kFontNameField = 19;
constexpr int kCustomMixLimit = 100;
constexpr int kCustomMixFallback = 8;

// Every numeric value in file order; the font name's place holds nullptr. One table serves
// reading and writing, so the two can never disagree about the order.
template <typename S> auto numericSlots(S& s) {
    using Slot = decltype(&s.view);
    std::array<Slot, kSettingsFieldCount> slots{};
    std::size_t k = 0;
    for (Slot slot : {&s.view,
                      &s.cueListNamesRow,
                      &s.cueRow,
                      &s.libraryNamesRow,
                      &s.libraryRow,
                      &s.windowWidth,
                      &s.windowHeight,
                      &s.masterSliderTop,
                      &s.waveformOff,
                      &s.gridColours,
                      &s.monitorSync,
                      &s.jingleSliderTop,
                      &s.customMixSeconds,
                      &s.gradient,
                      &s.metersShown,
                      &s.currentLineOff,
                      &s.waveMode1,
                      &s.waveMode2,
                      &s.listFontSize,
                      static_cast<Slot>(nullptr),
                      &s.hintsOn,
                      &s.cueListNamesWidth,
                      &s.libraryNamesWidth})
        slots[k++] = slot;
    for (auto& width : s.cueColumnWidths)
        slots[k++] = &width;
    for (auto& width : s.libraryColumnWidths)
        slots[k++] = &width;
    slots[k++] = &s.outputDeviceIndex;
    slots[k++] = &s.monitorDeviceIndex;
    return slots;
}

// A whole decimal number that fits an int, optionally signed and padded with blanks; "12a",
// "1.5" and "" are not.
std::optional<int> parseInteger(std::string_view text) {
    const std::string value = text::trimmed(text);
    std::string_view digits = value;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    int result = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return result;
}

void takeCustomMix(Settings& settings, int seconds) {
    settings.customMixSeconds = seconds > kCustomMixLimit ? kCustomMixFallback : seconds;
    settings.customMixText = customMixDisplayText(settings.customMixSeconds);
}

void takeField(Settings& settings, std::size_t index, int* slot, const std::string& text) {
    if (index == kFontNameField) {
        if (auto name = text::trimmed(text); !name.empty()) settings.listFontName = std::move(name);
        return;
    }
    const auto value = parseInteger(text);
    if (!value) return;
    if (index == kCustomMixField)
        takeCustomMix(settings, *value);
    else
        *slot = *value;
}

// The font name and the typed crossfade text are free text: a ";" or a line break in them
// would shift every later value on the next start, so they are dropped.
std::string withoutSeparators(std::string text) {
    std::erase_if(text, [](char c) { return c == ';' || c == '\r' || c == '\n'; });
    return text;
}

// 44 numbers and a font name fill a few hundred bytes; a first line without end is read only
// this far, so a file of one endless line cannot take all the memory it would fill.
constexpr std::streamsize kLongestLine = 16 << 20;

std::string firstLine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::string block(64 * 1024, '\0');
    while (in && static_cast<std::streamsize>(line.size()) < kLongestLine) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0));
        const auto end = block.find('\n');
        if (end < got) return line.append(block, 0, end);
        line.append(block, 0, got);
    }
    return line.substr(0, static_cast<std::size_t>(kLongestLine));
}

} // namespace

std::string customMixDisplayText(int seconds) {
    std::string text(seconds >= 0 && seconds < 10 ? 1 : 0, '0');
    text += std::to_string(seconds);
    return text;
}

Settings parseSettingsLine(const std::string& line) {
    Settings settings;
    if (text::trimmed(line).empty()) return settings;
    const auto values = text::fields(line, kSettingsFieldCount);
    const auto slots = numericSlots(settings);
    for (std::size_t k = 0; k < values.size(); ++k)
        takeField(settings, k, slots[k], values[k]);
    return settings;
}

Settings readSettings(const std::string& path) {
    return parseSettingsLine(firstLine(path));
}

std::string settingsLine(const Settings& settings) {
    const auto slots = numericSlots(settings);
    std::vector<std::string> values;
    values.reserve(slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (k == kFontNameField)
            values.push_back(withoutSeparators(settings.listFontName));
        else if (k == kCustomMixField)
            values.push_back(withoutSeparators(settings.customMixText));
        else
            values.push_back(std::to_string(*slots[k]));
    }
    return text::joinLine(values);
}

bool writeSettings(const std::string& path, const Settings& settings) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    return !error && text::writeFileAtomically(path, settingsLine(settings));
}

} // namespace corvala::context
