// The points' texts that need no deck: typed edits, arrow steps and labels.

#include "points/PointTime.h"

#include <gtest/gtest.h>

using namespace corvala;
using points::Direction;
using points::TimeFields;

namespace {

// Each case is three typed fields (minutes, seconds, milliseconds), whether readTyped accepts
// them, and, if it does, the zero-padded fields it keeps and their milliseconds. For "1","75","5"
// the seconds become 15 and the minutes stay 1, so 1*60000 + 15*1000 + 5 = 75005.
TEST(PointTime, TypedEditsGiveTheirTimeOrNothing) {
    struct Case {
        TimeFields typed;
        bool valid;
        TimeFields kept;
        double ms;
    };
    const Case cases[] = {
        {{"1", "75", "5"}, true, {"01", "15", "005"}, 75005}, // seconds lose 60 once
        {{"01", "59", "999"}, true, {"01", "59", "999"}, 119999},
        {{"0", "0", "42"}, true, {"00", "00", "042"}, 42},
        {{"", "", ""}, false, {}, 0},                              // empty is not a number
        {{"00", "130", "000"}, true, {"00", "70", "000"}, 70000},  // only once, no carry
        {{"99", "00", "000"}, true, {"99", "00", "000"}, 5940000}, // beyond any track: kept
        {{"1a", "00", "000"}, false, {}, 0},
        {{"01", "2.5", "000"}, false, {}, 0},
        {{"01", "02", "x"}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0] + ":" + c.typed[1] + "." + c.typed[2]);
        const auto read = points::readTyped(c.typed);
        // ASSERT ends the whole test at the first case whose validity is wrong, so any later cases
        // then go unchecked; a rejected input has no fields or time to compare.
        ASSERT_EQ(read.has_value(), c.valid);
        if (!read) continue;
        EXPECT_EQ(read->fields, c.kept);
        EXPECT_EQ(read->ms, c.ms);
    }
}

// nudged steps the time by one millisecond. Minutes have no upper bound (119 goes to 120), yet a
// step down from zero gives 59:59.999. A millisecond step that carries nothing returns the digits
// unpadded, and a field that is no number leaves all three as they were.
TEST(PointTime, ArrowsStepAMillisecondCarriedIntoTheMinutes) {
    struct Case {
        TimeFields from;
        Direction direction;
        TimeFields to;
    };
    const Case cases[] = {
        {{"00", "59", "999"}, Direction::Up, {"01", "00", "000"}},
        {{"59", "59", "999"}, Direction::Up, {"60", "00", "000"}}, // a track may last hours
        {{"119", "59", "999"}, Direction::Up, {"120", "00", "000"}},
        {{"120", "00", "000"}, Direction::Down, {"119", "59", "999"}},
        {{"01", "00", "000"}, Direction::Down, {"00", "59", "999"}},
        {{"00", "00", "000"}, Direction::Down, {"59", "59", "999"}},
        {{"00", "10", "041"}, Direction::Up, {"00", "10", "42"}}, // padded when applied
        {{"00", "10", "041"}, Direction::Down, {"00", "10", "40"}},
        {{"00", "1x", "999"}, Direction::Up, {"00", "1x", "999"}}, // not a number: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from[0] + ":" + c.from[1] + "." + c.from[2]);
        EXPECT_EQ(points::nudged(c.from, c.direction), c.to);
    }
}

// Each time gives its fields and three labels: the mix label puts "." before the milliseconds and
// the loop labels use ":". 59999.6 ms shows as 01:00.000, so a fraction is rounded to the nearest
// millisecond before splitting; 3723450 is 62*60000 + 3*1000 + 450.
TEST(PointTime, TextsAndLabels) {
    struct Case {
        double ms;
        TimeFields fields;
        const char *mix, *begin, *end;
    };
    const Case cases[] = {
        {0, {"00", "00", "000"}, "mix:00:00.000", "in loop:00:00:000", "00:00:000:end loop"},
        {75005, {"01", "15", "005"}, "mix:01:15.005", "in loop:01:15:005", "01:15:005:end loop"},
        {3723450, {"62", "03", "450"}, "mix:62:03.450", "in loop:62:03:450", "62:03:450:end loop"},
        {7199999,
         {"119", "59", "999"},
         "mix:119:59.999",
         "in loop:119:59:999",
         "119:59:999:end loop"},
        {59999.6, {"01", "00", "000"}, "mix:01:00.000", "in loop:01:00:000", "01:00:000:end loop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(points::pointTimeTexts(c.ms), c.fields);
        EXPECT_EQ(points::mixLabelText(c.ms), c.mix);
        EXPECT_EQ(points::loopBeginLabelText(c.ms), c.begin);
        EXPECT_EQ(points::loopEndLabelText(c.ms), c.end);
    }
    // The readout is the bare time of the loop labels, without their words.
    EXPECT_EQ(points::loopReadoutText(75005), "01:15:005");
}

} // namespace
