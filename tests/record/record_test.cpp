// Recording the mix on the virtual clock: the file's name and header, the Record list it joins,
// a header that counts the audio while the recording runs, a recording that survives its
// program being killed, and a disk that fills up.

#include "record/RecManager.h"
#include "record/RecordList.h"
#include "record/RecordName.h"
#include "record/RecordRepair.h"
#include "record/Recording.h"
#include "support/AppHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>

using namespace corvala;
namespace fs = std::filesystem;
using corvala::testing::le32;

namespace {

// The frames libsndfile reads from a WAV file; -1 when it does not open it.
std::int64_t wavFrames(const std::string& path) {
    // sf_open in read mode fills this struct, which starts zeroed so its format field is 0.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    // -1 fails every frame range check in the tests below.
    if (!file) return -1;
    sf_close(file);
    // info is a local struct, so reading it after sf_close is still valid.
    return info.frames;
}

// One second of 16-bit stereo is kRate × 4 = 176,400 bytes, which is the byte arithmetic used
// throughout.
constexpr std::int64_t kRate = 44100;

// The harness supplies context, the virtual clock, the temporary folder dir and the captured
// messages.
class Recording : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // A fresh RecordDesk is built from the context on each call and handed to the record
    // functions.
    record::RecordDesk desk() { return context.recordDesk(); }
    std::string listText() { return corvala::testing::readFile(dir.path() / "list/Record.ldj"); }
};

