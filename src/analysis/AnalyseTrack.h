#pragma once
// The analysis of one audio file: decoded once, each block handed to every analyser (beats,
// key, loudness and the audible end), so a track costs little more than its decode.
// Any thread: everything happens on the caller's thread, on its own decoder.

#include "analysis/TrackAnalysis.h"

#include <atomic>
#include <optional>
#include <string>

namespace corvala::analysis {

// The analysis of the file at `path`, or nothing with `error` saying why when it cannot be
// decoded. `stop`, when given and set (from any thread), ends the analysis early with nothing.
std::optional<TrackAnalysis> analyseTrack(const std::string& path, std::string& error,
                                          const std::atomic<bool>* stop = nullptr);

} // namespace corvala::analysis
