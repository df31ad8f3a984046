#include "program/PresetStartup.h"

#include "program/Program.h"

#include <filesystem>

namespace corvala::program {

void loadPositionPresets(Program& program) {
    const std::filesystem::path listFolder = std::filesystem::path(program.dataRoot) / "list";
    const library::FileResult read = points::readPresets(listFolder, program.positionPresets);
    if (!read.ok)
        program.warn("The position presets could not be read from " +
                     points::presetFilePath(listFolder).string() + ": " + read.error);
}

} // namespace corvala::program
