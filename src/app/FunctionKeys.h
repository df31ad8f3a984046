#pragma once
// The function keys, seen by the main window before any control.

namespace corvala::program {
struct Program;
}

namespace corvala::app {

// Acts on F1 and F2 (the decks' play / pause / resume), F3 (automix request) and F4 (automix
// pause); true when the key was used. Every other key passes through to the focused control.
bool handleFunctionKey(program::Program& context, int qtKey);

} // namespace corvala::app
