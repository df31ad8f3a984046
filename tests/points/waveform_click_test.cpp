// Which points a click on the waveform reaches, from the deck's click target, the button and
// the modifiers: a pure rule, so the whole table is checked.

#include "points/WaveformClick.h"

#include <gtest/gtest.h>

using namespace corvala;

namespace {

// On the Play target, left reaches play, and right or Ctrl with left reaches mix; Shift turns left
// into loop begin and right into loop end, winning over Ctrl, and middle reaches nothing. On Mix,
// every listed click reaches mix, and Shift adds the loop point of its button. On Loop, left and
// middle reach loop begin, and right or Ctrl with left reaches loop end.
TEST(WaveformClick, AClickReachesThePointsOfItsTargetButtonAndModifiers) {
    using deck::ClickTarget;
    using points::MouseButton;
    constexpr auto L = MouseButton::Left, R = MouseButton::Right, M = MouseButton::Middle;
    struct Case {
        ClickTarget target;
        MouseButton button;
        bool shift, ctrl;
        points::ClickedPoints points; // play, mix, loop begin, loop end
    };
    const Case cases[] = {
        {ClickTarget::Play, L, false, false, {true, false, false, false}},
        {ClickTarget::Play, R, false, false, {false, true, false, false}},
        {ClickTarget::Play, L, false, true, {false, true, false, false}},
        {ClickTarget::Play, L, true, false, {false, false, true, false}},
        {ClickTarget::Play, R, true, false, {false, false, false, true}},
        {ClickTarget::Play, L, true, true, {false, false, true, false}},
        {ClickTarget::Play, M, false, false, {false, false, false, false}},
        {ClickTarget::Mix, L, false, false, {false, true, false, false}},
        {ClickTarget::Mix, R, false, false, {false, true, false, false}},
        {ClickTarget::Mix, L, true, false, {false, true, true, false}},
        {ClickTarget::Mix, R, true, false, {false, true, false, true}},
        {ClickTarget::Loop, L, false, false, {false, false, true, false}},
        {ClickTarget::Loop, R, false, false, {false, false, false, true}},
        {ClickTarget::Loop, L, false, true, {false, false, false, true}},
        {ClickTarget::Loop, L, true, false, {false, false, true, false}},
        {ClickTarget::Loop, R, true, true, {false, false, false, true}},
        {ClickTarget::Loop, M, false, false, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        // The enum values are printed as numbers to name a failing row.
        SCOPED_TRACE(::testing::Message()
                     << "target " << int(c.target) << " button " << int(c.button) << " shift "
                     << c.shift << " ctrl " << c.ctrl);
        EXPECT_EQ(points::pointsForClick(c.target, c.button, c.shift, c.ctrl), c.points);
    }
}

} // namespace
