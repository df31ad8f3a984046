// A cue list file (.cdj) from any bytes.
#include "FuzzCheck.h"
#include "cue/CueModel.h"
#include "text/ListFile.h"

namespace {
struct Records {
    corvala::cue::CueList list;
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
            cue::cueListFromLines(text::splitLines(text), r.list);
        },
        [](const Records& r) { return cue::cueListFileText(r.list); });
    return 0;
}
