// Two hours of automix on the virtual clock with a user who never leaves the program alone: MIX
// presses, holds, clicks on the level numbers, view switches, a window that keeps settling, the
// idle deck reloaded, songs added to the cue list, and a restart every twenty minutes. The air
// must never fall silent for more than a second, the songs must follow the cue list's order, and
// the cue list and library files must read back as they were saved.

#include "automix/AutomixHarness.h"
#include "automix/MixLevels.h"
#include "cue/CueModel.h"
#include "deck/DeckTicker.h"
#include "library/LibraryModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace corvala;
using corvala::testing::AutomixHarness;
using corvala::testing::levels::kWindowFrames;

namespace {

constexpr std::int64_t kProgramMs = 2 * 60 * 60 * 1000;
constexpr std::int64_t kLifeMs = 20 * 60 * 1000; // then the program is quit and started again
constexpr double kHeard = 0.02;                  // a song's level counted as heard
constexpr int kGoneWindows = 50;                 // below that for 0.5 s: the song has gone
constexpr int kMostQuietWindows = 100;           // 1 s of silence at most
constexpr int kSureWindows = 5;

// Lengths around the 8 s slide (just under and over it) between long songs. Songs added during
// the run take the lengths after these, in turn.
const std::vector<int> kSongMs = {30000, 8200, 45000, 7500, 8500, 20000, 12000};
const std::vector<int> kAddedMs = {9000, 25000, 8000};

// The master output in 10 ms windows, kept only as what the checks need: the longest silence
// and the order in which songs came to be heard. Song k (0-based) is a sine of 500 (k + 1) Hz.
class AirWatch {
  public:
    explicit AirWatch(int songs) : heardWindows_(std::size_t(songs), 0), gone_(std::size_t(songs)) {
        for (int k = 0; k < songs; ++k)
            for (int i = 0; i < kWindowFrames; ++i) {
                const double phase = 2 * std::numbers::pi * 500.0 * (k + 1) * i / 44100.0;
                cos_.push_back(std::cos(phase));
                sin_.push_back(std::sin(phase));
            }
        std::fill(gone_.begin(), gone_.end(), kGoneWindows);
    }

    void take(const std::int16_t* samples, int frames) {
        for (int i = 0; i < frames; ++i) {
            window_.push_back(float(samples[2 * i] + samples[2 * i + 1]) / 65536.0f);
            if (int(window_.size()) == kWindowFrames) closeWindow();
        }
    }
    // A restart: the program is gone for a moment, and the next one starts the list anew.
    void restart() {
        window_.clear();
        quietRun_ = 0;
        airStarted_ = false;
        std::fill(gone_.begin(), gone_.end(), kGoneWindows);
        std::fill(heardWindows_.begin(), heardWindows_.end(), 0);
        onsets_.push_back(-1);
    }

    int longestQuiet() const { return longestQuiet_; }
    // Each song as it came to be heard, -1 for a restart.
    const std::vector<int>& onsets() const { return onsets_; }

  private:
    void closeWindow() {
        double sum = 0;
        for (float s : window_)
            sum += double(s) * s;
        const bool quiet = std::sqrt(sum / kWindowFrames) < 0.05;
        airStarted_ = airStarted_ || !quiet;
        quietRun_ = quiet && airStarted_ ? quietRun_ + 1 : 0;
        longestQuiet_ = std::max(longestQuiet_, quietRun_);
        for (std::size_t k = 0; k < gone_.size(); ++k)
            noteSong(k, level(k));
        window_.clear();
    }
    double level(std::size_t k) const {
        double re = 0, im = 0;
        for (int i = 0; i < kWindowFrames; ++i) {
            const std::size_t at = k * kWindowFrames + std::size_t(i);
            re += window_[std::size_t(i)] * cos_[at];
            im += window_[std::size_t(i)] * sin_[at];
        }
        return 2 * std::hypot(re, im) / kWindowFrames / 0.5;
    }
    // A song counts as come once heard for kSureWindows in a row: the click of another song's
    // end spreads over every pitch for a window or two.
    void noteSong(std::size_t k, double level) {
        if (level < kHeard) {
            heardWindows_[k] = 0;
            if (gone_[k] < kGoneWindows) ++gone_[k];
            return;
        }
        if (gone_[k] < kGoneWindows) {
            gone_[k] = 0; // still being heard
            return;
        }
        if (++heardWindows_[k] < kSureWindows) return;
        onsets_.push_back(int(k));
        gone_[k] = 0;
        heardWindows_[k] = 0;
    }

