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

} // namespace corvala::library
