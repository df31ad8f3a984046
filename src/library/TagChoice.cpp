#include "library/TagChoice.h"

#include "text/LegacyText.h"
#include "text/ListFile.h"

namespace corvala::library {

namespace {

// A character the block's code page may have lost: anything beyond ASCII on either side, or
// the "?" a tagger writes for what it could not encode.
bool sameCharacter(char32_t block, char32_t unicode) {
    return block == unicode || block >= 0x80 || unicode >= 0x80 || block == U'?';
}

bool sameStart(const std::u32string& block, const std::u32string& unicode, bool wholeOfIt) {
    if (block.size() > unicode.size() || (wholeOfIt && block.size() != unicode.size()))
        return false;
    for (std::size_t i = 0; i < block.size(); ++i)
        if (!sameCharacter(block[i], unicode[i])) return false;
    return true;
}

// A run of characters the code page could not hold, which a tagger may have written as one "?"
// per character or per byte, stands as one mark on both sides.
std::u32string skeleton(const std::u32string& text, bool block) {
    constexpr char32_t kMark = 0xFFFF;
    std::u32string marked;
    for (char32_t c : text) {
        const bool lost = c >= 0x80 || (block && c == U'?');
        if (!lost)
            marked += c;
        else if (marked.empty() || marked.back() != kMark)
            marked += kMark;
    }
    return marked;
}

bool sameText(const std::u32string& block, const std::u32string& unicode, bool wholeOfIt) {
    if (sameStart(block, unicode, wholeOfIt)) return true;
    const std::u32string a = skeleton(block, true), b = skeleton(unicode, false);
    return wholeOfIt ? a == b : b.starts_with(a);
}

} // namespace

std::string chosenTagText(const std::string& blockField, std::size_t fieldBytes,
                          const std::string& unicode) {
    std::string block = text::legacyToUtf8(blockField);
    const std::string shortBlock = text::trimmed(block);
    const std::string wholeUnicode = text::trimmed(unicode);
    if (wholeUnicode.empty()) return block;
    if (shortBlock.empty()) return unicode;
    const bool filled = blockField.size() >= fieldBytes;
    const std::u32string a = text::codePoints(shortBlock), b = text::codePoints(wholeUnicode);
    if (sameText(a, b, true) || (filled && sameText(a, b, false))) return unicode;
    return block;
}

} // namespace corvala::library
