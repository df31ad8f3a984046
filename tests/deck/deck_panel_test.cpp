// The deck panel shows what the deck holds after a load, and its controls reach the deck.

#include "deck/DeckOperations.h"
#include "deck/view/DeckPanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "ui/DigitDisplay.h"
#include "ui/TransportButton.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace corvala;

namespace {

// The panel is built for deck 2, so every widget it owns is found by a name ending in 2. Loading
// fills the deck's state, and refresh() is called afterwards so the widgets show that state. The
// test then reads the widgets back by name.
TEST(DeckPanel, ShowsTheTrackAfterALoadAndPlaysFromItsButton) {
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    auto& context = harness.context;
    deck::DeckPanel panel(context, 2);
    cue::CueEntry entry;
    // 65 seconds of 44.1 kHz stereo, so the file really lasts the "01:05.000" the entry claims.
    entry.path = corvala::testing::writeSine(
        harness.dir, "t.wav", corvala::testing::FixtureFormat::Wav16, 44100, 2, 65 * 44100);
    entry.title = "Sunrise";
    entry.artist = "Halvorn";
    entry.album = "Dawn";
    entry.genre = "Trance";
    entry.year = "2004";
    entry.bpm = "138.0";
    entry.comment = "extended";
    entry.duration = "01:05.000";
    deck::loadDeckEntry(context, context.deck(2), entry);
    panel.refresh();

    // Returns "<missing>" when no label has that name, so a renamed widget fails as a text
    // mismatch instead of dereferencing null.
    auto label = [&](const char* name) {
        auto* found = panel.findChild<QLabel*>(name);
        return found ? found->text().toStdString() : std::string("<missing>");
    };
    EXPECT_EQ(label("lname2"), "Sunrise");
    EXPECT_EQ(label("lartist2"), "Artist: Halvorn");
    EXPECT_EQ(label("lalbum2"), "Album: Dawn");
    EXPECT_EQ(label("lgenre2"), "Genre: Trance");
    EXPECT_EQ(label("lyear2"), "Year: 2004");
    EXPECT_EQ(label("lcomment2"), "Comment: extended");
    // The entry's "138.0" shows as a whole number beside "BPM".
    EXPECT_EQ(label("lbpm2"), "138 BPM");
    // The mix point reads 54 s, eleven seconds before the 65-second end.
    EXPECT_EQ(label("lmix2"), "mix:00:54.000");
    auto* total = panel.findChild<ui::DigitDisplay*>("littotal2");
    ASSERT_NE(total, nullptr);
    // Eight places: three for minutes, two for seconds and three for milliseconds. A 0 leaves a
    // place blank and 10 draws a zero digit. So 01:05.000 is blank, blank, 1 | zero, 5 | zero,
    // zero, zero.
    EXPECT_EQ(total->digits(), (ui::DigitDisplay::Digits{0, 0, 1, 10, 5, 10, 10, 10}));

    auto* play = panel.findChild<ui::TransportButton*>("iplayc2");
    ASSERT_NE(play, nullptr);
    // Pressing the panel's play button must reach deck 2 itself and light the button.
    play->pressed();
    EXPECT_EQ(context.deck(2).transport, deck::Transport::Playing);
    EXPECT_TRUE(play->isLit());
}

// Deck 1 is loaded but never played, so the seek has to open a channel before it can move it.
TEST(DeckPanel, TheCueEditsSeekToTheTypedPositionOnADoubleClick) {
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    auto& context = harness.context;
    deck::DeckPanel panel(context, 1);
    const auto path = corvala::testing::writeSine(
        harness.dir, "t.wav", corvala::testing::FixtureFormat::Wav16, 44100, 2, 20 * 44100);
    deck::loadDeckEntry(context, context.deck(1),
                        corvala::testing::cueEntry(path, "T", "00:20.000"));
    panel.refresh();
    const char* names[] = {"ecuemin1", "ecuesec1", "ecuems1"};
    const char* typed[] = {"0", "5", "25"};
    // The edits are looked up without a null check; a missing name crashes rather than failing an
    // expectation.
    for (int i = 0; i < 3; ++i)
        panel.findChild<QLineEdit*>(names[i])->setText(typed[i]);
    auto* ms = panel.findChild<QLineEdit*>("ecuems1");
    // A left double-click inside the milliseconds edit is what commits the typed minutes, seconds
    // and milliseconds.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ms, &twice);
    const auto channel = context.deck(1).streams.channel();
    ASSERT_NE(channel, 0u) << "typing a position opens the deck paused";
    // 0 min + 5 s + 25 ms = 5.025 s, checked to within one millisecond of the engine's byte
    // position.
    EXPECT_NEAR(harness.engine.bytesToSeconds(channel, harness.engine.position(channel)), 5.025,
                0.001);
    // After the seek, the milliseconds edit is rewritten three digits wide, so "25" comes back as
    // "025".
    EXPECT_EQ(ms->text(), "025");
}

// Real key presses are sent one character at a time instead of calling setText, so the edit sees
// typing as a user would do it. selectAll() first makes the first key replace what the edit held.
// The key code is Key_0 plus the digit, so only digit characters map to the right key.
void typeInto(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier,
                      QString(c));
        QApplication::sendEvent(&edit, &key);
    }
}

