/*
 * Brings text of unknown encoding into UTF-8 and prepares UTF-8 for display and search. sequenceAt
 * is the one decoder of a single UTF-8 sequence. isUtf8 and codePoints walk text with it.
 * legacyToUtf8 keeps text that is already valid, then tries dropping a character cut off at the
 * end, and otherwise maps each byte through fromLegacy and appendUtf8. upperForSearch works on the
 * UTF-8 bytes directly, without decoding.
 */
#include "text/LegacyText.h"

#include <algorithm>
#include <array>

namespace corvala::text {

namespace {

// Windows-1252 for 0x80..0x9F; 0 where the code page defines nothing.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks the byte count from the range of c. For example, U+00E9 is below 0x800, so it becomes
// 0xC0|(0xE9>>6) = C3, then 0x80|(0xE9&0x3F) = A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Bytes below 0x80 and from 0xA0 up are already their own code points, so only 0x80..0x9F go
// through the table. For example, 0xE9 returns U+00E9 unchanged.
char32_t fromLegacy(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char32_t mapped = kHighControls[byte - 0x80];
    return mapped ? mapped : U'?';
}

// The length of the well-formed UTF-8 sequence at `at` and its code point; 0 when malformed
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& point) {
    // Offsets are relative to `at`. Bytes after the lead are read only once the bounds check below
    // has passed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length. For example, C3 masks to C0, which means 2 bytes,
    // with 3 as the first payload bits and 0x80 as the least value allowed. A continuation byte
    // (80..BF) or F8..FF as lead falls to the else branch.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence running past the end is malformed, not read out of range.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it gives 0.
    if (point < minimum || point > 0x10FFFF || surrogate) return 0;
    return length;
}

// A field cut at its size may end inside a character that UTF-8 spells in several bytes.
std::size_t cutCharacterAtEnd(std::string_view text) {
    // Steps back over continuation bytes to the lead byte, at most 3 back. It returns how many
    // bytes of an incomplete last sequence there are. "Caf"+C3 gives 1, since C3 needs 2 bytes and
    // only 1 is there. "Café" ending C3 A9 gives 0, since its 2 bytes are complete. An ASCII byte
    // or a fourth continuation byte means there is nothing to cut.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        if (byte < 0xC0) return 0;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

bool isUtf8(std::string_view text) {
    // Empty text counts as UTF-8.
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        const std::size_t length = sequenceAt(text, at, point);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string legacyToUtf8(std::string_view text) {
    if (isUtf8(text)) return std::string(text);
    // `whole` is the text minus any partial last character.
    const std::string_view whole = text.substr(0, text.size() - cutCharacterAtEnd(text));
    // Only text that shows UTF-8 elsewhere: a Latin-1 "Café" must keep its last letter.
    const bool showsUtf8 = std::any_of(whole.begin(), whole.end(),
                                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // All three conditions are needed. A Latin-1 "Caf"+E9 reads E9 as the lead of a 3-byte
    // sequence, so 1 byte is cut; but "Caf" has no high byte, so the text falls through and E9
    // becomes "é".
    if (whole.size() < text.size() && showsUtf8 && isUtf8(whole)) return std::string(whole);
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text)
        appendUtf8(out, fromLegacy(static_cast<unsigned char>(c)));
    return out;
}

std::u32string codePoints(std::string_view utf8) {
    std::u32string points;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t point = 0;
        const std::size_t length = sequenceAt(utf8, at, point);
        // A malformed byte becomes the code point of its own value and advances by one, so the
        // loop always moves forward.
        points += length ? point : static_cast<unsigned char>(utf8[at]);
        at += length ? length : 1;
    }
    return points;
}

// For example, "é" (C3 A9) becomes C3 89, which is "É". The ++i skips the byte after C3 so it is
// never read again as a character of its own.
std::string upperForSearch(std::string_view utf8) {
    std::string upper(utf8);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        if (c >= 'a' && c <= 'z') {
            upper[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < upper.size()) {
            // U+00E0..U+00FE are C3 A0..C3 BE; their capitals (U+00C0..) are 0x20 lower. U+00F7
            // is the division sign, which has no capital.
            const auto next = static_cast<unsigned char>(upper[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                upper[i + 1] = static_cast<char>(next - 0x20);
            ++i;
        }
    }
    return upper;
}

} // namespace corvala::text
