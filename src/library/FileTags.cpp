#include "library/FileTags.h"

#include <fileref.h>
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

} // namespace

std::optional<FileTags> readFileTags(const std::string& path) {
    const TagLib::FileRef file(path.c_str(), false);
    if (file.isNull() || !file.tag()) return std::nullopt;
    const TagLib::Tag& tag = *file.tag();
    FileTags tags{utf8(tag.title()), utf8(tag.artist()),
                  utf8(tag.album()), tag.year() > 0 ? std::to_string(tag.year()) : std::string{},
                  utf8(tag.genre()), utf8(tag.comment())};
    if (!anyField(tags)) return std::nullopt;
    return tags;
}

} // namespace corvala::library
