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

// Points the cue selection (or, with the cue view hidden, its pending shift) at the entry that
// follows the song `in` plays, for the next load.
void selectNextRow(AutomixContext& context, const deck::DeckState& in) {
    AutomixState& a = context.automix;
    auto& cue = context.cue;
    const int next = nextCueRow(cue.selectedCueRow + cue.cueRowShift, cue.list.entries, in.filePath,
                                a.randomOrder, a.random);
    if (a.cueViewShown) {
        cue.selectedCueRow = next;
        cue.cueRowShift = 0;
    } else {
        cue.cueRowShift = next - cue.selectedCueRow;
    }
}

void chooseNextSong(AutomixContext& context, const deck::DeckState& in, deck::DeckState& free) {
    AutomixState& a = context.automix;
    const bool idle = free.transport == deck::Transport::Stopped && !deck::deckSounding(free);
    if (!a.automixOn || !idle || context.cue.list.entries.empty()) return;
    selectNextRow(context, in);
    a.freeDeck = free.id.number;
    nextSongTimer(context).start();
}

// A channel that is still open but no longer plays reached its end: a stop frees the channel
// and a prepared deck is paused.
bool endedByItself(const deck::DeckState& deck) {
    return deck.streams.channel() && deck.streams.activity() == audio::Activity::Stopped;
}

// False when loading the selected entry failed and the deck still holds its last song.
bool holdsSelectedEntry(const AutomixContext& context, const deck::DeckState& deck) {
    const auto& cue = context.cue;
    const int row = cue.selectedCueRow + cue.cueRowShift;
    const int count = static_cast<int>(cue.list.entries.size());
    return row >= 1 && row <= count && cue.list.entries[std::size_t(row - 1)].path == deck.filePath;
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

void followEndedIncoming(AutomixContext& context) {
    deck::DeckState& in = incomingDeck(context);
    const AutomixState& a = context.automix;
    if (!a.automixOn || context.cue.list.entries.empty() || !endedByItself(in)) return;
    if (a.nextMayFollow && !a.nextMayFollow(in.id.number)) return;
    // Stopped first, so that a next song that cannot be loaded is not tried again on every tick.
    deck::stopDeck(context, in);
    selectNextRow(context, in);
    deck::loadDeck(context, in);
    if (holdsSelectedEntry(context, in)) deck::playDeck(context, in);
}

void loadNextSong(AutomixContext& context) {
    deck::loadDeck(context, context.deck(context.automix.freeDeck));
    context.refresh();
}

} // namespace corvala::automix
