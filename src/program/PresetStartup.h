#pragma once
// Reading every position preset and the equaliser presets once at start-up.

namespace corvala::program {

struct Program;

// Fills `positionPresets` from "positions.pdj" in the list folder. A first run (no folder, no
// file) starts with none and says nothing; a file that cannot be read is reported, and the
// program goes on without presets.
void loadPositionPresets(Program& program);

// Fills the equaliser presets from "equaliz.edj" in the list folder; without the file the
// built-in presets stay. The lines it had to skip are reported together in one message.
void loadEqualiserPresets(Program& program);

} // namespace corvala::program
