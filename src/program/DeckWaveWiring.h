#pragma once
// A deck's waveform scan from load to end: loading a track stops the deck's scan and clears its
// strip, and a second later a new scan starts when waveforms are shown; while any scan runs a
// program timer follows it, so the strip fills in as columns arrive and the trim takes the
// track's peak once it ends. User-interface thread only.

#include "context/Clock.h"

#include <array>
#include <memory>
#include <string>

namespace corvala::deck {
struct DeckState;
}

namespace corvala::program {

struct Program;

// The strip's width in pixels in the default layout: what a scan lays its columns out for.
inline constexpr int kStripWidth = 999;
inline constexpr int kScanDelayMs = 1000; // from a load to its scan
inline constexpr int kScanFollowMs = 100; // how often a running scan is looked at

struct ScanFollowing {
    std::array<std::unique_ptr<context::Timer>, 2> scanDelay; // one shot, re-armed by each load
    std::unique_ptr<context::Timer> follow;                   // repeats while a scan runs
    std::array<bool, 2> following{};                          // the deck's scan not yet ended
    std::array<int, 2> seenEntries{};                         // columns the strip has shown
};

// Makes the timers that start and follow the waveform scans.
void wireDeckWaves(Program& program);

// Loading: the old scan stops at once, the strip starts over and the scan waits a second, so a
// quick run of loads scans only the last track.
void resetDeckWave(Program& program, deck::DeckState& deck);
// The wait after a load is over.
void startDeckScan(Program& program, deck::DeckState& deck);
// The deck's channel plays another file of the same track (a stretched copy, or the source
// again): the strip is scanned anew from it.
void showSwappedFile(Program& program, deck::DeckState& deck, const std::string& path);
// One look at the running scans.
void followScans(Program& program);

// A scan is running on either deck: the spectra wait for it.
bool scanRunning(const Program& program);
// Both scans end; before the engine goes.
void stopScans(Program& program);

} // namespace corvala::program
