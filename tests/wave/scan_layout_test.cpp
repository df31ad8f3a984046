// Choosing how many data columns a track gets per pixel of the strip.

#include "wave/ScanLayout.h"

#include <gtest/gtest.h>

namespace {

using corvala::wave::chooseLayout;

struct LayoutCase {
    const char* name;
    std::int64_t streamBytes;
    int stripWidth;
    int dataZoom;
    int dataColumns;
    std::int64_t bytesPerColumn;
};

const LayoutCase kLayoutCases[] = {
    // Three minutes of 44.1 kHz stereo on the default strip: 993 and 1986 bytes are too few.
    {"ThreeMinutesOnTheDefaultStrip", 31752000, 999, 8, 7992, 3972},
    {"ExactlyEnoughForZoom32", 3500 * 320, 10, 32, 320, 3500},
    {"OneByteShortOfZoom32", 3500 * 320 - 1, 10, 16, 160, 6999},
    {"JustEnoughForZoom2", 3500 * 20, 10, 2, 20, 3500},
    // Too short for zoom 2: zoom 1, whatever the columns then hold.
    {"TooShortForZoom2", 3500 * 20 - 1, 10, 1, 10, 6999},
    // Fewer bytes than pixels: columns stay one byte wide, never zero.
    {"FewerBytesThanPixels", 500, 999, 1, 999, 1},
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, TakesTheFinestZoomWithEnoughBytesPerColumn) {
    const LayoutCase& c = GetParam();
    const auto layout = chooseLayout(c.streamBytes, c.stripWidth);
    EXPECT_EQ(layout.dataZoom, c.dataZoom);
    EXPECT_EQ(layout.dataColumns, c.dataColumns);
    EXPECT_EQ(layout.bytesPerColumn, c.bytesPerColumn);
}

INSTANTIATE_TEST_SUITE_P(Wave, Layout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
