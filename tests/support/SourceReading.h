#pragma once
// Reading a decoder to its end the way the engine does: a short read is the end.

#include "audio/Source.h"

#include <cstdint>
#include <vector>

namespace corvala::testing {

// Every sample up to the end, in `chunk`-frame reads. Stops after `mostFrames`, so a decoder
// that never ends fails its test instead of hanging it.
inline std::vector<float> decodeAll(audio::Source& source, std::int64_t mostFrames,
                                    std::int64_t chunk = 4096) {
    const auto channels = static_cast<std::int64_t>(source.channels());
    std::vector<float> all;
    std::vector<float> buffer(static_cast<std::size_t>(chunk * channels));
    for (std::int64_t total = 0; total < mostFrames;) {
        const std::int64_t got = source.read(buffer.data(), chunk);
        if (got <= 0) break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + got * channels);
        total += got;
        if (got < chunk) break;
    }
    return all;
}

} // namespace corvala::testing
