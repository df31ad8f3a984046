#pragma once
// The whole program's state, without a window: every subsystem's context stacked up (decks,
// mixer, automix) plus the library, with the subsystems that sit beside them hooked in. The
// main window, the offline renderer and the tests each hold one.

#include "automix/AutomixContext.h"
#include "devices/DeviceState.h"
#include "fx/FxState.h"
#include "jingles/JingleState.h"
#include "library/LibraryState.h"
#include "points/LoopControls.h"
#include "points/PositionPresets.h"
#include "program/DeckWaveWiring.h"
#include "program/TrackAnalyses.h"
#include "record/Recording.h"
#include "tempo/BpmDetection.h"
#include "vinyl/VinylState.h"
#include "wave/DeckWave.h"
#include "wave/WaveScanner.h"

#include <array>
#include <vector>

namespace corvala::program {

struct Program : automix::AutomixContext {
    Program(audio::AudioEngine& engine, context::Clock& clock);
    // Stops both waveform scans: their threads read through the engine, which goes after us.
    ~Program() override;

    library::LibraryState library;
    fx::FxState effects; // the effects and equalisers of both decks, and the presets
    // After the library: its running detections end (their threads joined) before it goes.
    tempo::TempoState tempoState;
    // The background analysis of loaded and added tracks, kept in list/analysis.db.
    TrackAnalyses analyses{clock, [this] { return dataPath("list/analysis.db"); }};
    record::RecordState record;
    jingles::JingleState jingles;
    devices::DeviceState devices; // the output, monitor and input lists

    record::RecordDesk recordDesk() { return {*this, library, record}; }

    // Waveforms, meters and spectra: per deck (index = deck number - 1) and their switches.
    std::array<wave::DeckWave, 2> waves;
    std::array<wave::WaveScanner, 2> scanners;
    wave::WaveSwitches waveSwitches;
    wave::MeterSwitches meterSwitches;
    ScanFollowing scanFollowing;
    // The last FFT a tick read, kept here so that no tick allocates one.
    std::array<float, wave::kFftBins> fftBuffer{};

    wave::DeckWave& waveOf(const deck::DeckState& deck) { return waves[deckIndex(deck)]; }
    static std::size_t deckIndex(const deck::DeckState& deck) {
        return deck.id.number == 2 ? 1 : 0;
    }

    vinyl::VinylState vinyl; // both turntables
    vinyl::VinylDeck turntableOf(deck::DeckState& deck) {
        return {*this, deck, vinyl.of(deck), tempoState.pitchOf(deck), vinyl};
    }

    points::LoopTiming loopTiming;
    std::vector<points::PositionPreset> positionPresets; // every file's, in file order
};

} // namespace corvala::program
