// A file's tags in its list entry: its Unicode tags (written here by TagLib itself), with an ID3v1
// block only where they say nothing, each kept to what a list field can hold.

#include "audio/AudioEngine.h"
#include "library/TrackFacts.h"
#include "support/Fixtures.h"

#include <fileref.h>
#include <id3v1tag.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <tag.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace corvala;
namespace fx = corvala::testing;

namespace {

// Values for the fields that vary per case; album and comment are always "Album" and "Comment".
struct Tagging {
    const char* title;
    const char* artist;
    const char* genre;
    unsigned year;
};

// Title and artist are taken as UTF-8 so that é and kanji survive. A year of 0 makes TagLib write
// no year, which the entry then shows as "".
void tagWith(TagLib::Tag& tag, const Tagging& tagging) {
    tag.setTitle(TagLib::String(tagging.title, TagLib::String::UTF8));
    tag.setArtist(TagLib::String(tagging.artist, TagLib::String::UTF8));
    tag.setAlbum("Album");
    tag.setComment("Comment");
    tag.setGenre(tagging.genre);
    tag.setYear(tagging.year);
}

void tagFile(const std::string& path, const Tagging& tagging) {
    // TagLib adds an ID3v1 block to an MP3 unless told otherwise: here it holds ID3v2 only.
    if (path.ends_with(".mp3")) {
        TagLib::MPEG::File file(path.c_str());
        tagWith(*file.ID3v2Tag(true), tagging);
        ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
        return;
    }
    // Formats other than MP3 go through FileRef, which picks the tag type native to the container.
    TagLib::FileRef file(path.c_str());
    ASSERT_FALSE(file.isNull());
    tagWith(*file.tag(), tagging);
    ASSERT_TRUE(file.save());
}

// The engine is initialized on the default device before any measurement; dir is declared first,
// so it is constructed before the engine.
class FileTags : public ::testing::Test {
  protected:
    FileTags() { engine.init(audio::kDefaultDevice); }
    std::string write(const std::string& name, fx::FixtureFormat format) {
        // 44100 frames at 44100 Hz, stereo: one second of sine.
        return fx::writeSine(dir, name, format, 44100, 2, 44100);
    }
    library::LibraryEntry measure(const std::string& name) {
        // true skips BPM detection, so only tags decide the BPM field.
        return library::measureFile(engine, dir.path().string(), name, true).entry;
    }
    fx::TempDir dir;
    audio::AudioEngine engine{{.manualClock = true}};
};

} // namespace

TEST_F(FileTags, OtherTagsFillTheEntryWhenThereIsNoId3v1Block) {
    struct Case {
        const char* name;
        fx::FixtureFormat format;
    };
    const Case cases[] = {{"vorbis.ogg", fx::FixtureFormat::Ogg},
                          {"flac.flac", fx::FixtureFormat::Flac},
                          {"id3v2.mp3", fx::FixtureFormat::Mp3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ';' and the newline cannot live in a list field: the entry shows them as ',' and a
        // space.
        tagFile(write(c.name, c.format), {"Né;ver\nEnding", "Artist", "Jazz", 1999});
        const library::LibraryEntry entry = measure(c.name);
        EXPECT_EQ(entry.title, "Né,ver Ending");
        EXPECT_EQ(entry.artist, "Artist");
        EXPECT_EQ(entry.album, "Album");
        EXPECT_EQ(entry.comment, "Comment");
        EXPECT_EQ(entry.year, "1999");
        EXPECT_EQ(entry.genre, "Jazz");
        EXPECT_NE(entry.duration, library::kFailedDuration);
    }
}

TEST_F(FileTags, Id3v2WinsOverAnId3v1BlockAndUntaggedFilesKeepTheirNames) {
    const std::string both = write("both.mp3", fx::FixtureFormat::Mp3);
    {
        TagLib::MPEG::File file(both.c_str());
        tagWith(*file.ID3v2Tag(true), {"Two", "Artist Two", "Jazz", 2002});
        tagWith(*file.ID3v1Tag(true), {"One", "Artist One", "Rock", 2001});
        // AllTags writes both blocks, so the checks below show that ID3v2 is preferred.
        ASSERT_TRUE(file.save(TagLib::MPEG::File::AllTags));
    }
    library::LibraryEntry entry = measure("both.mp3");
    EXPECT_EQ(entry.title, "Two");
    EXPECT_EQ(entry.artist, "Artist Two");
    EXPECT_EQ(entry.year, "2002");
    EXPECT_EQ(entry.genre, "Jazz");

    // A title a list would read as no entry keeps the file name, the other fields still count.
    tagFile(write("unknown.ogg", fx::FixtureFormat::Ogg), {"Unknown Title", "Someone", "", 0});
    entry = measure("unknown.ogg");
    EXPECT_EQ(entry.title, "unknown.ogg");
    EXPECT_EQ(entry.artist, "Someone");
    EXPECT_EQ(entry.year, "");

    // An untagged MP3 gets genre "[notag]", while an untagged WAV gets an empty genre.
    write("plain.mp3", fx::FixtureFormat::Mp3);
    entry = measure("plain.mp3");
    EXPECT_EQ(entry.title, "plain.mp3");
    EXPECT_EQ(entry.genre, "[notag]");
    write("plain.wav", fx::FixtureFormat::Wav16);
    entry = measure("plain.wav");
    EXPECT_EQ(entry.title, "plain.wav");
    EXPECT_EQ(entry.genre, "");
}

namespace {

// A raw ID3v1 block at the end of the file, with the bytes given (no character conversion).
void appendBlock(const std::string& path, const std::string& title, const std::string& artist) {
    // Standard 128-byte ID3v1 layout: "TAG" at 0, title at 3 and artist at 33 (30 bytes each,
    // longer text cut and shorter zero-padded), year at 93, genre byte at 127. Genre 255 means
    // none.
    std::string block(128, '\0');
    block.replace(0, 3, "TAG");
    block.replace(3, std::min<std::size_t>(title.size(), 30), title.substr(0, 30));
    block.replace(33, std::min<std::size_t>(artist.size(), 30), artist.substr(0, 30));
    block.replace(93, 4, "2004");
    block[127] = static_cast<char>(255);
    // Opened for append in binary mode, so the block lands after any ID3v2 tag and the audio, byte
    // for byte.
    std::ofstream(path, std::ios::app | std::ios::binary) << block;
}

void tagId3v2(const std::string& path, const char* title, const char* artist, const char* genre) {
    TagLib::MPEG::File file(path.c_str());
    // Year 2004 matches the block's year, so the year check holds whichever tag supplies it.
    tagWith(*file.ID3v2Tag(true), {title, artist, genre, 2004});
    ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2));
}

} // namespace

