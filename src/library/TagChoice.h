#pragma once
// Which text a list keeps of one tag field when an MPEG file carries an ID3v1 block and also a
// Unicode tag (ID3v2 or APE). The block has the first say, as it always had; but a block field
// is only a poor copy of the Unicode one when it is blank, when it was cut at its 30 bytes, or
// when the two differ only where the block's code page could not hold a character (a tagger
// writes "?" or drops the accent there). The Unicode text is kept in those cases.

#include <cstddef>
#include <string>

namespace corvala::library {

// `blockField` is the field's bytes as the block holds them (up to the first zero byte) and
// `fieldBytes` the field's size in the block; `unicode` is the other tag's UTF-8 text, empty
// when it has none. Returns UTF-8.
std::string chosenTagText(const std::string& blockField, std::size_t fieldBytes,
                          const std::string& unicode);

} // namespace corvala::library
