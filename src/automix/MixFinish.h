#pragma once
// The end of a crossfade: the outgoing deck stops, the incoming one stays at its level, and
// the next song of the cue list is chosen for the deck that became free and loaded 500 ms later.

#include <random>
#include <string>
#include <vector>

namespace corvala::cue {
struct CueEntry;
}

namespace corvala::deck {
struct DeckState;
}

namespace corvala::automix {

struct AutomixContext;

void finishMix(AutomixContext& context);

// The cue-list entry (1-based) after `current` in a list of `entries`: the following one,
// entry 1 after the last, or one at random. Entries holding a song that is being heard
// (`heard`, the incoming deck's first) are passed over, so no song follows itself or sounds
// twice at once; when that leaves none, only the first of `heard` is, and then none.
int nextCueRow(int current, const std::vector<cue::CueEntry>& entries,
               const std::vector<std::string>& heard, bool randomOrder, std::mt19937& random);

// A song shorter than the slide time ends during its own crossfade: the next song of the cue
// list takes its place on the incoming deck at once, and the ramp carries on with it, so the
// automix goes on instead of finishing a mix into silence. When the next song is the one still
// fading out, the crossfade turns back to it instead of starting it a second time.
void followEndedIncoming(AutomixContext& context);

// The deck's channel is open but has played to its end.
bool endedByItself(const deck::DeckState& deck);

// The free deck loads the entry the selection (and its pending shift) points at.
void loadNextSong(AutomixContext& context);

} // namespace corvala::automix
