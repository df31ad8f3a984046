// The live engine on the "No sound" device, with its real threads (no sound card needed): what a
// stalled mixing thread may hold is never freed under it, and the threads carry their names.

#include "audio/AudioEngine.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace corvala::audio;
using namespace std::chrono_literals;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kRate = 44100;
// Only a broken engine takes this long: the waits below end in milliseconds otherwise.
constexpr auto kPatience = 10s;

// Watches one stream's DSP callback on the mixing thread: can hold the mixing thread inside it,
// and tells whether it ran after the stream was freed.
class Probe {
  public:
    DspCallback callback(std::thread::id caller) {
        return [this, token = token_, caller](float*, int, int) {
            if (std::this_thread::get_id() != caller) onMixingThread();
        };
    }
    // The callback object lives as long as the channel that holds it; once the channel has it,
    // the probe lets go of its own share.
    std::weak_ptr<int> channelLife() const { return life_; }
    void dropOwnToken() { token_.reset(); }

    bool holdMixingThread() {
        std::unique_lock lock(mutex_);
        holding_ = true;
        return changed_.wait_for(lock, kPatience, [this] { return held_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    void markFreed() {
        std::lock_guard lock(mutex_);
        freed_ = true;
    }
    bool ranAfterFree() {
        std::lock_guard lock(mutex_);
        return ranAfterFree_;
    }

  private:
    void onMixingThread() {
        std::unique_lock lock(mutex_);
        if (freed_) ranAfterFree_ = true;
        if (!holding_) return;
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !holding_; });
    }

    std::shared_ptr<int> token_ = std::make_shared<int>(0);
    std::weak_ptr<int> life_ = token_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool held_ = false;
    bool freed_ = false;
    bool ranAfterFree_ = false;
};

// A stalled mixing pass holds every channel it has seen. Freeing the stream whose callback has
// stalled waits for that callback (as removeDsp does); freeing another returns at once. Either
// way the channel is freed only after the pass, on a later engine call.
TEST(LiveEngine, AStreamFreedDuringAStalledMixingPassIsFreedOnlyAfterThePass) {
    struct Case {
        const char* name;
        bool freeTheStalledStream;
    };
    const Case cases[] = {{"another stream", false}, {"the stalled stream", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        AudioEngine engine;
        ASSERT_TRUE(engine.init(kNoSoundDevice));
        auto path =
            corvala::testing::writeSine(dir, "s.wav", FixtureFormat::Wav16, kRate, 2, 10 * kRate);
        // The mixing thread tops streams up in the order they were made: `first`, then `stalled`.
        Probe firstProbe, stalledProbe;
        const Handle first = engine.streamCreateFile(path, kSampleFloat);
        const Handle stalled = engine.streamCreateFile(path, kSampleFloat);
        const auto caller = std::this_thread::get_id();
        ASSERT_NE(engine.setDsp(first, firstProbe.callback(caller), 0), 0u);
        ASSERT_NE(engine.setDsp(stalled, stalledProbe.callback(caller), 0), 0u);
        firstProbe.dropOwnToken();
        stalledProbe.dropOwnToken();
        ASSERT_TRUE(engine.play(first));
        ASSERT_TRUE(engine.play(stalled));

        const Handle freed = c.freeTheStalledStream ? stalled : first;
        Probe& freedProbe = c.freeTheStalledStream ? stalledProbe : firstProbe;
        const auto life = freedProbe.channelLife();
        std::future<bool> freeing;
        struct Release {
            Probe& probe;
            ~Release() { probe.release(); } // before `freeing` waits, whatever fails
        } release{stalledProbe};

        ASSERT_TRUE(stalledProbe.holdMixingThread()) << "the mixing thread never ran the callback";
        freeing = std::async(std::launch::async, [&] {
            const bool done = engine.streamFree(freed);
            freedProbe.markFreed();
            return done;
        });
        const auto waitWhileStalled = c.freeTheStalledStream ? 200ms : kPatience;
        EXPECT_EQ(freeing.wait_for(waitWhileStalled) == std::future_status::ready,
                  !c.freeTheStalledStream);
        EXPECT_FALSE(life.expired()) << "freed while the stalled mixing pass may hold it";

        stalledProbe.release();
        ASSERT_EQ(freeing.wait_for(kPatience), std::future_status::ready);
        EXPECT_TRUE(freeing.get());
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!life.expired() && std::chrono::steady_clock::now() < deadline) {
            engine.isActive(first); // any later call lets the device free what it retired
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(life.expired()) << "never freed after the pass ended";
        EXPECT_FALSE(freedProbe.ranAfterFree());
    }
}

std::set<std::string> threadNames() {
    std::set<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name)) names.insert(name);
    }
    return names;
}

TEST(LiveEngine, NamesTheThreadsItStartsAndEndsThemWithTheDevice) {
    TempDir dir;
    AudioEngine engine;
    ASSERT_TRUE(engine.init(kNoSoundDevice));
    ASSERT_TRUE(engine.recordInit());
    ASSERT_NE(engine.recordStart(kRate, 2, 0, [](const std::int16_t*, int) { return true; }), 0u);
    struct Case {
        const char* name;
        const char* job;
    };
    const Case cases[] = {{"read-0", "reader thread of device 0"},
                          {"pacer-0", "pacing thread of the No sound device"},
                          {"record", "recording thread"}};
    const auto running = threadNames();
    for (const Case& c : cases)
        EXPECT_TRUE(running.count(c.name)) << c.job;
    ASSERT_TRUE(engine.free());
    const auto afterFree = threadNames();
    for (const Case& c : cases)
        EXPECT_FALSE(afterFree.count(c.name)) << c.job << " still running";
}

} // namespace
