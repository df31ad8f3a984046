#include "tempo/TempoChange.h"

#include "audio/AudioEngine.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"

#include <cmath>

namespace corvala::tempo {

namespace {

// The background steps swap channels between two beats; the heartbeat beats on around them.
class BeatPause {
  public:
    explicit BeatPause(context::Heartbeat& heartbeat)
        : heartbeat_(heartbeat), beating_(heartbeat.isBeating()) {
        heartbeat_.pause();
    }
    ~BeatPause() {
        if (beating_) heartbeat_.resume();
    }
    BeatPause(const BeatPause&) = delete;
    BeatPause& operator=(const BeatPause&) = delete;

  private:
    context::Heartbeat& heartbeat_;
    bool beating_;
};

double positionSec(deck::DeckContext& context, const deck::DeckState& deck) {
    const audio::Handle channel = deck.streams.channel();
    if (!channel) return 0;
    return std::max(context.engine.bytesToSeconds(channel, context.engine.position(channel)), 0.0);
}

// Seconds of the source file in a file stretched by `percent`.
double toStretched(double sourceSec, int percent) {
    return sourceSec * 100.0 / (100 + percent);
}

// How much faster the music goes in a file stretched by `percent`.
double faster(int percent) {
    return (100 + percent) / 100.0;
}

// Where the channel is, in seconds of the source file.
double sourcePosition(const deck::DeckState& deck) {
    return deck.streams.heardSeconds() * deck.streams.timeline().sourcePerDeck;
}

// The deck's channel on `path` (lying on the deck's time as `timeline` says) from `seconds` of
// that file, sounding when the deck plays; the new channel gets the effects, gain, pan and
// volume the old one had.
bool swapChannel(deck::DeckContext& context, deck::DeckState& deck, const std::string& path,
                 const deck::Timeline& timeline, double seconds) {
    const bool play = deck.transport == deck::Transport::Playing;
    if (!deck.streams.replaceChannel(path, timeline, deck.mono, deck.id.streamFlags, seconds, play,
                                     context.monitorDevice, context.outputDevice))
        return false;
    deck::call(context.hooks.channelReady, deck);
    deck::call(context.hooks.applyVolume, deck);
    return true;
}

void setCaption(deck::DeckContext& context, const DeckStretch& stretch, const std::string& text) {
    context.windowCaption = text + stretch.baseCaption;
}

void endChange(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    if (stretch.poll) stretch.poll->stop();
    stretch.job.reset();
    stretch.previewTried = false;
    context.setStatus(context.statusLine);
    if (deck.id.number == 2 && deck.transport == deck::Transport::Playing)
        context.windowCaption = "Playing Stretch ..." + context.windowCaption;
    tempo.of(deck).toolBusy = false;
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

// The stretched excerpt takes the deck's place while the whole track is still being made.
void startPreview(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    stretch.previewTried = true;
    const StretchJob& job = *stretch.job;
    if (!job.excerptOutcome().ok || deck.transport != deck::Transport::Playing ||
        stretch.played != PlayedFile::Source)
        return;
    const int n = stretch.runningPercent;
    const double previewSec = toStretched(positionSec(context, deck) - stretch.excerptStartSec, n);
    // Too late for the excerpt (the deck played past it meanwhile): the source plays on.
    if (previewSec < 0 || previewSec >= toStretched(kPreviewSeconds, n) - 1) return;
    const BeatPause pause(context.heartbeat);
    // The excerpt's time runs on the track's from where it was cut, faster by the change.
    const deck::Timeline excerpt{stretch.excerptStartSec, faster(n), 1};
    if (swapChannel(context, deck, job.request().excerpt->output, excerpt, previewSec)) {
        stretch.played = PlayedFile::Preview;
        stretch.previewStartSec = previewSec;
        setCaption(context, stretch, "Tempo temp done...");
    }
}

// A caption of one of the job's temporary WAVs; the end of a write gives the caption back with
// the step done in front. The excerpt's and the whole track's writes run side by side, so their
// captions take turns; the whole track's progress shows whenever it moves on.
void showWavCaption(deck::DeckContext& context, const DeckStretch& stretch, WavMode mode,
                    const std::string& caption) {
    if (!caption.empty())
        context.windowCaption = caption;
    else
        setCaption(context, stretch,
                   mode == WavMode::Whole ? "File all converted..." : "File temp converted...");
    context.refresh();
}

// The whole track is stretched: the deck goes on from it at the same musical point. Returns why
// not, when not.
std::string swapToStretched(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck,
                            const StretchJob& job) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    const int n = stretch.runningPercent;
    const std::string& path = job.request().whole.output;
    setCaption(context, stretch, "Tempo all done...");
    // The stretched file is the deck's time from now on (its length is the deck's length).
    const deck::Timeline whole{0, 1, faster(n)};
    if (!swapChannel(context, deck, path, whole, toStretched(sourcePosition(deck), n))) {
        return "the stretched file cannot be opened";
    }
    stretch.played = PlayedFile::Stretched;
    stretch.appliedTempoPercent = n;
    refreshAfterSwap(context, tempo, deck, path);
    setCaption(context, stretch, deck.id.number == 2 ? "Wave draw ..." : "Wave draw...");
    return {};
}

// The tool failed: a deck that plays the excerpt goes back to its source at the same point.
std::string keepSource(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck,
                       const StretchJob& job) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    if (stretch.played == PlayedFile::Preview &&
        swapChannel(context, deck, deck.filePath, {}, sourcePosition(deck))) {
        stretch.played = PlayedFile::Source;
        stretch.appliedTempoPercent = 0;
    }
    return job.outcome().failure;
}

StretchFile stretchFileOf(deck::DeckContext& context, const deck::DeckState& deck,
                          const std::string& in, const std::string& out, WavMode mode,
                          double startSec) {
    const int number = deck.id.number;
    return {TempWavRequest{deck.filePath, stretchFilePath(context, number, in), deck.mono, mode,
                           startSec, kPreviewSeconds, number},
            stretchFilePath(context, number, out)};
}

void startJob(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck, int percent) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    StretchRequest request;
    request.tempoPercent = stretch.runningPercent = percent;
    request.limit = tempo.toolLimit;
    stretch.excerptStartSec = 0;
    if (deck.transport == deck::Transport::Playing) {
        stretch.excerptStartSec = positionSec(context, deck);
        request.excerpt = stretchFileOf(context, deck, "rectmpi", "rectmpf", WavMode::Excerpt,
                                        stretch.excerptStartSec);
    }
    request.whole = stretchFileOf(context, deck, "recini", "recfin", WavMode::Whole, 0);
    JobReports reports;
    reports.caption = [&context, &stretch](WavMode mode, const std::string& caption) {
        showWavCaption(context, stretch, mode, caption);
    };
    reports.stepped = [&context, &tempo, &deck] { pollTempoChange(context, tempo, deck); };
    stretch.job = std::make_unique<StretchJob>(context.engine, context.clock, std::move(request),
                                               std::move(reports));
    if (!stretch.poll)
        stretch.poll = context.clock.makeTimer(kStretchPollMs, false, [&context, &tempo, &deck] {
            pollTempoChange(context, tempo, deck);
        });
    stretch.poll->start();
}

