// The deck panel shows what the deck holds after a load, and its controls reach the deck.

#include "deck/DeckOperations.h"
#include "deck/view/DeckPanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "ui/DigitDisplay.h"
#include "ui/TransportButton.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace corvala;

namespace {

TEST(DeckPanel, ShowsTheTrackAfterALoadAndPlaysFromItsButton) {
    corvala::testing::ensureQApplication();
    corvala::testing::AppHarness harness;
    auto& context = harness.context;
    deck::DeckPanel panel(context, 2);
    cue::CueEntry entry;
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
    EXPECT_EQ(label("lbpm2"), "138 BPM");
    EXPECT_EQ(label("lmix2"), "mix:00:54.000");
    auto* total = panel.findChild<ui::DigitDisplay*>("littotal2");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->digits(), (ui::DigitDisplay::Digits{0, 1, 10, 5, 10, 10, 10}));

    auto* play = panel.findChild<ui::TransportButton*>("iplayc2");
    ASSERT_NE(play, nullptr);
    play->pressed();
    EXPECT_EQ(context.deck(2).transport, deck::Transport::Playing);
    EXPECT_TRUE(play->isLit());
}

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
    for (int i = 0; i < 3; ++i)
        panel.findChild<QLineEdit*>(names[i])->setText(typed[i]);
    auto* ms = panel.findChild<QLineEdit*>("ecuems1");
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ms, &twice);
    const auto channel = context.deck(1).streams.channel();
    ASSERT_NE(channel, 0u) << "typing a position opens the deck paused";
    EXPECT_NEAR(harness.engine.bytesToSeconds(channel, harness.engine.position(channel)), 5.025,
                0.001);
    EXPECT_EQ(ms->text(), "025");
}

} // namespace
