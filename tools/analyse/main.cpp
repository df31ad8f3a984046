// corvala-analyse [--json] FILE…
// Prints each file's tempo, first beat, key, loudness and length. A file that cannot be read is
// named on standard error and the exit status is 1; the other files are still analysed.
#include "analyse/Report.h"
#include "analysis/AnalyseTrack.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace corvala;
    bool json = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    // Options count only until a bare --, so after it even an argument starting with - is a file
    // name; a lone - is a file name too, since an unknown option needs more than one character.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!optionsEnded && argument == "--") optionsEnded = true;
        else if (!optionsEnded && argument == "--json") json = true;
        else if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            std::cout << "usage: corvala-analyse [--json] FILE...\n";
            return 0;
        }
        else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            std::cerr << "corvala-analyse: unknown option " << argument << "\n";
            return 2;
        } else files.push_back(argument);
    }
    if (files.empty()) {
        std::cerr << "usage: corvala-analyse [--json] FILE...\n";
        return 2;
    }

    bool allRead = true;
    if (json) std::cout << "[\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string error;
        const auto track = analysis::analyseTrack(files[i], error);
        if (!track) {
            allRead = false;
            std::cerr << "corvala-analyse: cannot analyse " << files[i] << ": " << error << "\n";
            // Passing i == 0 as first ties the comma to position rather than success: a failed
            // first file still fills the array's first slot, so the objects that follow get their
            // commas.
            if (json) analyse::printJsonError(std::cout, files[i], error, i == 0);
            continue;
        }
        if (json) analyse::printJson(std::cout, files[i], *track, i == 0);
        else {
            // A blank line separates plain reports; a file that failed prints nothing here, but
            // the next one still gets its separator because i has moved on.
            if (i > 0) std::cout << "\n";
            analyse::printPlain(std::cout, files[i], *track);
        }
        std::cout.flush();
    }
    if (json) std::cout << "\n]\n";
    return allRead ? 0 : 1;
}
