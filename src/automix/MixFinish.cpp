#include "automix/MixFinish.h"

#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "automix/AutomixContext.h"
#include "automix/AutomixTimers.h"
#include "automix/AutomixTriggers.h"
#include "automix/MixRamp.h"
#include "automix/SlideTime.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "mixer/MonitorVolume.h"

#include <algorithm>

namespace corvala::automix {

namespace {

constexpr int kInstantMixMs = 100;

// The first row after `current` (entry 1 after the last) that `free` accepts; 0 when none.
template <typename Free> int rowAfter(int current, int count, const Free& free) {
    int row = current;
    for (int tried = 0; tried < count; ++tried) {
        row = row >= count || row < 1 ? 1 : row + 1;
        if (free(row)) return row;
    }
    return 0;
}

// A row that `free` accepts, each with the same chance; 0 when none.
template <typename Free> int randomRow(int count, const Free& free, std::mt19937& random) {
    int accepted = 0;
    for (int row = 1; row <= count; ++row)
        accepted += free(row) ? 1 : 0;
    if (accepted == 0) return 0;
    int pick = std::uniform_int_distribution<int>(1, accepted)(random);
    for (int row = 1; row <= count; ++row)
        if (free(row) && --pick == 0) return row;
    return 0;
}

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

// The songs being heard: the incoming deck's first, then the outgoing one's while it sounds.
std::vector<std::string> heardSongs(AutomixContext& context, const deck::DeckState& in) {
    std::vector<std::string> heard{in.filePath};
    const deck::DeckState& other = context.otherDeck(in);
    if (deck::deckSounding(other)) heard.push_back(other.filePath);
    return heard;
}

// Points the cue selection (or, with the cue view hidden, its pending shift) at the entry that
// follows the song `in` plays, for the next load.
void selectNextRow(AutomixContext& context, const deck::DeckState& in) {
    AutomixState& a = context.automix;
    auto& cue = context.cue;
    const int next = nextCueRow(cue.selectedCueRow + cue.cueRowShift, cue.list.entries,
                                heardSongs(context, in), a.randomOrder, a.random);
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

// False when loading the selected entry failed and the deck still holds its last song.
bool holdsSelectedEntry(const AutomixContext& context, const deck::DeckState& deck) {
    const auto& cue = context.cue;
    const int row = cue.selectedCueRow + cue.cueRowShift;
    const int count = static_cast<int>(cue.list.entries.size());
    return row >= 1 && row <= count && cue.list.entries[std::size_t(row - 1)].path == deck.filePath;
}

// The entry the selection points at holds the song the deck is playing.
bool selectedIsSounding(const AutomixContext& context, const deck::DeckState& deck) {
    return deck::deckSounding(deck) && holdsSelectedEntry(context, deck);
}

// The song after one that ended during its own crossfade is the very song still fading out:
// the crossfade turns back and brings it up again from where it is, on its own deck, rather
// than starting a second copy. Its mix-out point comes back, so that the next mix follows.
void turnBack(AutomixContext& context) {
    AutomixState& a = context.automix;
    a.mixDirection =
        a.mixDirection == MixDirection::ToDeck1 ? MixDirection::ToDeck2 : MixDirection::ToDeck1;
    deck::DeckState& back = incomingDeck(context);
    placeMixOut(context, back);
    context.infoBar = "Mix " + back.title + " with " + outgoingDeck(context).title;
    beginRamp(context);
    limitRampTo(context, back); // back to full before the song ends
    slideVolumes(context, 0.0, rampLength(context));
}

// A song that has come in already past its own mix-out point (one not much longer than the slide
// time) goes out at once: its next song loads now rather than half a second later, by when it
// may have ended with no tick running to notice. Instant mixes finish as they start, so they
// are left to the ticks: a list of very short songs would otherwise run through at once.
void followAtOnce(AutomixContext& context, deck::DeckState& in) {
    const AutomixState& a = context.automix;
    if (a.automixFadeMs == 0 || !nextSongTimer(context).isActive() || !mixOutReached(context, in))
        return;
    if (a.nextMayFollow && !a.nextMayFollow(in.id.number)) return;
    nextSongTimer(context).stop();
    loadNextSong(context);
    fireMix(context, in);
}

} // namespace

bool endedByItself(const deck::DeckState& deck) {
    // A channel that is still open but no longer plays reached its end: a stop frees the channel
    // and a prepared deck is paused.
    return deck.streams.channel() && deck.streams.activity() == audio::Activity::Stopped;
}

int nextCueRow(int current, const std::vector<cue::CueEntry>& entries,
               const std::vector<std::string>& heard, bool randomOrder, std::mt19937& random) {
    const int count = static_cast<int>(entries.size());
    if (count < 1) return 0;
    for (std::size_t avoided = heard.size();; --avoided) {
        auto free = [&](int row) {
            const std::string& path = entries[std::size_t(row - 1)].path;
            return std::find(heard.begin(), heard.begin() + std::ptrdiff_t(avoided), path) ==
                   heard.begin() + std::ptrdiff_t(avoided);
        };
        const int row =
            randomOrder ? randomRow(count, free, random) : rowAfter(current, count, free);
        if (row > 0 || avoided == 0) return row > 0 ? row : 1;
    }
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
    followAtOnce(context, in);
}

void followEndedIncoming(AutomixContext& context) {
    deck::DeckState& in = incomingDeck(context);
    const AutomixState& a = context.automix;
    if (!a.automixOn || context.cue.list.entries.empty() || !endedByItself(in)) return;
    if (a.nextMayFollow && !a.nextMayFollow(in.id.number)) return;
    // Stopped first, so that a next song that cannot be loaded is not tried again on every tick.
    deck::stopDeck(context, in);
    selectNextRow(context, in);
    if (selectedIsSounding(context, outgoingDeck(context))) {
        turnBack(context);
        return;
    }
    deck::loadDeck(context, in);
    if (holdsSelectedEntry(context, in)) deck::playDeck(context, in);
}

void loadNextSong(AutomixContext& context) {
    deck::loadDeck(context, context.deck(context.automix.freeDeck));
    context.refresh();
}

} // namespace corvala::automix
