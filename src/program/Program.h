#pragma once
// The whole program's state, without a window: every subsystem's context stacked up (decks,
// mixer, automix) plus the library, with the subsystems that sit beside them hooked in. The
// main window, the offline renderer and the tests each hold one.

#include "automix/AutomixContext.h"
#include "library/LibraryState.h"

namespace corvala::program {

struct Program : automix::AutomixContext {
    Program(audio::AudioEngine& engine, context::Clock& clock);

    library::LibraryState library;
};

} // namespace corvala::program
