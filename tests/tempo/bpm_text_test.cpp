// What the stretch tool's output says and how a reading becomes the BPM the lists and the deck
// show.

#include "library/TrackFacts.h"
#include "tempo/StretchTool.h"

#include <gtest/gtest.h>

using namespace corvala;

namespace {

// With the default 9 numbered lines before it, the BPM line is the tenth line, index nine; a blank
// line and "Done!" follow it.
std::string toolOutput(const std::string& bpmLine, int linesBefore = 9) {
    std::string text;
    for (int i = 0; i < linesBefore; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text + bpmLine + "\n\nDone!\n";
}

} // namespace

TEST(BpmNormalise, SlowAndFastReadingsFoldIntoTheCountedRange) {
    struct Case {
        float tool, deck, now;
    };
    // Each case gives the tool's reading, then the expected result with false, then with true. For
    // example, 40 doubles to 80 and 170 halves to 85; 18 becomes 72 with false but 144 with true;
    // 0 stays 0.
    const Case cases[] = {{40, 80, 80},    {30, 90, 90}, {18, 72, 144},   {170, 85, 85},
                          {400, 100, 100}, {0, 0, 0},    {128, 128, 128}, {75, 75, 75}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(tempo::normaliseBpm(c.tool, false), c.deck) << c.tool;
        EXPECT_FLOAT_EQ(tempo::normaliseBpm(c.tool, true), c.now) << c.tool;
    }
}

TEST(BpmNormalise, TextsKeepThreeIntegerDigits) {
    // bpmText pads to three integer digits with one decimal, while bpmLabel drops the decimal.
    EXPECT_EQ(library::bpmText(95.3f), "095.3");
    EXPECT_EQ(library::bpmText(128.04f), "128.0");
    EXPECT_EQ(library::bpmText(0), "000.0");
    EXPECT_EQ(tempo::bpmLabel(95.3f), "095");
    EXPECT_EQ(tempo::bpmLabel(128.0f), "128");
    EXPECT_EQ(tempo::bpmLabel(0), "000");
}

TEST(BpmOutput, TheNumberIsReadFromLineNineColumnNineteen) {
    EXPECT_EQ(tempo::readBpmOutput(toolOutput("Detected BPM rate 128.0")), 128.0f);
    EXPECT_EQ(tempo::readBpmOutput(toolOutput("Detected BPM rate 95.3")), 95.3f);
    // Windows line ends and a longer tail change nothing.
    EXPECT_EQ(tempo::readBpmOutput(toolOutput("Detected BPM rate 140.2\r")), 140.2f);
    // Digits past the first decimal are cut, not rounded: 123.45678 gives 123.4.
    EXPECT_EQ(tempo::readBpmOutput(toolOutput("Detected BPM rate 123.45678")), 123.4f);

    EXPECT_FALSE(tempo::readBpmOutput(""));
    // With five lines before it, the reading sits on the wrong line, so no value is returned.
    EXPECT_FALSE(tempo::readBpmOutput(toolOutput("Detected BPM rate 128.0", 5)));
    EXPECT_FALSE(tempo::readBpmOutput(toolOutput("Couldn't detect BPM rate.")));
    EXPECT_FALSE(tempo::readBpmOutput(toolOutput("short")));
    EXPECT_FALSE(tempo::readBpmOutput(toolOutput("Detected BPM rate xx.0")));
}
