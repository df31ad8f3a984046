// A deck's tempo column: the sliders move the deck's pitch and tempo from the mouse, their texts
// and tips follow, the keys and the right button bring them back, and "find" turns red while
// the deck's tool works.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "tempo/TempoChange.h"
#include "tempo/view/CursorTrack.h"
#include "tempo/view/FindButton.h"
#include "tempo/view/ResetKey.h"
#include "tempo/view/TempoColumn.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

// The event is aimed at the widget's horizontal centre. On a release no button is still held, so
// the held set is empty. sendEvent delivers it synchronously, so the widget's state can be checked
// on the next line.
void mouse(QWidget& widget, QEvent::Type type, int y, Qt::MouseButton button) {
    const QPointF at(widget.width() / 2.0, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Presses the cursor at its middle, drags it so its top lands on `top`, and releases it.
void dragCursor(QWidget& track, int from, int top, bool release = true) {
    // The press lands half a cursor below `from` so it hits the cursor's middle. The move keeps
    // the same offset, so the cursor's top ends on `top`.
    const int grab = tempo::view::kCursorHeight / 2;
    mouse(track, QEvent::MouseButtonPress, from + grab, Qt::LeftButton);
    mouse(track, QEvent::MouseMove, top + grab, Qt::LeftButton);
    // With release false the cursor stays held, which lets a test read the tip and labels in the
    // middle of a drag.
    if (release) mouse(track, QEvent::MouseButtonRelease, top + grab, Qt::LeftButton);
}

// The fixture makes sure a QApplication exists before any widget is built. It then loads a 20 s,
// 44100 Hz tone tagged 120.0 BPM into deck 1 and plays it, so the column starts at 44100 Hz and
// 120 BPM.
class TempoColumnTest : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    TempoColumnTest() {
        fixtures::ensureQApplication();
        cue::CueEntry entry = fixtures::cueEntry(
            fixtures::writeSine(dir, "t.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 20),
            "Tone", "00:20.000");
        // With a root of 120.0, a +10 % cursor reads BPM 132.0, as the tempo slider test expects.
        entry.bpm = "120.0";
        deck::loadDeckEntry(context, context.deck(1), entry);
        deck::playDeck(context, context.deck(1));
    }
    // When the label is not found, this returns "<missing>", so the test fails on a text mismatch
    // instead of dereferencing null.
    std::string label(const tempo::view::TempoColumn& column, const char* name) {
        auto* found = column.findChild<QLabel*>(name);
        return found ? found->text().toStdString() : "<missing>";
    }
};

} // namespace

TEST_F(TempoColumnTest, ThePitchSliderSetsTheFrequencyAndComesBackToTheRoot) {
    tempo::view::TempoColumn column(context, 1);
    auto* track = column.pitchTrack();
    EXPECT_EQ(track->height(), tempo::view::kPitchTrackHeight);
    EXPECT_EQ(label(column, "lfreq1"), "44100 Htz");

    dragCursor(*track, tempo::kPitchCentre, 1); // one pixel from the top catches it
    const tempo::DeckPitch& pitch = context.tempoState.pitchOf(context.deck(1));
    EXPECT_EQ(pitch.pitchPos, 0);
    EXPECT_EQ(column.shownTip(), "54100 Htz: +100 %");
    EXPECT_EQ(label(column, "lpitch1"), "+100");
    EXPECT_EQ(label(column, "lfreq1"), "54100 Htz");
    // The engine's channel takes the new frequency during the drag itself, with no further step.
    EXPECT_EQ(engine.attribute(context.deck(1).streams.channel(), audio::Attribute::Frequency),
              54100.0f);

    // The right button on the cursor: the native rate again.
    mouse(*track, QEvent::MouseButtonPress, tempo::view::kCursorHeight / 2, Qt::RightButton);
    // A right press puts the cursor back at the centre: label "000" and the tip showing the native
    // 44100 Hz.
    EXPECT_EQ(pitch.pitchPos, tempo::kPitchCentre);
    EXPECT_EQ(label(column, "lpitch1"), "000");
    EXPECT_EQ(column.shownTip(), "Pich 44100 Htz");

    // Dragging to 113 stops at kPitchTravel, the bottom end of the travel.
    dragCursor(*track, tempo::kPitchCentre, 113);
    EXPECT_EQ(pitch.pitchPos, tempo::kPitchTravel);
    auto* key = column.findChild<tempo::view::ResetKey*>("bpitchequal1");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->toolTip(), "Come back root pich");
    fixtures::press(*key);
    EXPECT_EQ(pitch.pitchPos, tempo::kPitchCentre);
}

