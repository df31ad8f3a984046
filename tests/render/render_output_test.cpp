// Where corvala-render writes its mix: never over what the mix is made of, and a write that
// fails stops the render and says so, the file keeping what was written as a valid WAV.

#include "render/RenderHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

using namespace corvala::testing;

namespace {

// Two outputs that fail in different ways: a file-size limit set by the shell cuts mix.wav off
// partway through the render, while /dev/full rejects every write.
TEST(RenderOutput, FailedWriteStopsTheRenderAndKeepsAValidWav) {
    TempDir dir;
    const std::string cueList = writeToneList(dir, {5, 5});
    struct Case {
        std::string prelude;
        std::string output;
        std::string message;
        // Only these cases read the file back afterwards, because /dev/full holds nothing to read.
        bool keepsPartialWav;
    };
    const Case cases[] = {
        // Files may not grow past 50 KiB, as on a nearly full disk: the render breaks off.
        {"ulimit -f 100; ", dir.file("mix.wav"), "failed after", true},
        {"", "/dev/full", "cannot write /dev/full", false},
    };
    for (const Case& c : cases) {
        const RenderRun run = runRender(quoted(cueList) + " -o " + quoted(c.output), c.prelude);
        EXPECT_NE(run.status, 0) << c.output;
        EXPECT_NE(run.output.find("corvala-render: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The summary that reports a finished file must not appear once a write has failed.
        EXPECT_EQ(run.output.find("written"), std::string::npos) << run.output;
        if (!c.keepsPartialWav) continue;
        const WavInfo wav = wavInfo(c.output);
        ASSERT_TRUE(wav.opened) << c.output;
        EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_GT(wav.info.frames, 0);
        // A 50 KiB cap at 4 bytes per 16-bit stereo frame leaves room for about 51200 / 4 = 12800
        // frames, well under 44100.
        EXPECT_LT(wav.info.frames, 44100); // far from the whole mix
        const std::string bytes = readFile(c.output);
        std::uint32_t riffSize = 0;
        // Bytes 4 to 7 of a RIFF header hold the file size minus the 8 bytes of the tag and this
        // field, so a match means the header was rewritten to fit the cut-off data.
        std::memcpy(&riffSize, bytes.data() + 4, 4);
        EXPECT_EQ(riffSize, bytes.size() - 8);
    }
}

TEST(RenderOutput, MixIsNeverWrittenOverTheCueListOrItsSongs) {
    TempDir dir;
    namespace fs = std::filesystem;
    const std::string tone = writeSine(dir, "tone.wav", FixtureFormat::Wav16, 44100, 2, 44100);
    const std::string missing = dir.file("gone.wav");
    const std::string cueList =
        writeCueFile(dir, {song(tone, "Tone", "00:01.000"), song(missing, "Gone", "00:01.000")});
    // The symlink and the hard link reach the inputs under other names, so comparing path strings
    // alone would not catch them.
    fs::create_symlink(cueList, dir.path() / "link.cdj");
    fs::create_hard_link(tone, dir.path() / "copy.wav");
    const std::string inputs[] = {readFile(cueList), readFile(tone)};
    struct Case {
        std::string output;
        std::string message;
    };
    const Case cases[] = {
        {cueList, "it is the cue list"},
        {"./evening.cdj", "it is the cue list"},
        {"sub/../evening.cdj", "it is the cue list"},
        {"link.cdj", "it is the cue list"},
        {tone, "it is song 1 of the cue list"},
        {"copy.wav", "it is song 1 of the cue list"},
        {"gone.wav", "it is song 2 of the cue list"},
    };
    // The sub/../ case only resolves if sub exists.
    fs::create_directory(dir.path() / "sub");
    for (const Case& c : cases) {
        // The render runs from inside the folder so that relative outputs resolve next to the cue
        // list.
        const RenderRun run = runRender("evening.cdj -o " + quoted(c.output),
                                        "cd " + quoted(dir.path().string()) + " && ");
        EXPECT_NE(run.status, 0) << c.output;
        // The message quotes the output exactly as it was given, not as resolved.
        EXPECT_NE(run.output.find("will not write the mix to " + c.output + ": " + c.message),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(readFile(cueList), inputs[0]) << c.output;
        EXPECT_EQ(readFile(tone), inputs[1]) << c.output;
        EXPECT_FALSE(fs::exists(missing)) << c.output;
    }
}

} // namespace
