#include "tempo/BpmDetection.h"

#include "audio/AudioEngine.h"
#include "library/TrackFacts.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace corvala::tempo {

namespace {

constexpr const char* kNoBpmTip = "No BPM finded...";
constexpr const char* kRootText = "\ntempo root";
// How long the one-file detection lets the job work before it lets events run again.
constexpr std::chrono::milliseconds kNowWaitStep{10};

bool fileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Seconds of the deck's source file, which the detection reads, whatever file the channel plays.
double startSecondsOf(deck::DeckContext&, const deck::DeckState& deck) {
    if (deck.transport == deck::Transport::Stopped) return 0;
    const double seconds = deck.streams.heardSeconds() * deck.streams.timeline().sourcePerDeck;
    return seconds > 0 ? seconds : 0;
}

void restoreCaption(context::AppContext& context) {
    context.setStatus(context.statusLine);
}

// A caption of the excerpt's write; its end gives the caption back with `done` in front.
void showExcerptCaption(context::AppContext& context, const std::string& caption,
                        const std::string& done) {
    if (caption.empty()) {
        restoreCaption(context);
        context.windowCaption = done + context.windowCaption;
    } else {
        context.windowCaption = caption;
    }
    context.refresh();
}

void showNoBpm(deck::DeckState& deck, DeckBpm& state, const std::string& why) {
    deck.bpmRoot = 0;
    deck.bpmText = bpmLabel(0);
    state.tempoTip = why.empty() ? kNoBpmTip : std::string(kNoBpmTip) + "\n" + why;
    deck.tempoRootText = kRootText;
}


// The result belongs to the file the job read: when the deck has loaded another one meanwhile,
// the lists still get it but the deck's texts stay with the new track.
void takeBpm(deck::DeckContext& context, library::LibraryState& library, DeckBpm& state,
             deck::DeckState& deck) {
    state.poll->stop();
    const std::unique_ptr<BpmJob> job = std::move(state.bpmJob);
    const BpmOutcome& outcome = job->outcome();
    const bool sameFile = deck.filePath == job->source();
    restoreCaption(context);
    if (!fileExists(job->source()) || !outcome.found) {
        if (sameFile) showNoBpm(deck, state, fileExists(job->source()) ? outcome.failure : "");
    } else {
        const float bpm = normaliseBpm(outcome.toolBpm, false);
        const std::string text = library::bpmText(bpm);
        if (sameFile) showBpm(deck, state, bpm, text);
        context.windowCaption = "BPM detected : " + text;
        storeBpm(context, library, job->source(), text);
    }
    state.toolBusy = false;
    context.refresh();
}

} // namespace

void showBpm(deck::DeckState& deck, DeckBpm& state, float bpm, const std::string& text) {
    deck.bpmRoot = bpm;
    deck.bpmText = bpmLabel(bpm);
    state.tempoTip = "Root BPM: " + text;
    deck.tempoRootText = deck.id.number == 2 ? text : kRootText;
}

std::string bpmExcerptPath(const context::AppContext& context, int deckNumber) {
    return context.dataPath(deckNumber == 2 ? "temp/rectmpi2.wav" : "temp/rectmpi.wav");
}

void detectBpm(deck::DeckContext& context, library::LibraryState& library, TempoState& tempo,
               deck::DeckState& deck) {
    DeckBpm& state = tempo.of(deck);
    if (state.toolBusy || !fileExists(deck.filePath)) return;
    state.toolBusy = true;
    state.excerptStartSec = startSecondsOf(context, deck);
    state.excerptSeconds = kBpmExcerptSeconds;
    context.windowCaption = "Loading file ..." + context.windowCaption;
    const auto look = [&context, &library, &state, &deck] {
        if (state.bpmJob && state.bpmJob->done()) takeBpm(context, library, state, deck);
    };
    JobReports reports;
    reports.caption = [&context](WavMode, const std::string& caption) {
        showExcerptCaption(context, caption, "File temp converted ...");
    };
    reports.stepped = look;
    state.bpmJob = std::make_unique<BpmJob>(
        context.engine, context.clock,
        TempWavRequest{deck.filePath, bpmExcerptPath(context, deck.id.number), deck.mono,
                       WavMode::Excerpt, state.excerptStartSec, state.excerptSeconds,
                       deck.id.number},
        std::move(reports), tempo.toolLimit);
    if (!state.poll) state.poll = context.clock.makeTimer(kBpmPollMs, false, look);
    state.poll->start();
    context.refresh();
}

