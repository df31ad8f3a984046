// The position presets file (positions.pdj) from any bytes.
#include "FuzzCheck.h"
#include "points/PositionPresets.h"
#include "text/ListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    using Presets = std::vector<points::PositionPreset>;
    const std::string input = fuzz::textOf(data, size);
    fuzz::checkRoundTrip<Presets>(
        input,
        [](const std::vector<std::string>& lines, Presets& presets) {
            presets = points::presetsFromLines(lines);
        },
        [](const Presets& presets) { return points::presetsFileText(presets); });
    // Every preset read gives back four points of at most 2, 2 and 3 characters.
    for (const auto& preset : points::presetsFromLines(text::splitLines(input)))
        for (const auto& [minutes, seconds, milliseconds] : points::pointFields(preset.points))
            fuzz::require(minutes.size() <= 2 && seconds.size() <= 2 && milliseconds.size() <= 3,
                          "a recalled point fits its time edits");
    return 0;
}
