// The decks driven through their operations on the virtual clock: loading, transport, the
// position tick and time display, seeking, and what the session log records.

#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "deck/HoverTime.h"
#include "deck/TimeFormat.h"
#include "support/AppHarness.h"

#include <attachedpictureframe.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <textidentificationframe.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <fstream>

using namespace corvala;
using corvala::testing::FixtureFormat;
using corvala::testing::TempDir;
using deck::DeckState;
using deck::Transport;

namespace {

// Every test here runs with a 5000 ms automix fade, which the mix-out point is derived from.
class Decks : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    Decks() { context.automix.automixFadeMs = 5000; }

    // Fixed tags whose lengths matter later. "Night Drive" is cut to "Night Dr" on the platter,
    // and "Drum and Bass" to "Drum an" in the session log.
    cue::CueEntry entry(const std::string& path, const std::string& bpm = "128.0") {
        cue::CueEntry e;
        e.path = path;
        e.title = "Night Drive";
        e.artist = "Halvorn";
        e.album = "Tapes";
        e.duration = "00:10.000";
        e.genre = "Drum and Bass";
        e.year = "1999";
        e.bpm = bpm;
        e.comment = "b-side";
        return e;
    }
    std::string track(const std::string& name, int seconds = 10) {
        // The sample count is built as long long, so long tracks do not overflow int.
        return corvala::testing::writeSine(dir, name, FixtureFormat::Wav16, 44100, 2,
                                           44100LL * seconds);
    }
    // The big play button: play, then let the watchdog bring the heartbeat back.
    void press(DeckState& deck) {
        deck::playDeck(context, deck);
        context.heartbeat.enableWatchdog();
    }
    // Converts the engine's byte position on the deck's channel into seconds, which is what the
    // listener has heard so far.
    double heardSeconds(const DeckState& deck) {
        return engine.bytesToSeconds(deck.streams.channel(),
                                     engine.position(deck.streams.channel()));
    }
};

TEST_F(Decks, LoadingFillsTheTrackFactsAndTheMixOutPoint) {
    DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry(track("a.wav")));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(deck.title, "Night Drive");
    // The platter label keeps the first eight characters of the title.
    EXPECT_EQ(deck.platterLabel, "Night Dr");
    EXPECT_EQ(deck.lengthMs, 10000);
    EXPECT_EQ(deck.lengthText, "00:10.000");
    EXPECT_EQ(deck.freqText, "44100 Htz");
    EXPECT_EQ(deck.channelsText, "2");
    EXPECT_EQ(deck.bpmText, "128");
    // 10000 ms length − 5000 ms fade − 3000 = 2000 ms. That is a fraction of 0.2 and the label
    // mix:00:02.000.
    EXPECT_EQ(deck.mixOutMs, 10000 - 5000 - 3000);
    EXPECT_FLOAT_EQ(deck.mixOutFraction, 0.2f);
    EXPECT_EQ(deck.mixLabel, "mix:00:02.000");
    // In the length display a 0 is a blank place and 10 a zero digit. 00:10.000 is three blank
    // minute places, then 1 and zero, then three zeros.
    EXPECT_EQ(deck.digitShown[1], (std::array<int, 8>{0, 0, 0, 1, 10, 10, 10, 10}));
    // Loading only reads the file's facts; neither a probe nor a play channel stays open until the
    // deck plays.
    EXPECT_EQ(deck.streams.probe(), 0u);
    EXPECT_EQ(deck.streams.channel(), 0u);
    EXPECT_EQ(context.statusLine, "Night Drive> 1");
    EXPECT_EQ(context.windowCaption, "Night Drive> 1          Corvala v" +
                                         std::string(context::buildVersion()) +
                                         "   64 bits      by Halvorn");
}

