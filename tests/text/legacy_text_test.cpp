// Text from outside the program that may be in the legacy Western code page: what it reads as,
// and the form a search compares.

#include "text/LegacyText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace corvala::text;

TEST(LegacyText, LegacyBytesBecomeUtf8AndUtf8StaysAsItIs) {
    struct Case {
        std::string given, expected;
    };
    const Case cases[] = {
        {"Plain ASCII", "Plain ASCII"},
        {"Caf\xE9 del Mar", "Café del Mar"},                    // Latin-1
        {"Caf\xC3\xA9 del Mar", "Café del Mar"},                // UTF-8 already
        {"\x80 5 \x93quoted\x94", "€ 5 \u201Cquoted\u201D"},     // Windows-1252 only
        {"Undefined \x81 byte", "Undefined ? byte"},
        {"Caf\xE9", "Café"},                                    // a lone lead byte at the end
        {"Bj\xC3\xB6rk \xC3", "Björk "},                        // UTF-8 cut inside a character
        {"\xED\xA0\x80", "í\u00A0€"},                           // a surrogate is not UTF-8
        {"\xC0\xAF", "À¯"},                                     // nor an overlong form
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string decoded = legacyToUtf8(c.given);
        EXPECT_EQ(decoded, c.expected) << c.given;
        EXPECT_TRUE(isUtf8(decoded));
        EXPECT_EQ(legacyToUtf8(decoded), decoded) << "decoding twice changes nothing";
    }
}

TEST(LegacyText, SearchFormCapitalisesLatinLettersOnly) {
    EXPECT_EQ(upperForSearch("café del mar"), "CAFÉ DEL MAR");
    EXPECT_EQ(upperForSearch("àéîõüÿ ß ÷ æ"), "ÀÉÎÕÜÿ ß ÷ Æ"); // ÿ and ß have no Latin-1 capital
    EXPECT_EQ(upperForSearch("Ärger €"), "ÄRGER €");
    EXPECT_EQ(codePoints("aé€"), std::u32string(U"aé€"));
    EXPECT_EQ(codePoints("a\xFF"), std::u32string(U"a\u00FF"));
}

} // namespace
