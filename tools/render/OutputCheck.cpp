#include "render/OutputCheck.h"

#include "render/Printable.h"

#include <filesystem>

namespace corvala::render {

namespace {

namespace fs = std::filesystem;

// weakly_canonical leaves a relative path with no existing part relative.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    return fs::weakly_canonical(fs::absolute(path, error), error);
}

// Existing files are compared as files, so that every name of one file matches. A mix not
// written yet can still be an input: a song of the list that is missing now, which the deck
// would open once the mix had created it.
bool sameFile(const fs::path& output, bool outputExists, const fs::path& input) {
    std::error_code error;
    if (outputExists) return fs::equivalent(output, input, error);
    return output.filename() == input.filename() && resolved(output) == resolved(input);
}

} // namespace

std::string overwriteProblem(const std::string& output, const std::string& cueList,
                             const std::vector<cue::CueEntry>& entries) {
    std::error_code error;
    const bool exists = fs::exists(output, error);
    const std::string refusal = "will not write the mix to " + printable(output) + ": ";
    if (sameFile(output, exists, cueList))
        return refusal + "it is the cue list " + printable(cueList);
    for (std::size_t row = 0; row < entries.size(); ++row)
        if (sameFile(output, exists, entries[row].path))
            return refusal + "it is song " + std::to_string(row + 1) + " of the cue list, " +
                   printable(entries[row].path);
    return {};
}

} // namespace corvala::render
