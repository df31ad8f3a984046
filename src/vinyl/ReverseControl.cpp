/*
 * Manages the reversed copy that reverse play and scratching need. enableScratch starts a
 * ReverseJob writing the copy to a per-deck file and starts the copy poll; pollReverseCopy shows
 * the percentage until the job is done, and finishCopy then opens the copy as the deck's reversed
 * streams, or turns scratch off with a warning. abandonReverseCopy and reverseStreamsGone turn
 * scratch off when the track or its streams go, and toggleReverse and playReversed switch which
 * direction sounds. The flags scratchEnabled, scratchBuilding and controlsShown together decide
 * which of these calls act.
 */
#include "vinyl/Scratch.h"

#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"
#include "text/TimeText.h"
#include "vinyl/Direction.h"

namespace corvala::vinyl {

namespace {

std::string copyPathOf(const VinylDeck& d) {
    // Deck 2 has a file of its own; every other deck number shares "temp/reverse.wav".
    return d.context.dataPath(d.deck.id.number == 2 ? "temp/reverse2.wav" : "temp/reverse.wav");
}

void scratchOff(const VinylDeck& d) {
    d.vinyl.scratchEnabled = false;
    d.vinyl.scratchLabel = "Enable scratch";
    d.vinyl.controlsShown = false;
}

// Both streams primed: the reversed one played and paused at once, the main one silent
// meanwhile so that nothing of it is heard twice.
void openReversedCopy(const VinylDeck& d) {
    deck::DeckStreams& streams = d.deck.streams;
    streams.openReverse(d.vinyl.copyPath, d.deck.mono, d.context.monitorDevice,
                        d.context.outputDevice);
    const audio::Handle reverse = streams.reverseChannel();
    if (!reverse) return;
    auto& engine = d.context.engine;
    // The main channel goes silent here; the applyVolume hook at the end runs once both streams
    // are open.
    if (streams.channel()) engine.setAttribute(streams.channel(), audio::Attribute::Volume, 0);
    for (const audio::Handle handle : {reverse, streams.reverseMonitorChannel()}) {
        if (!handle) continue;
        engine.play(handle);
        engine.pauseChannel(handle);
    }
    call(d.context.hooks.applyVolume, d.deck);
}

void finishCopy(const VinylDeck& d) {
    // The outcome is copied before the reset, because the job owns it and the reset destroys it.
    const ReverseOutcome outcome = d.vinyl.job->outcome();
    d.vinyl.job.reset();
    d.vinyl.copyPoll->stop();
    d.vinyl.scratchBuilding = false;
    if (!outcome.ok) {
        scratchOff(d);
        d.context.warn("The reversed copy for scratching cannot be made: " + outcome.error);
        return;
    }
    d.vinyl.copyFrames = outcome.frames;
    d.vinyl.scratchLabel = "Scratch ready";
    openReversedCopy(d);
    if (!d.deck.streams.reverseChannel()) {
        scratchOff(d);
        d.context.warn("The reversed copy for scratching cannot be opened.");
        return;
    }
    d.vinyl.scratchEnabled = true;
    d.vinyl.controlsShown = true;
    // The time read is frames × lengthMs / 1000 / trackFrames seconds: three quarters of the
    // frames of a 200000 ms track gives 150 s.
    if (outcome.shortRead() && d.context.ui.inform)
        d.context.ui.inform("The track could be read only up to " +
                            text::formatTime(double(outcome.frames) * d.deck.lengthMs / 1000.0 /
                                             double(outcome.trackFrames)) +
                            ": the reversed copy holds that part.");
}

} // namespace

void enableScratch(const VinylDeck& d) {
    DeckVinyl& v = d.vinyl;
    // Ignored while a mix runs, while a copy is being built, or while the deck plays reversed; a
    // deck without a file just refreshes.
    if ((d.state.mixRunning && d.state.mixRunning()) || v.scratchBuilding || d.deck.reversePlaying)
        return;
    d.context.heartbeat.stop();
    if (v.scratchEnabled) {
        scratchOff(d);
    } else if (deck::fileExists(d.deck.filePath)) {
        v.scratchBuilding = true;
        v.controlsShown = false;
        // The old reversed streams are freed before the job removes and rewrites the same file.
        d.deck.streams.freeReverse();
        v.copyPath = copyPathOf(d);
        v.scratchLabel = "Preparing";
        v.job = std::make_unique<ReverseJob>(
            d.context.engine, d.context.clock.jobs(),
            ReverseRequest{d.deck.filePath, v.copyPath, d.deck.mono});
        v.copyPoll->start();
    }
    d.context.heartbeat.enableWatchdog();
    d.context.refresh();
}

void pollReverseCopy(const VinylDeck& d) {
    if (!d.vinyl.job) return;
    if (d.vinyl.job->done())
        finishCopy(d);
    else
        d.vinyl.scratchLabel = "Done " + std::to_string(d.vinyl.job->donePercent()) + " %";
    d.context.refresh();
}

void abandonReverseCopy(const VinylDeck& d) {
    d.vinyl.job.reset(); // cancels and joins: the writer checks between chunks
    if (d.vinyl.copyPoll) d.vinyl.copyPoll->stop();
    if (d.vinyl.scratchTimer) d.vinyl.scratchTimer->stop();
    d.vinyl.scratchBuilding = false;
    d.vinyl.scratchEngaged = false;
    scratchOff(d);
}

void reverseStreamsGone(const VinylDeck& d) {
    // Scratch stays on while a copy is still being built or the reversed channel still exists.
    if (d.vinyl.scratchBuilding || d.deck.streams.reverseChannel()) return;
    scratchOff(d);
    d.vinyl.reverseColour = false;
}

void toggleReverse(const VinylDeck& d) {
    deck::DeckState& deck = d.deck;
    // Ignored while the deck is paused or has no reversed stream.
    if (deck.transport == deck::Transport::Paused || !deck.streams.reverseChannel()) return;
    d.context.heartbeat.stop();
    deck.reversePlaying = !deck.reversePlaying;
    d.vinyl.reverseLabel = deck.reversePlaying ? "forward" : "reverse";
    d.vinyl.reverseColour = deck.reversePlaying;
    soundDirection(d.context, deck, deck.reversePlaying ? Direction::Reverse : Direction::Forward);
    call(d.context.hooks.applyVolume, deck);
    d.context.heartbeat.enableWatchdog();
    d.context.refresh();
}

bool playReversed(const VinylDeck& d) {
    if (!d.vinyl.controlsShown || !d.deck.streams.reverseChannel()) return false;
    d.deck.reversePlaying = true;
    d.vinyl.reverseLabel = "forward";
    d.vinyl.reverseColour = true;
    soundDirection(d.context, d.deck, Direction::Reverse);
    call(d.context.hooks.applyVolume, d.deck);
    // The transport is set to Playing here directly rather than through the deck's play operation.
    d.deck.transport = deck::Transport::Playing;
    d.context.heartbeat.enableWatchdog();
    return true;
}

} // namespace corvala::vinyl