TEST(RecordNames, FileTitleAndLabel) {
    // tm_mon counts from zero, so 6 appears as 07 in the file name, and tm_year counts from 1900.
    std::tm started{};
    started.tm_year = 2012 - 1900;
    started.tm_mon = 6;
    started.tm_mday = 1;
    started.tm_hour = 21;
    started.tm_min = 5;
    started.tm_sec = 33;
    const std::string path = record::recordFilePath("/data/recorder", started);
    EXPECT_EQ(path, "/data/recorder/record/cVa_2012_07_01_21_05_33.wav");
    // The folder's own "record" does not shift the title.
    EXPECT_EQ(record::recordTitle(path), "cVa_2012_07_01_21_05_33");
    // Labels are minutes:seconds.milliseconds with no padding and no hours. For example, 61,005 ms
    // gives 1 minute, 1 second, 5 ms, so "stop 1:1.5", and 3,723,456 ms gives 62 minutes, 3 s, 456
    // ms.
    const struct {
        std::int64_t ms;
        const char* label;
    } labels[] = {{0, "stop 0:0.0"}, {61'005, "stop 1:1.5"}, {3'723'456, "stop 62:3.456"}};
    for (const auto& c : labels)
        EXPECT_EQ(record::elapsedLabel(c.ms), c.label) << c.ms;
}

// The first toggle starts the recording and the second stops it.
TEST_F(Recording, TenSecondsCompleteTheHeaderAndJoinTheRecordList) {
    record::toggleRecording(desk());
    ASSERT_TRUE(context.record.recording);
    // Advancing the virtual clock runs the record timer, which writes audio and updates the label.
    clock.advance(10'000);
    EXPECT_EQ(context.record.label, "stop 0:10.0");
    record::toggleRecording(desk());
    EXPECT_FALSE(context.record.recording);
    EXPECT_EQ(context.record.label, record::kStartAgainLabel);

    const std::string bytes = corvala::testing::readFile(context.record.recordFileName);
    // The size is 44 header bytes plus 10 s × 176,400 bytes, at least 1,764,044 bytes.
    ASSERT_GE(bytes.size(), 44u + 10 * kRate * 4);
    // The RIFF size at offset 4 is the file size minus 8, and the data size at offset 40 is the
    // file size minus the 44-byte header. Together they show the header counts every byte written.
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(le32(bytes, 40), bytes.size() - 44);
    // The tolerance is a tenth of a second, 4,410 frames.
    EXPECT_NEAR(double(wavFrames(context.record.recordFileName)), 10.0 * kRate, 0.1 * kRate);

    ASSERT_FALSE(messages.empty());
    // rfind with position 0 succeeds only at the start, which makes this a starts-with check.
    EXPECT_EQ(messages.back().rfind("Record saved as:\r\n" + context.record.recordFileName, 0), 0u);
    // With no catalog before, stopping creates the Record list as the only catalog entry.
    ASSERT_EQ(context.library.catalog.entries.size(), 1u);
    EXPECT_EQ(context.library.catalog.entries[0].name, "Record");
    EXPECT_EQ(context.library.catalog.entries[0].extension, ".ldj");
    ASSERT_EQ(context.library.list.entries.size(), 1u);
    const library::LibraryEntry& entry = context.library.list.entries[0];
    EXPECT_EQ(entry.artist, "Rec Corvala");
    EXPECT_EQ(entry.title, record::recordTitle(context.record.recordFileName));
    EXPECT_EQ(entry.duration, "00:10.000");
    EXPECT_NE(listText().find("Rec Corvala"), std::string::npos);
}

TEST_F(Recording, JoinsTheRecordListThatIsNotTheLast) {
    const fs::path lists = dir.path() / "list";
    // Entry fields are positional: the path comes first and the duration eighth.
    library::LibraryList other{"Other", library::ListKind::Library, "", {}};
    other.entries.push_back({"/m/a.mp3", "a", "", "", "", "", "", "01:00.000", "000.0"});
    // The Record list is copied from Other so it already has one entry, and its path is changed to
    // tell the two apart.
    library::LibraryList records = other;
    records.name = "Record";
    records.entries[0].path = "/m/old.wav";
    context.library.catalog.entries = {{"Record", ".ldj", "", "", ""},
                                       {"Other", ".ldj", "", "", ""}};
    // Record is saved first, with 1 as the last argument, and Other second, with 2.
    ASSERT_TRUE(library::saveList(lists, records, context.library.catalog, 1).ok);
    ASSERT_TRUE(library::saveList(lists, other, context.library.catalog, 2).ok);
    const std::string otherBefore = corvala::testing::readFile(lists / "Other.ldj");

    record::startRecording(desk());
    clock.advance(1000);
    record::stopRecording(desk());

    // The selected row becomes 1, the number the Record list was saved with.
    EXPECT_EQ(context.library.selectedListRow, 1);
    ASSERT_EQ(context.library.list.entries.size(), 2u);
    // The earlier entry stays first and the new recording is appended after it.
    EXPECT_EQ(context.library.list.entries[0].path, "/m/old.wav");
    EXPECT_EQ(context.library.list.entries[1].path, context.record.recordFileName);
    // The other list's file is byte for byte as before, and no second catalog entry is added.
    EXPECT_EQ(corvala::testing::readFile(lists / "Other.ldj"), otherBefore);
    EXPECT_EQ(context.library.catalog.entries.size(), 2u);
}

TEST_F(Recording, HeaderCountsTheAudioWhileRecording) {
    record::startRecording(desk());
    for (int seconds : {2, 5}) {
        // Advancing 2000 ms and then 3000 ms checks the header at 2 s and at 5 s in total.
        clock.advance(seconds == 2 ? 2000 : 3000);
        const std::int64_t frames = wavFrames(context.record.recordFileName);
        // The header may lag the audio by up to a second. At 5 s the frames must lie between
        // 176,400 and 220,500.
        EXPECT_GE(frames, (seconds - 1) * kRate) << seconds;
        EXPECT_LE(frames, seconds * kRate) << seconds;
    }
    record::stopRecording(desk());
}

// SIGKILL ends the child without destructors or a stop, so the file must already be readable while
// recording runs.
TEST_F(Recording, KilledWhileRecordingLeavesAValidWav) {
    // The pipe tells the parent when the child has recorded kRecordedMs, so the kill lands after
    // the audio is written.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    constexpr int kRecordedMs = 6500;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never returns into the test. It pauses until it is killed, so it runs no test
    // teardown or report.
    if (child == 0) {
        record::startRecording(desk());
        clock.advance(kRecordedMs);
        const char done = 1;
        [[maybe_unused]] auto wrote = ::write(ready[1], &done, 1);
        for (;;)
            ::pause();
    }
    char done = 0;
    // This read blocks until the child's byte arrives. If the child dies first, read returns 0 and
    // the assertion fails.
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // WIFSIGNALED confirms the child ended by the signal and not by exiting.
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto files = std::vector<fs::directory_entry>(
        fs::directory_iterator(dir.path() / "record"), fs::directory_iterator());
    ASSERT_EQ(files.size(), 1u);
    const std::int64_t frames = wavFrames(files[0].path().string());
    // 6.5 s is 286,650 frames, with a tolerance of two seconds, 88,200 frames.
    EXPECT_NEAR(double(frames), kRecordedMs / 1000.0 * kRate, 2.0 * kRate);
}

TEST_F(Recording, UnwritableRecordFolderSaysSoAndStartsNothing) {
    // A plain file at the record folder's path keeps the folder from being made.
    corvala::testing::writeFile(dir.path() / "record", "not a folder");
    record::startRecording(desk());
    EXPECT_FALSE(context.record.recording);
    EXPECT_EQ(context.record.label, record::kStartLabel);
    // Exactly one message appears, the cannot-record text, and no other.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], record::kCannotRecord);
}

// A file size limit stands in for a full disk: the write that crosses it fails.
TEST_F(Recording, FullDiskStopsTheRecordingAndKeepsWhatWasWritten) {
    fs::create_directories(dir.path() / "list");
    // The limit is 3 s of audio plus the header: 529,200 + 44 = 529,244 bytes.
    constexpr rlim_t kLimit = 3 * 44100 * 4 + 44;
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE. Ignoring it makes that
    // write fail with EFBIG instead.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so raising the soft limit back to
    // saved succeeds.
    limited.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

    record::startRecording(desk());
    // Six seconds would pass the limit at about three, so the timer meets the failed write during
    // this advance.
    clock.advance(6000);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(context.record.recording);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), record::diskFailureText(context.record.recordFileName));
    const std::int64_t frames = wavFrames(context.record.recordFileName);
    // What was written before the refused write is kept: more than 2 s and at most 3 s.
    EXPECT_GT(frames, 2 * kRate);
    EXPECT_LE(frames, 3 * kRate);
    // The cut recording is still listed.
    ASSERT_EQ(context.library.list.entries.size(), 1u);
    EXPECT_EQ(context.library.list.entries[0].path, context.record.recordFileName);
}

// A file size limit of a few bytes is a disk with no room left: what exists can be rewritten in
// place (a header's counts), nothing can grow and no new file can be written.
class FullDisk {
  public:
    // Members are set in declaration order: ok, then saved_, then oldHandler_ from std::signal.
    // The body then reads the current limit.
    FullDisk() : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit full = saved_;
        // 64 bytes is smaller than any file here already is.
        full.rlim_cur = 64;
        // ok stays false when setrlimit fails, and the test asserts on it.
        ok = ::setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    // The destructor restores the limit and the handler, so leaving the block in the test ends the
    // full disk.
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    bool ok = false;

  private:
    rlimit saved_{};
    void (*oldHandler_)(int);
};

// A program that has saved its lists before: the catalog holds one library list.
void saveAListBefore(const fs::path& lists) {
    library::LibraryList other{"Other", library::ListKind::Library, "", {}};
    other.entries.push_back({"/m/a.mp3", "a", "", "", "", "", "", "01:00.000", "000.0"});
    // Only Other is in the catalog, so the Record list would be a new file, which the full disk
    // refuses.
    library::ListCatalog catalog;
    catalog.entries = {{"Other", ".ldj", "", "", ""}};
    ASSERT_TRUE(library::saveList(lists, other, catalog, 1).ok);
}

// The disk fills while recording and so refuses the Record list as well: the user is told the
// recording is kept but not listed, and the next start lists the part that was written, once.
TEST_F(Recording, AFullDiskThatRefusesTheRecordListIsToldAndListedAtTheNextStart) {
    saveAListBefore(dir.path() / "list");
    record::startRecording(desk());
    clock.advance(2500);
    {
        FullDisk full;
        ASSERT_TRUE(full.ok);
        clock.advance(1000); // the record timer finds the write refused and stops
    }
    EXPECT_FALSE(context.record.recording);
    const std::string file = context.record.recordFileName;
    ASSERT_FALSE(messages.empty());
    // The message must not claim the recording was listed. It starts with the stop notice, carries
    // the system's EFBIG text and promises listing at the next start.
    EXPECT_EQ(messages.back().find("and added in Record library"), std::string::npos);
    EXPECT_EQ(messages.back().rfind("The recording stopped", 0), 0u) << messages.back();
    EXPECT_NE(messages.back().find("but it could not be added in Record library: File too large"),
              std::string::npos)
        << messages.back();
    EXPECT_NE(messages.back().find("It will be added at the next start."), std::string::npos);
    // The Record list file was never created.
    EXPECT_FALSE(fs::exists(dir.path() / "list/Record.ldj"));

    // Two simulated starts each use a fresh LibraryState read from disk. The second must not add
    // the recording a second time.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start == 1 ? "the next start" : "the start after it");
        library::LibraryState library;
        ASSERT_TRUE(library::readCatalog(dir.path() / "list", library.catalog).ok);
        record::listCutRecordings({context, library, context.record});
        const std::string list = listText();
        EXPECT_NE(list.find(file), std::string::npos);
        // find and rfind agree only when the path occurs once.
        EXPECT_EQ(list.find(file), list.rfind(file)) << "listed once";
    }
    // The header mended at the next start counts between 2 s and 3 s.
    const std::int64_t kept = wavFrames(file);
    EXPECT_GE(kept, 2 * kRate);
    EXPECT_LE(kept, 3 * kRate);
}

