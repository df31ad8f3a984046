// The sound setup's file: the buffer chosen survives a restart, and a missing, damaged or
// hand-edited file gives the default rather than a buffer the devices cannot use.

#include "audio/EngineTypes.h"
#include "context/AudioSetup.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>

using corvala::context::AudioSetup;
using corvala::testing::TempDir;

namespace {

TEST(AudioSetup, EveryChoiceReadsBackAsWritten) {
    TempDir dir;
    const auto path = dir.file("list/audio.ini");
    for (int frames : AudioSetup::kBufferChoices) {
        for (int rate : corvala::audio::kOutputRates) {
            const AudioSetup setup{.bufferFrames = frames, .outputRate = rate};
            ASSERT_TRUE(corvala::context::writeAudioSetup(path, setup));
            EXPECT_EQ(corvala::context::readAudioSetup(path), setup);
        }
    }
}

// A file from before the rate was a choice keeps its buffer; a rate no card is offered at gives
// the mix's own.
TEST(AudioSetup, TheRateIsReadWhereItIsAChoice) {
    const struct {
        const char* content;
        int frames, rate;
    } cases[] = {{"256;\r\n", 256, 44100},       {"256;48000;\r\n", 256, 48000},
                 {"1024;96000;\r\n", 1024, 96000}, {"256;22050;\r\n", 256, 44100},
                 {"256;x;\r\n", 256, 44100},       {"300;48000;\r\n", 512, 48000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        TempDir dir;
        std::ofstream(dir.file("audio.ini"), std::ios::binary) << c.content;
        const AudioSetup setup = corvala::context::readAudioSetup(dir.file("audio.ini"));
        EXPECT_EQ(setup.bufferFrames, c.frames);
        EXPECT_EQ(setup.outputRate, c.rate);
    }
}

TEST(AudioSetup, AFileThatGivesNoChoiceGivesTheDefault) {
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
    };
    const Case cases[] = {{"no file", nullptr},     {"empty", ""},
                          {"not a number", "abc;"}, {"not a choice", "300;\r\n"},
                          {"too small", "64;"},     {"too large", "8192;"},
                          {"negative", "-512;"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir.file("audio.ini");
        if (c.content) std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(corvala::context::readAudioSetup(path).bufferFrames, AudioSetup{}.bufferFrames);
    }
}

TEST(AudioSetup, TheChoiceShowsTheLatencyItAdds) {
    EXPECT_EQ(corvala::context::bufferText(512, 44100), "512 frames (11.6 ms)");
    EXPECT_EQ(corvala::context::bufferText(128, 44100), "128 frames (2.9 ms)");
    EXPECT_EQ(corvala::context::bufferText(4096, 44100), "4096 frames (92.9 ms)");
    EXPECT_EQ(corvala::context::bufferText(512, 48000), "512 frames (10.7 ms)");
    EXPECT_EQ(corvala::context::bufferText(256, 96000), "256 frames (2.7 ms)");
    EXPECT_EQ(corvala::context::rateText(44100), "44.1 kHz");
    EXPECT_EQ(corvala::context::rateText(96000), "96 kHz");
}

} // namespace
