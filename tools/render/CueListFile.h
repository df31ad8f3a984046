#pragma once
// The cue list the renderer plays, read from the file named on its command line.

#include "cue/CueModel.h"

#include <iosfwd>
#include <string>

namespace corvala::render {

// Reads `path` into `list`; false, after saying why on `err`, when it is missing, is not a
// cue list or cannot be read.
bool readCueList(const std::string& path, cue::CueList& list, std::ostream& err);

} // namespace corvala::render
