#pragma once
// Whether the mix may be written where it is asked to go.

#include "cue/CueModel.h"

#include <string>
#include <vector>

namespace corvala::render {

// Why writing the mix to `output` would destroy what it is made of, the cue list or one of its
// songs (whatever way it is spelled: ./x, a symlink, a hard link); empty when it would not.
std::string overwriteProblem(const std::string& output, const std::string& cueList,
                             const std::vector<cue::CueEntry>& entries);

} // namespace corvala::render
