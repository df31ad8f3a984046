#include "context/SettingsFit.h"

#include <algorithm>

namespace corvala::context {

namespace {

constexpr int kNotSaved = -1;
constexpr int kMasterNotSaved = 10000;
constexpr int kLastView = 4;
constexpr int kCustomMixLimit = 100;

// A pixel size within [0, most]; `unsaved` when the file says "not saved" or gives a negative.
int fitPixels(int value, int most, int unsaved) {
    if (value < 0) return unsaved;
    return std::min(value, std::max(most, 0));
}

// A 1-based row; what no list can hold falls back to "none", and the list's own size limits
// it further when it is applied.
int fitRow(int row) {
    return std::max(row, 0);
}

void fitWidths(Settings& s, ScreenRoom room) {
    const int namesMost = room.width / kNamesWidthShare;
    s.cueListNamesWidth = fitPixels(s.cueListNamesWidth, namesMost, kNotSaved);
    s.libraryNamesWidth = fitPixels(s.libraryNamesWidth, namesMost, kNotSaved);
    for (int& width : s.cueColumnWidths)
        width = fitPixels(width, room.width, kNotSaved);
    for (int& width : s.libraryColumnWidths)
        width = fitPixels(width, room.width, kNotSaved);
}

void fitPositions(Settings& s, ScreenRoom room) {
    s.windowWidth = fitPixels(s.windowWidth, room.width, 0);
    s.windowHeight = fitPixels(s.windowHeight, room.height, 0);
    if (s.masterSliderTop != kMasterNotSaved)
        s.masterSliderTop = std::clamp(s.masterSliderTop, 0, std::max(room.height, 0));
    s.jingleSliderTop = fitPixels(s.jingleSliderTop, room.height, kNotSaved);
    s.cueListNamesRow = fitRow(s.cueListNamesRow);
    s.cueRow = fitRow(s.cueRow);
    s.libraryNamesRow = fitRow(s.libraryNamesRow);
    s.libraryRow = fitRow(s.libraryRow);
}

void fitChoices(Settings& s) {
    if (s.view < 0 || s.view > kLastView) s.view = 0;
    if (s.customMixSeconds < 0 || s.customMixSeconds > kCustomMixLimit) {
        s.customMixSeconds = kNotSaved;
        s.customMixText = customMixDisplayText(kNotSaved);
    }
    if (s.waveMode1 < kNotSaved || s.waveMode1 > 1) s.waveMode1 = kNotSaved;
    if (s.waveMode2 < kNotSaved || s.waveMode2 > 1) s.waveMode2 = kNotSaved;
    s.listFontSize = s.listFontSize <= 0 ? kNotSaved : std::min(s.listFontSize, kLargestListFont);
    if (s.listFontName.size() > kLongestFontName) s.listFontName.clear();
    // A device row past the end of the list is found missing when the devices are set up; one
    // below the sentinel is nothing the list can mean.
    constexpr int kDeviceNotSaved = -5;
    if (s.outputDeviceIndex < kDeviceNotSaved) s.outputDeviceIndex = kDeviceNotSaved;
    if (s.monitorDeviceIndex < kDeviceNotSaved) s.monitorDeviceIndex = kDeviceNotSaved;
}

} // namespace

Settings fittedSettings(Settings settings, ScreenRoom room) {
    fitWidths(settings, room);
    fitPositions(settings, room);
    fitChoices(settings);
    return settings;
}

} // namespace corvala::context