void storeBpm(deck::DeckContext& context, library::LibraryState& library, const std::string& path,
              const std::string& bpmText) {
    const std::string listFolder = context.dataPath("list");
    bool cueChanged = false, listChanged = false;
    for (auto& entry : context.cue.list.entries)
        if (entry.path == path) entry.bpm = bpmText, cueChanged = true;
    for (auto& entry : library.list.entries)
        if (entry.path == path) entry.bpm = bpmText, listChanged = true;
    // A save of a list rewrites its file and the catalog: only a list that changed is saved.
    if (listChanged)
        library::saveList(listFolder, library.list, library.catalog, library.selectedListRow);
    if (cueChanged)
        cue::saveCueList(listFolder, context.cue.list, context.cue.catalog,
                         context.cue.selectedCueListRow);
}

float detectBpmNow(deck::DeckContext& context, TempoState& tempo, const std::string& path) {
    using namespace std::chrono_literals;
    // Deck 1's own detection and tempo change write the same excerpt: this one waits for them, with
    // the program running on meanwhile.
    const DeckBpm& deckOne = tempo.decks[0];
    const DeckStretch& stretchOne = tempo.stretches[0];
    const auto excerptBusy = [&] {
        const StretchJob* job = stretchOne.job.get();
        return (deckOne.bpmJob && !deckOne.bpmJob->done()) ||
               (job && job->request().excerpt && !job->excerptDone());
    };
    while (excerptBusy()) {
        context.clock.processEvents();
        std::this_thread::sleep_for(2ms);
    }
    const std::string caption = context.windowCaption;
    context.windowCaption = "Loading file ..." + caption;
    // The events let run meanwhile may press a deck's "find": it waits until this one is done.
    const std::array<bool, 2> wasBusy{tempo.decks[0].toolBusy, tempo.decks[1].toolBusy};
    for (auto& state : tempo.decks)
        state.toolBusy = true;
    JobReports reports;
    reports.caption = [&context, caption](WavMode, const std::string& text) {
        context.windowCaption = text.empty() ? caption : text;
        context.refresh();
    };
    BpmJob job(context.engine, context.clock,
               TempWavRequest{path, bpmExcerptPath(context, 1), context.deck(1).mono,
                              WavMode::Excerpt, 0, kBpmExcerptSeconds},
               std::move(reports), tempo.toolLimit);
    tempo.nowJob = &job;
    // Woken by the job's end, not a tick later.
    while (!job.done()) {
        context.clock.processEvents();
        job.waitDone(kNowWaitStep);
    }
    tempo.nowJob = nullptr;
    for (std::size_t i = 0; i < wasBusy.size(); ++i)
        tempo.decks[i].toolBusy = wasBusy[i];
    context.windowCaption = caption;
    return job.outcome().found ? normaliseBpm(job.outcome().toolBpm, true) : 0;
}

void cancelDeckTool(TempoState& tempo, const deck::DeckState& deck) {
    if (BpmJob* job = tempo.of(deck).bpmJob.get()) job->cancel();
    if (StretchJob* job = tempo.stretchOf(deck).job.get()) job->cancel();
}

void cancelBpmNow(TempoState& tempo) {
    if (BpmJob* job = tempo.nowJob.load()) job->cancel();
}

void stopBpmJobs(TempoState& tempo) {
    cancelBpmNow(tempo);
    for (DeckBpm& state : tempo.decks) {
        if (state.poll) state.poll->stop();
        state.bpmJob.reset();
        state.toolBusy = false;
    }
    for (DeckStretch& stretch : tempo.stretches) {
        if (stretch.poll) stretch.poll->stop();
        stretch.job.reset();
    }
}

} // namespace corvala::tempo
