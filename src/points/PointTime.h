#pragma once
// The texts of a point's time and the reading of its typed edits. Pure functions.

#include "points/Point.h"

#include <optional>

namespace corvala::points {

// "mm", "ss", "mmm" of a time; the minutes count on past the hour ("125" for two hours and five
// minutes), as the edits have no hour.
TimeFields pointTimeTexts(double ms);

// The waveform labels and the loop readout.
std::string mixLabelText(double ms);       // "mix:01:02.003"
std::string loopBeginLabelText(double ms); // "in loop:01:02:003"
std::string loopEndLabelText(double ms);   // "01:02:003:end loop"
std::string loopReadoutText(double ms);    // "01:02:003"

// Typed edits as they are kept and the time they give.
struct TypedTime {
    TimeFields fields;
    double ms = 0;
};
// Nothing unless all three edits hold whole numbers. Seconds above 59 lose 60 once (a slip of
// the finger, not a carry), and the edits get their leading zeros.
std::optional<TypedTime> readTyped(const TimeFields& fields);

// One arrow step: a millisecond, carried into the seconds and minutes (59:59.999 steps up to
// 60:00.000; 00:00.000 down goes round to 59:59.999). Edits that are not whole numbers stay.
TimeFields nudged(const TimeFields& fields, Direction direction);

} // namespace corvala::points
