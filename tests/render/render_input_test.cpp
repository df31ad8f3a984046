// What corvala-render makes of the cue list it is given.

#include "render/RenderHarness.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace corvala::testing;

namespace {

// Bytes a terminal would act on or show as garbage: escape sequences, other control
// characters and what is not UTF-8.
bool echoesRawBytes(const std::string& output) {
    const bool control = std::any_of(output.begin(), output.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7f;
    });
    return control || QString::fromUtf8(output).toStdString() != output;
}

std::string randomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += char(random() & 0xff);
    return bytes;
}

TEST(RenderInput, GarbageCueListIsRefusedWithoutEchoingItsBytes) {
    TempDir dir;
    const std::string header = "Path of titles;From List;2 Cue Songs.;Duration;\r\n";
    const std::string escapes = "\x1b]0;title\x07\x1b[2J";
    struct Case {
        std::string name;
        std::string content;
        std::string message;
    };
    const Case cases[] = {
        {"random.cdj", randomBytes(3000), "random.cdj is not a cue list"},
        {"escapes.cdj", escapes + "\r\n" + randomBytes(100), "escapes.cdj is not a cue list"},
        {"song.cdj", readFile(writeSine(dir, "song.wav", FixtureFormat::Wav16, 44100, 2, 4410)),
         "song.cdj is not a cue list"},
        // A real header over lines of nonsense: every entry is skipped, each named printably.
        {"lines.cdj", header + escapes + randomBytes(40) + ";x;Title\x1b[31m;00:10.000;\r\n",
         "no song that can be played"},
    };
    for (const Case& c : cases) {
        writeFile(dir.path() / c.name, c.content);
        const std::string out = dir.file("mix.wav");
        const RenderRun run = runRender(quoted(dir.file(c.name)) + " -o " + quoted(out));
        EXPECT_NE(run.status, 0) << c.name;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
        EXPECT_FALSE(echoesRawBytes(run.output)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(RenderInput, EntriesAreCheckedOnlyAsTheMixReachesThem) {
    TempDir dir;
    std::vector<corvala::cue::CueEntry> tones;
    for (int i = 1; i <= 2; ++i) {
        const std::string name = "tone" + std::to_string(i) + ".wav";
        tones.push_back(song(writeSine(dir, name, FixtureFormat::Wav16, 44100, 2, 10 * 44100), name,
                             "00:10.000"));
    }
    struct Case {
        int missingAfter; // entries of missing files after the two tones
        std::string arguments;
        std::size_t skipped;
        std::string summary;
    };
    const Case cases[] = {
        // One song asked: the render ends before it reaches any missing entry.
        {1000, "--songs 1", 0, "songs: 1, mixes: 1,"},
        // Every entry once: each missing one is skipped as it is reached, and not counted.
        {2, "", 2, "songs: 2, mixes: 2,"},
    };
    for (const Case& c : cases) {
        std::vector<corvala::cue::CueEntry> entries = tones;
        for (int i = 0; i < c.missingAfter; ++i)
            entries.push_back(song(dir.file("gone" + std::to_string(i) + ".wav"), "Gone"));
        const std::string cueList = writeCueFile(dir, entries);
        const RenderRun run = runRender(quoted(cueList) + " -o " + quoted(dir.file("mix.wav")) +
                                        " --slide 2 " + c.arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(occurrences(run.output, "corvala-render: skipped: "), c.skipped) << c.arguments;
        EXPECT_NE(run.output.find(c.summary), std::string::npos) << run.output;
    }
}

} // namespace
