#pragma once
// The platter of a deck's turntable: its start control (states 0 to 5), the start and brake
// ramps of a real turntable, the rotation and the tone arm, and dropping the needle to seek.

#include "deck/DeckHooks.h"
#include "vinyl/VinylState.h"

#include <optional>
#include <string>

namespace corvala::vinyl {

// Where the needle sits on the record: radius 154 is the start of the track, 40 its end.
inline constexpr int kGrooveOuter = 154;
inline constexpr int kGrooveInner = 40;
inline constexpr int kGrooveSpan = kGrooveOuter - kGrooveInner;
inline constexpr int kMinRotationMs = 30;
inline constexpr int kRampStepHz = 500;
inline constexpr int kNeedleHoldMs = 100; // a needle held this long on a playing record pauses it

enum class NeedleButton { Left, Right };

// The caption and rotation of `platterState`, and a redraw when the platter shows.
void showPlatterState(const VinylDeck& d, int state);
// The round start control: starts, brakes or starts again.
void platterStartStop(const VinylDeck& d);
// One step of a start or brake ramp (every rampStepMs).
void rampTick(const VinylDeck& d);
// One turn step of the record (every platterPitch ms, at least kMinRotationMs).
void platterTick(const VinylDeck& d);
void startRotation(const VinylDeck& d);
// The shimmer of the drawn record: the outer ring's start angle against the inner rings'.
void flipStrobe(DeckVinyl& v, float offset);
// A press on the record `radius` pixels from its centre. False when nothing moved. On a
// playing deck a left press held for kNeedleHoldMs pauses it until the needle is lifted.
bool needleDrop(const VinylDeck& d, int radius, NeedleButton button);
void needleHeld(const VinylDeck& d);
// The press on the record ends: a record the hold paused turns again.
void needleLifted(const VinylDeck& d);
// The time under the pointer `radius` pixels from the record's centre, as mm:ss.mmm: nothing
// while either deck has scratch on, without a file, or outside the track.
std::optional<std::string> platterHoverText(const VinylState& state, const deck::DeckState& deck,
                                            double radius);
// The arm over the groove of the play position.
void followPosition(DeckVinyl& v, float positionFraction);
// The platter view has come on screen: a record on a deck that stands at a position (playing,
// paused or ready) gets its arm over that groove, since only a sounding deck's turns move it
// while the view shows; a record at rest keeps its arm at rest.
void platterViewShown(const VinylDeck& d);
// The deck's transport changed: the platter shows it (a start the platter made itself keeps its
// ramp and caption).
void followTransport(const VinylDeck& d, deck::TransportEvent event);
// The deck's function key: play, pause or resume with the platter's state to match (3 after a
// resume, 1 after a pause, 0 after a play).
void transportKey(const VinylDeck& d);
// Loading a track: the record lifted off (state 5); loaded: back on, arm at rest (state 4).
void platterLoading(const VinylDeck& d);
void platterLoaded(const VinylDeck& d);

} // namespace corvala::vinyl
