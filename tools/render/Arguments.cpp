/*
 * Turns the command line into RenderOptions: arguments are matched left to right, options that
 * take a value consume the argument after them, and the first argument not starting with '-'
 * becomes the cue list. Every mistake, and -h as well, ends in refuse, which prints the reason and
 * the usage text and yields no options.
 */
#include "render/Render.h"

#include <charconv>
#include <ostream>
#include <string_view>

namespace corvala::render {

namespace {

constexpr const char* kUsage =
    "usage: corvala-render CUELIST.cdj -o OUT.wav [--slide SECONDS] [--random] [--songs N]\n"
    "  --slide SECONDS  slide time of every crossfade, 0 to 99 (default 8)\n"
    "  --random         pick each next song at random\n"
    "  --songs N        stop once N songs have been mixed out (default: every entry once)\n";

// Accepts only the whole of `text` as a decimal int within [low, high]: "8" passes for --slide,
// while "8s" (trailing character) or "100" (above 99) yield nothing.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<RenderOptions> refuse(std::ostream& err, const std::string& why) {
    err << "corvala-render: " << why << "\n" << kUsage;
    return std::nullopt;
}

} // namespace

std::optional<RenderOptions> parseArguments(int argc, const char* const* argv, std::ostream& err) {
    RenderOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option at the very end, with no value after it, matches no branch and falls through
        // to the unexpected-argument refusal.
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            return refuse(err, "plays a cue list through automix into a WAV file");
        } else if (arg == "-o" && hasValue) {
            options.output = argv[++i];
        } else if (arg == "--slide" && hasValue) {
            options.slideSeconds = wholeNumber(argv[++i], 0, 99);
            if (!options.slideSeconds)
                return refuse(err, "--slide takes whole seconds from 0 to 99");
        } else if (arg == "--songs" && hasValue) {
            options.songs = wholeNumber(argv[++i], 1, 1000000);
            if (!options.songs) return refuse(err, "--songs takes a number of songs from 1");
        } else if (arg == "--random") {
            options.random = true;
        } else if (!arg.starts_with("-") && options.cueList.empty()) {
            options.cueList = arg;
        } else {
            return refuse(err, "unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (options.cueList.empty()) return refuse(err, "no cue list given");
    if (options.output.empty()) return refuse(err, "no output file given (-o OUT.wav)");
    return options;
}

} // namespace corvala::render
