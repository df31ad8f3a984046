#pragma once
// The function keys, seen by the main window before any control.

namespace corvala::program {
struct Program;
}

namespace corvala::app {

// Acts on F1 and F2 (the decks' play / pause / resume), F3 (automix request), F4 (automix
// pause) and F5 to F11 (jingle pads 1 to 7); true when the key was used. Every other key passes
// through to the focused control.
bool handleFunctionKey(program::Program& context, int qtKey);

} // namespace corvala::app
