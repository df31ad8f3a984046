#pragma once
// The platter of a deck's turntable: its start control (states 0 to 5), the start and brake
// ramps of a real turntable, the rotation and the tone arm, and dropping the needle to seek.

#include "vinyl/VinylState.h"

namespace corvala::vinyl {

// Where the needle sits on the record: radius 154 is the start of the track, 40 its end.
inline constexpr int kGrooveOuter = 154;
inline constexpr int kGrooveInner = 40;
inline constexpr int kGrooveSpan = kGrooveOuter - kGrooveInner;
inline constexpr int kMinRotationMs = 30;
inline constexpr int kRampStepHz = 500;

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
// A press on the record `radius` pixels from its centre. False when nothing moved.
bool needleDrop(const VinylDeck& d, int radius, NeedleButton button);
// The arm over the groove of the play position.
void followPosition(DeckVinyl& v, float positionFraction);
// The deck's function key: play, pause or resume with the platter's state to match (3 after a
// resume, 1 after a pause, 0 after a play), shown when the platters show.
void transportKey(const VinylDeck& d);
// Loading a track: the record lifted off (state 5); loaded: back on, arm at rest (state 4).
void platterLoading(const VinylDeck& d);
void platterLoaded(const VinylDeck& d);

} // namespace corvala::vinyl
