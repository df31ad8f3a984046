#pragma once
// Where the other stream of a deck stands at the same instant. The reversed copy holds the
// track's frames last first, so after forward frame p the reversed stream goes on at frame
// copyFrames - p, which plays forward frame p - 1 next: no frame is skipped or heard twice.
// The copy's own length is the axis, so a copy cut short by an unreadable tail still mirrors
// onto the frames it holds.

#include <algorithm>
#include <cstdint>

namespace corvala::vinyl {

inline std::int64_t mirrorFrame(std::int64_t frame, std::int64_t copyFrames) {
    return std::clamp<std::int64_t>(copyFrames - frame, 0, copyFrames);
}

} // namespace corvala::vinyl
