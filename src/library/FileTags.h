#pragma once
// The tags of a file other than an ID3v1 block (ID3v2, Vorbis comments, MP4 atoms, FLAC, APE,
// ASF, a module's title...), read with TagLib, and the cover picture they carry. Any thread.

#include <optional>
#include <string>

namespace corvala::library {

struct FileTags {
    std::string title, artist, album, year, genre, comment; // UTF-8, as the tag holds them
    std::string bpm; // the tempo as the tag writes it ("128", "127.5"), empty when none
    std::string key; // the musical key as the tag writes it ("Am", "8A"), empty when none
};

// None when the file carries no tag with any of the fields, or cannot be read. An MPEG file's
// ID3v1 block is not read here: its ID3v2 tag, else its APE tag, is the other tag.
std::optional<FileTags> readFileTags(const std::string& path);

// The encoded picture (JPEG, PNG...) the file's tags hold as its front cover, else their first
// picture; empty when there is none or the file cannot be read.
std::string readCoverArt(const std::string& path);

} // namespace corvala::library
