// A key's names in the usual notation and on the two DJ wheels. The wheels are what a DJ mixes
// by, so a key one step off on them is a wrong mix: each name is checked against the published
// charts, and relative major and minor keys must share a number.

#include "analysis/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace corvala::analysis;

namespace {

struct KeyCase {
    int key;
    const char* name;
    const char* shortName;
    const char* camelot;
    const char* openKey;
};

constexpr KeyCase kKeys[] = {
    {0, "C major", "C", "8B", "1d"},     {9 + 12, "A minor", "Am", "8A", "1m"},
    {7, "G major", "G", "9B", "2d"},     {4 + 12, "E minor", "Em", "9A", "2m"},
    {5, "F major", "F", "7B", "12d"},    {2 + 12, "D minor", "Dm", "7A", "12m"},
    {6, "F# major", "F#", "2B", "7d"},   {3 + 12, "Eb minor", "Ebm", "2A", "7m"},
    {11, "B major", "B", "1B", "6d"},    {8 + 12, "Ab minor", "Abm", "1A", "6m"},
    {10, "Bb major", "Bb", "6B", "11d"}, {1 + 12, "C# minor", "C#m", "12A", "5m"},
};

} // namespace

TEST(KeyNames, MatchTheChartsOfBothWheels) {
    for (const auto& c : kKeys) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyName(c.key), c.name);
        EXPECT_EQ(keyShortName(c.key), c.shortName);
        EXPECT_EQ(camelotName(c.key), c.camelot);
        EXPECT_EQ(openKeyName(c.key), c.openKey);
    }
}

TEST(KeyNames, EveryKeyHasItsOwnPlaceAndRelativeKeysShareANumber) {
    std::set<std::string> camelot, openKey;
    for (int key = 0; key < 24; ++key) {
        camelot.insert(camelotName(key));
        openKey.insert(openKeyName(key));
    }
    EXPECT_EQ(camelot.size(), 24u);
    EXPECT_EQ(openKey.size(), 24u);
    for (int major = 0; major < 12; ++major) {
        const int relativeMinor = 12 + (major + 9) % 12;
        const auto number = [](const std::string& name) { return name.substr(0, name.size() - 1); };
        EXPECT_EQ(number(camelotName(major)), number(camelotName(relativeMinor))) << major;
        EXPECT_EQ(number(openKeyName(major)), number(openKeyName(relativeMinor))) << major;
    }
}

TEST(KeyNames, NoKeyHasNoNames) {
    for (int key : {kNoKey, 24, -7}) {
        EXPECT_EQ(keyName(key), "");
        EXPECT_EQ(camelotName(key), "");
        EXPECT_EQ(openKeyName(key), "");
    }
}