namespace {

// An MP3 whose ID3v2 tag holds a key and, as shops deliver them, a big red cover picture.
std::string taggedTrack(const TempDir& dir, const std::string& name, const char* key) {
    // A two-second MP3 gets a 1500×1000 red PNG as its front cover and a TKEY text frame. Both
    // frames are added to the ID3v2 tag, which then owns them, and only the ID3v2 tag is saved
    // back.
    const std::string path =
        corvala::testing::writeSine(dir, name, FixtureFormat::Mp3, 44100, 2, 44100LL * 2);
    QImage picture(1500, 1000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    TagLib::MPEG::File file(path.c_str());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
    frame->setMimeType("image/png");
    frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    frame->setPicture(TagLib::ByteVector(png.constData(), static_cast<unsigned>(png.size())));
    tag->addFrame(frame);
    auto* keyFrame = new TagLib::ID3v2::TextIdentificationFrame("TKEY", TagLib::String::UTF8);
    keyFrame->setText(key);
    tag->addFrame(keyFrame);
    file.save(TagLib::MPEG::File::ID3v2);
    return path;
}

} // namespace

// The cover and key are read from the file after the load, off the user-interface thread: the
// picture arrives small, and a track loaded meanwhile never gets the older track's cover.
TEST_F(Decks, TheCoverAndKeyFollowTheLoadedFile) {
    DeckState& deck = context.deck(1);
    auto tagged = entry(taggedTrack(dir, "tagged.mp3", "F#m"));
    tagged.duration = "00:02.000";
    deck::loadDeckEntry(context, deck, tagged);
    // The cover and key are read by a background job, so the test waits for all jobs before
    // looking.
    clock.jobs().waitAll();
    ASSERT_FALSE(deck.cover.isNull());
    // The 1500×1000 picture is scaled to kCoverPixels wide with its 3:2 shape kept, so its height
    // is two thirds of that.
    EXPECT_EQ(deck.cover.width(), deck::kCoverPixels);
    EXPECT_EQ(deck.cover.height(), deck::kCoverPixels * 2 / 3);
    EXPECT_EQ(QColor(deck.cover.pixel(40, 26)), QColor(Qt::red));
    EXPECT_EQ(deck.key, "F#m");

    // A WAV without tags must clear the cover and key left by the previous track.
    deck::loadDeckEntry(context, deck, entry(track("plain.wav")));
    clock.jobs().waitAll();
    EXPECT_TRUE(deck.cover.isNull());
    EXPECT_EQ(deck.key, "");

    // Two loads happen back to back before any job finishes. The tagged file's pending read must
    // not land on the plain track loaded after it.
    deck::loadDeckEntry(context, deck, tagged);
    deck::loadDeckEntry(context, deck, entry(track("plain.wav")));
    clock.jobs().waitAll();
    EXPECT_TRUE(deck.cover.isNull());
    EXPECT_EQ(deck.key, "");
}

TEST_F(Decks, BadTracksAreRefusedWithTheirMessageAndNothingChanges) {
    DeckState& deck = context.deck(2);
    const auto empty = dir.file("empty.mp3");
    std::ofstream(empty).close();
    const auto text = dir.file("notes.mp3");
    std::ofstream(text) << "this is not audio at all\n";
    const auto drm = corvala::testing::writeM4aWithEntry(dir, "bought.m4a", "drms");
    ASSERT_FALSE(drm.empty());
    // A real, playable file whose entry claims zero length is refused with the same message as a
    // missing file.
    auto zeroDuration = entry(track("fine.wav"));
    zeroDuration.duration = "00:00.000";
    struct Case {
        cue::CueEntry entry;
        std::string message;
    };
    const Case cases[] = {
        {entry(dir.file("missing.wav")),
         dir.file("missing.wav") + " does not exist or drive is not mounted..."},
        {zeroDuration, zeroDuration.path + " does not exist or drive is not mounted..."},
        {entry(empty), empty + " is corrupt..."},
        {entry(text), text + " is corrupt..."},
        {entry(drm),
         drm + " is protected by DRM (encrypted by its seller) and cannot be played..."},
    };
    // For each bad entry the deck shows exactly one message, keeps no length and no probe, and the
    // watchdog stays armed.
    for (const auto& c : cases) {
        messages.clear();
        deck::loadDeckEntry(context, deck, c.entry);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(deck.lengthMs, 0);
        EXPECT_EQ(deck.streams.probe(), 0u);
        EXPECT_TRUE(context.heartbeat.watchdogArmed());
    }
}

// A load that fails as "is corrupt" leaves the deck the track it had: title, length and the
// file Play opens. "mono" on an idle deck loads that track again, not the cue list's selection.
TEST_F(Decks, AFailedLoadKeepsTheTrackAndMonoReloadsTheDecksOwnTrack) {
    DeckState& deck = context.deck(1);
    const auto good = track("good.wav", 10);
    deck::loadDeckEntry(context, deck, entry(good));
    const auto bad = dir.file("bad.mp3");
    std::ofstream(bad) << "this is not audio at all\n";
    // The second load fails as corrupt, and what the deck held from good.wav must survive it.
    deck::loadDeckEntry(context, deck, entry(bad));
    ASSERT_EQ(messages, std::vector<std::string>{bad + " is corrupt..."});
    EXPECT_EQ(deck.filePath, good);
    EXPECT_EQ(deck.title, "Night Drive");
    EXPECT_EQ(deck.lengthMs, 10'000);
    // Play opens the kept good.wav, which has been heard for one second after 1000 ms.
    press(deck);
    clock.advance(1000);
    EXPECT_EQ(deck.transport, Transport::Playing);
    EXPECT_NEAR(heardSeconds(deck), 1.0, 1e-3);
    deck::stopDeck(context, deck);

    auto other = entry(track("other.wav", 4));
    other.title = "Selected Elsewhere";
    // The cue list now selects a different, shorter track, which mono must ignore.
    context.cue.list.entries = {other};
    context.cue.selectedCueRow = 1;
    ASSERT_EQ(deck.channelsText, "2");
    // Mono on the idle deck reloads the deck's own file. Only the channel count changes, to 1.
    deck::toggleMono(context, deck);
    EXPECT_TRUE(deck.mono);
    EXPECT_EQ(deck.filePath, good);
    EXPECT_EQ(deck.title, "Night Drive");
    EXPECT_EQ(deck.lengthMs, 10'000);
    EXPECT_EQ(deck.bpmText, "128");
    EXPECT_EQ(deck.channelsText, "1");
}

TEST_F(Decks, PlayingRunsTheClockAndTheDisplay) {
    DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry(track("a.wav")));
    press(deck);
    EXPECT_EQ(deck.transport, Transport::Playing);
    EXPECT_EQ(context.statusLine, "Night Drive plays > 1");
    // Already commented at this line; skipped.
    EXPECT_EQ(context.cue.cueTarget, 2); // the idle deck becomes the cue list's target
    clock.advance(2000);
    EXPECT_NEAR(heardSeconds(deck), 2.0, 1e-4);
    EXPECT_NEAR(deck.timeSec, 2.0, 0.041); // the last tick ran within one heartbeat
    EXPECT_EQ(deck.timeMinText, "00");
    EXPECT_EQ(deck.digitShown[0][2], 0); // no minutes: blank
    EXPECT_TRUE(context.heartbeat.isBeating());

    // Remaining time on a 10 s track: at 2 s it shows 08, and two seconds later 06.
    deck::toggleRemaining(context, deck);
    EXPECT_EQ(deck.timeSecText, "08");
    clock.advance(2000);
    EXPECT_EQ(deck.timeSecText, "06");

    // 2 + 2 + 7 = 11 s runs past the 10 s end. The deck stops, every display place goes blank and
    // the heartbeat stops.
    clock.advance(7000); // past the end
    EXPECT_EQ(deck.transport, Transport::Stopped);
    EXPECT_EQ(deck.digitShown[0], (std::array<int, 8>{}));
    EXPECT_FALSE(context.heartbeat.isBeating());
}

TEST_F(Decks, PauseResumeStopAndTheSessionLog) {
    DeckState& deck = context.deck(2);
    deck::loadDeckEntry(context, deck, entry(track("b.wav")));
    press(deck);
    clock.advance(1000);
    deck::pauseDeck(context, deck);
    EXPECT_EQ(deck.transport, Transport::Paused);
    EXPECT_EQ(context.statusLine, "Night Drive pause 2");
    // While paused the position stays at 1.0 s through another second of clock time.
    clock.advance(1000);
    EXPECT_NEAR(heardSeconds(deck), 1.0, 1e-4);
    deck::resumeDeck(context, deck);
    // Resume continues from 1.0 s, so 500 ms later the position is 1.5 s.
    clock.advance(500);
    EXPECT_NEAR(heardSeconds(deck), 1.5, 1e-4);
    deck::stopDeck(context, deck);
    EXPECT_EQ(deck.streams.channel(), 0u);
    EXPECT_EQ(deck.transport, Transport::Stopped);
    EXPECT_EQ(context.statusLine, "Night Drive Stop 2");

    // One log row per action: deck "P 2", the title, the genre cut to seven characters, the BPM
    // text and the action.
    ASSERT_EQ(context.log.entries.size(), 4u);
    const char* statuses[] = {"Play", "Pause", "Resume", "Stop"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(context.log.entries[i][0], "P 2");
        EXPECT_EQ(context.log.entries[i][1], "Night Drive");
        EXPECT_EQ(context.log.entries[i][2], "Drum an");
        EXPECT_EQ(context.log.entries[i][3], "128");
        EXPECT_EQ(context.log.entries[i][4], statuses[i]);
    }

    // With logging off, a new play adds no row.
    context.log.loggingOn = false;
    press(deck);
    EXPECT_EQ(context.log.entries.size(), 4u);

    // After stop the channel is closed, so resume has nothing to continue and shows a message.
    deck::stopDeck(context, deck);
    deck::resumeDeck(context, deck);
    EXPECT_EQ(messages.back(), "No MP3 Loaded...");
}

TEST_F(Decks, PlayTwiceRestartsAndLoadingKeepsWhatPlays) {
    DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry(track("a.wav")));
    press(deck);
    clock.advance(3000);
    // A second press after 3 s restarts from zero, so half a second later 0.5 s has been heard.
    press(deck);
    clock.advance(500);
    EXPECT_NEAR(heardSeconds(deck), 0.5, 1e-4);

    const audio::Handle playing = deck.streams.channel();
    auto next = entry(track("longer.wav", 20));
    next.title = "Second";
    // Loading onto a playing deck leaves its channel playing; only the shown facts change to the
    // new track.
    deck::loadDeckEntry(context, deck, next);
    EXPECT_EQ(deck.streams.channel(), playing);
    EXPECT_EQ(engine.isActive(playing), audio::Activity::Playing);
    EXPECT_EQ(deck.title, "Second");
    EXPECT_EQ(deck.lengthMs, 20000);
}

TEST_F(Decks, SeekingByMarkerAndByTypedTime) {
    DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry(track("a.wav")));
    press(deck);
    clock.advance(100);
    // 0.75 of 10 s is 7.5 s, and the cue edits follow as 00, 07, 500.
    deck.positionFraction = 0.75f;
    deck::commitSeek(context, deck);
    EXPECT_NEAR(heardSeconds(deck), 7.5, 1e-4);
    EXPECT_EQ(deck.cueEdits, (std::array<std::string, 3>{"00", "07", "500"}));

