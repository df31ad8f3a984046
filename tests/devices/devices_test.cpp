// The sound devices on a manual clock that pretends to have two sound cards: the lists, the
// start-up from saved rows (and from rows that have gone), moving the output and the monitor
// while a deck plays, the monitor volume's rules and the microphone mixed into the output.

#include "devices/DeviceLists.h"
#include "fx/Effects.h"
#include "points/Loop.h"
#include "devices/Devices.h"
#include "mixer/DeckVolume.h"
#include "mixer/Microphone.h"
#include "mixer/MixerHarness.h"
#include "mixer/MonitorMix.h"
#include "mixer/MonitorVolume.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvala;

namespace {

// Rows of the lists with two cards: "No sound", "Manual card 1", "Manual card 2", "Default".
constexpr int kCard1Row = 1, kCard2Row = 2, kDefaultRow = 3;
constexpr int kCard1 = 2, kCard2 = 3, kDefaultNumber = 1;

class Devices : public ::testing::Test, protected corvala::testing::MixerHarness {
  protected:
    Devices() : MixerHarness({.manualClock = true, .manualCards = 2}) {}

    devices::DeviceState& state() { return context.devices; }
    void startWith(int outputRow, int monitorRow) {
        context.settings.outputDeviceIndex = outputRow;
        context.settings.monitorDeviceIndex = monitorRow;
        devices::setUpDevices(context, state());
    }
    double heardSeconds(const deck::DeckState& deck) {
        const audio::Handle channel = deck.streams.channel();
        return engine.bytesToSeconds(channel, engine.position(channel));
    }
    float peakOn(int device, int frames) {
        std::vector<float> out;
        engine.renderManual(frames, device, &out);
        float peak = 0;
        for (float sample : out)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }
};

TEST_F(Devices, ListsPutNoSoundFirstAndDefaultLastWithShortLabels) {
    startWith(devices::kDeviceNotSaved, devices::kDeviceNotSaved);
    const std::vector<std::string> rows{"No sound", "Manual card 1", "Manual card 2", "Default"};
    EXPECT_EQ(state().outputs.names, rows);
    EXPECT_EQ(state().monitors.names, rows);
    EXPECT_EQ(state().outputs.numbers, (std::vector<int>{0, kCard1, kCard2, kDefaultNumber}));
    EXPECT_EQ(state().inputs.names, (std::vector<std::string>{"Manual input 1", "Manual input 2"}));
    // Nothing saved: entry 1 shown, the system default still plays, no monitor.
    EXPECT_EQ(state().outputs.selected, 1);
    EXPECT_EQ(context.outputDevice, kDefaultNumber);
    EXPECT_FALSE(context.monitorOn);
    EXPECT_EQ(devices::outputLabel(state()), "out dev"); // "Manual card 1" is 13 characters
    EXPECT_EQ(devices::monitorLabel(state()), "No sound");
    EXPECT_EQ(devices::inputCaption(state()), "Manual input 1");
    devices::DeviceState empty;
    EXPECT_EQ(devices::outputCaption(empty), "Output Devices");
    EXPECT_EQ(devices::monitorCaption(empty), "Monitor Devices");
    EXPECT_EQ(devices::inputLabel(empty), "in dev");
}

TEST_F(Devices, SavedRowsReopenAndRowsThatHaveGoneFallBackWithAWord) {
    startWith(kCard2Row, kCard1Row);
    EXPECT_EQ(context.outputDevice, kCard2);
    EXPECT_EQ(context.monitorDevice, kCard1);
    EXPECT_TRUE(context.monitorOn);
    EXPECT_TRUE(context.mixer.monitorDeviceReady);
    EXPECT_EQ(context.mixer.deck(1).monitor.offset, 0); // a monitor just opened: knobs at the top
    EXPECT_TRUE(messages.empty());

    context::Settings written;
    devices::collectDeviceSettings(state(), written);
    context::writeSettings(dir.file("corvala.ini"), written);
    const context::Settings read = context::readSettings(dir.file("corvala.ini"));
    EXPECT_EQ(read.outputDeviceIndex, kCard2Row);
    EXPECT_EQ(read.monitorDeviceIndex, kCard1Row);

    corvala::testing::AppHarness gone({.manualClock = true, .manualCards = 1});
    gone.context.settings = read; // the second card was unplugged since
    devices::setUpDevices(gone.context, gone.context.devices);
    // One card: it plays, and the monitor cannot come on from the saved row.
    EXPECT_EQ(gone.context.devices.outputs.text, "Manual card 1");
    EXPECT_EQ(gone.context.outputDevice, kCard1);
    EXPECT_FALSE(gone.context.monitorOn);
    EXPECT_EQ(gone.context.devices.monitors.text, "No Sound");
    EXPECT_EQ(devices::monitorLabel(gone.context.devices), "No Sound");

    corvala::testing::AppHarness moved({.manualClock = true, .manualCards = 2});
    moved.context.settings.outputDeviceIndex = 7;
    moved.context.settings.monitorDeviceIndex = 6;
    devices::setUpDevices(moved.context, moved.context.devices);
    EXPECT_EQ(moved.context.devices.outputs.selected, kDefaultRow);
    EXPECT_EQ(moved.context.outputDevice, kDefaultNumber);
    EXPECT_FALSE(moved.context.monitorOn);
    ASSERT_EQ(moved.messages.size(), 2u);
    EXPECT_NE(moved.messages[0].find("output"), std::string::npos);
    EXPECT_NE(moved.messages[1].find("monitor"), std::string::npos);
}

TEST_F(Devices, MovingTheOutputKeepsAPlayingDeckGoing) {
    startWith(kDefaultRow, 0);
    deck::DeckState& deck = playing(1);
    engine.renderManual(44100);
    const double before = heardSeconds(deck);
    devices::selectOutput(context, state(), kCard1Row);
    EXPECT_EQ(context.outputDevice, kCard1);
    EXPECT_EQ(engine.channelDevice(deck.streams.channel()), kCard1);
    EXPECT_EQ(deck.transport, deck::Transport::Playing);
    EXPECT_EQ(state().notice, "Output will be ready for next songs...");
    EXPECT_NEAR(heardSeconds(deck), before, 0.02);
    EXPECT_GT(peakOn(kCard1, 22050), 0.4f);
    EXPECT_NEAR(heardSeconds(deck), before + 0.5, 0.02);
    EXPECT_FALSE(engine.setDevice(kDefaultNumber)); // the old output was let go
}

TEST_F(Devices, ARecordingGoesOnThroughAChangeOfOutput) {
    startWith(kDefaultRow, 0);
    playing(1);
    std::size_t recorded = 0;
    float loudest = 0;
    const audio::Handle record =
        engine.recordStart(44100, 2, 0, [&](const std::int16_t* samples, int frames) {
            recorded += static_cast<std::size_t>(frames);
            for (int i = 0; i < 2 * frames; ++i)
                loudest = std::max(loudest, std::abs(samples[i]) / 32768.0f);
            return true;
        });
    ASSERT_NE(record, 0u);
    engine.renderManual(4410);
    devices::selectOutput(context, state(), kCard2Row);
    loudest = 0;
    engine.renderManual(4410);
    EXPECT_EQ(engine.isActive(record), audio::Activity::Playing);
    EXPECT_EQ(recorded, 8820u);
    EXPECT_GT(loudest, 0.4f); // the deck as heard on the new card
    engine.stopChannel(record);
}

TEST_F(Devices, TheMonitorFollowsItsDeckAndMovesWithIt) {
    startWith(kDefaultRow, kCard1Row);
    deck::DeckState& deck = playing(1);
    const audio::Handle twin = deck.streams.monitorChannel();
    ASSERT_NE(twin, 0u);
    EXPECT_EQ(engine.channelDevice(twin), kCard1);
    EXPECT_GT(peakOn(kCard1, 4410), 0.4f);

    devices::selectMonitor(context, state(), kCard2Row);
    EXPECT_EQ(context.monitorDevice, kCard1); // only the apply button changes it
    devices::applyMonitor(context, state());
    EXPECT_EQ(engine.channelDevice(twin), kCard2);
    EXPECT_NEAR(engine.bytesToSeconds(twin, engine.position(twin)), heardSeconds(deck), 0.02);
    EXPECT_GT(peakOn(kCard2, 4410), 0.4f);

    devices::selectMonitor(context, state(), kDefaultRow); // the output's own card
    EXPECT_NE(state().notice.find("For real monitoring you need a second sound card..."),
              std::string::npos);
    devices::selectMonitor(context, state(), 0);
    devices::applyMonitor(context, state());
    EXPECT_FALSE(context.monitorOn);
    EXPECT_EQ(deck.streams.monitorChannel(), 0u);
    mixer::toggleMonitorOutput(context);
    EXPECT_FALSE(context.monitorOn);
    EXPECT_EQ(messages.back(), mixer::noMonitorWarning());
}

// "mon" switched on in the middle of a song: the twin opened then pre-listens to what the deck
// plays, its loop and its effects included, not the dry track running on past the loop's end.
TEST_F(Devices, AMonitorOpenedMidSongHasTheDecksLoopAndEffects) {
    startWith(kDefaultRow, kCard1Row);
    mixer::toggleMonitorOutput(context); // off: the deck starts without a twin
    ASSERT_FALSE(context.monitorOn);
    // A second of tone, then silence: the echo is heard in the silence.
    std::vector<float> burst = corvala::testing::sine(44100, 2, 44100 * 10, 1000.0, 0.5);
    std::fill(burst.begin() + 2 * 44100, burst.end(), 0.0f);
    const std::string path = dir.file("burst.wav");
    ASSERT_TRUE(corvala::testing::writeAudio(path, corvala::testing::FixtureFormat::Wav16, 44100,
                                             2, burst));
    deck::DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry(path, "Burst"));
    deck::playDeck(context, deck);
    fx::DeckFx& effects = context.effects.deck(1);
    fx::toggleSwitch(engine, deck, effects, fx::Switch::Echo);
    fx::toggleSwitch(engine, deck, effects, fx::Switch::Reverb);
    deck.loopStartMs = 2500;
    deck.loopEndMs = 3500;
    deck.loopOn = true;
    points::syncEngineLoop(deck);
    engine.renderManual(44100 / 2);

