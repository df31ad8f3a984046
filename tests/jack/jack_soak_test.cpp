// Ten minutes on a real-time paced JACK server (its dummy backend: no sound card needed), the
// engine playing through PortAudio's JACK host API at 256 frames while both decks are loaded,
// seeked, scratched, looped and given effects as a DJ does. Reported: the server's xruns (and
// which of them its own timer caused), the engine's late buffers, dry blocks and longest render;
// asserted: the mix runs through it all at the server's pace.
//
// The test starts its own server under a name of its own, so it neither needs nor disturbs a
// JACK the machine may run. CORVALA_JACK_SOAK_SECONDS shortens the run for a quick look.

#include "audio/AudioEngine.h"
#include "fx/SampleCallbacks.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace corvala::audio;
using namespace std::chrono_literals;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

namespace {

constexpr int kRate = 44100;
constexpr int kPeriodFrames = 256;
constexpr double kPeriodMs = 1000.0 * kPeriodFrames / kRate;
constexpr int kTrackSeconds = 40;

int soakSeconds() {
    const char* text = std::getenv("CORVALA_JACK_SOAK_SECONDS");
    return text ? std::max(1, std::atoi(text)) : 600;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A jackd of the test's own on the dummy backend, stopped with the test.
class JackServer {
  public:
    // The server's messages go to `log`: it names every xrun and its cause.
    JackServer(int rate, const std::string& log)
        : name_("corvala-test-" + std::to_string(getpid()) + "-" + std::to_string(rate)) {
        setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
        setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
        std::vector<std::string> words = {"jackd", "-n",   name_, "-d",
                                          "dummy", "-r",   std::to_string(rate),
                                          "-p",    std::to_string(kPeriodFrames)};
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t output;
        posix_spawn_file_actions_init(&output);
        posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawnp(&pid_, "jackd", &output, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&output);
    }
    ~JackServer() { stop(); }
    // Ends the server; its log is complete from then on.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    const std::string& name() const { return name_; }
    bool started() const { return pid_ > 0; }

  private:
    std::string name_;
    pid_t pid_ = 0;
};

// A client of the server that counts the xruns the server reports.
class XrunWatch {
  public:
    // Waits for the server to take clients (it needs a moment after its start).
    explicit XrunWatch(const std::string& server) {
        for (int attempt = 0; attempt < 100 && !client_; ++attempt) {
            jack_status_t status;
            client_ = jack_client_open("xrun-watch",
                                       JackOptions(JackNoStartServer | JackServerName), &status,
                                       server.c_str());
            if (!client_) std::this_thread::sleep_for(100ms);
        }
        if (!client_) return;
        // Only an active client hears of xruns; with no process callback it takes no part in
        // the graph, so it cannot cause one.
        jack_set_xrun_callback(client_, &XrunWatch::onXrun, this);
        jack_activate(client_);
    }
    ~XrunWatch() {
        if (client_) jack_client_close(client_);
    }
    XrunWatch(const XrunWatch&) = delete;
    XrunWatch& operator=(const XrunWatch&) = delete;

    bool connected() const { return client_ != nullptr; }
    int xruns() const { return xruns_.load(); }
    void restart() { xruns_ = 0; }

  private:
    static int onXrun(void* self) {
        ++static_cast<XrunWatch*>(self)->xruns_;
        return 0;
    }
    jack_client_t* client_ = nullptr;
    std::atomic<int> xruns_{0};
};

std::optional<int> jackOutput(const AudioEngine& engine) {
    for (int device = 2; auto info = engine.deviceInfo(device); ++device)
        if (info->driver.find("JACK") != std::string::npos) return device;
    return std::nullopt;
}

// The tracks a DJ plays: real-level music in the formats decks meet, and a reversed copy of
// each, as the program makes for playing backwards.
struct Tracks {
    std::vector<std::string> forward, reversed;
};

Tracks writeTracks(const TempDir& dir) {
    Tracks tracks;
    const FixtureFormat formats[] = {FixtureFormat::Mp3, FixtureFormat::Ogg, FixtureFormat::Flac,
                                     FixtureFormat::Wav16};
    const char* endings[] = {".mp3", ".ogg", ".flac", ".wav"};
    for (int i = 0; i < 4; ++i) {
        std::vector<float> samples =
            corvala::testing::music(kRate, std::int64_t(kRate) * kTrackSeconds, unsigned(i + 1));
        const std::string name = "track" + std::to_string(i);
        tracks.forward.push_back(dir.file(name + endings[i]));
        corvala::testing::writeAudio(tracks.forward.back(), formats[i], kRate, 2, samples);
        for (std::size_t a = 0, b = samples.size() - 2; a < b; a += 2, b -= 2) {
            std::swap(samples[a], samples[b]);
            std::swap(samples[a + 1], samples[b + 1]);
        }
        tracks.reversed.push_back(dir.file(name + "-reversed.wav"));
        corvala::testing::writeAudio(tracks.reversed.back(), FixtureFormat::Wav16, kRate, 2,
                                     samples);
    }
    return tracks;
}

// One deck as the engine sees it: a forward stream, its reversed copy and what is set on them.
struct SoakDeck {
    Handle forward = 0, reversed = 0;
    std::vector<Handle> effects;
    corvala::fx::ReverbState reverb;
    corvala::fx::FlangerState flanger;
    Handle reverbDsp = 0, flangerDsp = 0;
    bool backwards = false;
};

class Soak {
  public:
    Soak(AudioEngine& engine, const Tracks& tracks) : engine_(engine), tracks_(tracks) {}

    void load(SoakDeck& deck) {
        unload(deck);
        const std::size_t pick = random_() % tracks_.forward.size();
        deck.forward = engine_.streamCreateFile(tracks_.forward[pick], kSampleFloat);
        deck.reversed = engine_.streamCreateFile(tracks_.reversed[pick], kSampleFloat);
        deck.backwards = false;
        engine_.setAttribute(deck.forward, Attribute::Volume, 0.8f);
        engine_.play(deck.forward);
        ++loads;
    }

    void unload(SoakDeck& deck) {
        for (Handle fx : deck.effects)
            engine_.removeFx(deck.forward, fx);
        deck.effects.clear();
        if (deck.forward) engine_.streamFree(deck.forward);
        if (deck.reversed) engine_.streamFree(deck.reversed);
        deck.forward = deck.reversed = deck.reverbDsp = deck.flangerDsp = 0;
    }

    // One random action on a random deck.
    // Returns what it did, so that a fault can be laid at an action's door.
    const char* act(SoakDeck& deck) {
        switch (random_() % 6) {
        case 0: seek(deck); return "seek";
        case 1: scratch(deck); return "scratch";
        case 2: toggleEffect(deck); return "effect";
        case 3: toggleLoop(deck); return "loop";
        case 4: toggleCallbacks(deck); return "callbacks";
        default: equalise(deck); return "equalise";
        }
    }

    int loads = 0, seeks = 0, scratches = 0, effectChanges = 0, loops = 0;

  private:
    Handle heard(const SoakDeck& deck) const { return deck.backwards ? deck.reversed : deck.forward; }

    void seek(SoakDeck& deck) {
        const Handle channel = heard(deck);
        const std::int64_t length = engine_.length(channel);
        if (length > 0) engine_.setPosition(channel, std::int64_t(random_() % length) & ~7LL);
        ++seeks;
    }

    // A hand on the record: the direction swaps to the mirrored point of the other stream and
    // the speed follows the hand for half a second, then forward at the normal speed again.
    void scratch(SoakDeck& deck) {
        for (int move = 0; move < 25; ++move) {
            if (move % 5 == 0) swapDirection(deck);
            const float speed = 0.3f + float(random_() % 170) / 100.0f;
            engine_.setAttribute(heard(deck), Attribute::Frequency, kRate * speed);
            std::this_thread::sleep_for(20ms);
        }
        if (deck.backwards) swapDirection(deck);
        engine_.setAttribute(deck.forward, Attribute::Frequency, kRate);
        ++scratches;
    }

    void swapDirection(SoakDeck& deck) {
        const Handle from = heard(deck);
        deck.backwards = !deck.backwards;
        const Handle to = heard(deck);
        const std::int64_t mirrored = engine_.length(from) - engine_.position(from);
        engine_.pauseChannel(from);
        engine_.setPosition(to, std::max<std::int64_t>(0, mirrored) & ~7LL);
        engine_.setAttribute(to, Attribute::Volume, 0.8f);
        engine_.play(to);
    }

    void toggleEffect(SoakDeck& deck) {
        if (!deck.effects.empty() && random_() % 2) {
            engine_.removeFx(deck.forward, deck.effects.back());
            deck.effects.pop_back();
        } else {
            const EffectType types[] = {EffectType::Echo, EffectType::Chorus, EffectType::ParamEq};
            deck.effects.push_back(engine_.setFx(deck.forward, types[random_() % 3], 1));
        }
        ++effectChanges;
    }

    void toggleCallbacks(SoakDeck& deck) {
        namespace fx = corvala::fx;
        if (deck.reverbDsp) {
            engine_.removeDsp(deck.forward, deck.reverbDsp);
            engine_.removeDsp(deck.forward, deck.flangerDsp);
            deck.reverbDsp = deck.flangerDsp = 0;
        } else {
            fx::startReverb(deck.reverb);
            fx::startFlanger(deck.flanger);
            deck.reverbDsp = engine_.setDsp(deck.forward, fx::reverbCallback(deck.reverb), 1);
            deck.flangerDsp = engine_.setDsp(deck.forward, fx::flangerCallback(deck.flanger), 0);
        }
        ++effectChanges;
    }

    void equalise(SoakDeck& deck) {
        for (Handle fx : deck.effects)
            engine_.setFxParameters(fx, ParamEqParams{125.0f, 12.0f, float(random_() % 25) - 12});
        engine_.setAttribute(deck.forward, Attribute::Volume, float(random_() % 100) / 100.0f);
    }

    void toggleLoop(SoakDeck& deck) {
        if (random_() % 2) {
            engine_.setLoop(deck.forward, std::nullopt);
        } else {
            const std::int64_t begin = engine_.position(deck.forward) & ~7LL;
            const std::int64_t end = begin + engine_.secondsToBytes(deck.forward, 0.5 + random_() % 4);
            if (end < engine_.length(deck.forward))
                engine_.setLoop(deck.forward, LoopRegion{begin, end});
        }
        ++loops;
    }

    AudioEngine& engine_;
    const Tracks& tracks_;
    std::mt19937 random_{20261214};
};

// A JACK server of the test's own at `rate`, its xrun watch, and the engine on its output.
struct JackRun {
    JackRun(const TempDir& dir, int rate, int cardRate = kRate)
        : log(dir.file("jackd.log")), server(rate, log), watch(server.name()) {
        if (!watch.connected()) return;
        device = jackOutput(*engine);
        if (!device) return;
        engine->setConfig(ConfigOption::DeviceBuffer, kPeriodFrames);
        engine->setConfig(ConfigOption::OutputRate, cardRate);
        playing = engine->init(*device, kRate, kDeviceLatency);
    }
    ~JackRun() { stop(); }
    // The engine lets go of the server (PortAudio insists) before the server ends.
    void stop() {
        engine.reset();
        server.stop();
    }

    // Lines of the server's log that hold `text`.
    int logged(const std::string& text) const {
        std::ifstream in(log);
        int count = 0;
        for (std::string line; std::getline(in, line);)
            count += line.find(text) != std::string::npos;
        return count;
    }

    std::string log;
    JackServer server;
    XrunWatch watch;
    std::unique_ptr<AudioEngine> engine = std::make_unique<AudioEngine>();
    std::optional<int> device;
    bool playing = false;
};

// Seconds of a stream heard per second of wall time, over about a second.
double heardPerSecond(AudioEngine& engine, Handle channel) {
    const auto start = std::chrono::steady_clock::now();
    const double before = engine.bytesToSeconds(channel, engine.position(channel));
    std::this_thread::sleep_for(1s);
    const double heard = engine.bytesToSeconds(channel, engine.position(channel)) - before;
    return heard / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class JackSoak : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("jackd")) GTEST_SKIP() << "no jackd on this machine";
    }
};

