#pragma once
// The tags of a file other than an ID3v1 block (ID3v2, Vorbis comments, APE, a module's
// title...), read with TagLib. Any thread.

#include <optional>
#include <string>

namespace corvala::library {

struct FileTags {
    std::string title, artist, album, year, genre, comment; // UTF-8, as the tag holds them
};

// None when the file carries no tag with any of the fields, or cannot be read.
std::optional<FileTags> readFileTags(const std::string& path);

// An MPEG file's ID3v2 tag, else its APE tag: the tags beside an ID3v1 block, which carry the
// whole text in Unicode. None when the file has neither (its ID3v1 block is not read here).
std::optional<FileTags> readRicherMpegTags(const std::string& path);

} // namespace corvala::library
