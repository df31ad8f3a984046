#include "mixer/MonitorVolume.h"

namespace corvala::mixer {

// Nothing to do until the monitor mix is built.
void applyMonitorVolume(MixerContext&, deck::DeckState&) {}

} // namespace corvala::mixer