    // With seekFromEdit set, the seek uses the edits. 0:05.250 gives a fraction of 5250/10000, and
    // the flag is cleared afterwards.
    deck.cueEdits = {"0", "5", "250"};
    deck.seekFromEdit = true;
    deck::commitSeek(context, deck);
    EXPECT_FLOAT_EQ(deck.positionFraction, 5250.0f / 10000.0f);
    EXPECT_NEAR(heardSeconds(deck), 5.25, 1e-4);
    EXPECT_FALSE(deck.seekFromEdit);
    // Playing continues from the typed point: 5.25 + 1 = 6.25 s.
    clock.advance(1000);
    EXPECT_NEAR(heardSeconds(deck), 6.25, 1e-4);
}

TEST_F(Decks, PreparedFastPlayAndRewind) {
    DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, entry(track("a.wav")));
    // Prepare opens the channel paused at byte zero while the transport still reads Stopped.
    deck::prepareDeck(context, deck);
    EXPECT_NE(deck.streams.channel(), 0u);
    EXPECT_EQ(deck.transport, Transport::Stopped);
    EXPECT_TRUE(deck.pauseIndicator());
    EXPECT_EQ(engine.isActive(deck.streams.channel()), audio::Activity::Paused);
    EXPECT_EQ(engine.position(deck.streams.channel()), 0);

    // At a 100000 Hz rate instead of 44100, one second plays about 100000 / 44100 ≈ 2.27 s of
    // track.
    deck::fastPlayPress(context, deck);
    EXPECT_EQ(engine.attribute(deck.streams.channel(), audio::Attribute::Frequency), 100000.0f);
    clock.advance(1000);
    EXPECT_GT(heardSeconds(deck), 2.0);
    deck::fastPlayRelease(context, deck);
    EXPECT_EQ(engine.attribute(deck.streams.channel(), audio::Attribute::Frequency), 44100.0f);
    clock.advance(20); // what was prepared at the fast rate has been heard

    const auto before = engine.position(deck.streams.channel());
    // The position is read before the rewind, so the step it takes can be measured.
    deck::rewindPress(context, deck);
    clock.advance(85);
    deck::rewindRelease(context, deck);
    // One rewind step of 40000 bytes, while 85 ms of float stereo (8 bytes a frame) played on.
    EXPECT_NEAR(double(engine.position(deck.streams.channel())),
                double(before - 40000 + 85 * 44.1 * 8), 400);
}