// The counters the soak relies on do count: a render held up for 100 ms is an xrun for the
// server and a late buffer for the engine.
TEST_F(JackSoak, BothCountersSeeAStalledRender) {
    TempDir dir;
    const std::string song = corvala::testing::writeSine(dir, "song.wav", FixtureFormat::Wav16,
                                                         kRate, 2, kRate * 10);
    JackRun run(dir, kRate);
    ASSERT_TRUE(run.playing) << "no JACK output at " << run.server.name();
    AudioEngine& engine = *run.engine;
    std::atomic<bool> stalled = false;
    const Handle channel = engine.streamCreateFile(song, kSampleFloat);
    engine.setDsp(
        channel,
        [&stalled](float*, int, int) {
            if (!stalled.exchange(true)) std::this_thread::sleep_for(100ms);
        },
        0);
    engine.play(channel);
    for (int wait = 0; wait < 300 && (run.watch.xruns() == 0 || engine.underruns(*run.device) == 0);
         ++wait)
        std::this_thread::sleep_for(10ms);
    EXPECT_GT(run.watch.xruns(), 0);
    EXPECT_GT(engine.underruns(*run.device), 0u);
}

// A server at 48 kHz: the engine opens at the server's own rate whatever rate was chosen, and the
// mix reaches it converted, at the right pace.
TEST_F(JackSoak, AServerAt48kHzIsFedAtItsOwnRate) {
    TempDir dir;
    const std::string song = corvala::testing::writeSine(dir, "song.wav", FixtureFormat::Wav16,
                                                         kRate, 2, kRate * 10);
    for (int chosen : {44100, 96000}) {
        SCOPED_TRACE(chosen);
        JackRun run(dir, 48000, chosen);
        ASSERT_TRUE(run.playing) << "no JACK output at " << run.server.name();
        EXPECT_EQ(run.engine->config(ConfigOption::OutputRate), 48000);
        const Handle channel = run.engine->streamCreateFile(song, kSampleFloat);
        run.engine->play(channel);
        std::this_thread::sleep_for(200ms);
        // Late buffers are not counted here: on a busy virtual machine the server's own timer
        // makes some (see the soak below).
        EXPECT_NEAR(heardPerSecond(*run.engine, channel), 1.0, 0.1);
        run.engine->streamFree(channel);
    }
}

