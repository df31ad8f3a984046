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
#include <optional>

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

// The channels a deck's volume reaches: its own, and its reversed one while that plays.
template <typename Each>
void forDeckChannels(AutomixContext& context, deck::DeckState& deck, Each each) {
    const deck::DeckStreams& streams = deck.streams;
    if (streams.channel()) each(streams.channel());
    const audio::Handle reversed = streams.reverseChannel();
    if (reversed && context.engine.isActive(reversed) == audio::Activity::Playing) each(reversed);
}

bool silenced(const AutomixContext& context, const deck::DeckState& deck) {
    return context.mixer.deck(deck.id.number).muted || context.mixer.masterMuted;
}

// A muted deck, or a muted master, stays silent while its knob moves. With `slideMs` the engine
// glides to the volume over that time instead of stepping to it.
void setRampVolume(AutomixContext& context, deck::DeckState& deck, double volume,
                   int slideMs = 0) {
    auto& engine = context.engine;
    const auto value = static_cast<float>(silenced(context, deck) ? 0.0 : volume);
    forDeckChannels(context, deck, [&](audio::Handle channel) {
        if (slideMs > 0)
            engine.slideAttribute(channel, audio::Attribute::Volume, value, slideMs);
        else
            engine.setAttribute(channel, audio::Attribute::Volume, value);
    });
}

// Each deck's volume at ramp position p; nothing for a deck the ramp leaves alone.
std::optional<double> incomingVolume(const AutomixContext& context, const deck::DeckState& deck,
                                     double p) {
    const double start = context.automix.startLevel[std::size_t(deck.id.number - 1)];
    if (!(start < deck.volumeMax)) return std::nullopt; // at or above its trim: it keeps it
    return ((1.0 - start) * p + start) * deck.volumeMax;
}

std::optional<double> outgoingVolume(const AutomixContext& context, const deck::DeckState& deck,
                                     double p) {
    const double start = context.automix.startLevel[std::size_t(deck.id.number - 1)];
    if (!(start > 0.0)) return std::nullopt; // already silent
    return (start - start * p) * deck.volumeMax;
}

using VolumeAt = std::optional<double> (*)(const AutomixContext&, const deck::DeckState&, double);

// The deck's volume slides from where ramp position p puts it to the end, in the engine.
void slideDeck(AutomixContext& context, deck::DeckState& deck, VolumeAt volumeAt, double p,
               int ms) {
    const auto now = volumeAt(context, deck, p);
    const auto end = volumeAt(context, deck, 1.0);
    if (!now || !end) return;
    setRampVolume(context, deck, *now);
    if (ms > 0 && !silenced(context, deck)) setRampVolume(context, deck, *end, ms);
}

// A deck whose volume was set meanwhile (a mute, a trim) no longer slides: it takes the slide
// up again from where the ramp stands.
void keepSliding(AutomixContext& context, deck::DeckState& deck, VolumeAt volumeAt, double p,
                 int ms) {
    if (!volumeAt(context, deck, p) || silenced(context, deck)) return;
    bool sliding = true;
    forDeckChannels(context, deck, [&](audio::Handle channel) {
        sliding = sliding && context.engine.isSliding(channel, audio::Attribute::Volume);
    });
    if (!sliding) slideDeck(context, deck, volumeAt, p, ms);
}

void moveIncomingKnobs(AutomixContext& context, deck::DeckState& deck, double p) {
    AutomixState& a = context.automix;
    const std::size_t i = std::size_t(deck.id.number - 1);
    if (!incomingVolume(context, deck, p)) return;
    mixer::Slider& fader = context.mixer.deck(deck.id.number).fader;
    fader.offset = mixer::roundEven(a.startTop[i] * (1.0 - p));
    mixer::applyMonitorVolume(context, deck);
    mixer::Slider& cross = context.mixer.crossfader;
    const int end = deck.id.number == 1 ? 0 : cross.travel();
    cross.offset = mixer::roundEven(a.startCrossfader + (end - a.startCrossfader) * p);
}

void moveOutgoingKnobs(AutomixContext& context, deck::DeckState& deck, double p) {
    AutomixState& a = context.automix;
    const std::size_t i = std::size_t(deck.id.number - 1);
    if (!outgoingVolume(context, deck, p)) return;
    mixer::Slider& fader = context.mixer.deck(deck.id.number).fader;
    fader.offset = mixer::roundEven(a.startTop[i] + (fader.travel() - a.startTop[i]) * p);
    mixer::applyMonitorVolume(context, deck);
}

void moveKnobs(AutomixContext& context, double p) {
    moveIncomingKnobs(context, incomingDeck(context), p);
    moveOutgoingKnobs(context, outgoingDeck(context), p);
}

} // namespace

void rampVolumes(AutomixContext& context, double p) {
    deck::DeckState& in = incomingDeck(context);
    deck::DeckState& out = outgoingDeck(context);
    if (const auto volume = incomingVolume(context, in, p)) setRampVolume(context, in, *volume);
    if (const auto volume = outgoingVolume(context, out, p)) setRampVolume(context, out, *volume);
    moveKnobs(context, p);
}

void slideVolumes(AutomixContext& context, double p, int ms) {
    context.automix.slideLengthMs = rampLength(context);
    slideDeck(context, incomingDeck(context), incomingVolume, p, ms);
    slideDeck(context, outgoingDeck(context), outgoingVolume, p, ms);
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
    slideVolumes(context, 0.0, rampLength(context));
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
    const double p = double(a.mixProgress) / fadeMs;
    moveKnobs(context, p);
    const int left = fadeMs - a.mixProgress;
    if (fadeMs != a.slideLengthMs) {
        slideVolumes(context, p, left);
    } else {
        keepSliding(context, incomingDeck(context), incomingVolume, p, left);
        keepSliding(context, outgoingDeck(context), outgoingVolume, p, left);
    }
    if (context.automix.mixInProgress && !a.mixPaused) startMixTimer(context);
}

} // namespace corvala::automix
