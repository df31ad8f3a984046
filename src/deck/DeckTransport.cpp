// Play, pause, resume and stop of a deck, the prepared state, fast play and rewind.
#include "deck/DeckOperations.h"

#include "app/AppContext.h"
#include "audio/AudioEngine.h"
#include "deck/DeckStreams.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"
#include "fx/DeckEffects.h"
#include "mixer/DeckVolume.h"
#include "mixer/GainStage.h"
#include "tempo/PitchTempo.h"
#include "vinyl/Platter.h"
#include "wave/LevelMeters.h"
#include "wave/WaveformView.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace corvala::deck {

namespace {

constexpr float kFastPlayHz = 100000.0f;
constexpr int kRewindBytes = 40000;
constexpr int kRewindMs = 80;

// Float samples first, then plain samples, then the file as a tracker module.
audio::Handle openStream(audio::AudioEngine& engine, const DeckState& deck, std::uint32_t extra) {
    const std::uint32_t mono = deck.mono ? audio::kSampleMono : 0;
    const std::uint32_t base = audio::kStreamAutoFree | mono | extra;
    audio::Handle handle = engine.streamCreateFile(deck.filePath, base | audio::kSampleFloat);
    if (!handle) handle = engine.streamCreateFile(deck.filePath, base);
    if (!handle) handle = engine.musicLoad(deck.filePath, kModuleFlags);
    return handle;
}

void clearPoints(DeckState& deck) {
    deck.mixOutFraction = deck.positionFraction = 0;
    deck.loopStartFraction = deck.loopEndFraction = 0;
    deck.loopStartMs = deck.loopEndMs = 0;
}

void openMonitor(app::AppContext& context, DeckState& deck) {
    if (!context.mixer.monitorOn) return;
    auto& engine = context.engine;
    engine.setDevice(context.monitorDevice);
    deck.monitorChannel = openStream(engine, deck, 0);
    if (deck.monitorChannel) engine.setChannelDevice(deck.monitorChannel, context.monitorDevice);
    engine.setDevice(context.outputDevice);
}

void measureChannel(app::AppContext& context, DeckState& deck) {
    auto& engine = context.engine;
    const double seconds = engine.bytesToSeconds(deck.channel, engine.length(deck.channel));
    deck.lengthMs = static_cast<std::int32_t>(std::lround(std::max(seconds, 0.0) * 1000));
    placeMixOut(context, deck);
    deck.freqRoot = engine.attribute(deck.channel, audio::Attribute::Frequency).value_or(0);
    engine.setAttribute(deck.channel, audio::Attribute::Volume, mixer::deckVolume(context, deck));
    engine.setAttribute(deck.channel, audio::Attribute::Pan, 0.0f);
    deck.digitShown[0] = {};
}

void reapplyEffects(app::AppContext& context, DeckState& deck) {
    fx::reapplyDeckEffects(context, deck);
    mixer::applyGain(context, deck);
    mixer::applyPan(context, deck);
    if (!deck.fastPlay) fx::applyFrequencySlide(context, deck);
    fx::reinstallEqualiser(context, deck);
}

void startPlaying(app::AppContext& context, DeckState& deck) {
    auto& engine = context.engine;
    wave::showMeters(context, deck);
    deck.titlePlayingColour = true;
    deck.titlePausedColour = false;
    deck.viewHeld = false;
    wave::scrollWaveformToStart(context, deck);
    reapplyEffects(context, deck);
    tempo::resetPitchAndTempo(context, deck);
    deck.freqText = std::to_string(std::lround(deck.freqRoot)) + " Htz: 0%";
    deck.tempoRootText = "tempo root";
    if (deck.monitorChannel)
        engine.setAttribute(deck.monitorChannel, audio::Attribute::Frequency, 0);
    engine.setAttribute(deck.channel, audio::Attribute::Frequency, 0);
    mixer::applyDeckVolume(context, deck);
    setStatus(context, deck.title + deck.id.playsText);
    DeckState& other = context.otherDeck(deck);
    if (!other.playIndicator() && !deckSounding(context, other))
        context.cue.cueTarget = other.id.number;
    deck.showPauseIndicator = false;
    if (deck.monitorChannel && context.mixer.monitorOn)
        engine.setLink(deck.channel, deck.monitorChannel);
    engine.play(deck.channel);
    deck.transport = Transport::Playing;
    wave::drawWaveform(context, deck);
    logDeckEvent(context, deck.id.logPlay);
}

// Opened, paused at the start and silent: ready for a mix or a scratch.
void standReady(app::AppContext& context, DeckState& deck) {
    auto& engine = context.engine;
    wave::hideMeters(context, deck);
    engine.setAttribute(deck.channel, audio::Attribute::Volume, 0.0f);
    engine.play(deck.channel);
    engine.pauseChannel(deck.channel);
    mixer::applyDeckVolume(context, deck);
    if (deck.monitorChannel) {
        engine.play(deck.monitorChannel);
        engine.pauseChannel(deck.monitorChannel);
    }
}

} // namespace

