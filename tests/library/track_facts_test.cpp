// The facts a list keeps about one file: the ID3v1 fields and genre names, the duration and
// BPM texts, and measuring real files through the audio engine.

#include "audio/AudioEngine.h"
#include "library/Id3v1.h"
#include "library/TrackFacts.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace corvala::library;
using corvala::audio::AudioEngine;
using corvala::audio::Id3v1Block;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;

// Builds a tag block: three magic bytes, then title at 3, artist at 33, album at 63, year at 93,
// comment at 97 and the genre in byte 127; title and artist are cut to 30 bytes. The block starts
// zeroed, so bytes not written are 0.
Id3v1Block block(const std::string& magic, const std::string& title, unsigned char genre,
                 const std::string& artist = "Artist") {
    Id3v1Block bytes{};
    std::memcpy(bytes.data(), magic.data(), 3);
    std::memcpy(bytes.data() + 3, title.data(), std::min<std::size_t>(title.size(), 30));
    std::memcpy(bytes.data() + 33, artist.data(), std::min<std::size_t>(artist.size(), 30));
    // The bytes after the NUL must not show in the album read back, which is "Album".
    std::memcpy(bytes.data() + 63, "Album\0junk", 10);
    std::memcpy(bytes.data() + 93, "1998", 4);
    std::memcpy(bytes.data() + 97, "Comment", 7);
    bytes[127] = genre;
    return bytes;
}

