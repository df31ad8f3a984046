/*
 * Reads and writes the extra switches file as name=value lines. Reading takes at most kMostBytes
 * bytes into a MoreSettings that starts at its defaults and changes only for names and values it
 * knows. Writing renders the struct with moreSettingsText and replaces the file atomically, so a
 * written file reads back as the same struct.
 */
#include "context/MoreSettings.h"

#include "text/ListFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvala::context {

namespace {

constexpr std::size_t kMostBytes = 64 * 1024; // far beyond any real file; a hostile one is cut

void takeSwitch(bool& slot, const std::string& value) {
    // Only exactly "1" or "0" change the switch; "yes", "1 " or an empty value keep what the slot
    // holds.
    if (value == "1") slot = true;
    if (value == "0") slot = false;
}

} // namespace

MoreSettings parseMoreSettings(const std::string& text) {
    MoreSettings settings;
    std::istringstream lines(text.substr(0, kMostBytes));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
        // A name given on two lines takes the later line's value.
        if (name == "mixAtMusicEnd") takeSwitch(settings.mixAtMusicEnd, value);
    }
    return settings;
}

std::string moreSettingsText(const MoreSettings& settings) {
    return std::string("mixAtMusicEnd=") + (settings.mixAtMusicEnd ? "1" : "0") + "\r\n";
}

MoreSettings readMoreSettings(const std::string& path) {
    // A missing or unreadable file reads nothing, so gcount is 0 and the empty text gives the
    // defaults.
    std::ifstream file(path, std::ios::binary);
    std::string text(kMostBytes, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(file.gcount()));
    return parseMoreSettings(text);
}

bool writeMoreSettings(const std::string& path, const MoreSettings& settings) {
    const auto folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A folder that cannot be made returns false before the file is touched.
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    return !error && text::writeFileAtomically(path, moreSettingsText(settings));
}

} // namespace corvala::context
