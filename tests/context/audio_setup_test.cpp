// The sound setup's file: the buffer chosen survives a restart, and a missing, damaged or
// hand-edited file gives the default rather than a buffer the devices cannot use.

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
        AudioSetup setup;
        setup.bufferFrames = frames;
        ASSERT_TRUE(corvala::context::writeAudioSetup(path, setup));
        EXPECT_EQ(corvala::context::readAudioSetup(path), setup);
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
    EXPECT_EQ(corvala::context::bufferText(512), "512 frames (11.6 ms)");
    EXPECT_EQ(corvala::context::bufferText(128), "128 frames (2.9 ms)");
    EXPECT_EQ(corvala::context::bufferText(4096), "4096 frames (92.9 ms)");
}

} // namespace