TEST_F(TempoColumnTest, APitchPressOnADeckNeverPlayedOpensItPausedAtTheNewPitch) {
    deck::stopDeck(context, context.deck(1));
    // Channel 0 means the stopped deck has no open channel, so the drag must open one.
    ASSERT_EQ(context.deck(1).streams.channel(), 0u);
    tempo::view::TempoColumn column(context, 1);
    dragCursor(*column.pitchTrack(), tempo::kPitchCentre, 1);
    const auto channel = context.deck(1).streams.channel();
    ASSERT_NE(channel, 0u);
    EXPECT_NE(context.deck(1).transport, deck::Transport::Playing);
    // The channel is opened without playing, and already at the dragged frequency of 54100 Hz.
    EXPECT_EQ(engine.attribute(channel, audio::Attribute::Frequency), 54100.0f);
}

TEST_F(TempoColumnTest, TheTempoSliderShowsTheBpmWhileItMovesAndStretchesOnRelease) {
    tempo::view::TempoColumn column(context, 1);
    auto* track = column.tempoTrack();
    EXPECT_EQ(track->height(), tempo::view::kTempoTrackHeight);
    EXPECT_EQ(label(column, "ltempobpm1"), "120");
    // Held at 60 from the root, the tip and label show 120 × 1.10 = 132 before anything is
    // stretched.
    dragCursor(*track, tempo::kTempoRootPos, 60, false);
    EXPECT_TRUE(track->held());
    EXPECT_EQ(column.shownTip(), "BPM: 132.0 +10 %");
    EXPECT_EQ(label(column, "ltempobpm1"), "132");
    // A stand-in tool that never starts: the release still hands the change over, and the
    // deck's "find" is red while it is under way.
    setenv("CORVALA_SOUNDSTRETCH", dir.file("no-such-tool").c_str(), 1);
    // The release hands the change over even though the tool cannot start. toolBusy stays set
    // until the change is aborted, and meanwhile "find" shows red.
    mouse(*track, QEvent::MouseButtonRelease, 66, Qt::LeftButton);
    EXPECT_FALSE(track->held());
    EXPECT_TRUE(context.tempoState.of(context.deck(1)).toolBusy);
    EXPECT_EQ(column.findButton()->shownColour(), QColor(0xe0, 0x52, 0x52));
    // Aborting clears the busy state, so "find" leaves red and the tempo cursor is back at its
    // root position.
    tempo::abortTempoChange(context, context.tempoState, context.deck(1));
    // The variable is removed so later tests do not pick up the missing tool.
    unsetenv("CORVALA_SOUNDSTRETCH");
    EXPECT_NE(column.findButton()->shownColour(), QColor(0xe0, 0x52, 0x52));
    EXPECT_EQ(context.tempoState.pitchOf(context.deck(1)).tempoPos, tempo::kTempoRootPos);
    auto* key = column.findChild<tempo::view::ResetKey*>("btempoequal1");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->toolTip(), "Come back root tempo");
}

// The object names carry the deck's number. Deck 1's colour leans green and deck 2's leans blue,
// so the two never match.
TEST_F(TempoColumnTest, EachDeckHasItsOwnFindColour) {
    tempo::view::TempoColumn one(context, 1), two(context, 2);
    EXPECT_EQ(one.findButton()->objectName(), "pfindbpm1");
    EXPECT_EQ(two.findButton()->toolTip(), "Find the BPM");
    EXPECT_NE(one.findButton()->shownColour(), two.findButton()->shownColour());
    EXPECT_GT(one.findButton()->shownColour().green(), one.findButton()->shownColour().blue());
    EXPECT_GT(two.findButton()->shownColour().blue(), two.findButton()->shownColour().green());
}