TEST_F(FileTags, Id3v1TextIsDecodedAndStandsInWhereTheUnicodeTagSaysNothing) {
    // Longer than 30 bytes, so the block can only hold its first 30 and the ID3v2 tag must supply
    // the whole title.
    const std::string longTitle = "A Very Long Title That Goes Past Thirty Bytes";
    struct Case {
        const char* name;
        std::string blockTitle, blockArtist;
        const char* unicodeTitle; // null: no ID3v2 tag
        const char* unicodeArtist;
        std::string title, artist, genre;
    };
    const Case cases[] = {
        // Only a block, in Latin-1, in Windows-1252, in UTF-8 (as some taggers write it).
        {"latin1.mp3", "Caf\xE9 del Mar", "Bj\xF6rk", nullptr, nullptr, "Café del Mar", "Björk",
         "[notag]"},
        {"cp1252.mp3", "\x93Quoted\x94 \x80", "Art", nullptr, nullptr, "\u201CQuoted\u201D €",
         "Art", "[notag]"},
        {"utf8.mp3", "Caf\xC3\xA9", "Art", nullptr, nullptr, "Café", "Art", "[notag]"},
        // Both: the Unicode text is kept, whatever the block holds.
        {"lost.mp3", "Caf? del Mar", "Bjork", "Café del Mar", "Björk", "Café del Mar", "Björk",
         "Jazz"},
        {"encoded.mp3", "Caf\xE9", "\xC5ngstr\xF6m", "Café", "Ångström", "Café", "Ångström",
         "Jazz"},
        {"cut.mp3", longTitle.substr(0, 30), "", longTitle.c_str(), "Someone", longTitle,
         "Someone", "Jazz"},
        {"kanji.mp3", "????", "Art", "\u6771\u4EAC", "Art", "\u6771\u4EAC", "Art", "Jazz"},
        {"differ.mp3", "Block Title", "Block Artist", "Other Title", "Other Artist",
         "Other Title", "Other Artist", "Jazz"},
        {"short.mp3", "Caf", "Art", "Café del Mar", "Art", "Café del Mar", "Art", "Jazz"},
        // The Unicode tag without an artist: the block's stands in, decoded.
        {"partial.mp3", "Block Title", "Bj\xF6rk", "Other Title", "", "Other Title", "Björk",
         "Jazz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.name, fx::FixtureFormat::Mp3);
        // Cases with a null unicodeTitle get no ID3v2 tag, only the appended block.
        if (c.unicodeTitle) tagId3v2(path, c.unicodeTitle, c.unicodeArtist, "Jazz");
        appendBlock(path, c.blockTitle, c.blockArtist);
        const library::LibraryEntry entry = measure(c.name);
        EXPECT_EQ(entry.title, c.title);
        EXPECT_EQ(entry.artist, c.artist);
        EXPECT_EQ(entry.year, "2004");
        // Only-block cases expect "[notag]" because the block's genre byte is 255; the others take
        // "Jazz" from ID3v2.
        EXPECT_EQ(entry.genre, c.genre);
    }
}