// The recording is whole but its list cannot be replaced: saved, not listed, and said so.
TEST_F(Recording, AWholeRecordingWhoseListCannotBeSavedIsNotCalledAdded) {
    saveAListBefore(dir.path() / "list");
    // A non-empty folder where the list file belongs keeps the save from replacing it.
    fs::create_directories(dir.path() / "list/Record.ldj/blocked");
    record::startRecording(desk());
    clock.advance(1000);
    record::stopRecording(desk());
    const std::string file = context.record.recordFileName;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Record saved as:\r\n" + file +
                                        "\r\n\r\nbut it could not be added in Record library: ",
                                    0),
              0u)
        << messages.back();

    // Removing the folder lets the next start save the Record list.
    fs::remove_all(dir.path() / "list/Record.ldj");
    library::LibraryState library;
    ASSERT_TRUE(library::readCatalog(dir.path() / "list", library.catalog).ok);
    record::listCutRecordings({context, library, context.record});
    EXPECT_NE(listText().find(file), std::string::npos);
}

// A recording the DJ took out of the Record list stays out at the next start.
TEST_F(Recording, ARecordingRemovedFromTheListIsNotListedAgain) {
    record::startRecording(desk());
    clock.advance(1000);
    record::stopRecording(desk());
    library::LibraryList& list = context.library.list;
    ASSERT_EQ(list.entries.size(), 1u);
    // Another entry is added before the recording is erased, so the saved list is not empty.
    list.entries.push_back({"/m/a.mp3", "a", "", "", "", "", "", "01:00.000", "000.0"});
    list.entries.erase(list.entries.begin());
    ASSERT_TRUE(library::saveList(dir.path() / "list", list, context.library.catalog,
                                  context.library.selectedListRow)
                    .ok);
    // The recording is whole and was taken out of the list, so the next start must leave it out.
    record::listCutRecordings(desk());
    EXPECT_EQ(listText().find(context.record.recordFileName), std::string::npos);
}

