#pragma once
// The four points a deck's user sets by hand, each with its group of three time edits.

#include <array>
#include <string>

namespace corvala::deck {
struct DeckState;
}

namespace corvala::points {

enum class Point { Play, Mix, LoopBegin, LoopEnd };
enum class Direction { Up, Down };

// Minutes, seconds and milliseconds, as the edits hold them.
using TimeFields = std::array<std::string, 3>;

// The edits of the point's group: the play position's are the cue edits.
TimeFields& fieldsOf(deck::DeckState& deck, Point point);

} // namespace corvala::points
