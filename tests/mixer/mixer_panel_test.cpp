// The mixer panel under the offscreen platform: presses on its controls reach the mixer and
// automix operations.

#include "automix/Automix.h"
#include "mixer/MixerHarness.h"
#include "mixer/view/MixerLayout.h"
#include "mixer/view/MixerPanel.h"
#include "support/Widgets.h"

#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

using namespace corvala;

namespace {

// Each test gets a fresh harness context and a panel built on it, so the panel's clicks change the
// same `context.mixer` and `context.automix` state that the tests read back.
class Panel : public ::testing::Test, protected corvala::testing::MixerHarness {
  protected:
    // Sends the event straight to the panel in panel coordinates. A release carries no held
    // buttons, while a press or move carries the button as held, as a real drag would.
    void mouse(QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), panel.mapToGlobal(QPointF(at)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&panel, &event);
    }
    // Presses and releases at the centre of the rect the panel reports for the named control, so
    // the test follows the layout rather than fixed coordinates.
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at = panel.controlRect(name).center();
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }

    // Members are initialised in declaration order, so this comma expression makes sure a
    // QApplication exists before `panel`, a widget, is constructed below it.
    bool applicationMade = (corvala::testing::ensureQApplication(), true);
    mixer::MixerPanel panel{context, nullptr};
};

// Each case's predicate must be false before a single click and true after it. The negated ones
// (`norm2`, `auto`) are switches that start on. `mix` with no track loaded only posts the message.
TEST_F(Panel, SwitchesAndChoicesReachTheirOperations) {
    struct Case {
        QString control;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {"mute1", [&] { return context.mixer.deck(1).muted; }},
        {"norm2", [&] { return !context.mixer.deck(2).normaliseOn; }},
        {"gain2", [&] { return context.mixer.deck(2).gainEnabled; }},
        {"out", [&] { return context.mixer.masterMuted; }},
        {"auto", [&] { return !context.automix.automixOn; }},
        {"rando", [&] { return context.automix.randomOrder; }},
        {"slide0", [&] { return context.automix.automixFadeMs == 0; }},
        {"mix",
         [&] {
             return messages == std::vector<std::string>{"No song loaded in player 1 to mix..."};
         }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.changed()) << c.control.toStdString();
        click(c.control);
        EXPECT_TRUE(c.changed()) << c.control.toStdString();
    }
    // The custom fade is typed in seconds and stored in milliseconds: "12" becomes 12000.
    panel.findChild<QLineEdit*>("ecustom")->setText("12");
    click("slidecustom");
    EXPECT_EQ(context.automix.automixFadeMs, 12000);
}

// A press lands on one control only, and every control is drawn whole inside the panel.
TEST(MixerLayout, EveryControlLiesInsideThePanelApartFromTheOthers) {
    const QRect panel(QPoint(0, 0), mixer::mixerPanelSize());
    // The custom field and the mix direction rect are not part of `mixerLayout()`, so they are
    // added to the list by hand.
    std::vector<std::pair<QString, QRect>> placed{{"ecustom", mixer::customFieldRect()},
                                                  {"mix direction", mixer::mixDirectionRect()}};
    for (const mixer::Control& control : mixer::mixerLayout())
        placed.emplace_back(control.name, control.rect);
    // Each control is checked against the panel and against every earlier control once, so each
    // pair is compared a single time.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, rect] = placed[i];
        EXPECT_TRUE(panel.contains(rect)) << name.toStdString();
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(rect.intersects(placed[j].second))
                << name.toStdString() << " and " << placed[j].first.toStdString();
    }
}

// The press alone, before any movement, takes over from a running automix, sets the manual status
// line and shows the readout.
TEST_F(Panel, DraggingADeckFaderTakesOverAndMovesTheDeckVolume) {
    deck::DeckState& deck = playing(1);
    context.automix.mixRunning = true;
    const QRect track = panel.controlRect("fader1");
    const QPoint knob(track.center().x(), track.top() + 15);
    mouse(QEvent::MouseButtonPress, knob);
    EXPECT_FALSE(context.automix.mixRunning);
    EXPECT_EQ(context.statusLine, "Manual Mix...");
    EXPECT_TRUE(context.mixer.readoutShown);
    // A 30-pixel drag moves the fader offset by exactly 30, which is heard as 0.75.
    mouse(QEvent::MouseMove, knob + QPoint(0, 30));
    EXPECT_EQ(context.mixer.deck(1).fader.offset, 30);
    EXPECT_FLOAT_EQ(volumeOf(deck), 0.75f);
    // Dragging far below the track clamps the knob to its end, which gives exactly silence.
    // Releasing hides the readout and leaves the watchdog armed.
    mouse(QEvent::MouseMove, QPoint(knob.x(), track.bottom() + 40));
    mouse(QEvent::MouseButtonRelease, QPoint(knob.x(), track.bottom() + 40));
    EXPECT_EQ(volumeOf(deck), 0.0f);
    EXPECT_FALSE(context.mixer.readoutShown);
    EXPECT_TRUE(context.heartbeat.watchdogArmed());
}

// Deck 1's fade-out ramps over 8000 ms. After 1000 ms it is near 0.875. The level click holds it
// there through 2000 ms of clock time. After the pause button, a further 2000 ms puts the ramp at
// 3000 of 8000, so the held time is not counted. By 6000 ms more, the mix has finished.
TEST_F(Panel, ALevelNumberClickDuringACrossfadeHoldsTheRampUntilThePauseButton) {
    deck::DeckState& one = playing(1);
    playing(2);
    context.cue.list.entries = {entry(one.filePath, "a"), entry(one.filePath, "b")};
    context.automix.automixOn = false; // this one mix only
    automix::requestMix(context);      // deck 1 goes out
    clock.advance(1000);
    click("level1");
    const auto& a = context.automix;
    EXPECT_TRUE(a.mixRunning);
    EXPECT_TRUE(a.mixPaused);
    EXPECT_FALSE(a.mixInProgress); // the displays are the heartbeat's again
    const float held = volumeOf(one);
    EXPECT_NEAR(held, 1.0f - 1000.0f / 8000.0f, 0.01f);
    clock.advance(2000);
    EXPECT_EQ(volumeOf(one), held);
    EXPECT_TRUE(context.heartbeat.isBeating());
    click("mixpause");
    EXPECT_TRUE(a.mixInProgress);
    clock.advance(2000);
    EXPECT_NEAR(volumeOf(one), 1.0f - 3000.0f / 8000.0f, 0.01f);
    clock.advance(6000);
    EXPECT_FALSE(a.mixRunning);
}

} // namespace
