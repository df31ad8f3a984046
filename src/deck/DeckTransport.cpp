// Play, pause, resume and stop of a deck, the prepared state, fast play and rewind.
#include "deck/DeckOperations.h"

#include "audio/AudioEngine.h"
#include "deck/DeckContext.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace corvala::deck {

namespace {

// The frequency given while fast play is held; fastPlayRelease sets freqRoot back.
constexpr float kFastPlayHz = 100000.0f;
// Each rewind timer tick, every 80 ms, steps the channel back 40000 bytes.
constexpr int kRewindBytes = 40000;
constexpr int kRewindMs = 80;

// The times only: the edits keep what the user typed, which opening a paused deck must not lose.
void clearPoints(DeckState& deck) {
    deck.mixOutFraction = deck.positionFraction = 0;
    deck.loopStartFraction = deck.loopEndFraction = 0;
    deck.loopStartMs = deck.loopEndMs = 0;
}

void openChannels(DeckContext& context, DeckState& deck) {
    // A missing file opens nothing. playDeck has already freed the channel, so the deck is left
    // without one.
    if (!fileExists(deck.filePath)) return;
    context.engine.setDevice(context.outputDevice);
    deck.streams.openChannel(deck.filePath, deck.mono, deck.id.streamFlags);
    // The twin opens only beside a main channel and while monitoring is on.
    if (deck.streams.channel() && context.monitorOn)
        deck.streams.openMonitor(deck.filePath, deck.mono, context.monitorDevice,
                                 context.outputDevice);
}

void applyVolume(DeckContext& context, DeckState& deck) {
    call(context.hooks.applyVolume, deck);
}

void measureChannel(DeckContext& context, DeckState& deck) {
    auto& engine = context.engine;
    const audio::Handle channel = deck.streams.channel();
    const double seconds = engine.bytesToSeconds(channel, engine.length(channel));
    // Negative lengths clamp to 0, which tickDeck treats as ended. Example: 183.4567 s gives
    // 183457 ms.
    deck.lengthMs = static_cast<std::int32_t>(std::lround(std::max(seconds, 0.0) * 1000));
    call(context.hooks.trackMeasured, deck);
    // freqRoot is the rate fast play returns to and the value the frequency text shows. It is 0
    // when the engine reports none.
    deck.freqRoot = engine.attribute(channel, audio::Attribute::Frequency).value_or(0);
    // The volume hook decides the level when it is set; otherwise the deck's maximum is used.
    const float volume = context.hooks.volume ? context.hooks.volume(deck) : deck.volumeMax;
    engine.setAttribute(channel, audio::Attribute::Volume, volume);
    engine.setAttribute(channel, audio::Attribute::Pan, 0.0f);
    deck.digitShown[0] = {};
}

void startPlaying(DeckContext& context, DeckState& deck) {
    auto& engine = context.engine;
    const DeckStreams& streams = deck.streams;
    deck.titlePlayingColour = true;
    deck.titlePausedColour = false;
    deck.viewHeld = false;
    call(context.hooks.channelReady, deck);
    call(context.hooks.pitchReset, deck);
    deck.freqText = std::to_string(std::lround(deck.freqRoot)) + " Htz: 0%";
    deck.tempoRootText = "tempo root";
    if (streams.monitorChannel())
        engine.setAttribute(streams.monitorChannel(), audio::Attribute::Frequency, 0);
    engine.setAttribute(streams.channel(), audio::Attribute::Frequency, 0);
    applyVolume(context, deck);
    context.setStatus(deck.title + deck.id.playsText);
    DeckState& other = context.otherDeck(deck);
    // The cue target moves to the other deck when that deck neither shows play nor sounds.
    if (!other.playIndicator() && !deckSounding(other)) context.cue.cueTarget = other.id.number;
    deck.showPauseIndicator = false;
    // Linked before play so the twin starts with the main channel. With monitoring off the twin is
    // not linked.
    if (streams.monitorChannel() && context.monitorOn)
        engine.setLink(streams.channel(), streams.monitorChannel());
    engine.play(streams.channel());
    deck.transport = Transport::Playing;
    logDeckEvent(context, deck.id.logPlay);
    call(context.hooks.transportChanged, deck, TransportEvent::Played);
}

// Opened, paused at the start and silent: ready for a mix or a scratch.
void standReady(DeckContext& context, DeckState& deck) {
    auto& engine = context.engine;
    const DeckStreams& streams = deck.streams;
    // Silenced first so the brief play before the pause makes no sound. The volume hook sets the
    // level again afterwards.
    engine.setAttribute(streams.channel(), audio::Attribute::Volume, 0.0f);
    engine.play(streams.channel());
    engine.pauseChannel(streams.channel());
    applyVolume(context, deck);
    if (streams.monitorChannel()) {
        engine.play(streams.monitorChannel());
        engine.pauseChannel(streams.monitorChannel());
    }
}

// The channel being heard and its monitor twin: the reversed pair while playing backwards.
std::pair<audio::Handle, audio::Handle> heardChannels(const DeckState& deck) {
    const DeckStreams& streams = deck.streams;
    // Both reversed handles are returned while playing backwards, whether or not the twin exists.
    if (deck.reversePlaying) return {streams.reverseChannel(), streams.reverseMonitorChannel()};
    return {streams.channel(), streams.monitorChannel()};
}

void rewindTick(DeckContext& context) {
    DeckState& rewound = context.deck(context.rewindDeck);
    auto& engine = context.engine;
    const audio::Handle channel = rewound.streams.channel();
    const auto position = engine.position(channel);
    if (channel && position - kRewindBytes > 0) {
        // The heartbeat is resumed after the step only if it was beating before.
        const bool beating = context.heartbeat.isBeating();
        context.heartbeat.pause();
        engine.setPosition(channel, position - kRewindBytes);
        const audio::Handle monitor = rewound.streams.monitorChannel();
        if (context.monitorOn && monitor)
            engine.setPosition(monitor, engine.position(monitor) - kRewindBytes);
        if (beating) context.heartbeat.resume();
    }
    // Started again after every tick, whether a step was made or not, until rewindRelease stops
    // it.
    context.rewind->start();
}

} // namespace