    std::vector<double> cos_, sin_;
    std::vector<float> window_;
    std::vector<int> heardWindows_;
    std::vector<int> gone_; // windows each song has been below the heard level
    std::vector<int> onsets_;
    int quietRun_ = 0, longestQuiet_ = 0;
    bool airStarted_ = false;
};

class Soak {
  public:
    Soak() : air_(int(kSongMs.size() + kAddedMs.size())) {
        for (std::size_t k = 0; k < kSongMs.size() + kAddedMs.size(); ++k) {
            const int ms = k < kSongMs.size() ? kSongMs[k] : kAddedMs[k - kSongMs.size()];
            paths_.push_back(
                corvala::testing::writeSine(shared_, "song" + std::to_string(k + 1) + ".wav",
                                            corvala::testing::FixtureFormat::Wav16, 44100, 2,
                                            441LL * ms / 10, 500.0 * double(k + 1)));
        }
        for (std::size_t k = 0; k < kSongMs.size(); ++k)
            addToCueList(k);
        library_.name = "Soak";
        for (std::size_t k = 0; k < paths_.size(); ++k)
            library_.entries.push_back({.path = paths_[k],
                                        .title = "Song " + std::to_string(k + 1),
                                        .duration = "00:30.000"});
        libraryCatalog_.entries.push_back({.name = "Soak"});
        EXPECT_TRUE(library::saveList(listFolder(), library_, libraryCatalog_, 1).ok);
        cueCatalog_.names = {"Cue 1"};
        EXPECT_TRUE(cue::saveCueList(listFolder(), cueList_, cueCatalog_, 1).ok);
    }

    void run() {
        for (std::int64_t lifeStart = 0; lifeStart < kProgramMs; lifeStart += kLifeMs) {
            startProgram();
            if (::testing::Test::HasFatalFailure()) return;
            while (run_->clock.nowMs() < kLifeMs)
                act();
            quitProgram();
        }
    }

    const AirWatch& air() const { return air_; }
    // The cue-list row of each song heard, in order; what was listed when it was loaded.
    int rowOf(int song) const { return song + 1; }
    int listedAtStart() const { return int(kSongMs.size()); }
    int added() const { return added_; }

  private:
    std::filesystem::path listFolder() const { return shared_.path() / "list"; }

    void addToCueList(std::size_t k) {
        cueList_.entries.push_back(
            corvala::testing::cueEntry(paths_[k], "Song " + std::to_string(k + 1), "00:30.000"));
    }

    // The program starts over the data folder: its lists read back as they were saved.
    void startProgram() {
        run_ = std::make_unique<AutomixHarness>();
        AutomixHarness& run = *run_;
        run.context.dataRoot = shared_.path().string();
        auto& cue = run.context.cue;
        ASSERT_TRUE(cue::readCueCatalog(listFolder(), cue.catalog));
        ASSERT_EQ(cue::openCueList(listFolder(), cue.catalog, 1, cue.list), cue::CueOpen::Opened);
        ASSERT_EQ(cue.list.entries, cueList_.entries);
        library::ListCatalog catalog;
        library::LibraryList library;
        ASSERT_TRUE(library::readCatalog(listFolder(), catalog).ok);
        ASSERT_EQ(library::openList(listFolder(), catalog, 1, library).outcome,
                  library::OpenOutcome::Opened);
        ASSERT_EQ(library.entries, library_.entries);
        run.setSlideSeconds(8);
        run.startUp();
        run.engine.recordInit(audio::kDefaultDevice);
        run.engine.recordStart(44100, 2, 0, [this](const std::int16_t* samples, int frames) {
            air_.take(samples, frames);
            return true;
        });
        run.playDeck1();
    }

    void quitProgram() {
        run_->engine.recordFree();
        run_.reset();
        air_.restart();
    }

    // Plays on to a random moment, then does what a restless user does there.
    void act() {
        AutomixHarness& run = *run_;
        const std::int64_t until = run.clock.nowMs() + pick(200, 30000);
        while (run.clock.nowMs() < until) {
            run.clock.advance(50);
            endDueHolds();
        }
        switch (pick(0, 7)) {
        case 0:
            pressMix();
            break;
        case 1:
            holdRamp(/*byLevelClick=*/true);
            break;
        case 2:
            holdRamp(/*byLevelClick=*/false);
            break;
        case 3:
            switchView();
            break;
        case 4:
            settleWindow();
            break;
        case 5:
            reloadIdleDeck();
            break;
        case 6:
            addSong();
            break;
        default:
            break; // the user only listens
        }
    }

