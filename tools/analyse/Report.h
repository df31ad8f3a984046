#pragma once
// How corvala-analyse prints one file's analysis: plain "name value" lines, or a JSON object.

#include "analysis/TrackAnalysis.h"

#include <ostream>
#include <string>

namespace corvala::analyse {

void printPlain(std::ostream& out, const std::string& path, const analysis::TrackAnalysis& track);
// `first` says whether a comma must come before the object in the array.
void printJson(std::ostream& out, const std::string& path, const analysis::TrackAnalysis& track,
               bool first);
void printJsonError(std::ostream& out, const std::string& path, const std::string& error, bool first);

// `text` as a JSON string, quotes included.
std::string jsonString(const std::string& text);

} // namespace corvala::analyse
