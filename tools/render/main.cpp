// corvala-render CUELIST.cdj -o OUT.wav [--slide SECONDS] [--random] [--songs N]
#include "render/Render.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    using namespace corvala::render;
    // A file-size limit (ulimit -f) then ends the render as a full disk does: the write fails,
    // the render says so and the mix written so far stays readable, instead of a silent kill.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto options = parseArguments(argc, argv, std::cerr);
    if (!options) return 2;
    return renderMix(*options, std::cout, std::cerr) ? 0 : 1;
}
