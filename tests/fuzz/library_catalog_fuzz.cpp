// The library catalog (titlename.ndj) from any bytes.
#include "FuzzCheck.h"
#include "library/LibraryModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    // The catalog's own parse and write already have the parse(lines, records) and write(records)
    // shapes, so they are passed straight through.
    fuzz::checkRoundTrip<library::ListCatalog>(fuzz::textOf(data, size), library::catalogFromLines,
                                               library::catalogFileText);
    return 0;
}
