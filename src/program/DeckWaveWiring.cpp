#include "program/DeckWaveWiring.h"

#include "automix/SlideTime.h"
#include "mixer/Trim.h"
#include "program/DeckMeters.h"
#include "program/Program.h"
#include "program/ScrollFollow.h"

#include <algorithm>

namespace corvala::program {

namespace {

void startFollowing(Program& program, std::size_t i) {
    ScanFollowing& f = program.scanFollowing;
    f.following[i] = true;
    f.seenEntries[i] = 0;
    if (!f.follow->isActive()) f.follow->start();
}

// The zoom never goes past the columns the scan made, and the scroll stays within the track.
void clampView(wave::WaveView& view, int dataZoom) {
    view.viewZoom = std::min(view.viewZoom, std::max(dataZoom, 1));
    view.scrollPos = std::clamp(view.scrollPos, 0, view.stripWidth * (view.viewZoom - 1));
}

// A scan that failed part way (a damaged file) ends like a finished one: the strip keeps the
// part scanned and the trim takes the peak of that part, as when the track itself ends there.
// Only a whole scan knows where the music ends, which the automix's mix-out point may follow.
void scanEnded(Program& program, deck::DeckState& deck, const wave::WaveScan& scan) {
    wave::DeckWave& wave = program.waveOf(deck);
    if (scan.state() != wave::ScanState::Aborted) {
        clampView(wave.view, scan.layout().dataZoom);
        mixer::DeckMixer& strip = program.mixer.deck(deck.id.number);
        strip.peakLevel = scan.request().normalise ? scan.peakLevel() : 0;
        mixer::applyScannedPeak(program, deck);
    }
    if (const double musicEnd = scan.musicEndFraction(); musicEnd > 0)
        automix::musicEndMeasured(program, deck, musicEnd);
    ++wave.revision;
}

// True while the deck's scan still runs.
bool followDeck(Program& program, deck::DeckState& deck) {
    const std::size_t i = Program::deckIndex(deck);
    ScanFollowing& f = program.scanFollowing;
    wave::DeckWave& wave = program.waves[i];
    if (!f.following[i] || !wave.scan) return f.following[i] = false;
    // Read the state before the count: a scan seen ended has published all its entries.
    const bool running = wave.scan->scanRunning();
    if (wave.scan->entries() > f.seenEntries[i]) {
        f.seenEntries[i] = wave.scan->entries();
        ++wave.revision;
    }
    if (!running) scanEnded(program, deck, *wave.scan);
    return f.following[i] = running;
}

void scanFile(Program& program, deck::DeckState& deck, const std::string& path) {
    const std::size_t i = Program::deckIndex(deck);
    const bool normalise = program.mixer.deck(deck.id.number).normaliseOn;
    program.waves[i].scan =
        program.scanners[i].startWaveScan({path, kStripWidth, deck.mono, normalise});
    startFollowing(program, i);
}

} // namespace

void wireDeckWaves(Program& program) {
    ScanFollowing& f = program.scanFollowing;
    for (deck::DeckState& deck : program.decks)
        f.scanDelay[Program::deckIndex(deck)] = program.clock.makeTimer(
            kScanDelayMs, true, [&program, &deck] { startDeckScan(program, deck); });
    f.follow = program.clock.makeTimer(kScanFollowMs, false, [&program] { followScans(program); });
}

void resetDeckWave(Program& program, deck::DeckState& deck) {
    const std::size_t i = Program::deckIndex(deck);
    deck.waveLoading = true;
    program.scanners[i].stop();
    program.scanFollowing.following[i] = false;
    wave::DeckWave& wave = program.waves[i];
    wave.scan.reset();
    wave.view.viewZoom = 1;
    wave.view.scrollPos = 0;
    wave.view.cursorX = -1;
    wave.scanArmed = true;
    ++wave.revision;
    // The old track's peak says nothing of the new one: full trim until the scan measures it.
    program.mixer.deck(deck.id.number).peakLevel = 0;
    mixer::applyScannedPeak(program, deck);
    deck.waveLoading = false;
    program.scanFollowing.scanDelay[i]->start();
}

void startDeckScan(Program& program, deck::DeckState& deck) {
    const std::size_t i = Program::deckIndex(deck);
    wave::DeckWave& wave = program.waves[i];
    wave.scanArmed = false;
    ++wave.revision;
    if (!program.waveSwitches.showWave || deck.waveLoading) return;
    scanFile(program, deck, deck.filePath);
}

void showSwappedFile(Program& program, deck::DeckState& deck, const std::string& path) {
    const std::size_t i = Program::deckIndex(deck);
    program.scanners[i].stop();
    program.scanFollowing.following[i] = false;
    wave::DeckWave& wave = program.waves[i];
    wave.scan.reset();
    ++wave.revision;
    if (program.waveSwitches.showWave) scanFile(program, deck, path);
}

void followScans(Program& program) {
    bool anyRunning = false;
    for (deck::DeckState& deck : program.decks)
        anyRunning = followDeck(program, deck) || anyRunning;
    if (!anyRunning) program.scanFollowing.follow->stop();
    program.refresh();
}

bool scanRunning(const Program& program) {
    return std::any_of(program.waves.begin(), program.waves.end(),
                       [](const wave::DeckWave& w) { return w.scan && w.scan->scanRunning(); });
}

void stopScans(Program& program) {
    for (wave::WaveScanner& scanner : program.scanners)
        scanner.stop();
    for (auto& timer : program.scanFollowing.scanDelay)
        if (timer) timer->stop();
    if (program.scanFollowing.follow) program.scanFollowing.follow->stop();
}

} // namespace corvala::program
