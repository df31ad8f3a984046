#pragma once
// A key's names: the usual notation ("A minor", short "Am"), the Camelot wheel ("8A") and the
// Open Key notation ("1m"). Both wheels put relative major and minor on one number.

#include "analysis/TrackAnalysis.h"

#include <string>

namespace corvala::analysis {

std::string keyName(int key);      // "C major", "F# minor"; "" for kNoKey
std::string keyShortName(int key); // "C", "F#m"; "" for kNoKey
std::string camelotName(int key);  // "8B", "11A"; "" for kNoKey
std::string openKeyName(int key);  // "1d", "4m"; "" for kNoKey

} // namespace corvala::analysis
