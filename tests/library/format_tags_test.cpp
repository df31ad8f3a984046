// The tags of every format a DJ's library holds, each written by the ffmpeg program the way
// encoders and shops write them: every field reaches the list entry (the BPM too, when no
// detection runs), the key and the cover picture come out of the file as they went in.

#include "audio/AudioEngine.h"
#include "library/FileTags.h"
#include "library/TrackFacts.h"
#include "support/Fixtures.h"

#include <mp4file.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace corvala;
namespace fx = corvala::testing;

namespace {

struct TagCase {
    const char* name;
    const char* file;
    const char* codec;    // ffmpeg's arguments for the audio codec
    const char* metadata; // the fields whose names differ between containers
    bool cover;           // the container carries an attached picture
};

// Title, artist, album, genre and comment have the same names everywhere; year, BPM and key
// are written under the names each tag format gives them.
const TagCase kCases[] = {
    {"Id3v2InMp3", "tags.mp3", "-c:a libmp3lame -b:a 128k",
     "-metadata date=1999 -metadata TBPM=128 -metadata TKEY=Am", true},
    {"Id3v2InAiff", "tags.aiff", "-c:a pcm_s16be -write_id3v2 1",
     "-metadata date=1999 -metadata TBPM=128 -metadata TKEY=Am", true},
    {"Mp4Atoms", "tags.m4a", "-c:a aac -b:a 128k", "-metadata date=1999 -metadata tmpo=128", true},
    {"Flac", "tags.flac", "-c:a flac",
     "-metadata date=1999 -metadata BPM=128 -metadata INITIALKEY=Am", true},
    {"VorbisComments", "tags.ogg", "-c:a libvorbis",
     "-metadata date=1999 -metadata BPM=128 -metadata INITIALKEY=Am", false},
    {"OpusTags", "tags.opus", "-c:a libopus",
     "-metadata date=1999 -metadata BPM=128 -metadata INITIALKEY=Am", false},
    {"ApeInWavPack", "tags.wv", "-c:a wavpack",
     "-metadata date=1999 -metadata BPM=128 -metadata INITIALKEY=Am", false},
    {"AsfInWma", "tags.wma", "-c:a wmav2 -b:a 128k",
     "-metadata WM/Year=1999 -metadata WM/BeatsPerMinute=128 -metadata WM/InitialKey=Am", false},
};

bool run(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
    }
    return ::pclose(pipe) == 0;
}

// ffmpeg writes no free-form MP4 atom: the key goes in as DJ programs write it.
void addMp4Key(const std::string& path) {
    TagLib::MP4::File file(path.c_str());
    ASSERT_TRUE(file.isValid());
    file.tag()->setItem("----:com.apple.iTunes:initialkey", TagLib::StringList("Am"));
    ASSERT_TRUE(file.save());
}

class FormatTags : public ::testing::TestWithParam<TagCase> {
  protected:
    FormatTags() { engine.init(audio::kDefaultDevice); }

    std::string cover() {
        const std::string path = dir.file("cover.png");
        if (!std::filesystem::exists(path))
            run("ffmpeg -v error -y -f lavfi -i testsrc=size=48x48:duration=1 -frames:v 1 '" +
                path + "'");
        return path;
    }

    std::string encode(const TagCase& c) {
        const std::string path = dir.file(c.file);
        std::string command =
            "ffmpeg -v error -y -f lavfi -i 'sine=frequency=1000:duration=1:sample_rate=44100'";
        if (c.cover)
            command += " -i '" + cover() + "' -map 0 -map 1 -c:v copy -disposition:v attached_pic";
        command += std::string(" ") + c.codec + " -metadata 'title=Tïtle Ünicode'" +
                   " -metadata artist=Artist -metadata album=Album -metadata genre=Jazz" +
                   " -metadata comment=Comment " + c.metadata + " '" + path + "'";
        return run(command) ? path : std::string();
    }

    fx::TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
};

} // namespace

TEST_P(FormatTags, EveryFieldReachesTheEntry) {
    const TagCase& c = GetParam();
    const std::string path = encode(c);
    ASSERT_FALSE(path.empty()) << "ffmpeg could not write " << c.file;
    if (std::string(c.file).ends_with(".m4a")) addMp4Key(path);

    const library::LibraryEntry entry =
        library::measureFile(engine, dir.path().string(), c.file, /*skipBpm=*/true).entry;
    EXPECT_NE(entry.duration, library::kFailedDuration);
    EXPECT_EQ(entry.title, "Tïtle Ünicode");
    EXPECT_EQ(entry.artist, "Artist");
    EXPECT_EQ(entry.album, "Album");
    EXPECT_EQ(entry.year, "1999");
    EXPECT_EQ(entry.genre, "Jazz");
    EXPECT_EQ(entry.comment, "Comment");
    EXPECT_EQ(entry.bpm, "128.0");

    const auto tags = library::readFileTags(path);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->key, "Am");
    EXPECT_EQ(library::readCoverArt(path), c.cover ? fx::readFile(cover()) : std::string());
}

INSTANTIATE_TEST_SUITE_P(Library, FormatTags, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A detected tempo still wins over the tag's; a file without either keeps "000.0".
TEST_F(FormatTags, DetectionWinsOverTheTaggedTempo) {
    const std::string path = encode(kCases[3]);
    ASSERT_FALSE(path.empty());
    const auto detect = [](const std::string&) { return 126.0f; };
    EXPECT_EQ(
        library::measureFile(engine, dir.path().string(), "tags.flac", false, detect).entry.bpm,
        "126.0");
    const auto nothing = [](const std::string&) { return 0.0f; };
    EXPECT_EQ(
        library::measureFile(engine, dir.path().string(), "tags.flac", false, nothing).entry.bpm,
        "128.0");
    fx::writeSine(dir, "plain.flac", fx::FixtureFormat::Flac, 44100, 2, 4410);
    EXPECT_EQ(library::measureFile(engine, dir.path().string(), "plain.flac", true).entry.bpm,
              library::kNoBpm);
}
