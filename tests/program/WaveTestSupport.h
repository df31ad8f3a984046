#pragma once
// The program with waveform scans on: fixtures whose levels are known, and waiting for a scan,
// which runs on its own job, before the virtual clock moves on.

#include "deck/DeckOperations.h"
#include "program/DeckWaveWiring.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace corvala::testing {

// `seconds` of a 440 Hz sine at `amplitude` on both sides, then `silentSeconds` of silence.
inline std::string writeLoudThenSilent(const TempDir& dir, const std::string& name, double seconds,
                                       double silentSeconds, double amplitude = 0.8) {
    const auto loud = std::int64_t(seconds * 44100);
    auto samples = sine(44100, 2, loud, 440.0, amplitude);
    samples.resize(std::size_t((loud + std::int64_t(silentSeconds * 44100)) * 2), 0.0f);
    return writeAudio(dir.file(name), FixtureFormat::Wav16, 44100, 2, samples) ? dir.file(name)
                                                                               : std::string();
}

// Eighty minutes of 2 kHz mono: 240 000 readings, so a scan of it is still running long after
// it started, from a file small enough to write quickly.
inline std::string writeLongTrack(const TempDir& dir, const std::string& name) {
    return writeSine(dir, name, FixtureFormat::Wav16, 2000, 1, 80 * 60 * 2000, 300.0, 0.3);
}

struct WaveHarness : AppHarness {
    WaveHarness() { context.waveSwitches.showWave = true; }

    deck::DeckState& deck(int number) { return context.deck(number); }
    wave::DeckWave& wave(int number) { return context.waves[std::size_t(number - 1)]; }

    void load(int number, const std::string& path) {
        ASSERT_FALSE(path.empty());
        deck::loadDeckEntry(context, deck(number), cueEntry(path, "Song", "00:10.000"));
    }
    // Loads and lets the wait before the scan pass.
    void loadAndStartScan(int number, const std::string& path) {
        load(number, path);
        clock.advance(program::kScanDelayMs);
    }
    // Waits for the deck's scan to end, however slowly it is scheduled, then lets the program
    // see it end.
    void finishScan(int number) {
        const auto scan = wave(number).scan;
        ASSERT_TRUE(scan);
        clock.jobs().wait(scan->job());
        ASSERT_FALSE(scan->scanRunning());
        clock.advance(program::kScanFollowMs);
    }
};

} // namespace corvala::testing
