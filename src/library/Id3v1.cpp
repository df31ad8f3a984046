/*
 * Reads the fields of a 128-byte ID3v1 block at fixed offsets and names its genre byte. readId3v1
 * hands back either the engine's bytes or a blank block, so the TagBlock accessors always have all
 * 128 bytes to cut from. Each accessor takes its field up to the first zero byte and keeps
 * trailing blanks. genreName checks the byte against 1 to 158 and then looks it up through
 * genreTableName, which wraps any index onto the 80 names.
 */
#include "library/Id3v1.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace corvala::library {

namespace {

// Each field starts where the one before it ends: 3 + 30 = 33, 33 + 30 = 63, 63 + 30 = 93, 93 + 4
// = 97, and 97 + 30 = 127, the last byte.
constexpr std::size_t kTitleAt = 3, kArtistAt = 33, kAlbumAt = 63, kYearAt = 93;
constexpr std::size_t kCommentAt = 97, kGenreAt = 127;
constexpr std::size_t kTextLength = 30, kYearLength = 4;

// The published ID3v1 list, including its historical spelling "Psychadelic".
// clang-format off
const std::array<std::string, 80> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco",
    "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B",
    "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack",
    "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk",
    "Fusion", "Trance", "Classical", "Instrumental", "Acid",
    "House", "Game", "Sound Clip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space",
    "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance",
    "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock"};
// clang-format on

constexpr unsigned char kFirstShownGenre = 1, kLastShownGenre = 158;

// With no zero byte in the field, all `length` bytes are taken. Padding blanks are not trimmed, so
// a blank block's title() is 30 spaces.
std::string textAt(const audio::Id3v1Block& bytes, std::size_t at, std::size_t length) {
    const auto* first = bytes.data() + at;
    const auto* end = std::find(first, first + length, 0);
    return std::string(first, end);
}

bool beginsWithTag(const audio::Id3v1Block& bytes) {
    return std::toupper(bytes[0]) == 'T' && std::toupper(bytes[1]) == 'A' &&
           std::toupper(bytes[2]) == 'G';
}

} // namespace

std::string TagBlock::title() const {
    return textAt(bytes, kTitleAt, kTextLength);
}
std::string TagBlock::artist() const {
    return textAt(bytes, kArtistAt, kTextLength);
}
std::string TagBlock::album() const {
    return textAt(bytes, kAlbumAt, kTextLength);
}
std::string TagBlock::year() const {
    return textAt(bytes, kYearAt, kYearLength);
}
std::string TagBlock::comment() const {
    return textAt(bytes, kCommentAt, kTextLength);
}
unsigned char TagBlock::genre() const {
    return bytes[kGenreAt];
}

bool hasId3v1(const std::optional<audio::Id3v1Block>& block) {
    return block && beginsWithTag(*block);
}

TagBlock readId3v1(const std::optional<audio::Id3v1Block>& block) {
    TagBlock result;
    // The blank fills the first 127 bytes, the three "TAG" bytes included, and sets genre 0, which
    // genreName shows as "[notag]".
    std::fill(result.bytes.begin(), result.bytes.begin() + kGenreAt, ' ');
    result.bytes[kGenreAt] = 0;
    if (hasId3v1(block)) result.bytes = *block;
    return result;
}

// The index is taken modulo 80, so byte 85 names "Funk" (85 % 80 = 5) and byte 158 names "Rock &
// Roll" (158 % 80 = 78).
const std::string& genreTableName(unsigned char index) {
    return kGenres[index % kGenres.size()];
}

bool hasGenreName(unsigned char genre) {
    return genre >= kFirstShownGenre && genre <= kLastShownGenre;
}

std::string genreName(unsigned char genre) {
    if (!hasGenreName(genre)) return "[notag]";
    return genreTableName(genre);
}

} // namespace corvala::library
