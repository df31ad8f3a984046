// A library list file (.ldj) from any bytes.
#include "FuzzCheck.h"
#include "library/LibraryModel.h"
#include "text/ListFile.h"

namespace {
struct Records {
    corvala::library::LibraryList list;
    bool operator==(const Records& other) const {
        return list.titleHeader == other.list.titleHeader && list.entries == other.list.entries;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    fuzz::checkRoundTrip<Records>(
        fuzz::textOf(data, size),
        [](const std::string& text, Records& r) {
            library::listFromLines(text::splitLines(text), r.list);
        },
        [](const Records& r) { return library::listFileText(r.list); });
    return 0;
}
