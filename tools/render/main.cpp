// corvala-render CUELIST.cdj -o OUT.wav [--slide SECONDS] [--random] [--songs N]
#include "render/Render.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace corvala::render;
    const auto options = parseArguments(argc, argv, std::cerr);
    if (!options) return 2;
    return renderMix(*options, std::cout, std::cerr) ? 0 : 1;
}
