// The cue catalog (cuename.ndj) from any bytes; every name stays a file of the list folder.
#include "FuzzCheck.h"
#include "cue/CueModel.h"
#include "text/ListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    const std::string input = fuzz::textOf(data, size);
    fuzz::checkRoundTrip<cue::CueCatalog>(input, cue::cueCatalogFromLines, cue::cueCatalogFileText);
    cue::CueCatalog catalog;
    cue::cueCatalogFromLines(text::splitLines(input), catalog);
    for (const auto& name : catalog.names)
        fuzz::require(cue::cueFilePath("/list", name).parent_path() == "/list",
                      "a cue list's file is in the list folder");
    return 0;
}