TEST_F(JackSoak, TenMinutesOfMixingOnAJackServer) {
    TempDir dir;
    const Tracks tracks = writeTracks(dir);
    JackRun run(dir, kRate);
    ASSERT_TRUE(run.playing) << "no JACK output at " << run.server.name();
    AudioEngine& engine = *run.engine;
    XrunWatch& watch = run.watch;
    const auto device = run.device;

    Soak soak(engine, tracks);
    SoakDeck decks[2];
    for (SoakDeck& deck : decks)
        soak.load(deck);
    watch.restart();

    std::mt19937 pace(7);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(soakSeconds());
    auto nextLoad = std::chrono::steady_clock::now() + 20s;
    std::map<std::string, int> xrunsAfter; // xruns seen right after each kind of action
    while (std::chrono::steady_clock::now() < end) {
        SoakDeck& deck = decks[pace() % 2];
        const int xrunsBefore = watch.xruns();
        const char* action = "load";
        if (std::chrono::steady_clock::now() >= nextLoad) {
            soak.load(deck);
            nextLoad += 20s;
        } else {
            action = soak.act(deck);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50 + pace() % 100));
        if (watch.xruns() > xrunsBefore) xrunsAfter[action] += watch.xruns() - xrunsBefore;
    }
    for (const auto& [action, count] : xrunsAfter)
        std::printf("xruns during or after %s: %d\n", action.c_str(), count);

    // The music really runs through the server: a second of it is a second of position.
    soak.unload(decks[1]);
    engine.setLoop(decks[0].forward, std::nullopt);
    engine.setPosition(decks[0].forward, 0);
    engine.play(decks[0].forward);
    std::this_thread::sleep_for(200ms);
    const double heardSeconds = heardPerSecond(engine, decks[0].forward);

    const std::uint64_t underruns = engine.underruns(*device);
    const int xruns = watch.xruns();
    std::uint64_t dry = 0;
    for (SoakDeck& deck : decks)
        dry += engine.dryBlocks(deck.forward) + engine.dryBlocks(deck.reversed);
    const double longestRenderMs = engine.longestRenderMs(*device);
    for (SoakDeck& deck : decks)
        soak.unload(deck);
    run.stop();
    // The dummy backend's own timer waking late (the machine was busy elsewhere) is an xrun that
    // no client caused; the server logs it as such, and PortAudio passes it on as a late buffer.
    const int serverLate = run.logged("JackTimedDriver::Process XRun");
    std::printf("%d s: %d loads, %d seeks, %d scratches, %d effect changes, %d loops; "
                "%d xruns (%d of the server's own timer), %llu late buffers, %llu dry blocks; "
                "longest render %.2f ms of a %.2f ms period\n",
                soakSeconds(), soak.loads, soak.seeks, soak.scratches, soak.effectChanges,
                soak.loops, xruns, serverLate, static_cast<unsigned long long>(underruns),
                static_cast<unsigned long long>(dry), longestRenderMs, kPeriodMs);

    EXPECT_GE(soak.loads, 2 + soakSeconds() / 30);
    EXPECT_GT(soak.scratches, 0);
    EXPECT_NEAR(heardSeconds, 1.0, 0.1);
    // Xruns, late buffers and the longest render are printed, not asserted: on a virtual machine
    // the server's threads are woken late now and then (its own timer too, with no client at
    // all), so they measure the machine as much as the mix.
}

} // namespace
