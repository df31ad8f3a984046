#pragma once
// Switches the program has beyond the 44 values of the settings file, kept in a file of their own
// beside it (`list/corvala-more.ini`) so that the settings line keeps its form for every reader.
// One `name=value` line each, CR LF ended; a name the program does not know is ignored and a
// value it cannot read keeps its default, so an older or newer file never stops the start.

#include <string>

namespace corvala::context {

struct MoreSettings {
    bool mixAtMusicEnd = true; // the automix mixes a track out where its music ends

    bool operator==(const MoreSettings&) const = default;
};

MoreSettings parseMoreSettings(const std::string& text);
std::string moreSettingsText(const MoreSettings& settings);

// Defaults for what the file at `path` does not give; never fails.
MoreSettings readMoreSettings(const std::string& path);
// Replaces the file atomically; false on failure (the defaults are all a lost file costs).
bool writeMoreSettings(const std::string& path, const MoreSettings& settings);

} // namespace corvala::context