    mixer::toggleMonitorOutput(context); // on, half a second into the tone
    const audio::Handle twin = deck.streams.monitorChannel();
    ASSERT_NE(twin, 0u);
    EXPECT_NE(effects.echoFxMonitor, 0u);
    EXPECT_NE(effects.reverbDspMonitor, 0u);
    // Into the silence: the echo of the tone rings on the monitor as on the output.
    engine.renderManual(44100 / 2 + 44100 / 10);
    std::vector<float> main, monitor;
    engine.renderManual(44100 / 5, audio::kDefaultDevice, &main);
    engine.renderManual(44100 / 5, kCard1, &monitor);
    auto rms = [](const std::vector<float>& samples) {
        double sum = 0;
        for (float sample : samples)
            sum += double(sample) * sample;
        return std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
    };
    EXPECT_GT(rms(main), 0.02);
    EXPECT_GT(rms(monitor), 0.5 * rms(main));
    // Three times round the loop: the twin never leaves it.
    for (int step = 0; step < 30; ++step) {
        engine.renderManual(4410);
        const double at = engine.bytesToSeconds(twin, engine.position(twin));
        if (at < 2.4) continue; // not in the loop yet
        ASSERT_LT(at, 3.5) << "step " << step;
    }
    EXPECT_NEAR(engine.bytesToSeconds(twin, engine.position(twin)), heardSeconds(deck), 0.01);
}

