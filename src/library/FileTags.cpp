/*
 * Reads a file's text tags and its cover picture through TagLib, opening the file without reading
 * audio properties. readFileTags takes the tag TagLib merges for the file, except for MPEG, where
 * only the ID3v2 or APE tag is used. Each field comes from the tag's accessor, or from its
 * property map when the accessor is blank. MP4 and ASF then get the values the property names
 * miss, and a result with every field empty counts as no tags. readCoverArt chooses, by file type,
 * where pictures are kept, and prefers a front cover to the first picture.
 */
#include "library/FileTags.h"

#include <aifffile.h>
#include <apefile.h>
#include <apetag.h>
#include <asffile.h>
#include <attachedpictureframe.h>
#include <fileref.h>
#include <flacfile.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <tag.h>
#include <tpropertymap.h>
#include <wavfile.h>
#include <wavpackfile.h>
#include <xiphcomment.h>

#include <cctype>

namespace corvala::library {

namespace {

std::string utf8(const TagLib::String& text) {
    // The true argument asks for UTF-8 instead of Latin-1.
    return text.to8Bit(true);
}

std::string property(const TagLib::PropertyMap& map, const char* name) {
    const auto found = map.find(name);
    // Gives the first value of a property with several values, or empty when the name is missing
    // or holds no value.
    return found == map.end() || found->second.isEmpty() ? std::string{}
                                                         : utf8(found->second.front());
}

std::string either(const TagLib::String& text, const TagLib::PropertyMap& map, const char* name) {
    // The accessor's text wins; the property map only fills a blank.
    return text.isEmpty() ? property(map, name) : utf8(text);
}

// A date ("1999-05-01") gives its year; anything else is kept as written.
std::string yearOf(const TagLib::Tag& tag, const TagLib::PropertyMap& map) {
    // A tag with no year reports 0 here, so the DATE property is tried next.
    if (tag.year() > 0) return std::to_string(tag.year());
    const std::string date = property(map, "DATE");
    // Only the first and fourth characters are tested. "1999-05-01" gives "1999", while "circa 99"
    // is kept whole.
    const bool dated = date.size() >= 4 && std::isdigit(static_cast<unsigned char>(date[0])) &&
                       std::isdigit(static_cast<unsigned char>(date[3]));
    return dated ? date.substr(0, 4) : date;
}

// Encoders do not all write a comment where the tag's own accessor looks (an ID3v2 comment may
// sit in a user text frame): the property map names it too.
FileTags tagsOf(const TagLib::Tag& tag, const TagLib::PropertyMap& map) {
    // Brace initialisation fills FileTags' members in their declaration order, so this list must
    // follow that order.
    return {either(tag.title(), map, "TITLE"),
            either(tag.artist(), map, "ARTIST"),
            either(tag.album(), map, "ALBUM"),
            yearOf(tag, map),
            either(tag.genre(), map, "GENRE"),
            either(tag.comment(), map, "COMMENT"),
            property(map, "BPM"),
            property(map, "INITIALKEY")};
}

std::string asfText(const TagLib::ASF::Tag& tag, const char* name) {
    const TagLib::ASF::AttributeList list = tag.attribute(name);
    // Takes the first attribute under the name, as text; a missing name gives empty.
    return list.isEmpty() ? std::string{} : utf8(list.front().toString());
}

void fillIfEmpty(std::string& field, std::string value) {
    // Only blank fields are filled, so a value already read from the tag or the property map is
    // kept.
    if (field.empty()) field = std::move(value);
}

// What TagLib's property names do not reach: the key of an MP4 file (a free-form iTunes atom,
// as DJ programs write it) and the fields an ASF file keeps as attributes.
void addUnmapped(TagLib::File& file, FileTags& tags) {
    if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file); mp4 && mp4->tag()) {
        const auto& items = mp4->tag()->itemMap();
        const auto key = items.find("----:com.apple.iTunes:initialkey");
        // The list is checked before front(), because an atom without text values would have no
        // first element.
        if (key != items.end() && !key->second.toStringList().isEmpty())
            fillIfEmpty(tags.key, utf8(key->second.toStringList().front()));
    }
    if (auto* asf = dynamic_cast<TagLib::ASF::File*>(&file); asf && asf->tag()) {
        // substr(0, 4) keeps the year of a full date, and an empty attribute stays empty.
        fillIfEmpty(tags.year, asfText(*asf->tag(), "WM/Year").substr(0, 4));
        fillIfEmpty(tags.comment, asfText(*asf->tag(), "Description"));
        fillIfEmpty(tags.bpm, asfText(*asf->tag(), "WM/BeatsPerMinute"));
        fillIfEmpty(tags.key, asfText(*asf->tag(), "WM/InitialKey"));
    }
}

