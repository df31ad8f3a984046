// Late buffers reach the DJ and scripts: a callback that stalls the live "No sound" device makes
// it miss periods; the next heartbeat lights the count, logs it and writes the file that
// `corvala --late-buffers` prints.

#include "audio/AudioEngine.h"
#include "context/AppContext.h"
#include "context/LateBuffersFile.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace corvala;
using namespace std::chrono_literals;
using corvala::testing::TempDir;

namespace {

TEST(LateBuffers, AStalledDeviceIsCountedLitLoggedAndWrittenForScripts) {
    TempDir dir;
    const std::string song = corvala::testing::writeSine(dir, "song.wav",
                                                         corvala::testing::FixtureFormat::Wav16,
                                                         44100, 2, 44100 * 10);
    audio::AudioEngine engine; // the live engine: its "No sound" device keeps real time
    ASSERT_TRUE(engine.init(0));
    context::VirtualClock clock;
    context::AppContext app(engine, clock);
    app.outputDevice = 0;
    app.dataRoot = dir.path().string();
    app.heartbeat.setSounding([] { return true; }); // as while a deck plays
    app.heartbeat.start();
    clock.advance(100);
    EXPECT_EQ(corvala::testing::readFile(app.dataPath(context::kLateBuffersFile)),
              "output: No sound: 0\n");

    // One render held for a while: the device cannot keep its pace.
    std::atomic<bool> stalled = false;
    const audio::Handle channel = engine.streamCreateFile(song, audio::kSampleFloat);
    engine.setDsp(
        channel,
        [&stalled](float*, int, int) {
            if (!stalled.exchange(true)) std::this_thread::sleep_for(200ms);
        },
        0);
    engine.play(channel);
    for (int wait = 0; wait < 500 && engine.underruns(0) == 0; ++wait)
        std::this_thread::sleep_for(10ms);
    ASSERT_GT(engine.underruns(0), 0u);
    std::this_thread::sleep_for(300ms); // the stall is over and counted whole

    clock.advance(100);
    EXPECT_EQ(app.lateBuffers, engine.underruns(0));
    EXPECT_GT(app.lateSeenMs, 100);
    EXPECT_EQ(corvala::testing::readFile(app.dataPath(context::kLateBuffersFile)),
              "output: No sound: " + std::to_string(app.lateBuffers) + "\n");
    engine.streamFree(channel);
}

} // namespace
