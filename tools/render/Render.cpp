#include "render/Render.h"

#include "audio/AudioEngine.h"
#include "automix/Automix.h"
#include "automix/AutomixTimers.h"
#include "automix/SlideTime.h"
#include "cue/CueEdits.h"
#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "deck/TimeFormat.h"
#include "program/Program.h"
#include "render/CueListFile.h"
#include "render/OutputCheck.h"
#include "render/PlayableEntries.h"
#include "render/Printable.h"
#include "render/WavWriter.h"

#include <chrono>
#include <cmath>
#include <ostream>

namespace corvala::render {

namespace {

constexpr int kStepMs = 1000;
constexpr double kFramesPerMs = 44.1;

std::string clockText(std::int64_t ms) {
    return deck::formatTime(double(ms) / 1000.0);
}

class Session {
  public:
    Session(const RenderOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {
        engine_.init(audio::kDefaultDevice);
        context_.outputDevice = engine_.currentDevice();
        context_.layoutSettled = context_.startupComplete = true;
        // A waveform scan runs in wall time and its end sets the trim: the same mix would come
        // out louder or softer with the machine's speed. Without waveforms nothing is measured
        // and every track plays at full trim.
        context_.waveSwitches.showWave = false;
        auto say = [this](const std::string& text) {
            err_ << "corvala-render: " << printable(text) << "\n";
        };
        context_.ui.warn = say;
        context_.ui.inform = say;
        context_.ui.ask = [say](const std::string& text) {
            say(text);
            return false;
        };
    }

    std::optional<RenderSummary> run();

  private:
    bool prepare();
    bool startRecording();
    void startUp();
    void watchMixes();
    bool idle();
    void renderUntilDone();
    // Songs to mix out: as asked, else every entry that plays once.
    int target() const { return options_.songs.value_or(listed_ - entries_.dropped()); }
    bool finishFile();

    const RenderOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    audio::AudioEngine engine_{{.manualClock = true}};
    context::VirtualClock clock_{&engine_};
    program::Program context_{engine_, clock_};
    WavWriter writer_;
    RenderSummary summary_;
    PlayableEntries entries_{context_, err_};
    int listed_ = 0; // entries in the cue list as read
};

bool Session::prepare() {
    if (!readCueList(options_.cueList, context_.cue.list, err_)) return false;
    const std::string overwrite =
        overwriteProblem(options_.output, options_.cueList, context_.cue.list.entries);
    if (!overwrite.empty()) {
        err_ << "corvala-render: " << overwrite << "\n";
        return false;
    }
    listed_ = static_cast<int>(context_.cue.list.entries.size());
    if (!entries_.checkStartup()) {
        err_ << "corvala-render: the cue list has no song that can be played\n";
        return false;
    }
    auto& automix = context_.automix;
    automix.randomOrder = options_.random;
    if (options_.slideSeconds)
        automix::setCustomText(context_, std::to_string(*options_.slideSeconds));
    return true;
}

bool Session::startRecording() {
    if (const std::string problem = writer_.open(options_.output); !problem.empty()) {
        err_ << "corvala-render: cannot write " << options_.output << ": " << problem << "\n";
        return false;
    }
    if (!engine_.recordInit(audio::kDefaultDevice) ||
        !engine_.recordStart(44100, 2, 0, [this](const std::int16_t* samples, int frames) {
            return writer_.write(samples, frames);
        })) {
        err_ << "corvala-render: the engine refused to record its output\n";
        return false;
    }
    return true;
}

// As the program starts: deck 1 and deck 2 take the first two entries, entry 1 is selected.
void Session::startUp() {
    auto& cue = context_.cue;
    const auto loads = cue::startupLoads(0, static_cast<int>(cue.list.entries.size()));
    for (auto [deckNumber, row] : {std::pair{1, loads.deck1Row}, std::pair{2, loads.deck2Row}}) {
        if (row == 0) continue;
        cue.selectedCueRow = row;
        deck::loadDeck(context_, context_.deck(deckNumber));
    }
    cue.selectedCueRow = loads.selectedRow;
    cue.moveMode = true;
}

void Session::watchMixes() {
    auto& automix = context_.automix;
    automix.onMixStarted = [this](int incoming) {
        const auto& in = context_.deck(incoming);
        const auto& out = context_.otherDeck(in);
        out_ << clockText(clock_.nowMs()) << "  mix " << summary_.mixes + 1 << ": "
             << printable(in.title) << " (deck " << incoming << ") with " << printable(out.title)
             << "\n";
    };
    // The songs mixed out, the outgoing one while its crossfade runs, and the incoming one: when
    // they are all that was asked for, no next song follows and the render ends.
    automix.nextMayFollow = [this](int) {
        const int outgoing = context_.automix.mixRunning ? 1 : 0;
        return summary_.songs + outgoing + 1 < target();
    };
    automix.onMixFinished = [this](int incoming) {
        ++summary_.mixes;
        ++summary_.songs;
        if (summary_.songs < target() && automix::nextSongTimer(context_).isActive())
            entries_.checkNextSong(context_.deck(incoming));
        // Checking the next song can lower the target to the songs already mixed out.
        if (summary_.songs >= target())
            writer_.limitFrames(std::llround(double(clock_.nowMs()) * kFramesPerMs));
    };
}

// Nothing sounds, no mix runs and no song is on its way: the last song ended by itself.
bool Session::idle() {
    const bool sounding =
        deck::deckSounding(context_.deck(1)) || deck::deckSounding(context_.deck(2));
    return !sounding && !context_.automix.mixRunning &&
           !automix::nextSongTimer(context_).isActive();
}

void Session::renderUntilDone() {
    while (summary_.songs < target() && writer_.failure().empty()) {
        clock_.advance(kStepMs);
        // The step may have finished the last mix asked for; a song that ended during that
        // crossfade is not one more.
        if (summary_.songs < target() && idle()) {
            ++summary_.songs;
            out_ << clockText(clock_.nowMs()) << "  the last song ended by itself\n";
            break;
        }
    }
}

// A write that fails (a full disk) ends the render as a failure, and the file keeps, as a valid
// WAV, the mix up to where it broke off.
bool Session::finishFile() {
    const std::string closing = writer_.close();
    const std::string& problem = writer_.failure().empty() ? closing : writer_.failure();
    if (problem.empty()) return true;
    const double seconds = double(writer_.framesWritten()) / 44100.0;
    err_ << "corvala-render: writing " << options_.output << " failed after "
         << deck::formatTime(seconds) << " of the mix: " << problem << "\n"
         << "corvala-render: " << options_.output << " keeps the mix up to there\n";
    return false;
}

std::optional<RenderSummary> Session::run() {
    const auto began = std::chrono::steady_clock::now();
    if (!prepare() || !startRecording()) return std::nullopt;
    watchMixes();
    startUp();
    deck::DeckState& first = context_.deck(1);
    deck::pressBigPlay(context_, first);
    if (!first.streams.channel()) {
        err_ << "corvala-render: deck 1 could not start " << printable(first.filePath) << "\n";
        return std::nullopt;
    }
    out_ << clockText(0) << "  play: " << printable(first.title) << " (deck 1)\n";
    renderUntilDone();
    engine_.recordFree();
    if (!finishFile()) return std::nullopt;
    summary_.audioSeconds = double(writer_.framesWritten()) / 44100.0;
    summary_.skipped = entries_.dropped();
    summary_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return summary_;
}

} // namespace

std::optional<RenderSummary> renderMix(const RenderOptions& options, std::ostream& out,
                                       std::ostream& err) {
    Session session(options, out, err);
    auto summary = session.run();
    if (!summary) return std::nullopt;
    const double speed =
        summary->wallSeconds > 0 ? summary->audioSeconds / summary->wallSeconds : 0;
    out << "songs: " << summary->songs << ", mixes: " << summary->mixes
        << ", length: " << deck::formatTime(summary->audioSeconds);
    if (summary->skipped > 0) out << ", skipped: " << summary->skipped;
    out << "\nwritten " << options.output << " in " << deck::fixedDecimals(summary->wallSeconds, 2)
        << " s (" << deck::fixedDecimals(speed, 1) << " x real time)\n";
    return summary;
}

} // namespace corvala::render
