#pragma once
// How finely a waveform scan samples a track: as many data columns per pixel of the strip as
// the track allows while each column still spans at least 3500 decoded bytes (about 20 ms of
// 44.1 kHz stereo), so that every column holds at least one level reading.

#include <cstdint>

namespace corvala::wave {

struct ScanLayout {
    int dataZoom = 0;                // data columns per pixel: 1, 2, 4, 8, 16 or 32
    int dataColumns = 0;             // strip width x dataZoom
    std::int64_t bytesPerColumn = 0; // decoded bytes per data column; 0 before a scan
    std::int64_t streamBytes = 0;    // the decoded length of the whole track
};

// The finest zoom whose columns span at least kMinBytesPerColumn bytes of a stream of
// `streamBytes`, else zoom 1. `stripWidth` is the strip's width in pixels (at least 1).
ScanLayout chooseLayout(std::int64_t streamBytes, int stripWidth);

inline constexpr std::int64_t kMinBytesPerColumn = 3500;

} // namespace corvala::wave