// On a playing deck the running time leaves the cue edits alone while a time is typed into
// them, minutes, then seconds, then milliseconds, however many ticks pass between; Enter seeks
// there, and the edits follow the running time again.
TEST(DeckPanel, ATimeTypedOnAPlayingDeckIsKeptUntilItsSeek) {
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    auto& context = harness.context;
    deck::DeckPanel panel(context, 1);
    const auto path = corvala::testing::writeSine(
        harness.dir, "long.wav", corvala::testing::FixtureFormat::Wav16, 8000, 1, 240 * 8000);
    deck::DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, corvala::testing::cueEntry(path, "Long", "04:00.000"));
    deck::playDeck(context, deck);
    // The deck has run for a second before typing starts, so ticks are already writing the running
    // time.
    harness.clock.advance(1000);
    panel.refresh();
    // 03:30.500 is 3 × 60 + 30 + 0.5 = 210.5 s.
    const std::pair<const char*, QString> typed[] = {
        {"ecuemin1", "03"}, {"ecuesec1", "30"}, {"ecuems1", "500"}};
    // Each edit is typed, then 300 ms of ticks and a refresh follow, so running-time updates fall
    // between the edits.
    for (const auto& [name, text] : typed) {
        typeInto(*panel.findChild<QLineEdit*>(name), text);
        harness.clock.advance(300); // ticks write the running time into the deck's fields
        panel.refresh();
    }
    // After 900 ms of ticks, all three edits still hold what was typed.
    for (const auto& [name, text] : typed)
        EXPECT_EQ(panel.findChild<QLineEdit*>(name)->text(), text) << name;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the milliseconds edit commits all three edits as one seek.
    QApplication::sendEvent(panel.findChild<QLineEdit*>("ecuems1"), &enter);
    const auto channel = deck.streams.channel();
    EXPECT_NEAR(harness.engine.bytesToSeconds(channel, harness.engine.position(channel)), 210.5,
                0.05);
    // Two seconds on from 210.5 s is 212.5 s, so the seconds edit should show 32.
    harness.clock.advance(2000);
    panel.refresh();
    EXPECT_EQ(panel.findChild<QLineEdit*>("ecuesec1")->text(), "32"); // running again
}

