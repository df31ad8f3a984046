#pragma once
// What a deck's tempo change keeps between its steps: the file its channel plays, the change
// running in the background and the caption it borrowed. User-interface thread only.

#include "context/Clock.h"
#include "tempo/StretchJob.h"

#include <memory>
#include <string>

namespace corvala::tempo {

inline constexpr int kStretchPollMs = 50;
inline constexpr int kPreviewSeconds = 50;

// What the deck's channel plays.
enum class PlayedFile { Source, Preview, Stretched };

struct DeckStretch {
    // The tempo change of the file the channel plays: 0 for the source file.
    int appliedTempoPercent = 0;
    // The seven-minute rule refused the last press: the cursor stays put until the next one.
    bool tempoRefused = false;
    PlayedFile played = PlayedFile::Source;
    std::unique_ptr<StretchJob> job;
    std::unique_ptr<context::Timer> poll;
    int runningPercent = 0; // the change the running job makes
    double excerptStartSec = 0;
    double previewStartSec = 0;
    bool previewTried = false;
    std::string baseCaption; // the caption before the change, which its steps stand in front of
};

} // namespace corvala::tempo