// The job stops; what the deck plays stays, and counts as its source when it is the excerpt.
void stopJob(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    if (!stretch.job) return;
    if (stretch.played == PlayedFile::Preview)
        swapChannel(context, deck, deck.filePath, {}, sourcePosition(deck));
    stretch.played = PlayedFile::Source;
    stretch.appliedTempoPercent = 0;
    endChange(context, tempo, deck);
}

} // namespace

std::string stretchFilePath(const context::AppContext& context, int deckNumber,
                            const std::string& name) {
    return context.dataPath("temp/" + name + (deckNumber == 2 ? "2" : "") + ".wav");
}

void applyTempo(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    DeckBpm& bpm = tempo.of(deck);
    if (!deck::fileExists(deck.filePath)) return;
    stopJob(context, tempo, deck);
    if (bpm.toolBusy) return;
    bpm.toolBusy = true;
    stretch.baseCaption = context.windowCaption;
    setCaption(context, stretch, "Loading file...");
    context.heartbeat.stop();
    if (!deck.streams.channel() || deck.transport == deck::Transport::Stopped) {
        deck::prepareDeck(context, deck);
        stretch.played = PlayedFile::Source;
        stretch.appliedTempoPercent = 0;
    }
    if (stretch.appliedTempoPercent != 0) restoreSourceFile(context, tempo, deck);
    if (!deck.streams.channel() || stretch.appliedTempoPercent != 0) {
        endChange(context, tempo, deck);
        showHeardTempo(tempo, deck);
        context.warn("Tempo not changed: " + deck.filePath + " cannot be opened");
        return;
    }
    startJob(context, tempo, deck, tempo.pitchOf(deck).tempoPercent);
    context.heartbeat.enableWatchdogUnlessHeld();
    context.refresh();
}

