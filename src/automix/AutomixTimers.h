#pragma once
// The automix engine's timers, made on first use from the AppContext's clock, and the audio
// time the running ramp has covered.

namespace corvala::app {
struct AppContext;
class Timer;
} // namespace corvala::app

namespace corvala::automix {

app::Timer& mixTimer(app::AppContext& context);
app::Timer& nextSongTimer(app::AppContext& context);
app::Timer& displayRestartTimer(app::AppContext& context);
app::Timer& slidePanelTimer(app::AppContext& context);

// The ramp's progress in ms of audio time, stopped while the mix is held.
int rampProgress(const app::AppContext& context);
// Starts counting the ramp's time from its progress so far.
void countRampFrom(app::AppContext& context, int progressMs);

} // namespace corvala::automix
