// The settings file (corvala.ini) from any bytes.
#include "FuzzCheck.h"
#include "context/Settings.h"
#include "text/ListFile.h"

namespace {
struct Records {
    std::string line; // Settings has no comparison; its written line stands for it
    bool operator==(const Records&) const = default;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvala;
    fuzz::checkRoundTrip<Records>(
        fuzz::textOf(data, size),
        [](const std::vector<std::string>& lines, Records& r) {
            r.line =
                context::settingsLine(context::parseSettingsLine(lines.empty() ? "" : lines[0]));
        },
        [](const Records& r) { return r.line; });
    return 0;
}