bool restoreSourceFile(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    if (!deck::fileExists(deck.filePath)) return false;
    if (!swapChannel(context, deck, deck.filePath, {}, sourcePosition(deck)))
        return false;
    stretch.played = PlayedFile::Source;
    stretch.appliedTempoPercent = 0;
    refreshAfterSwap(context, tempo, deck, deck.filePath);
    return true;
}

void refreshAfterSwap(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck,
                      const std::string& path) {
    const audio::Handle channel = deck.streams.channel();
    const double seconds = context.engine.bytesToSeconds(channel, context.engine.length(channel));
    deck.lengthMs = static_cast<std::int32_t>(std::lround(std::max(seconds, 0.0) * 1000));
    deck::call(context.hooks.trackMeasured, deck);
    deck.lengthText = deck::formatTime(deck.lengthMs / 1000.0);
    // Not through the deck's end-position refresh: that lets pending events run, in the middle
    // of a swap.
    deck.digitShown = {};
    deck::refreshDigits(deck, 1, deck.lengthMs / 1000.0);
    // A paused deck has no tick to show where it stands on the new length.
    if (deck.transport != deck::Transport::Stopped) {
        deck::showPosition(deck, deck.streams.heardSeconds());
        deck::call(context.hooks.positionSet, deck);
    }
    if (tempo.fileSwapped) tempo.fileSwapped(deck, path);
    context.refresh();
}

void abortTempoChange(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    if (stretch.job) endChange(context, tempo, deck);
    stretch.played = PlayedFile::Source;
    stretch.appliedTempoPercent = 0;
    DeckPitch& pitch = tempo.pitchOf(deck);
    pitch.tempoPos = kTempoRootPos;
    pitch.tempoPercent = 0;
    pitch.tempoLabel.clear();
}

void showHeardTempo(TempoState& tempo, deck::DeckState& deck) {
    const int heard = tempo.stretchOf(deck).appliedTempoPercent;
    DeckPitch& pitch = tempo.pitchOf(deck);
    pitch.tempoPercent = heard;
    pitch.tempoPos = tempoPosFor(heard);
    pitch.tempoLabel.clear();
    tempo.of(deck).tempoTip = tempoTipFor(heard);
    deck.tempoRootText = std::to_string(heard) + " %";
}

void pollTempoChange(deck::DeckContext& context, TempoState& tempo, deck::DeckState& deck) {
    DeckStretch& stretch = tempo.stretchOf(deck);
    if (!stretch.job) return;
    if (!stretch.previewTried && stretch.job->excerptDone() && !stretch.job->done())
        startPreview(context, tempo, deck);
    if (!stretch.job->done()) return;
    // Ours now: whatever the user does while the swap lets events run cannot free it under us.
    const std::unique_ptr<StretchJob> job = std::move(stretch.job);
    std::string failure;
    {
        const BeatPause pause(context.heartbeat);
        failure = job->outcome().ok ? swapToStretched(context, tempo, deck, *job)
                                    : keepSource(context, tempo, deck, *job);
    }
    endChange(context, tempo, deck);
    if (failure.empty()) return;
    showHeardTempo(tempo, deck);
    // After the change has ended: the box waits for the user while the program runs on.
    context.warn("Tempo not changed: " + failure);
}

} // namespace corvala::tempo
