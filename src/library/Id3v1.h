#pragma once
// The ID3v1 block at the end of MP3 files, as the adder reads it: the 128 bytes are taken
// whole when they begin with "TAG" in any case, and every field is its bytes up to the first
// zero byte. The bytes are in a legacy code page; the adder decodes them (TrackFacts).

#include "audio/Source.h"

#include <cstddef>
#include <optional>
#include <string>

namespace corvala::library {

struct TagBlock {
    static constexpr std::size_t kTextBytes = 30, kYearBytes = 4;
    audio::Id3v1Block bytes{};

    std::string title() const;   // 30 bytes after "TAG"
    std::string artist() const;  // 30
    std::string album() const;   // 30
    std::string year() const;    // 4
    std::string comment() const; // 30
    unsigned char genre() const; // the last byte
};

// Whether the engine gave a block that begins with "TAG".
bool hasId3v1(const std::optional<audio::Id3v1Block>& block);

// The block the audio engine gave, or a blank block (127 blanks and genre 0) when it gave
// none or the block does not begin with "TAG".
TagBlock readId3v1(const std::optional<audio::Id3v1Block>& block);

// The name of genre byte `index` in the 160-entry table (the 80 published names, twice).
const std::string& genreTableName(unsigned char index);

// Whether a genre byte is one a list names (1 to 158).
bool hasGenreName(unsigned char genre);

// What a list shows for a genre byte: its name for 1 to 158, else "[notag]".
std::string genreName(unsigned char genre);

} // namespace corvala::library