// Appends the block's raw bytes to the end of an existing file.
void appendBytes(const std::string& path, const Id3v1Block& bytes) {
    std::ofstream(path, std::ios::app | std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// No block or a wrong magic gives blanks: 30 spaces for each text field, 4 for the year, genre 0.
// "tag" is accepted as well as "TAG", and a text field ends at its first zero byte.
TEST(Id3v1, BlocksAreTakenWholeOnlyBehindTagInAnyCase) {
    const std::string blanks30(30, ' ');
    struct Case {
        std::optional<Id3v1Block> given;
        std::string title, artist, album, year, comment;
        unsigned char genre;
    };
    const Case cases[] = {
        {std::nullopt, blanks30, blanks30, blanks30, "    ", blanks30, 0},
        {block("TAG", "Song", 17), "Song", "Artist", "Album", "1998", "Comment", 17},
        {block("tag", "Lower", 80), "Lower", "Artist", "Album", "1998", "Comment", 80},
        {block("TAX", "Nope", 17), blanks30, blanks30, blanks30, "    ", blanks30, 0},
        {block("TAG", std::string(34, 'L'), 1), std::string(30, 'L'), "Artist", "Album", "1998",
         "Comment", 1},
    };
    for (const auto& c : cases) {
        const TagBlock tag = readId3v1(c.given);
        EXPECT_EQ(tag.title(), c.title);
        EXPECT_EQ(tag.artist(), c.artist);
        EXPECT_EQ(tag.album(), c.album);
        EXPECT_EQ(tag.year(), c.year);
        EXPECT_EQ(tag.comment(), c.comment);
        EXPECT_EQ(tag.genre(), c.genre);
    }
}

// genreName gives "[notag]" for 0 and for anything past 158. genreTableName numbers the same names
// differently: "Blues" is genre byte 80 but table entry 0, and "Hard Rock" is byte 79 but entry
// 159.
TEST(Id3v1, GenreBytesGiveTheirNameOnlyFrom1To158) {
    const std::pair<int, std::string> cases[] = {
        {0, "[notag]"},    {1, "Classic Rock"}, {17, "Rock"},         {67, "Psychadelic"},
        {79, "Hard Rock"}, {80, "Blues"},       {147, "Psychadelic"}, {158, "Rock & Roll"},
        {159, "[notag]"},  {255, "[notag]"},
    };
    for (const auto& [genre, name] : cases)
        EXPECT_EQ(genreName(static_cast<unsigned char>(genre)), name) << genre;
    EXPECT_EQ(genreTableName(0), "Blues");
    EXPECT_EQ(genreTableName(159), "Hard Rock");
}

// Durations show minutes with at least two digits, more past 99, then seconds and milliseconds;
// BPMs show three digits and one rounded decimal, with negatives as 000.0. Both must use '.'
// whatever the locale.
TEST(TrackTexts, DurationsAndBpmsHaveFixedDigitsWhateverTheLocale) {
    // Any installed locale with a decimal comma would do; the C.UTF-8 fallback keeps the test
    // meaningful on machines that have none.
    const char* locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"};
    for (const char* name : locales) {
        // The first locale that setlocale accepts is kept; if none is, the test runs under the
        // current one.
        if (std::setlocale(LC_ALL, name)) break;
    }
    const std::pair<float, std::string> durations[] = {
        {75.25f, "01:15.250"}, {725.5f, "12:05.500"},  {7200.0f, "120:00.000"},
        {0.0f, "00:00.000"},   {3599.5f, "59:59.500"}, {3661.125f, "61:01.125"},
    };
    for (const auto& [seconds, text] : durations)
        EXPECT_EQ(durationText(seconds), text) << seconds;
    const std::pair<float, std::string> bpms[] = {
        {128.04f, "128.0"}, {95.3f, "095.3"}, {0.0f, "000.0"},  {7.5f, "007.5"},
        {99.96f, "100.0"},  {9.96f, "010.0"}, {-3.0f, "000.0"}, {180.0f, "180.0"},
    };
    for (const auto& [bpm, text] : bpms)
        EXPECT_EQ(bpmText(bpm), text) << bpm;
    // Resetting to "C" keeps the locale from leaking into later tests in the same process.
    std::setlocale(LC_ALL, "C");
}

// measureFile fills an entry from a real file: its length from the audio engine, its text fields
// from a tag block. An MP3 without a usable tag gets blank fields and "[notag]"; the WAV, the
// unreadable and the missing file get empty fields, the last two a zero duration. The title falls
// back to the file name with no tag, with genre byte 255, or when the tag's title reads "000.0".
TEST(TrackFacts, MeasuringRealFilesFillsTheEntry) {
    TempDir dir;
    AudioEngine engine{{.manualClock = true}};
    constexpr int kRate = 44100;
    const std::string blanks30(30, ' ');
    // Half a second of frames, 00:00.500, under an uppercase extension.
    writeSine(dir, "Plain.Mp3", FixtureFormat::Mp3, kRate, 2, kRate / 2);
    appendBytes(writeSine(dir, "tagged.mp3", FixtureFormat::Mp3, kRate, 2, kRate),
                block("tag", "Real Title", 17));
    appendBytes(writeSine(dir, "unknown.mp3", FixtureFormat::Mp3, kRate, 2, kRate),
                block("TAG", "unknown title", 255));
    // Tags are outside text: separators in them must not shift the list line's fields.
    appendBytes(writeSine(dir, "semicolon.mp3", FixtureFormat::Mp3, kRate, 2, kRate),
                block("TAG", "Part 1; Part 2", 17, "Line\r\nbreak"));
    appendBytes(writeSine(dir, "notitle.mp3", FixtureFormat::Mp3, kRate, 2, kRate),
                block("TAG", "000.0", 17));
    // kRate * 5 / 2 = 110250 mono frames, 2.5 s, so 00:02.500.
    writeSine(dir, "tone.wav", FixtureFormat::Wav16, kRate, 1, kRate * 5 / 2);
    std::ofstream(dir.file("junk.mp3")) << "not audio";

    struct Case {
        std::string item;
        LibraryEntry expected;
    };
    // Expected paths join this folder and the item with '/'.
    const std::string folder = dir.path().string();
    const Case cases[] = {
        {"Plain.Mp3",
         {folder + "/Plain.Mp3", "Plain.Mp3", blanks30, blanks30, "    ", "[notag]", blanks30,
          "00:00.500", "000.0"}},
        {"tagged.mp3",
         {folder + "/tagged.mp3", "Real Title", "Artist", "Album", "1998", "Rock", "Comment",
          "00:01.000", "000.0"}},
        {"unknown.mp3",
         {folder + "/unknown.mp3", "unknown.mp3", "Artist", "Album", "1998", "[notag]", "Comment",
          "00:01.000", "000.0"}},
        {"semicolon.mp3",
         {folder + "/semicolon.mp3", "Part 1, Part 2", "Line  break", "Album", "1998", "Rock",
          "Comment", "00:01.000", "000.0"}},
        {"notitle.mp3",
         {folder + "/notitle.mp3", "notitle.mp3", "Artist", "Album", "1998", "Rock", "Comment",
          "00:01.000", "000.0"}},
        {"tone.wav", {folder + "/tone.wav", "tone.wav", "", "", "", "", "", "00:02.500", "000.0"}},
        {"junk.mp3", {folder + "/junk.mp3", "junk.mp3", "", "", "", "", "", "00:00.000", "000.0"}},
        {"missing.wav",
         {folder + "/missing.wav", "missing.wav", "", "", "", "", "", "00:00.000", "000.0"}},
    };
    for (const auto& c : cases) {
        // measureFile takes the engine, the folder and an item name within it.
        const MeasuredFile measured = measureFile(engine, folder, c.item, false);
        EXPECT_EQ(measured.entry, c.expected) << c.item;
        // A zero seconds value must come exactly with the failed-duration text, here for junk.mp3
        // and missing.wav.
        EXPECT_EQ(measured.seconds == 0, c.expected.duration == kFailedDuration) << c.item;
    }
}

} // namespace
