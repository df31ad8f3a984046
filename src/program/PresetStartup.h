#pragma once
// Reading every position preset once at start-up.

namespace corvala::program {

struct Program;

// Fills `positionPresets` from "positions.pdj" in the list folder. A first run (no folder, no
// file) starts with none and says nothing; a file that cannot be read is reported, and the
// program goes on without presets.
void loadPositionPresets(Program& program);

} // namespace corvala::program
