#include "wave/ScanLayout.h"

#include <algorithm>

namespace corvala::wave {

ScanLayout chooseLayout(std::int64_t streamBytes, int stripWidth) {
    for (const int zoom : {32, 16, 8, 4, 2}) {
        const int columns = stripWidth * zoom;
        const std::int64_t bytes = streamBytes / columns;
        if (bytes >= kMinBytesPerColumn) return {zoom, columns, bytes, streamBytes};
    }
    // A track shorter than the strip in bytes still gets columns one byte wide, never zero wide:
    // the scan divides positions by this.
    return {1, stripWidth, std::max<std::int64_t>(1, streamBytes / stripWidth), streamBytes};
}

} // namespace corvala::wave
