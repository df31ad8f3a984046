#pragma once
// The monitor (headphone) mix: the "mon" output switch, the "mix" switch, each deck's monitor
// fader and mute, the master monitor level, and each deck's twin on the monitor device that
// follows it. The monitor device itself is chosen in the device panels. User-interface thread.

#include <string>

namespace corvala::deck {
struct DeckState;
}

namespace corvala::mixer {

struct MixerContext;

// The warning of "mon" while no monitor device is chosen.
std::string noMonitorWarning();

// "mon": the monitor output off (knobs remembered, twins silenced and freed) or on again.
void toggleMonitorOutput(MixerContext& context);
// The monitor output on, each deck followed by its twin; `knobsAtTop` for a device just opened,
// else the knobs return where they were.
void switchMonitorOn(MixerContext& context, bool knobsAtTop);
void switchMonitorOff(MixerContext& context);
// "mix", only while the monitor output is on.
void toggleMonitorFollowsMix(MixerContext& context);
// After the deck's monitor knob moved: its readout and its monitor volume.
void setMonitorLevel(MixerContext& context, deck::DeckState& deck);
// The small "1" / "2".
void toggleMonitorMute(MixerContext& context, deck::DeckState& deck);
// After the master monitor knob moved: the monitor device's volume while the output is on.
void setMasterMonitorLevel(MixerContext& context);
// Gives a deck that has a track its twin on the monitor device, at the frame being heard and
// playing when the deck plays, so switching the monitor on mid-song pre-listens at once.
void followDeckOnMonitor(MixerContext& context, deck::DeckState& deck);

} // namespace corvala::mixer