void setStatus(app::AppContext& context, const std::string& status) {
    context.statusLine = status;
    context.windowCaption =
        status + (context.is64Bit ? "          Corvala v6   64 bits      by Halvorn"
                                  : "          Corvala v6         by Halvorn");
}

void logDeckEvent(app::AppContext& context, int code) {
    auto facts = [](const DeckState& deck) {
        return app::LogDeckFacts{deck.title, deck.genreLabel(), deck.bpmText};
    };
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    context.log.logEvent(code, facts(context.deck(1)), facts(context.deck(2)), time.toStdString());
}

void playDeck(app::AppContext& context, DeckState& deck) {
    if (!context.layoutSettled) return;
    stopHeartbeat(context);
    deck.reversePlaying = false;
    deck.transport = Transport::Stopped;
    auto& engine = context.engine;
    freeStream(engine, deck.channel);
    if (context.mixer.monitorOn) freeStream(engine, deck.monitorChannel);
    wave::scrollWaveformToStart(context, deck);
    clearPoints(deck);
    if (fileExists(deck.filePath)) {
        engine.setDevice(context.outputDevice);
        deck.channel = openStream(engine, deck, deck.id.streamFlags);
        if (deck.channel) openMonitor(context, deck);
    }
    if (deck.channel) {
        measureChannel(context, deck);
        if (deck.prepareOnly)
            standReady(context, deck);
        else
            startPlaying(context, deck);
    }
    wave::drawMarkers(context, deck);
    if (!context.mixInProgress) enableWatchdog(context);
    context.refresh();
}

void pauseDeck(app::AppContext& context, DeckState& deck) {
    if (!deck.channel) return;
    auto& engine = context.engine;
    fx::stopFrequencySlide(context, deck);
    wave::hideMeters(context, deck);
    stopHeartbeat(context);
    if (deck.monitorChannel) engine.pauseChannel(deck.monitorChannel);
    if (deck.reverseMonitorChannel) engine.pauseChannel(deck.reverseMonitorChannel);
    engine.pauseChannel(deck.reversePlaying ? deck.reverseChannel : deck.channel);
    deck.titlePausedColour = true;
    if (!context.otherDeck(deck).playIndicator())
        setStatus(context, deck.title + deck.id.pauseText);
    vinyl::platterPaused(context, deck);
    deck.transport = Transport::Paused;
    logDeckEvent(context, deck.id.logPause);
    enableWatchdog(context);
    context.refresh();
}

void resumeDeck(app::AppContext& context, DeckState& deck) {
    auto& engine = context.engine;
    if (!context.layoutSettled || !deck.channel) {
        context.warn("No MP3 Loaded...");
    } else {
        stopHeartbeat(context);
        wave::showMeters(context, deck);
        reapplyEffects(context, deck);
        deck.digitShown[0] = {};
        const audio::Handle sounding = deck.reversePlaying ? deck.reverseChannel : deck.channel;
        const audio::Handle monitor =
            deck.reversePlaying ? deck.reverseMonitorChannel : deck.monitorChannel;
        if (monitor && context.mixer.monitorOn) {
            engine.setPosition(monitor, engine.position(sounding));
            engine.setLink(sounding, monitor);
        }
        engine.play(sounding);
        deck.titlePlayingColour = true;
        deck.titlePausedColour = false;
        deck.showPauseIndicator = false;
        setStatus(context, deck.title + deck.id.playsText);
        context.loadText = fixedDecimals(engine.cpu(), 2);
        deck.viewHeld = false;
        deck.transport = Transport::Playing;
        wave::drawWaveform(context, deck);
        logDeckEvent(context, deck.id.logResume);
    }
    if (!context.mixInProgress) enableWatchdog(context);
    context.refresh();
}

