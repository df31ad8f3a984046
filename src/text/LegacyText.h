#pragma once
// Text from outside the program that may not be UTF-8: ID3v1 fields, and list files written
// before tags were decoded. Such text is in the legacy Western code page (Windows-1252, a
// superset of Latin-1 in everything printable), which is what taggers of that era wrote.

#include <string>
#include <string_view>

namespace corvala::text {

// True when `text` is well-formed UTF-8 (plain ASCII included).
bool isUtf8(std::string_view text);

// UTF-8 text as it stands; anything else is read as Windows-1252 and returned as UTF-8. Bytes
// that code page leaves undefined become "?". A tagger that wrote UTF-8 into a legacy field is
// read right as well, since Western legacy text is almost never also valid UTF-8; UTF-8 cut
// inside its last character (a full fixed-size field) loses that partial character.
std::string legacyToUtf8(std::string_view text);

// The characters of UTF-8 text as code points (a malformed byte stands for itself).
std::u32string codePoints(std::string_view utf8);

// The form a search compares: ASCII letters and the accented Latin-1 letters of UTF-8 text in
// upper case (so "café" finds "CAFÉ"); everything else unchanged.
std::string upperForSearch(std::string_view utf8);

} // namespace corvala::text