TEST_F(Devices, MonitorVolumeFollowsItsFaderOrTheMix) {
    startWith(kDefaultRow, kCard1Row);
    deck::DeckState& deck = playing(1);
    deck.volumeMax = 0.8f;
    mixer::DeckMixer& strip = context.mixer.deck(1);
    const int half = strip.monitor.travel() / 2;
    const int faderQuarter = strip.fader.travel() / 4;
    struct Case {
        bool followsMix, monitorMuted, deckMuted;
        int monitorTop, faderTop;
        float volume;
    };
    const Case cases[] = {
        {false, false, false, 0, 0, 1.0f},
        {false, false, false, strip.monitor.travel(), 0, 0.0f},
        {false, false, false, half, strip.fader.travel(), 0.5f}, // ignores the main fader
        {false, false, true, half, 0, 0.5f},                     // and the deck's mute
        {false, true, false, 0, 0, 0.0f},
        {true, false, false, strip.monitor.travel(), 0, 0.8f}, // the deck's volume
        {true, false, false, 0, faderQuarter, float(0.75 * double(0.8f))},
        {true, false, false, 0, strip.fader.travel(), 0.0f},
        {true, true, false, 0, 0, 0.8f}, // the monitor mute is the monitor fader's
        {true, false, true, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        context.mixer.monitorFollowsMix = c.followsMix;
        strip.monitorMuted = c.monitorMuted;
        strip.muted = c.deckMuted;
        strip.monitor.offset = c.monitorTop;
        strip.fader.offset = c.faderTop;
        mixer::applyMonitorVolume(context, deck);
        engine.renderManual(512);
        EXPECT_EQ(engine.attribute(deck.streams.monitorChannel(), audio::Attribute::Volume),
                  c.volume)
            << c.followsMix << c.monitorMuted << c.deckMuted << " " << c.monitorTop;
    }
}

TEST_F(Devices, MonitorOffAndOnAgainRestoresBothKnobs) {
    startWith(kDefaultRow, kCard1Row);
    context.mixer.deck(1).monitor.offset = 10;
    context.mixer.deck(2).monitor.offset = 40;
    mixer::toggleMonitorOutput(context);
    EXPECT_FALSE(context.monitorOn);
    EXPECT_EQ(context.mixer.deck(1).monitor.offset, context.mixer.deck(1).monitor.travel());
    mixer::toggleMonitorFollowsMix(context); // only while the monitor is on
    EXPECT_FALSE(context.mixer.monitorFollowsMix);
    mixer::toggleMonitorOutput(context);
    EXPECT_TRUE(context.monitorOn);
    EXPECT_EQ(context.mixer.deck(1).monitor.offset, 10);
    EXPECT_EQ(context.mixer.deck(2).monitor.offset, 40);
}

TEST_F(Devices, TheMicrophoneIsMixedInAtItsLevelWhileNotMuted) {
    startWith(kDefaultRow, 0);
    devices::selectInput(context, state(), 1);
    EXPECT_EQ(context.inputIndex, 1);
    mixer::Slider& knob = context.mixer.mic;
    knob.offset = knob.travel() / 4; // level 0.75
    mixer::setMicLevel(context);
    const std::vector<float> voice(2 * 1024, 0.5f);
    auto heard = [&] {
        engine.pushManualInput(voice.data(), 1024);
        return peakOn(kDefaultNumber, 1024);
    };
    EXPECT_EQ(heard(), 0.0f); // muted at start: the input is off
    mixer::toggleMicMute(context);
    EXPECT_FALSE(context.mixer.micMuted);
    EXPECT_EQ(knob.offset, knob.travel() / 4); // the knob shows the input's own level
    EXPECT_FLOAT_EQ(heard(), 0.5f * 0.75f);
    mixer::toggleMicMute(context);
    EXPECT_EQ(heard(), 0.0f);
}

} // namespace
