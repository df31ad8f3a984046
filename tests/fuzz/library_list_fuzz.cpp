// A library list file (.ldj) from any bytes.
#include "FuzzCheck.h"
#include "library/LibraryModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    fuzz::checkRoundTrip<library::LibraryList>(fuzz::textOf(data, size), library::listFromLines,
                                               library::listFileText);
    return 0;
}