TEST(TimeFormat, TimesAndTempos) {
    struct TimeCase {
        double seconds;
        const char* text;
    };
    // 4500 s stays as 75 minutes, not wrapped into hours. 59.9996 s rounds up and carries into
    // 01:00.000.
    for (auto c : {TimeCase{0, "00:00.000"}, TimeCase{125.5, "02:05.500"},
                   TimeCase{4500, "75:00.000"}, TimeCase{59.9996, "01:00.000"}})
        EXPECT_EQ(deck::formatTime(c.seconds), c.text) << c.seconds;

    struct BpmCase {
        const char* cell;
        float root;
        const char* text;
    };
    // The cases show a comma accepted as the decimal mark and spaces trimmed. The text is three
    // digits with zero padding ("095"), and 99.6 rounds to "100". Words, empty input, inf, nan and
    // 1e300 all give 0 and "000".
    for (auto c :
         {BpmCase{"128,5", 128.5f, "128"}, BpmCase{"95.2", 95.2f, "095"}, BpmCase{"0", 0, "000"},
          BpmCase{"", 0, "000"}, BpmCase{"000.0", 0, "000"}, BpmCase{" 140.0 ", 140, "140"},
          BpmCase{"abc", 0, "000"}, BpmCase{"99.6", 99.6f, "100"}, BpmCase{"inf", 0, "000"},
          BpmCase{"nan", 0, "000"}, BpmCase{"1e300", 0, "000"}, BpmCase{"999.4", 999.4f, "999"}}) {
        const auto bpm = deck::parseBpm(c.cell);
        EXPECT_FLOAT_EQ(bpm.root, c.root) << c.cell;
        EXPECT_EQ(bpm.text, c.text) << c.cell;
    }
    // 125.5 s is 02:05.500. The minute places are blank, blank, 2, then zero and 5 for the
    // seconds, then 5, zero, zero for the milliseconds.
    EXPECT_EQ(deck::displayDigits(deck::timeParts(125.5)),
              (std::array<int, 8>{0, 0, 2, 10, 5, 5, 10, 10}));
    // From 100 minutes the hundreds show; a two-hour mix is 120 minutes, not 20.
    EXPECT_EQ(deck::displayDigits(deck::timeParts(7200)),
              (std::array<int, 8>{1, 2, 10, 10, 10, 10, 10, 10}));
    // 119:59.5 keeps its three minute digits 1, 1, 9 alongside 59 seconds and 500 ms.
    EXPECT_EQ(deck::displayDigits(deck::timeParts(119 * 60 + 59.5)),
              (std::array<int, 8>{1, 1, 9, 5, 9, 5, 10, 10}));
}

} // namespace

