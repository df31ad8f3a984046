#include "automix/MixRamp.h"

#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "automix/AutomixContext.h"
#include "automix/AutomixTimers.h"
#include "automix/MixFinish.h"
#include "deck/DeckHooks.h"
#include "deck/DeckTicker.h"
#include "mixer/MonitorVolume.h"

#include <array>

namespace corvala::automix {

namespace {

constexpr int kQuietDisplayMs = 500;  // shorter ramps do no display work
constexpr int kHeavyDisplayMs = 5000; // meters only on ramps longer than this

enum class Work { None, Time, Meters };
struct Step {
    Work work;
    int deck;
    bool heavy; // only on long ramps
};
using Phase = std::array<Step, 3>;
constexpr Step kNone{Work::None, 0, false};

// Display work spread over the ticks, one phase per tick. The platter refreshes of phases 4
// and 5 come with the platter views.
constexpr std::array<Phase, 6> kWithPlatters{{
    {{{Work::Time, 1, false}, kNone, kNone}},
    {{{Work::Time, 2, false}, kNone, kNone}},
    {{{Work::Time, 1, false}, {Work::Meters, 1, true}, kNone}},
    {{{Work::Time, 2, false}, {Work::Meters, 2, true}, kNone}},
    {{{Work::Time, 1, false}, kNone, kNone}},
    {{{Work::Time, 2, false}, kNone, kNone}},
}};
constexpr std::array<Phase, 4> kWithoutPlatters{{
    {{{Work::Time, 1, false}, kNone, kNone}},
    {{kNone, kNone, kNone}},
    {{{Work::Time, 1, false}, {Work::Time, 2, false}, {Work::Meters, 2, true}}},
    {{{Work::Meters, 1, true}, kNone, kNone}},
}};

void doStep(AutomixContext& context, const Step& step) {
    if (step.work == Work::None || (step.heavy && context.automix.automixFadeMs <= kHeavyDisplayMs))
        return;
    deck::DeckState& deck = context.deck(step.deck);
    if (!deck::deckSounding(deck)) return;
    if (step.work == Work::Time)
        deck::tickDeck(context, deck);
    else
        deck::call(context.hooks.drawMeters, deck);
}

void refreshDisplays(AutomixContext& context) {
    AutomixState& a = context.automix;
    const int last = a.platterViewsShown ? 5 : 3;
    const int phase = a.displayPhase > last ? 0 : a.displayPhase;
    a.displayPhase = phase >= last ? 0 : phase + 1;
    const Phase& work = a.platterViewsShown ? kWithPlatters[std::size_t(phase)]
                                            : kWithoutPlatters[std::size_t(phase)];
    for (const Step& step : work)
        doStep(context, step);
    if (phase == 0) context.refresh();
}

// A muted deck, or a muted master, stays silent while its knob moves.
void setRampVolume(AutomixContext& context, deck::DeckState& deck, double volume) {
    auto& engine = context.engine;
    const bool silent = context.mixer.deck(deck.id.number).muted || context.mixer.masterMuted;
    const auto value = static_cast<float>(silent ? 0.0 : volume);
    const deck::DeckStreams& streams = deck.streams;
    if (streams.channel()) engine.setAttribute(streams.channel(), audio::Attribute::Volume, value);
    const audio::Handle reversed = streams.reverseChannel();
    if (reversed && engine.isActive(reversed) == audio::Activity::Playing)
        engine.setAttribute(reversed, audio::Attribute::Volume, value);
}

void rampIncoming(AutomixContext& context, deck::DeckState& deck, double p) {
    AutomixState& a = context.automix;
    const std::size_t i = std::size_t(deck.id.number - 1);
    const double start = a.startLevel[i];
    if (!(start < deck.volumeMax)) return; // already at or above its trim: it keeps its volume
    setRampVolume(context, deck, ((1.0 - start) * p + start) * deck.volumeMax);
    mixer::Slider& fader = context.mixer.deck(deck.id.number).fader;
    fader.offset = mixer::roundEven(a.startTop[i] * (1.0 - p));
    mixer::applyMonitorVolume(context, deck);
    mixer::Slider& cross = context.mixer.crossfader;
    const int end = deck.id.number == 1 ? 0 : cross.travel();
    cross.offset = mixer::roundEven(a.startCrossfader + (end - a.startCrossfader) * p);
}

void rampOutgoing(AutomixContext& context, deck::DeckState& deck, double p) {
    AutomixState& a = context.automix;
    const std::size_t i = std::size_t(deck.id.number - 1);
    const double start = a.startLevel[i];
    if (!(start > 0.0)) return; // already silent
    setRampVolume(context, deck, (start - start * p) * deck.volumeMax);
    mixer::Slider& fader = context.mixer.deck(deck.id.number).fader;
    fader.offset = mixer::roundEven(a.startTop[i] + (fader.travel() - a.startTop[i]) * p);
    mixer::applyMonitorVolume(context, deck);
}

} // namespace

void rampVolumes(AutomixContext& context, double p) {
    rampIncoming(context, incomingDeck(context), p);
    rampOutgoing(context, outgoingDeck(context), p);
}

void beginRamp(AutomixContext& context) {
    AutomixState& a = context.automix;
    for (const deck::DeckState& deck : context.decks) {
        const std::size_t i = std::size_t(deck.id.number - 1);
        const mixer::DeckMixer& mixer = context.mixer.deck(deck.id.number);
        a.startLevel[i] = static_cast<float>(mixer.faderLevel());
        a.startTop[i] = mixer.fader.offset;
    }
    a.startCrossfader = context.mixer.crossfader.offset;
    a.mixProgress = 0;
    a.displayPhase = 0;
    limitRampTo(context, outgoingDeck(context));
    countRampFrom(context, 0);
}

void tickMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    mixTimer(context).stop();
    followEndedIncoming(context);
    context.heartbeat.pause();
    context.heartbeat.disableWatchdog();
    a.mixProgress = rampProgress(context);
    const int fadeMs = rampLength(context);
    if (fadeMs <= 0 || a.mixProgress > fadeMs - 1) {
        rampVolumes(context, 1.0); // the ramp ends where it was heading, whatever the tick rate
        finishMix(context);
        return;
    }
    if (a.automixFadeMs > kQuietDisplayMs) refreshDisplays(context);
    rampVolumes(context, double(a.mixProgress) / fadeMs);
    if (context.automix.mixInProgress && !a.mixPaused) mixTimer(context).start();
}

} // namespace corvala::automix
