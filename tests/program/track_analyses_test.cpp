// The background analysis in the program: a track loaded without a BPM in its list shows the
// analysed one once the job is done; the analysis is stored and read back by the next run; a
// track with a BPM in its list keeps it; the adder queues what it lists.

#include "deck/DeckOperations.h"
#include "library/LibraryAdder.h"
#include "support/AppHarness.h"
#include "support/Rhythms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace corvala;
using namespace corvala::testing;

namespace {

constexpr int kRate = 44100;

// Writes a 20-second stereo 16-bit WAV of a four-to-the-floor rhythm at the given BPM, the length
// the first test's duration check expects.
std::string writeRhythm(const TempDir& dir, const std::string& name, double bpm) {
    const std::string path = dir.file(name);
    writeAudio(path, FixtureFormat::Wav16, kRate, 2,
               rhythm({name, bpm, Groove::FourToTheFloor, 0.5, 7, 3}, kRate, 20));
    return path;
}

} // namespace

TEST(TrackAnalyses, ALoadedTrackWithoutBpmShowsTheAnalysedOne) {
    AppHarness app;
    const std::string song = writeRhythm(app.dir, "song.wav", 124);
    auto& deck = app.context.deck(1);
    deck::loadDeckEntry(app.context, deck, cueEntry(song, "Song", "00:20.000"));
    // waitAll runs the queued analysis jobs to their end, so the deck's BPM is set before the
    // checks.
    app.clock.jobs().waitAll();
    // A 4% tolerance, about 4.96 BPM at 124, while the shown text must still round to exactly 124.
    EXPECT_NEAR(deck.bpmRoot, 124, 124 * 0.04);
    EXPECT_EQ(deck.bpmText, "124");
    const auto* known = app.context.analyses.find(song);
    ASSERT_TRUE(known);
    EXPECT_NEAR(known->durationS, 20, 0.01);
    // The finished analysis is also written to the store file under the data path.
    EXPECT_TRUE(std::filesystem::exists(app.context.dataPath("list/analysis.db")));
}

TEST(TrackAnalyses, TheNextRunReadsTheStoreInsteadOfAnalysingAgain) {
    TempDir data;
    const std::string song = writeRhythm(data, "song.wav", 132);
    analysis::TrackAnalysis first;
    {
        AppHarness app;
        // The data root points at the shared temporary folder, so the store written here outlives
        // this first harness.
        app.context.dataRoot = data.path().string();
        // The store path is taken from a callable, so each TrackAnalyses reads and writes the file
        // it names.
        program::TrackAnalyses analyses(app.clock, [&] { return app.context.dataPath("list/analysis.db"); });
        analyses.request(song);
        app.clock.jobs().waitAll();
        ASSERT_TRUE(analyses.find(song));
        // Copied out before the scope ends and the first harness is destroyed.
        first = *analyses.find(song);
    }
    // The file is now unreadable as audio but unchanged in size and time: only the store can
    // answer, and it does.
    AppHarness app;
    // A new harness whose analyses read the same store file the first run wrote.
    program::TrackAnalyses analyses(app.clock, [&] { return data.file("list/analysis.db"); });
    const auto stamp = std::filesystem::last_write_time(song);
    {
        // Overwrites the first 4 bytes in place, so the size stays the same; the write time is
        // then put back to what it was.
        std::fstream file(song, std::ios::in | std::ios::out | std::ios::binary);
        file.write("JUNK", 4);
    }
    std::filesystem::last_write_time(song, stamp);
    analyses.request(song);
    app.clock.jobs().waitAll();
    ASSERT_TRUE(analyses.find(song));
    // The answer must equal the first run's analysis, which only the store can still give.
    EXPECT_EQ(*analyses.find(song), first);
}

TEST(TrackAnalyses, ABpmFromTheListIsKept) {
    AppHarness app;
    const std::string song = writeRhythm(app.dir, "song.wav", 140);
    auto entry = cueEntry(song, "Song", "00:20.000");
    // The list's BPM is half the rhythm's 140; the deck must show the list value with its decimals
    // dropped.
    entry.bpm = "070.0";
    auto& deck = app.context.deck(2);
    deck::loadDeckEntry(app.context, deck, entry);
    app.clock.jobs().waitAll();
    EXPECT_EQ(deck.bpmText, "070");
    // The track is analysed and stored even though its listed BPM is what the deck shows.
    EXPECT_TRUE(app.context.analyses.find(song));
}

TEST(TrackAnalyses, EveryFileTheAdderListsIsQueued) {
    AppHarness app;
    const std::string folder = app.dir.file("music");
    std::filesystem::create_directories(folder);
    writeRhythm(app.dir, "music/one.wav", 100);
    writeRhythm(app.dir, "music/two.wav", 150);
    std::ofstream(folder + "/notes.txt") << "not music";
    library::AdderState& adder = app.context.library.adder;
    adder.folder = folder;
    adder.listName = "Evening";
    adder.list = &app.context.library.list;
    // The text file is listed on purpose, next to the two audio files.
    for (const char* name : {"one.wav", "two.wav", "notes.txt"}) adder.items.push_back({name});
    library::beginRun(adder, false);
    // Starting the run must succeed before any file can be added.
    ASSERT_EQ(library::startFolderRun(adder, app.context.library.catalog,
                                      app.context.library.selectedListRow),
              library::RunStart::Started);
    // Each call adds one listed file until the adder reports the run finished; the queued analyses
    // are then run to their end.
    while (!library::addNextFile(adder, app.engine).finished) {}
    app.clock.jobs().waitAll();
    for (const char* name : {"one.wav", "two.wav"})
        EXPECT_TRUE(app.context.analyses.find(folder + "/" + name)) << name;
    // The text file is added to no analysis, so only audio files are queued.
    EXPECT_FALSE(app.context.analyses.find(folder + "/notes.txt"));
}

TEST(TrackAnalyses, StoppingLeavesNoJobAndAnUnfinishedTrackForLater) {
    AppHarness app;
    const std::string song = writeRhythm(app.dir, "song.wav", 110);
    program::TrackAnalyses analyses(app.clock, [&] { return app.context.dataPath("list/analysis.db"); });
    analyses.request(song);
    // Stopping right after the request has to finish the job at once, leaving nothing running.
    analyses.stop();
    EXPECT_TRUE(analyses.job().finished());
    // The track left unanalysed by the stop is analysed in full on a later request.
    analyses.request(song);
    app.clock.jobs().waitAll();
    EXPECT_TRUE(analyses.find(song));
}
