// The equaliser presets file (equaliz.edj) from any bytes.
#include "FuzzCheck.h"
#include "fx/EqPresets.h"
#include "fx/Equaliser.h"
#include "text/ListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    using Presets = std::vector<fx::EqPreset>;
    // The text is kept so it can be parsed once more after the round trip, for the per-preset
    // check.
    const std::string input = fuzz::textOf(data, size);
    // The lambda keeps only the presets from the parse result, since only they are compared, and
    // fits the parse(lines, records) shape that checkRoundTrip calls.
    fuzz::checkRoundTrip<Presets>(
        input,
        [](const std::vector<std::string>& lines, Presets& presets) {
            presets = fx::eqPresetsFromLines(lines).presets;
        },
        [](const Presets& presets) { return fx::eqPresetsFileText(presets); });
    // Every preset read names itself and sets all 15 bands.
    for (const auto& preset : fx::eqPresetsFromLines(text::splitLines(input)).presets)
        fuzz::require(!preset.name.empty() && fx::positionsFrom(preset.values).has_value(),
                      "a preset read has a name and 15 positions");
    return 0;
}
