// The cue catalog (cuename.ndj) from any bytes; every name stays a file of the list folder.
#include "FuzzCheck.h"
#include "cue/CueModel.h"
#include "text/ListFile.h"

namespace {
struct Records {
    corvala::cue::CueCatalog catalog;
    bool operator==(const Records& other) const {
        return catalog.header == other.catalog.header && catalog.names == other.catalog.names;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    const std::string input = fuzz::textOf(data, size);
    fuzz::checkRoundTrip<Records>(
        input,
        [](const std::string& text, Records& r) {
            cue::cueCatalogFromLines(text::splitLines(text), r.catalog);
        },
        [](const Records& r) { return cue::cueCatalogFileText(r.catalog); });
    cue::CueCatalog catalog;
    cue::cueCatalogFromLines(text::splitLines(input), catalog);
    for (const auto& name : catalog.names)
        fuzz::require(cue::cueFilePath("/list", name).parent_path() == "/list",
                      "a cue list's file is in the list folder");
    return 0;
}
