#pragma once
// corvala-render: plays a cue list through the program's own decks and automix on the virtual
// clock, with a manual-clock engine (no window, no sound card), and writes the master output
// to a 16-bit stereo 44100 Hz WAV file as fast as the machine allows.

#include <iosfwd>
#include <optional>
#include <string>

namespace corvala::render {

struct RenderOptions {
    std::string cueList;
    std::string output;
    std::optional<int> slideSeconds; // the custom slide time; none keeps the start-up 8 s
    bool random = false;
    std::optional<int> songs; // none: every entry once
};

struct RenderSummary {
    int songs = 0; // songs mixed out or ended
    int mixes = 0;
    int skipped = 0; // cue entries that could not be played
    double audioSeconds = 0;
    double wallSeconds = 0;
};

// Parses the command line; on a mistake says what is wrong (and how to call) on `err`.
std::optional<RenderOptions> parseArguments(int argc, const char* const* argv, std::ostream& err);

// Renders the mix; progress goes to `out`, the program's messages and failures to `err`.
// Empty when nothing could be rendered.
std::optional<RenderSummary> renderMix(const RenderOptions& options, std::ostream& out,
                                       std::ostream& err);

} // namespace corvala::render