void logDeckEvent(DeckContext& context, int code) {
    auto facts = [](const DeckState& deck) {
        // Both decks' title, genre and BPM go into every entry, whichever deck caused it.
        return context::LogDeckFacts{deck.title, deck.genreLabel(), deck.bpmText};
    };
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    context.log.logEvent(code, facts(context.deck(1)), facts(context.deck(2)), time.toStdString());
}

// The transport never waits for the window: a deck plays whatever the layout is doing, so a
// mix that starts while the window settles still brings its song in.
void playDeck(DeckContext& context, DeckState& deck) {
    // The order matters: the old channel is freed and the points cleared before the file opens. A
    // file that fails therefore leaves the deck stopped with no channel.
    context.heartbeat.stop();
    deck.reversePlaying = false;
    deck.transport = Transport::Stopped;
    deck.streams.freeChannel();
    // The monitor is freed only while monitoring is on.
    if (context.monitorOn) deck.streams.freeMonitor();
    clearPoints(deck);
    openChannels(context, deck);
    if (deck.streams.channel()) {
        measureChannel(context, deck);
        // True when called from prepareDeck, so the deck stands ready and silent instead of
        // playing.
        if (deck.prepareOnly)
            standReady(context, deck);
        else
            startPlaying(context, deck);
    }
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

void pauseDeck(DeckContext& context, DeckState& deck) {
    if (!deck.streams.channel()) return;
    auto& engine = context.engine;
    call(context.hooks.channelHalted, deck);
    context.heartbeat.stop();
    // Both monitor twins are paused whichever direction plays. Of the heard pair, only the forward
    // or the reversed main channel is paused.
    if (deck.streams.monitorChannel()) engine.pauseChannel(deck.streams.monitorChannel());
    if (deck.streams.reverseMonitorChannel())
        engine.pauseChannel(deck.streams.reverseMonitorChannel());
    engine.pauseChannel(heardChannels(deck).first);
    deck.titlePausedColour = true;
    // The status line is left to the other deck while that deck shows play.
    if (!context.otherDeck(deck).playIndicator()) context.setStatus(deck.title + deck.id.pauseText);
    deck.transport = Transport::Paused;
    logDeckEvent(context, deck.id.logPause);
    call(context.hooks.transportChanged, deck, TransportEvent::Paused);
    context.heartbeat.enableWatchdog();
    context.refresh();
}

void resumeDeck(DeckContext& context, DeckState& deck) {
    auto& engine = context.engine;
    if (!deck.streams.channel()) {
        context.warn("No MP3 Loaded...");
    } else {
        context.heartbeat.stop();
        call(context.hooks.channelReady, deck);
        deck.digitShown[0] = {};
        const auto [sounding, monitor] = heardChannels(deck);
        // The twin is moved to the heard channel's byte position and linked before play, so both
        // start together.
        if (monitor && context.monitorOn) {
            engine.setPosition(monitor, engine.position(sounding));
            engine.setLink(sounding, monitor);
        }
        engine.play(sounding);
        deck.titlePlayingColour = true;
        deck.titlePausedColour = false;
        deck.showPauseIndicator = false;
        context.setStatus(deck.title + deck.id.playsText);
        // loadText shows the engine's CPU figure to two decimals.
        context.loadText = fixedDecimals(engine.cpu(), 2);
        deck.viewHeld = false;
        deck.transport = Transport::Playing;
        logDeckEvent(context, deck.id.logResume);
        call(context.hooks.transportChanged, deck, TransportEvent::Resumed);
    }
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

void stopDeck(DeckContext& context, DeckState& deck) {
    if (deck.streams.channel()) {
        call(context.hooks.channelHalted, deck);
        deck.reversePlaying = false;
        // Frees the main channel, the monitor and the reversed pair; the probe stays.
        deck.streams.freePlaying();
        call(context.hooks.pitchReset, deck);
        deck.freqText = std::to_string(std::lround(deck.freqRoot)) + " Htz";
        deck.tempoRootText = "tempo root";
        clearPoints(deck);
        deck.digitShown[0] = {};
        deck.cueEdits = {"00", "00", "000"};
        deck.transport = Transport::Stopped;
        deck.showPauseIndicator = false;
        deck.titlePlayingColour = deck.titlePausedColour = false;
        context.setStatus(deck.title + deck.id.stopText);
        logDeckEvent(context, deck.id.logStop);
    }
    // Sent even when there was no channel to stop.
    call(context.hooks.transportChanged, deck, TransportEvent::Stopped);
    context.loadText = fixedDecimals(context.engine.cpu(), 2);
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

void prepareDeck(DeckContext& context, DeckState& deck) {
    // Set only for this call. The pause indicator and the Prepared event follow only if a channel
    // opened.
    deck.prepareOnly = true;
    playDeck(context, deck);
    deck.prepareOnly = false;
    if (deck.streams.channel()) {
        deck.showPauseIndicator = true;
        call(context.hooks.transportChanged, deck, TransportEvent::Prepared);
    }
    context.refresh();
}

void fastPlayPress(DeckContext& context, DeckState& deck) {
    deck.fastPlay = true;
    context.heartbeat.stop();
    // A paused deck resumes where it stands; a stopped one opens its file afresh.
    if (deck.transport != Transport::Playing) {
        deck.prepareOnly = false;
        if (deck.transport == Transport::Paused)
            resumeDeck(context, deck);
        else
            playDeck(context, deck);
    }
    // Set after starting, and through the streams so the monitor follows while monitoring is on.
    deck.streams.setAttribute(audio::Attribute::Frequency, kFastPlayHz);
}

void fastPlayRelease(DeckContext& context, DeckState& deck) {
    deck.streams.setAttribute(audio::Attribute::Frequency, deck.freqRoot);
    context.heartbeat.startDelayedRestart();
    deck.fastPlay = false;
}

void rewindPress(DeckContext& context, DeckState& deck) {
    // Rewind works only on a playing deck with a channel.
    if (!deck.streams.channel() || deck.transport != Transport::Playing) return;
    context.rewindDeck = deck.id.number;
    // The timer is made once and kept. Later presses only retarget rewindDeck and start it again.
    if (!context.rewind)
        context.rewind =
            context.clock.makeTimer(kRewindMs, true, [&context] { rewindTick(context); });
    context.rewind->start();
}

void rewindRelease(DeckContext& context, DeckState&) {
    if (context.rewind) context.rewind->stop();
    context.heartbeat.enableWatchdog();
}

} // namespace corvala::deck