namespace {

TEST(HoverTime, WaveformAndPlatterPoints) {
    // For a 200000 ms track the three cases fit (first + second) / (third × fourth) × 200 s:
    // 250/1000 × 200 = 50, and (500 + 250)/2000 × 200 = 75. With true, the second counts from the
    // far end: (1000 − 750)/1000 × 200 = 50.
    EXPECT_DOUBLE_EQ(deck::waveformHoverSeconds(0, 250, 1000, 1, false, 200000), 50.0);
    EXPECT_DOUBLE_EQ(deck::waveformHoverSeconds(500, 250, 1000, 2, false, 200000), 75.0);
    EXPECT_DOUBLE_EQ(deck::waveformHoverSeconds(0, 750, 1000, 1, true, 200000), 50.0);

    struct Case {
        double distance;
        std::optional<double> seconds;
    };
    // The cases fit 200 × (1 − (distance − 40)/114) s held within 0 to 200 s. At 97 that gives 100
    // s, at 41 just under 200 s, 35 is held at 200 and 160 at 0. At 25 and at 170 there is no time
    // at all.
    for (auto c : {Case{97, 100.0}, Case{160, 0.0}, Case{35, 200.0}, Case{25, std::nullopt},
                   Case{170, std::nullopt}, Case{41, 200.0 * (1 - 1 / 114.0)}}) {
        const auto seconds = deck::platterHoverSeconds(c.distance, 200000);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.distance;
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.distance;
        }
    }
    // Hover time is shown at 100 but not at 0 or 200.
    EXPECT_FALSE(deck::hoverTimeShown(0, 200000));
    EXPECT_FALSE(deck::hoverTimeShown(200, 200000));
    EXPECT_TRUE(deck::hoverTimeShown(100, 200000));
}

} // namespace
