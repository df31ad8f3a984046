#include "automix/MixFinish.h"

#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "automix/AutomixContext.h"
#include "automix/AutomixTimers.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "mixer/MonitorVolume.h"

namespace corvala::automix {

namespace {

constexpr int kInstantMixMs = 100;

void stopOutgoing(AutomixContext& context, deck::DeckState& out, deck::DeckState& in) {
    if (!out.streams.channel()) return;
    context.engine.setAttribute(out.streams.channel(), audio::Attribute::Volume, 0.0f);
    deck::stopDeck(context, out); // also tells its platter
    mixer::Slider& cross = context.mixer.crossfader;
    cross.offset = in.id.number == 1 ? 0 : cross.travel();
}

// An instant mix had no ramp to bring the incoming deck up: it gets its full volume at once.
void completeInstantMix(AutomixContext& context, deck::DeckState& in) {
    if (context.automix.automixFadeMs >= kInstantMixMs) return;
    const bool silent = context.mixer.deck(in.id.number).muted || context.mixer.masterMuted;
    if (in.streams.channel())
        context.engine.setAttribute(in.streams.channel(), audio::Attribute::Volume,
                                    silent ? 0.0f : in.volumeMax);
    mixer::applyMonitorVolume(context, in);
}

// The information bar and the window caption name the deck that now plays; the status line
// keeps what the stop wrote.
void announce(AutomixContext& context, const deck::DeckState& in) {
    const std::string text = in.title + in.id.playsText;
    context.infoBar = text;
    const std::string status = context.statusLine;
    context.setStatus(text);
    context.statusLine = status;
}

void chooseNextSong(AutomixContext& context, const deck::DeckState& in, deck::DeckState& free) {
    AutomixState& a = context.automix;
    auto& cue = context.cue;
    const bool idle = free.transport == deck::Transport::Stopped && !deck::deckSounding(free);
    if (!a.automixOn || !idle || cue.list.entries.empty()) return;
    const int next = nextCueRow(cue.selectedCueRow + cue.cueRowShift, cue.list.entries, in.filePath,
                                a.randomOrder, a.random);
    if (a.cueViewShown) {
        cue.selectedCueRow = next;
        cue.cueRowShift = 0;
    } else {
        cue.cueRowShift = next - cue.selectedCueRow;
    }
    a.freeDeck = free.id.number;
    nextSongTimer(context).start();
}

} // namespace

int nextCueRow(int current, const std::vector<cue::CueEntry>& entries,
               const std::string& incomingPath, bool randomOrder, std::mt19937& random) {
    const int count = static_cast<int>(entries.size());
    if (count < 1) return 0;
    if (randomOrder) return std::uniform_int_distribution<int>(1, count)(random);
    auto after = [count](int row) { return row >= count || row < 1 ? 1 : row + 1; };
    int next = after(current);
    if (count > 1 && entries[std::size_t(next - 1)].path == incomingPath) next = after(next);
    return next;
}

void finishMix(AutomixContext& context) {
    AutomixState& a = context.automix;
    deck::DeckState& in = incomingDeck(context);
    deck::DeckState& out = outgoingDeck(context);
    mixTimer(context).stop();
    context.automix.mixInProgress = false;
    a.mixRunning = false;
    a.rampCounting = false;
    a.cueViewRed = false;
    for (auto& mixer : context.mixer.decks)
        mixer.faderRed = false;
    context.mixer.deck(in.id.number).fader.offset = 0;
    stopOutgoing(context, out, in);
    completeInstantMix(context, in);
    context.cue.cueTarget = out.id.number;
    context.cue.moveMode = true;
    mixer::Slider& outFader = context.mixer.deck(out.id.number).fader;
    outFader.offset = outFader.travel();
    announce(context, in);
    chooseNextSong(context, in, out);
    displayRestartTimer(context).start();
    if (a.onMixFinished) a.onMixFinished(in.id.number);
    context.refresh();
}

void loadNextSong(AutomixContext& context) {
    deck::loadDeck(context, context.deck(context.automix.freeDeck));
    context.refresh();
}

} // namespace corvala::automix
