#pragma once
// A deck's waveform look, read from the program's state for the strips to compare and draw.

#include "wave/view/WavePicture.h"

namespace corvala::program {
struct Program;
}

namespace corvala::wave {

WaveLook waveLookOf(const program::Program& program, int deck);

} // namespace corvala::wave
