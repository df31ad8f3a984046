#pragma once
// The settings file: one line of 44 values, each followed by ";", ended by CR LF. Read once at
// start-up and written once at shut-down. A value the file does not give, or gives in a form
// that is not a whole number, keeps its default, so a damaged or hand-edited file never stops
// the program from starting.

#include <array>
#include <string>

namespace corvala::context {

inline constexpr int kSettingsFieldCount = 44;

struct Settings {
    int view = 0; // 1 waveform, 2 platter, 3 console, 4 list; 0 opens the list view
    int cueListNamesRow = 0;
    int cueRow = 0;
    int libraryNamesRow = 0;
    int libraryRow = 0;          // 0 = not restored
    int windowWidth = 0;         // 0 = not saved
    int windowHeight = 0;        // 0 = not saved
    int masterSliderTop = 10000; // 10000 = not saved
    int waveformOff = 0;
    int gridColours = 2; // alternate row colours on when 1 or 2
    int monitorSync = 0;
    int jingleSliderTop = -1;  // -1 = not saved
    int customMixSeconds = -1; // -1 = not saved; a saved value above 100 reads as 8
    int gradient = -1;         // -1 keeps the start value
    int metersShown = -1;      // -1 keeps the start value
    int currentLineOff = -1;   // -1 keeps 0
    int waveMode1 = -1;        // 0 page, 1 centred; -1 = not saved
    int waveMode2 = -1;
    int listFontSize = -1;    // 0 or less = not saved
    std::string listFontName; // empty = not saved
    int hintsOn = -1;         // 0 off, other on; -1 = not saved
    int cueListNamesWidth = -1;
    int libraryNamesWidth = -1;
    std::array<int, 10> cueColumnWidths{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, 9> libraryColumnWidths{0, -1, -1, -1, -1, -1, -1, -1, -1};
    int outputDeviceIndex = -5;  // -5 = not saved
    int monitorDeviceIndex = -5; // -5 = not saved

    // What the custom crossfade edit holds, written as it stands (the user may have typed
    // "08" or "8"). Reading sets it to the text the edit shows for customMixSeconds, so a
    // file read and written again is unchanged apart from that normalisation. The shut-down
    // code copies the edit's text here before writing.
    std::string customMixText = "-1";

    bool operator==(const Settings&) const = default;
};

// The lists and the session log are painted in colour.
inline bool gridColoursOn(const Settings& settings) {
    return settings.gridColours == 1 || settings.gridColours == 2;
}

// The text the custom crossfade edit shows for a number of seconds: at least two digits.
std::string customMixDisplayText(int seconds);

// Defaults for everything the file at `path` does not give; never fails.
Settings readSettings(const std::string& path);

// The values parsed from one settings line, over the defaults.
Settings parseSettingsLine(const std::string& line);

// The whole file content: the 44 values, each followed by ";", then CR LF.
std::string settingsLine(const Settings& settings);

// Creates the parent folder when missing and replaces the file atomically. Returns false on
// failure; the caller does not report it, as a lost settings file only costs the defaults.
bool writeSettings(const std::string& path, const Settings& settings);

} // namespace corvala::context
