#pragma once
// What every parser's fuzz target checks: parsing what was written gives the records that were
// written, and writing them again gives the same bytes. A broken promise aborts, which both
// libFuzzer and the corpus replay in ctest report as a failure.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/ListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace corvala::fuzz {

inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

inline std::string textOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Parse, write, parse, write: the records read from a written file are those that were written
// and the second write repeats the first byte for byte.
// `parse(lines, records)` reads a file's lines, `write(records)` gives the file's text.
template <typename Records, typename Parse, typename Write>
void checkRoundTrip(const std::string& input, Parse parse, Write write) {
    auto read = [&](const std::string& text) {
        Records records{};
        parse(text::splitLines(text), records);
        return records;
    };
    const std::string written = write(read(input));
    const Records second = read(written);
    require(write(second) == written, "writing what was read back repeats the file");
    require(read(write(second)) == second, "a written file reads back as the records written");
}

} // namespace corvala::fuzz
