// A cue list file (.cdj) from any bytes.
#include "FuzzCheck.h"
#include "cue/CueModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    fuzz::checkRoundTrip<cue::CueList>(fuzz::textOf(data, size), cue::cueListFromLines,
                                       cue::cueListFileText);
    return 0;
}