void stopDeck(app::AppContext& context, DeckState& deck) {
    wave::hideMeters(context, deck);
    if (deck.channel) {
        auto& engine = context.engine;
        fx::stopFrequencySlide(context, deck);
        vinyl::platterStopped(context, deck);
        deck.reversePlaying = false;
        for (audio::Handle* handle : {&deck.channel, &deck.monitorChannel, &deck.reverseChannel,
                                      &deck.reverseMonitorChannel})
            freeStream(engine, *handle);
        tempo::resetPitchAndTempo(context, deck);
        deck.freqText = std::to_string(std::lround(deck.freqRoot)) + " Htz";
        deck.tempoRootText = "tempo root";
        clearPoints(deck);
        deck.digitShown[0] = {};
        deck.cueEdits = {"00", "00", "000"};
        deck.transport = Transport::Stopped;
        deck.showPauseIndicator = false;
        deck.titlePlayingColour = deck.titlePausedColour = false;
        setStatus(context, deck.title + deck.id.stopText);
        logDeckEvent(context, deck.id.logStop);
    }
    context.loadText = fixedDecimals(context.engine.cpu(), 2);
    if (!context.mixInProgress) enableWatchdog(context);
    context.refresh();
}

void prepareDeck(app::AppContext& context, DeckState& deck) {
    deck.prepareOnly = true;
    playDeck(context, deck);
    deck.prepareOnly = false;
    if (deck.channel) {
        deck.showPauseIndicator = true;
        vinyl::platterPrepared(context, deck);
    }
    context.refresh();
}

void fastPlayPress(app::AppContext& context, DeckState& deck) {
    deck.fastPlay = true;
    stopHeartbeat(context);
    if (deck.transport != Transport::Playing) {
        deck.prepareOnly = false;
        if (deck.transport == Transport::Paused)
            resumeDeck(context, deck);
        else
            playDeck(context, deck);
    }
    auto& engine = context.engine;
    engine.setAttribute(deck.channel, audio::Attribute::Frequency, kFastPlayHz);
    if (context.mixer.monitorOn && deck.monitorChannel)
        engine.setAttribute(deck.monitorChannel, audio::Attribute::Frequency, kFastPlayHz);
}

void fastPlayRelease(app::AppContext& context, DeckState& deck) {
    auto& engine = context.engine;
    engine.setAttribute(deck.channel, audio::Attribute::Frequency, deck.freqRoot);
    if (context.mixer.monitorOn && deck.monitorChannel)
        engine.setAttribute(deck.monitorChannel, audio::Attribute::Frequency, deck.freqRoot);
    startDelayedRestart(context);
    deck.fastPlay = false;
}

void rewindPress(app::AppContext& context, DeckState& deck) {
    if (!deck.channel || deck.transport != Transport::Playing) return;
    auto& timers = context.timers;
    timers.rewindDeck = deck.id.number;
    if (!timers.rewind) {
        timers.rewind = context.clock.makeTimer(kRewindMs, true, [&context] {
            DeckState& rewound = context.deck(context.timers.rewindDeck);
            auto& engine = context.engine;
            const auto position = engine.position(rewound.channel);
            if (rewound.channel && position - kRewindBytes > 0) {
                const bool beating = context.timers.heartbeat->isActive();
                context.timers.heartbeat->stop();
                engine.setPosition(rewound.channel, position - kRewindBytes);
                if (context.mixer.monitorOn && rewound.monitorChannel)
                    engine.setPosition(rewound.monitorChannel,
                                       engine.position(rewound.monitorChannel) - kRewindBytes);
                if (beating) context.timers.heartbeat->start();
            }
            context.timers.rewind->start();
        });
    }
    timers.rewind->start();
}

void rewindRelease(app::AppContext& context, DeckState&) {
    if (context.timers.rewind) context.timers.rewind->stop();
    enableWatchdog(context);
}

} // namespace corvala::deck
