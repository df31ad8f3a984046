// The library catalog (titlename.ndj) from any bytes.
#include "FuzzCheck.h"
#include "library/LibraryModel.h"
#include "text/ListFile.h"

namespace {
struct Records {
    corvala::library::ListCatalog catalog;
    bool operator==(const Records& other) const {
        return catalog.header == other.catalog.header && catalog.entries == other.catalog.entries;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    fuzz::checkRoundTrip<Records>(
        fuzz::textOf(data, size),
        [](const std::string& text, Records& r) {
            library::catalogFromLines(text::splitLines(text), r.catalog);
        },
        [](const Records& r) { return library::catalogFileText(r.catalog); });
    return 0;
}
