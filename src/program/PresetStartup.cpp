/*
 * Reads the position and equaliser preset files from the "list" folder under the data root, once
 * at start-up, and turns each failure into a warning instead of stopping the program.
 */
#include "program/PresetStartup.h"

#include "fx/EqPresets.h"
#include "program/Program.h"

#include <filesystem>

namespace corvala::program {

namespace {
std::filesystem::path listFolder(const Program& program) {
    return std::filesystem::path(program.dataRoot) / "list";
}
} // namespace

void loadPositionPresets(Program& program) {
    const library::FileResult read =
        points::readPresets(listFolder(program), program.positionPresets);
    // The reader's ok flag alone decides, so a first run's missing file must come back ok to stay
    // silent.
    if (!read.ok)
        program.warn("The position presets could not be read from " +
                     points::presetFilePath(listFolder(program)).string() + ": " + read.error);
}

void loadEqualiserPresets(Program& program) {
    std::vector<std::string> problems;
    const library::FileResult read =
        fx::readEqPresets(listFolder(program), program.effects.presets, problems);
    // The file error is added after the skipped-line problems, so one message carries them all.
    if (!read.ok)
        problems.push_back("The equalizer presets could not be read from " +
                           fx::eqPresetFilePath(listFolder(program)).string() + ": " + read.error);
    if (problems.empty()) return;
    std::string text;
    for (const auto& problem : problems)
        text += (text.empty() ? "" : "\r\n") + problem;
    program.warn(text);
}

} // namespace corvala::program