bool anyField(const FileTags& tags) {
    // A single non-empty field is enough for the tags to count.
    return !(tags.title.empty() && tags.artist.empty() && tags.album.empty() && tags.year.empty() &&
             tags.genre.empty() && tags.comment.empty() && tags.bpm.empty() && tags.key.empty());
}

// TagLib's merged tag of an MPEG file falls back to the ID3v1 block read as Latin-1, which
// would hide Windows-1252 text and UTF-8 written into the block: only the Unicode tags count.
std::optional<FileTags> mpegTags(TagLib::MPEG::File& file) {
    // ID3v2 is preferred to APE. An MPEG file with only an ID3v1 block gives no tags.
    if (file.hasID3v2Tag()) return tagsOf(*file.ID3v2Tag(), file.ID3v2Tag()->properties());
    if (file.hasAPETag()) return tagsOf(*file.APETag(), file.APETag()->properties());
    return std::nullopt;
}

} // namespace

std::optional<FileTags> readFileTags(const std::string& path) {
    const TagLib::FileRef ref(path.c_str(), false);
    // A file TagLib cannot open, or one with no tag at all, gives no result.
    if (ref.isNull() || !ref.tag()) return std::nullopt;
    TagLib::File& file = *ref.file();
    std::optional<FileTags> tags;
    // MPEG takes its own path; every other type uses the merged tag with the file's own property
    // map.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file))
        tags = mpegTags(*mpeg);
    else
        tags = tagsOf(*ref.tag(), file.properties());
    // Only the MPEG path can leave this empty.
    if (!tags) return std::nullopt;
    addUnmapped(file, *tags);
    // This is tested after addUnmapped, so an MP4 or ASF file whose only value is one of those
    // extra items still counts.
    if (!anyField(*tags)) return std::nullopt;
    return tags;
}