// A two-hour mix: the total reads 120 minutes (not 20), three minute digits can be typed (not
// cut to two), the seek lands at 119 minutes and the running display and edits follow it there.
TEST(DeckPanel, ATrackOfHoursShowsAndTakesItsMinutesPast99) {
    // At 7200 s the track needs a third minute digit, both in the total display and in the minutes
    // edit.
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    auto& context = harness.context;
    deck::DeckPanel panel(context, 1);
    const auto path = corvala::testing::writeLongSilence(harness.dir, "mix.wav", 7200);
    // An empty path means the long file could not be written, and the test stops there.
    ASSERT_FALSE(path.empty());
    deck::DeckState& deck = context.deck(1);
    deck::loadDeckEntry(context, deck, corvala::testing::cueEntry(path, "Mix", "120:00.000"));
    EXPECT_EQ(deck.lengthText, "120:00.000");
    panel.refresh();
    auto* total = panel.findChild<ui::DigitDisplay*>("littotal1");
    ASSERT_NE(total, nullptr);
    // 120 minutes is 1, 2, zero in the three minute places, and every seconds and milliseconds
    // place is a zero digit (10).
    EXPECT_EQ(total->digits(), (ui::DigitDisplay::Digits{1, 2, 10, 10, 10, 10, 10, 10}));

    deck::playDeck(context, deck);
    harness.clock.advance(1000);
    panel.refresh();
    // 119:30.250 is 119 × 60 + 30 + 0.25 = 7170.25 s.
    const std::pair<const char*, QString> typed[] = {
        {"ecuemin1", "119"}, {"ecuesec1", "30"}, {"ecuems1", "250"}};
    for (const auto& [name, text] : typed)
        typeInto(*panel.findChild<QLineEdit*>(name), text);
    // All three typed minute digits are kept, with none cut off.
    EXPECT_EQ(panel.findChild<QLineEdit*>("ecuemin1")->text(), "119");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(panel.findChild<QLineEdit*>("ecuems1"), &enter);
    const auto channel = deck.streams.channel();
    EXPECT_NEAR(harness.engine.bytesToSeconds(channel, harness.engine.position(channel)), 7170.25,
                0.05);
    // 7170.25 + 2 = 7172.25 s is 119:32.25, so the running digits start 1, 1, 9, 3, 2.
    harness.clock.advance(2000);
    panel.refresh();
    EXPECT_EQ(panel.findChild<QLineEdit*>("ecuemin1")->text(), "119");
    EXPECT_EQ(deck.timeMinText, "119");
    auto* current = panel.findChild<ui::DigitDisplay*>("litmin1");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(std::vector<int>(current->digits().begin(), current->digits().begin() + 5),
              (std::vector<int>{1, 1, 9, 3, 2}));
}

// The cover and key the deck read from the file stand beside the title; a track without them
// shows neither.
TEST(DeckPanel, ShowsTheCoverAndKeyTheDeckHolds) {
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    deck::DeckPanel panel(harness.context, 1);
    deck::DeckState& deck = harness.context.deck(1);
    // Both labels exist from construction and stay hidden while the deck holds no cover or key.
    auto* cover = panel.findChild<QLabel*>("lcover1");
    auto* key = panel.findChild<QLabel*>("lkey1");
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(key->isHidden());

    // A picture twice as wide as it is tall, set straight on the deck state without loading a
    // file.
    QImage picture(deck::kCoverPixels, deck::kCoverPixels / 2, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    deck.cover = picture;
    deck.key = "8A";
    panel.refresh();
    EXPECT_FALSE(cover->isHidden());
    const QImage shown = cover->pixmap().toImage();
    EXPECT_EQ(shown.width(), shown.height()); // the picture's aspect kept inside the square
    // The middle of the square shows the picture, while a point two pixels from the top is
    // transparent. The half-height picture fills only a band of the square.
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::blue));
    EXPECT_EQ(qAlpha(shown.pixel(shown.width() / 2, 2)), 0);
    EXPECT_FALSE(key->isHidden());
    EXPECT_EQ(key->text(), "8A");

    // Clearing the image and the key hides both labels again on the next refresh.
    deck.cover = QImage();
    deck.key.clear();
    panel.refresh();
    EXPECT_TRUE(cover->isHidden());
    EXPECT_TRUE(key->isHidden());
}

} // namespace