TEST_F(Recording, ShutDownCompletesARunningRecording) {
    record::startRecording(desk());
    clock.advance(1500);
    // Shutting down completes the header, says nothing and still lists the recording.
    record::finishRecordingAtShutDown(desk());
    EXPECT_FALSE(context.record.recording);
    const std::string bytes = corvala::testing::readFile(context.record.recordFileName);
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(le32(bytes, 40), bytes.size() - 44);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(context.library.list.entries.size(), 1u);
}

// "Rec manager" opens the file window on the record folder, says so when there is none, and
// does nothing during a crossfade.
TEST_F(Recording, RecManagerOpensTheRecordFolder) {
    std::vector<std::string> browsed;
    // browseFiles is replaced to capture the folder, title and filter it is called with.
    context.ui.browseFiles = [&](const std::string& folder, const std::string& title,
                                 const std::string& filter) {
        browsed = {folder, title, filter};
    };
    const std::string advice =
        "You may delete files by dragging to recycle-bin or using [Del] key...";
    record::manageRecordings(context, true);
    EXPECT_TRUE(messages.empty());
    record::manageRecordings(context, false);
    // With no record folder, the advice comes first, then the no-record message, and nothing is
    // browsed.
    EXPECT_EQ(messages, (std::vector<std::string>{advice, "No record to manage..."}));
    EXPECT_TRUE(browsed.empty());
    // Once the folder exists, only the advice is shown and the file window opens on it with a
    // *.wav filter.
    fs::create_directories(dir.path() / "record");
    messages.clear();
    record::manageRecordings(context, false);
    EXPECT_EQ(messages, std::vector<std::string>{advice});
    EXPECT_EQ(browsed, (std::vector<std::string>{
                           (dir.path() / "record").string(),
                           "Manage your records (use drag to recycle-bin or [Del] key to delete)",
                           "*.wav"}));
    // After browsing, the heartbeat watchdog is armed again.
    EXPECT_TRUE(context.heartbeat.watchdogArmed()); // the displays come back
}

} // namespace
