#include "deck/DeckTicker.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"
#include "automix/AutomixTriggers.h"
#include "deck/DeckOperations.h"
#include "deck/TimeFormat.h"
#include "fx/DeckEffects.h"
#include "points/Loop.h"
#include "wave/LevelMeters.h"
#include "wave/WaveformView.h"

#include <cmath>
#include <cstdlib>

namespace corvala::deck {

namespace {
constexpr int kHeartbeatMs = 40;
constexpr int kWatchdogMs = 500;
constexpr int kDelayedRestartMs = 250;
constexpr int kMonitorSyncRuns = 1000;

double positionSeconds(app::AppContext& context, audio::Handle channel) {
    return context.engine.bytesToSeconds(channel, context.engine.position(channel));
}

// The time the display shows: elapsed, or what remains of the track.
double shownSeconds(const DeckState& deck, double positionSec) {
    return deck.showRemaining ? deck.lengthMs / 1000.0 - positionSec : positionSec;
}

void setTimeTexts(DeckState& deck, double shown) {
    const TimeParts parts = timeParts(shown);
    deck.timeSecInHour = static_cast<float>(shown - 3600.0 * std::trunc(shown / 3600.0));
    deck.timeMin = parts.minutes;
    deck.timeSecPart = parts.seconds;
    deck.timeMsPart = parts.milliseconds;
    const auto texts = timeTexts(parts);
    deck.timeMinText = texts[0];
    deck.timeSecText = texts[1];
    deck.timeMsText = texts[2];
}

void clearEndedDeck(app::AppContext& context, DeckState& deck) {
    fx::stopFrequencySlide(context, deck);
    wave::hideMeters(context, deck);
    deck.digitShown[0] = {};
    deck.cueEdits = {"00", "00", "000"};
    deck.transport = Transport::Stopped;
    deck.showPauseIndicator = false;
}

void seekBoth(app::AppContext& context, DeckState& deck, double seconds) {
    auto& engine = context.engine;
    if (deck.channel)
        engine.setPosition(deck.channel, engine.secondsToBytes(deck.channel, seconds));
    if (deck.monitorChannel && context.mixer.monitorOn)
        engine.setPosition(deck.monitorChannel,
                           engine.secondsToBytes(deck.monitorChannel, seconds));
}

void resyncMonitor(app::AppContext& context, DeckState& deck) {
    if (!context.settings.monitorSync || ++context.timers.heartbeatRuns % kMonitorSyncRuns != 0)
        return;
    if (deck.monitorChannel && context.mixer.monitorOn)
        context.engine.setPosition(deck.monitorChannel, context.engine.position(deck.channel));
}
} // namespace

void createDeckTimers(app::AppContext& context) {
    auto& clock = context.clock;
    auto& timers = context.timers;
    timers.heartbeat = clock.makeTimer(kHeartbeatMs, false, [&context] { heartbeatRun(context); });
    timers.watchdog = clock.makeTimer(kWatchdogMs, true, [&context] { startHeartbeat(context); });
    timers.delayedRestart =
        clock.makeTimer(kDelayedRestartMs, true, [&context] { startHeartbeat(context); });
}

bool deckSounding(app::AppContext& context, const DeckState& deck) {
    auto playing = [&](audio::Handle handle) {
        return handle && context.engine.isActive(handle) == audio::Activity::Playing;
    };
    return playing(deck.channel) || playing(deck.reverseChannel);
}

void startHeartbeat(app::AppContext& context) {
    if (deckSounding(context, context.deck(1)) || deckSounding(context, context.deck(2)))
        context.timers.heartbeat->start();
}

void stopHeartbeat(app::AppContext& context) {
    context.timers.delayedRestart->stop();
    context.timers.watchdog->stop();
    context.timers.heartbeat->stop();
    context.clock.processEvents();
}

void enableWatchdog(app::AppContext& context) {
    context.timers.watchdog->start();
}

void startDelayedRestart(app::AppContext& context) {
    context.timers.delayedRestart->start();
}

void heartbeatRun(app::AppContext& context) {
    context.timers.heartbeat->stop();
    context.loadText = fixedDecimals(context.engine.cpu(), 2);
    context.timers.watchdog->stop();
    bool anySounding = false;
    for (DeckState& deck : context.decks) {
        if (deckSounding(context, deck)) {
            anySounding = true;
            tickDeck(context, deck);
            if (deck.id.number == 1) resyncMonitor(context, deck);
        } else if (deck.channel && deck.transport == Transport::Playing) {
            tickDeck(context, deck); // the track ended by itself: clear its display once
        }
    }
    anySounding = anySounding || deckSounding(context, context.deck(1)) ||
                  deckSounding(context, context.deck(2));
    if (anySounding && !context.mixInProgress) context.timers.heartbeat->start();
    if (!context.mixInProgress) enableWatchdog(context);
    context.refresh();
}

void tickDeck(app::AppContext& context, DeckState& deck) {
    const auto activity = context.engine.isActive(deck.channel);
    if (!deck.channel || activity == audio::Activity::Stopped || deck.lengthMs <= 0) {
        clearEndedDeck(context, deck);
        return;
    }
    context.timers.heartbeat->stop();
    const double position = positionSeconds(context, deck.channel);
    if (position <= 0) return;
    deck.timeSec = static_cast<float>(position);
    deck.positionFraction = static_cast<float>(position * 1000.0 / deck.lengthMs);
    wave::drawPositionLine(context, deck);
    if (points::checkLoop(context, deck, position)) {
        wave::drawMarkers(context, deck);
        return;
    }
    automix::checkAutomixTriggers(context, deck);
    const double shown = shownSeconds(deck, position);
    setTimeTexts(deck, shown);
    refreshDigits(deck, 0, shown);
    if (!context.mixInProgress && activity == audio::Activity::Playing)
        wave::drawMeters(context, deck);
}

void placeMixOut(app::AppContext& context, DeckState& deck) {
    deck.mixOutMs = deck.lengthMs - context.automixFadeMs - 3000;
    deck.mixOutFraction = deck.lengthMs > 0 ? float(deck.mixOutMs) / float(deck.lengthMs) : 0.0f;
    const double mixSeconds = std::max(0.0, deck.lengthMs * double(deck.mixOutFraction) / 1000.0);
    deck.mixLabel = "mix:" + formatTime(mixSeconds);
    deck.mixEdits = timeTexts(timeParts(mixSeconds));
}

void showEndPosition(app::AppContext& context, DeckState& deck) {
    stopHeartbeat(context);
    deck.digitShown[0] = {};
    deck.digitShown[1] = {};
    refreshDigits(deck, 1, deck.lengthMs / 1000.0);
    enableWatchdog(context);
}

void refreshDigits(DeckState& deck, int set, double seconds) {
    if (seconds < 0) return; // a negative time leaves the display as it was
    deck.digitShown[static_cast<std::size_t>(set)] = displayDigits(timeParts(seconds));
}

void toggleRemaining(app::AppContext& context, DeckState& deck) {
    stopHeartbeat(context);
    deck.digitShown[0] = {};
    deck.cueEdits = {"00", "00", "000"};
    deck.showRemaining = !deck.showRemaining;
    if (deck.channel) tickDeck(context, deck);
    enableWatchdog(context);
    context.refresh();
}

void commitSeek(app::AppContext& context, DeckState& deck) {
    double position = 0;
    if (deck.seekFromEdit) {
        const int ms = std::atoi(deck.cueEdits[2].c_str()) +
                       std::atoi(deck.cueEdits[1].c_str()) * 1000 +
                       std::atoi(deck.cueEdits[0].c_str()) * 60000;
        deck.positionFraction = deck.lengthMs > 0 ? float(ms) / float(deck.lengthMs) : 0.0f;
        position = ms / 1000.0;
        seekBoth(context, deck, position);
        deck.seekFromEdit = false;
    } else {
        if (!deck.channel) return;
        deck.digitShown[0] = {};
        if (deckSounding(context, deck)) context.timers.heartbeat->stop();
        position = deck.lengthMs * double(deck.positionFraction) / 1000.0;
        seekBoth(context, deck, position);
        deck.seekDragging = false;
    }
    const double shown = shownSeconds(deck, position);
    setTimeTexts(deck, shown);
    deck.cueEdits = {deck.timeMinText, deck.timeSecText, deck.timeMsText};
    refreshDigits(deck, 0, shown);
    enableWatchdog(context);
    context.refresh();
}

void dragMixOut(app::AppContext& context, DeckState& deck, float fraction) {
    deck.seekDragging = true;
    deck.viewHeld = true;
    deck.mixOutFraction = std::clamp(fraction, 0.0f, 1.0f);
    const double seconds = deck.lengthMs * double(deck.mixOutFraction) / 1000.0;
    deck.mixLabel = "mix:" + formatTime(seconds);
    deck.mixEdits = timeTexts(timeParts(seconds));
    context.refresh();
}

void releaseMixOut(app::AppContext& context, DeckState& deck) {
    deck.mixOutMs = static_cast<std::int32_t>(std::lround(deck.lengthMs * deck.mixOutFraction));
    wave::drawMarkers(context, deck);
    deck.seekDragging = false;
    context.refresh();
}

} // namespace corvala::deck
