/*
 * Updates the decks' positions on each heartbeat and handles the seek and mix-out edits.
 * tickSoundingDecks runs tickDeck on every sounding deck. It also runs it once on a deck whose
 * channel stopped while its transport still reads Playing, so tickDeck clears that deck. tickDeck
 * reads the heard position and gives the loop hook the first say, ending the tick when the hook
 * takes it; then it runs the automix hook and showPosition. Times reach the display through
 * shownSeconds, setTimeTexts and refreshDigits, as elapsed or remaining.
 */
#include "deck/DeckTicker.h"

#include "audio/AudioEngine.h"
#include "deck/DeckContext.h"
#include "deck/TimeFormat.h"

#include <cmath>
#include <cstdlib>

namespace corvala::deck {

namespace {
// The monitor twin is re-aligned on every 1000th counted run.
constexpr int kMonitorSyncRuns = 1000;

// While the reversed copy sounds, the forward position is what remains of the copy: seconds of
// the source file, which a tempo change stretched on the deck's time.
double heardSeconds(DeckContext& context, const DeckState& deck) {
    const audio::Handle reverse = deck.streams.reverseChannel();
    if (!deck.reversePlaying || !reverse) return deck.streams.heardSeconds();
    auto& engine = context.engine;
    const double sourceSec =
        engine.bytesToSeconds(reverse, engine.length(reverse) - engine.position(reverse));
    return sourceSec / deck.streams.timeline().sourcePerDeck;
}

// The time the display shows: elapsed, or what remains of the track.
double shownSeconds(const DeckState& deck, double positionSec) {
    // Example: lengthMs 180000 at 45 s shows 135 s remaining.
    return deck.showRemaining ? deck.lengthMs / 1000.0 - positionSec : positionSec;
}

void setTimeTexts(DeckState& deck, double shown) {
    const TimeParts parts = timeParts(shown);
    // Seconds within the current hour: 3725.5 gives 125.5.
    deck.timeSecInHour = static_cast<float>(shown - 3600.0 * std::trunc(shown / 3600.0));
    deck.timeMin = parts.minutes;
    deck.timeSecPart = parts.seconds;
    deck.timeMsPart = parts.milliseconds;
    const auto texts = timeTexts(parts);
    deck.timeMinText = texts[0];
    deck.timeSecText = texts[1];
    deck.timeMsText = texts[2];
}

void clearEndedDeck(DeckContext& context, DeckState& deck) {
    call(context.hooks.channelHalted, deck);
    deck.digitShown[0] = {};
    deck.cueEdits = {"00", "00", "000"};
    deck.transport = Transport::Stopped;
    deck.showPauseIndicator = false;
    call(context.hooks.trackEnded, deck);
}

void resyncMonitor(DeckContext& context, DeckState& deck) {
    // The counter only advances while monitorSync is on, and only deck 1 calls this.
    if (!context.settings.monitorSync || ++context.heartbeatRuns % kMonitorSyncRuns != 0) return;
    const DeckStreams& streams = deck.streams;
    if (streams.monitorChannel() && streams.monitoring())
        context.engine.setPosition(streams.monitorChannel(),
                                   context.engine.position(streams.channel()));
}
} // namespace

bool deckSounding(const DeckState& deck) {
    return deck.streams.sounding();
}

bool tickSoundingDecks(DeckContext& context) {
    bool anySounding = false;
    for (DeckState& deck : context.decks) {
        if (deckSounding(deck)) {
            anySounding = true;
            tickDeck(context, deck);
            if (deck.id.number == 1) resyncMonitor(context, deck);
        } else if (deck.streams.channel() && deck.transport == Transport::Playing) {
            tickDeck(context, deck); // the track ended by itself: clear its display once
        }
    }
    return anySounding;
}

void tickDeck(DeckContext& context, DeckState& deck) {
    const audio::Handle channel = deck.streams.channel();
    const auto activity = deck.streams.activity();
    // A length of 0 or less is handled like a stopped channel.
    if (!channel || activity == audio::Activity::Stopped || deck.lengthMs <= 0) {
        clearEndedDeck(context, deck);
        return;
    }
    context.heartbeat.pause();
    const double position = heardSeconds(context, deck);
    // At 0 or before, nothing on the deck is updated and the display keeps its last time.
    if (position <= 0) return;
    deck.timeSec = static_cast<float>(position);
    deck.positionFraction = static_cast<float>(position * 1000.0 / deck.lengthMs);
    // A loop hook that returns true ends the tick before automix and the display.
    if (context.hooks.loop && context.hooks.loop(deck, position)) return;
    call(context.hooks.automixTrigger, deck);
    showPosition(deck, position);
    call(context.hooks.positionTicked, deck);
}

void showPosition(DeckState& deck, double seconds) {
    deck.timeSec = static_cast<float>(seconds);
    // Skipped for a zero length, which would divide by zero.
    if (deck.lengthMs > 0)
        deck.positionFraction = static_cast<float>(seconds * 1000.0 / deck.lengthMs);
    const double shown = shownSeconds(deck, seconds);
    setTimeTexts(deck, shown);
    deck.cueEdits = {deck.timeMinText, deck.timeSecText, deck.timeMsText};
    refreshDigits(deck, 0, shown);
}

void showEndPosition(DeckContext& context, DeckState& deck) {
    context.heartbeat.stop();
    deck.digitShown[0] = {};
    deck.digitShown[1] = {};
    refreshDigits(deck, 1, deck.lengthMs / 1000.0);
    context.heartbeat.enableWatchdog();
}

void refreshDigits(DeckState& deck, int set, double seconds) {
    if (seconds < 0) return; // a negative time leaves the display as it was
    // Set 0 holds the current time and set 1 the total.
    deck.digitShown[static_cast<std::size_t>(set)] = displayDigits(timeParts(seconds));
}

void toggleRemaining(DeckContext& context, DeckState& deck) {
    context.heartbeat.stop();
    deck.digitShown[0] = {};
    deck.cueEdits = {"00", "00", "000"};
    deck.showRemaining = !deck.showRemaining;
    if (deck.streams.channel()) tickDeck(context, deck);
    context.heartbeat.enableWatchdog();
    context.refresh();
}

void commitSeek(DeckContext& context, DeckState& deck) {
    double position = 0;
    if (deck.seekFromEdit) {
        // Example: edits "01", "30", "250" give 250 + 30000 + 60000 = 90250 ms. Text that atoi
        // cannot read counts as 0.
        const int ms = std::atoi(deck.cueEdits[2].c_str()) +
                       std::atoi(deck.cueEdits[1].c_str()) * 1000 +
                       std::atoi(deck.cueEdits[0].c_str()) * 60000;
        deck.positionFraction = deck.lengthMs > 0 ? float(ms) / float(deck.lengthMs) : 0.0f;
        position = ms / 1000.0;
        deck.streams.seek(position);
        deck.seekFromEdit = false;
    } else {
        // Without a channel, a marker seek returns before the display, hook and watchdog are
        // touched.
        if (!deck.streams.channel()) return;
        deck.digitShown[0] = {};
        if (deckSounding(deck)) context.heartbeat.pause();
        // Example: fraction 0.5 of lengthMs 180000 seeks to 90 s.
        position = deck.lengthMs * double(deck.positionFraction) / 1000.0;
        deck.streams.seek(position);
        deck.seekDragging = false;
    }
    const double shown = shownSeconds(deck, position);
    setTimeTexts(deck, shown);
    deck.cueEdits = {deck.timeMinText, deck.timeSecText, deck.timeMsText};
    refreshDigits(deck, 0, shown);
    call(context.hooks.positionSet, deck);
    context.heartbeat.enableWatchdog();
    context.refresh();
}

void dragMixOut(DeckContext& context, DeckState& deck, float fraction) {
    deck.seekDragging = true;
    deck.viewHeld = true;
    deck.mixOutFraction = std::clamp(fraction, 0.0f, 1.0f);
    // Example: 0.25 of 180000 ms labels 45 s. releaseMixOut stores the same product, rounded, as
    // mixOutMs.
    const double seconds = deck.lengthMs * double(deck.mixOutFraction) / 1000.0;
    deck.mixLabel = "mix:" + formatTime(seconds);
    deck.mixEdits = timeTexts(timeParts(seconds));
    context.refresh();
}

void releaseMixOut(DeckContext& context, DeckState& deck) {
    deck.mixOutMs = static_cast<std::int32_t>(std::lround(deck.lengthMs * deck.mixOutFraction));
    deck.seekDragging = false;
    context.refresh();
}

} // namespace corvala::deck
