#include "library/FileTags.h"

#include <fileref.h>
#include <apetag.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <tag.h>

namespace corvala::library {

namespace {

std::string utf8(const TagLib::String& text) {
    return text.to8Bit(true);
}

bool anyField(const FileTags& tags) {
    return !(tags.title.empty() && tags.artist.empty() && tags.album.empty() && tags.year.empty() &&
             tags.genre.empty() && tags.comment.empty());
}

std::optional<FileTags> tagsOf(const TagLib::Tag& tag) {
    FileTags tags{utf8(tag.title()), utf8(tag.artist()),
                  utf8(tag.album()), tag.year() > 0 ? std::to_string(tag.year()) : std::string{},
                  utf8(tag.genre()), utf8(tag.comment())};
    if (!anyField(tags)) return std::nullopt;
    return tags;
}

} // namespace

std::optional<FileTags> readFileTags(const std::string& path) {
    const TagLib::FileRef file(path.c_str(), false);
    if (file.isNull() || !file.tag()) return std::nullopt;
    return tagsOf(*file.tag());
}

// TagLib's merged tag of an MPEG file falls back to the ID3v1 block read as Latin-1, which
// would hide Windows-1252 text and UTF-8 written into the block: only the Unicode tags count.
std::optional<FileTags> readRicherMpegTags(const std::string& path) {
    TagLib::MPEG::File file(path.c_str(), false);
    if (!file.isValid()) return std::nullopt;
    if (file.hasID3v2Tag()) return tagsOf(*file.ID3v2Tag());
    if (file.hasAPETag()) return tagsOf(*file.APETag());
    return std::nullopt;
}

} // namespace corvala::library
