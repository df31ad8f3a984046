#pragma once
// The library list "Record" that every finished recording joins, so a mix can be browsed,
// cued and played like any song.

#include "library/LibraryState.h"

#include <string>

namespace corvala::audio {
class AudioEngine;
}

namespace corvala::record {

inline constexpr const char* kRecordListName = "Record";
inline constexpr const char* kRecordArtist = "Rec Corvala";

struct RecordListEntry {
    std::string path;
    std::string infoBar; // what the information bar said: the mix it was
    std::string year;    // yyyy
};

// Opens (or creates) the Record list, appends the recording measured through `engine`, and
// saves the list and the catalog into `listFolder`. False with `error` when saving failed.
bool addToRecordList(audio::AudioEngine& engine, const std::string& listFolder,
                     library::LibraryState& library, const RecordListEntry& recording,
                     std::string& error);

} // namespace corvala::record
