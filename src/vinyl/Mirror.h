#pragma once
// Where the other stream of a deck stands at the same instant. The reversed copy holds the
// source file's frames last first, so after source frame p the reversed stream goes on at frame
// copyFrames - p, which plays source frame p - 1 next: no frame is skipped or heard twice.
// The copy's own length is the axis, so a copy cut short by an unreadable tail still mirrors
// onto the frames it holds. After a tempo change the main channel plays a stretched file: its
// frames reach the copy through the music they hold (the timeline), not by their count.

#include "deck/DeckStreams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvala::vinyl {

inline std::int64_t mirrorFrame(std::int64_t frame, std::int64_t copyFrames) {
    return std::clamp<std::int64_t>(copyFrames - frame, 0, copyFrames);
}

// The source file's frame that frame `channelFrame` of the main channel plays; both files run
// at `rate` frames a second (the stretch tool keeps the rate).
inline std::int64_t sourceFrameOf(std::int64_t channelFrame, const deck::Timeline& timeline,
                                  double rate) {
    const double deckFrames = timeline.startSec * rate + channelFrame * timeline.deckPerChannel;
    return std::llround(deckFrames * timeline.sourcePerDeck);
}

inline std::int64_t channelFrameOf(std::int64_t sourceFrame, const deck::Timeline& timeline,
                                   double rate) {
    const double deckFrames = sourceFrame / timeline.sourcePerDeck;
    return std::max<std::int64_t>(
        0, std::llround((deckFrames - timeline.startSec * rate) / timeline.deckPerChannel));
}

} // namespace corvala::vinyl