namespace {

std::string bytesOf(const TagLib::ByteVector& data) {
    // The size is passed, so zero bytes inside the picture stay in the string.
    return std::string(data.data(), data.size());
}

// Each picture kind says whether it is the front cover; the first front cover wins, else the
// first picture.
template <typename List, typename IsFront, typename Bytes>
std::string chosenPicture(const List& pictures, IsFront isFront, Bytes bytes) {
    for (const auto& picture : pictures)
        if (isFront(picture)) return bytes(picture);
    // Without a front cover, the first picture is used, and an empty list gives an empty string.
    return pictures.isEmpty() ? std::string{} : bytes(pictures.front());
}

std::string id3v2Cover(const TagLib::ID3v2::Tag* tag) {
    if (!tag) return {};
    const auto& frames = tag->frameListMap();
    const auto found = frames.find("APIC");
    if (found == frames.end()) return {};
    using Frame = TagLib::ID3v2::AttachedPictureFrame;
    return chosenPicture(
        found->second,
        [](const TagLib::ID3v2::Frame* f) {
            // An entry that is not a picture frame is neither a front cover nor a source of bytes.
            const auto* picture = dynamic_cast<const Frame*>(f);
            return picture && picture->type() == Frame::FrontCover;
        },
        [](const TagLib::ID3v2::Frame* f) {
            const auto* picture = dynamic_cast<const Frame*>(f);
            return picture ? bytesOf(picture->picture()) : std::string{};
        });
}

template <typename PictureList> std::string flacPictureCover(const PictureList& pictures) {
    // FLAC picture lists hold pointers, so the kind is read through the pointer.
    return chosenPicture(
        pictures, [](const TagLib::FLAC::Picture* p) { return p->type() == p->FrontCover; },
        [](const TagLib::FLAC::Picture* p) { return bytesOf(p->data()); });
}

std::string xiphCover(TagLib::Ogg::XiphComment* comment) {
    return comment ? flacPictureCover(comment->pictureList()) : std::string{};
}

std::string mp4Cover(TagLib::MP4::Tag* tag) {
    if (!tag) return {};
    const auto& items = tag->itemMap();
    const auto found = items.find("covr");
    if (found == items.end()) return {};
    return chosenPicture(
        found->second.toCoverArtList(), [](const TagLib::MP4::CoverArt&) { return false; },
        [](const TagLib::MP4::CoverArt& art) { return bytesOf(art.data()); });
}

std::string asfCover(TagLib::ASF::Tag* tag) {
    if (!tag) return {};
    return chosenPicture(
        tag->attribute("WM/Picture"),
        [](const TagLib::ASF::Attribute& a) {
            // Each attribute is converted to a picture separately for the test and again for its
            // bytes.
            return a.toPicture().type() == TagLib::ASF::Picture::FrontCover;
        },
        [](const TagLib::ASF::Attribute& a) { return bytesOf(a.toPicture().picture()); });
}

// An APE cover item holds a file name, a zero byte and the picture.
std::string apeCover(TagLib::APE::Tag* tag) {
    if (!tag) return {};
    const auto& items = tag->itemListMap();
    const auto found = items.find("COVER ART (FRONT)");
    if (found == items.end()) return {};
    const TagLib::ByteVector data = found->second.binaryData();
    const int nameEnd = data.find('\0');
    // find gives −1 when there is no zero byte, and then no picture is returned. For
    // "a.jpg\0<data>", nameEnd is 5, so the picture starts at byte 6.
    return nameEnd < 0 ? std::string{} : bytesOf(data.mid(static_cast<unsigned>(nameEnd) + 1));
}

std::string coverOf(TagLib::File& file) {
    if (auto* f = dynamic_cast<TagLib::MPEG::File*>(&file)) {
        std::string cover = id3v2Cover(f->hasID3v2Tag() ? f->ID3v2Tag() : nullptr);
        // The APE tag is tried only when ID3v2 gives no picture.
        return cover.empty() && f->hasAPETag() ? apeCover(f->APETag()) : cover;
    }
    if (auto* f = dynamic_cast<TagLib::FLAC::File*>(&file)) {
        std::string cover = flacPictureCover(f->pictureList());
        // FLAC's own picture blocks come first, then the pictures in its Vorbis comment.
        return cover.empty() && f->hasXiphComment() ? xiphCover(f->xiphComment()) : cover;
    }
    if (auto* f = dynamic_cast<TagLib::MP4::File*>(&file)) return mp4Cover(f->tag());
    if (auto* f = dynamic_cast<TagLib::ASF::File*>(&file)) return asfCover(f->tag());
    // For AIFF, tag() is the ID3v2 tag and may be null, which id3v2Cover turns into an empty
    // result.
    if (auto* f = dynamic_cast<TagLib::RIFF::AIFF::File*>(&file)) return id3v2Cover(f->tag());
    if (auto* f = dynamic_cast<TagLib::RIFF::WAV::File*>(&file))
        return f->hasID3v2Tag() ? id3v2Cover(f->ID3v2Tag()) : std::string{};
    if (auto* f = dynamic_cast<TagLib::APE::File*>(&file))
        return f->hasAPETag() ? apeCover(f->APETag()) : std::string{};
    if (auto* f = dynamic_cast<TagLib::WavPack::File*>(&file))
        return f->hasAPETag() ? apeCover(f->APETag()) : std::string{};
    // Ogg Vorbis, Opus, Speex and FLAC in Ogg keep pictures in their Vorbis comments.
    return xiphCover(dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag()));
}

} // namespace

std::string readCoverArt(const std::string& path) {
    const TagLib::FileRef ref(path.c_str(), false);
    // Unlike readFileTags, a file without a tag is not turned away here; coverOf looks for
    // pictures on its own.
    if (ref.isNull()) return {};
    return coverOf(*ref.file());
}

} // namespace corvala::library
