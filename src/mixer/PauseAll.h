#pragma once
// Pause all (the "pause" label): pauses the whole output and the timers that were running,
// remembering in a code what to restart when it is switched off.

namespace corvala::mixer {

struct MixerContext;

// The code for what is running: 3 / 32 both decks playing, 2 / 22 deck 1, 1 / 12 deck 2 (the
// tens when the automix timer runs), 0 nothing. The first matching case wins.
int pauseAllCode(bool automixRunning, bool deck1Playing, bool deck2Playing, bool playTimerOn);

void togglePauseAll(MixerContext& context);

} // namespace corvala::mixer