    void pressMix() {
        if (!run_->context.automix.mixRunning) automix::requestMix(run_->context);
    }
    // A hold ends by F4 a moment later, unless the end of the outgoing song ended it first.
    void holdRamp(bool byLevelClick) {
        automix::AutomixState& a = run_->context.automix;
        if (!a.mixRunning || a.mixPaused) return;
        if (byLevelClick)
            automix::pauseRamp(run_->context);
        else
            automix::pauseMix(run_->context);
        holdEndsAt_ = run_->clock.nowMs() + pick(200, 4000);
    }
    void endDueHolds() {
        if (holdEndsAt_ < 0 || run_->clock.nowMs() < holdEndsAt_) return;
        holdEndsAt_ = -1;
        if (run_->context.automix.mixPaused) automix::pauseMix(run_->context);
    }
    // The views tell the automix whether the cue list and the platters are on screen.
    void switchView() {
        automix::AutomixState& a = run_->context.automix;
        a.cueViewShown = !a.cueViewShown;
        a.platterViewsShown = !a.platterViewsShown;
    }
    // A view switch, an edge drag or the start: the window is laid out again for a while.
    void settleWindow() {
        auto& context = run_->context;
        context.layoutSettled = false;
        run_->clock.advance(pick(100, 3000));
        context.layoutSettled = true;
    }
    // The user loads the idle deck again with the song it holds.
    void reloadIdleDeck() {
        auto& context = run_->context;
        for (deck::DeckState& deck : context.decks) {
            if (deck::deckSounding(deck) || deck.transport != deck::Transport::Stopped ||
                context.automix.mixRunning || deck.filePath.empty())
                continue;
            for (const cue::CueEntry& entry : context.cue.list.entries)
                if (entry.path == deck.filePath) {
                    deck::loadDeckEntry(context, deck, entry);
                    return;
                }
        }
    }
    // A song added at the end of the cue list, saved as the program saves it.
    void addSong() {
        if (added_ >= int(kAddedMs.size())) return;
        addToCueList(kSongMs.size() + std::size_t(added_++));
        auto& cue = run_->context.cue;
        cue.list.entries = cueList_.entries;
        ASSERT_TRUE(cue::saveCueList(listFolder(), cue.list, cue.catalog, 1).ok);
    }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    corvala::testing::TempDir shared_;
    std::vector<std::string> paths_;
    cue::CueList cueList_;
    cue::CueCatalog cueCatalog_;
    library::LibraryList library_;
    library::ListCatalog libraryCatalog_;
    AirWatch air_;
    std::unique_ptr<AutomixHarness> run_;
    std::int64_t holdEndsAt_ = -1;
    int added_ = 0;
    std::mt19937 random_{20261214};
};

TEST(AutomixSoak, TwoHoursOfARestlessUserNeverLeaveTheAirSilentOrTheListOutOfOrder) {
    Soak soak;
    soak.run();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_LE(soak.air().longestQuiet(), kMostQuietWindows);

    // Each song heard is the one after the song before it, entry 1 after the last; a restart
    // starts the list again at entry 1.
    const std::vector<int>& onsets = soak.air().onsets();
    int songsHeard = 0, previous = -1;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const int song = onsets[i];
        if (song < 0) {
            previous = -1;
            continue;
        }
        ++songsHeard;
        const int row = soak.rowOf(song);
        if (previous < 0) {
            EXPECT_EQ(row, 1) << "first song after a start, onset " << i << " of " << onsets.size()
                              << ", before it " << (i >= 2 ? onsets[i - 2] : -9) << " "
                              << (i >= 1 ? onsets[i - 1] : -9);
        } else {
            const int before = soak.rowOf(previous);
            const bool next = row == before + 1;
            const bool wrapped = row == 1 && before >= soak.listedAtStart();
            EXPECT_TRUE(next || wrapped)
                << "row " << row << " after row " << before << ", onset " << i;
        }
        previous = song;
    }
    EXPECT_GT(songsHeard, 300);
}

} // namespace
