/*
 * Drives the custom widgets offscreen through synthetic mouse events and pixel grabs, checking the
 * signals they emit and what they draw. WidgetTest creates one QApplication before any suite runs
 * and supplies sendMouse and drag, which every fixture derived from it uses to press, move and
 * release at widget coordinates. The rendering tests compare grabbed QImages: the same state must
 * give an identical image, and a changed digit, glyph or lit state must give a different one.
 * PositionBarTest wires every bar signal into counters and Recorders in SetUp, so each test can
 * read back which marker reacted and with what fraction.
 */
#include "ui/DigitDisplay.h"
#include "ui/PositionBar.h"
#include "ui/TitleStrip.h"
#include "ui/TransportButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

#include <vector>

namespace corvala::ui {
namespace {

// The widgets need a QApplication; one is made on first use and lives for the whole run.
// It is never destroyed: as a static it would go after Qt's own input-device registry and
// crash at exit once a mouse event has created the default pointing device.
class WidgetTest : public ::testing::Test {
  protected:
    // Runs once per derived suite; the early return stops later suites from creating a second
    // QApplication.
    static void SetUpTestSuite() {
        if (QApplication::instance()) return;
        // Offscreen lets the run go ahead without a display, while a platform already chosen in
        // the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication requires argc and argv to stay valid for its whole life, so they are
        // statics rather than locals of this function.
        static int argc = 1;
        static char name[] = "widgets_test";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }

    static void sendMouse(QWidget& widget, QEvent::Type type, QPointF at,
                          Qt::MouseButtons held = Qt::LeftButton) {
        // Presses and releases name the left button as the trigger, while moves carry none; held
        // lists the buttons still down, so the moves of a drag report the left button as held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The global position is mapped from the widget, so a handler that reads either coordinate
        // sees the same point.
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers synchronously, so any signal fires before this returns and the
        // assertion straight after it sees the result.
        QApplication::sendEvent(&widget, &event);
    }

    // through must not be empty: the release happens at its last point, and back() on an empty
    // vector is undefined.
    static void drag(QWidget& widget, QPointF from, const std::vector<QPointF>& through) {
        sendMouse(widget, QEvent::MouseButtonPress, from);
        for (const QPointF& point : through)
            sendMouse(widget, QEvent::MouseMove, point);
        sendMouse(widget, QEvent::MouseButtonRelease, through.back(), Qt::NoButton);
    }
};

// Records every fraction one signal carries.
struct Recorder {
    std::vector<float> values;
    int count() const { return static_cast<int>(values.size()); }
    // Only valid after at least one value has arrived; the tests check count() first where that is
    // not certain.
    float last() const { return values.back(); }
};

// Generic over the member-function pointer, so one helper serves all four float-carrying
// PositionBar signals; the lambda captures recorder by reference, so it must outlive any emission.
template <typename Signal> void record(PositionBar& bar, Signal signal, Recorder& recorder) {
    QObject::connect(&bar, signal, [&recorder](float value) { recorder.values.push_back(value); });
}

using DigitDisplayTest = WidgetTest;

// A fresh display at a fixed size for each call, so two renders can differ only through the
// digits.
QImage render(const DigitDisplay::Digits& digits) {
    DigitDisplay display;
    display.resize(190, 44);
    display.setDigits(digits);
    // grab paints into a pixmap without the widget being shown.
    return display.grab().toImage();
}

TEST_F(DigitDisplayTest, SameDigitsDrawTheSamePixelsAndDifferentDigitsDoNot) {
    const DigitDisplay::Digits time{0, 10, 3, 4, 1, 2, 5, 10};
    const QImage first = render(time);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, render(time));
    // Each variant alters a single place of time: first the last, then the third, then the first,
    // so every one of these positions is shown to reach the pixels.
    EXPECT_NE(first, render({0, 10, 3, 4, 1, 2, 5, 9}));
    EXPECT_NE(first, render({0, 10, 8, 4, 1, 2, 5, 10}));
    EXPECT_NE(first, render({1, 10, 3, 4, 1, 2, 5, 10}));
}

TEST_F(DigitDisplayTest, BlankIsNotZero) {
    // The pairs differ only in holding 0 or 10, in every place after the first and then in the
    // second place alone; each difference must change the image.
    EXPECT_NE(render({0, 0, 0, 0, 0, 0, 0, 0}), render({0, 10, 10, 10, 10, 10, 10, 10}));
    EXPECT_NE(render({0, 0, 1, 0, 0, 0, 0, 0}), render({0, 10, 1, 0, 0, 0, 0, 0}));
}

TEST_F(DigitDisplayTest, SettingTheSameDigitsAgainDrawsTheSame) {
    DigitDisplay display;
    display.resize(190, 44);
    const DigitDisplay::Digits time{0, 0, 7, 5, 9, 10, 1, 6};
    display.setDigits(time);
    const QImage before = display.grab().toImage();
    display.setDigits(time);
    EXPECT_EQ(before, display.grab().toImage());
    // After the repeated setDigits left the image unchanged, remaining mode on its own must change
    // it.
    display.setRemaining(true);
    EXPECT_NE(before, display.grab().toImage());
}

TEST_F(DigitDisplayTest, PressEmitsClicked) {
    DigitDisplay display;
    display.resize(190, 44);
    int clicks = 0;
    QObject::connect(&display, &DigitDisplay::clicked, [&clicks] { ++clicks; });
    // A press alone, with no release, must emit clicked exactly once; (95, 22) is the centre of
    // the 190 by 44 widget.
    sendMouse(display, QEvent::MouseButtonPress, {95, 22});
    EXPECT_EQ(clicks, 1);
}

class PositionBarTest : public WidgetTest {
  protected:
    // Every signal is connected before a test acts, so the counters start at zero and each
    // emission is captured.
    void SetUp() override {
        bar.resize(400, 30);
        bar.setMixLabel("mix:02:41.000");
        record(bar, &PositionBar::positionDragged, positionDragged);
        record(bar, &PositionBar::positionReleased, positionReleased);
        record(bar, &PositionBar::mixDragged, mixDragged);
        record(bar, &PositionBar::mixReleased, mixReleased);
        QObject::connect(&bar, &PositionBar::positionPressed, [this] { ++positionPressed; });
        QObject::connect(&bar, &PositionBar::mixPressed, [this] { ++mixPressed; });
    }

    PositionBar bar;
    int positionPressed = 0;
    int mixPressed = 0;
    Recorder positionDragged;
    Recorder positionReleased;
    Recorder mixDragged;
    Recorder mixReleased;
};

// The bar's ends sit a few pixels in from the widget's edges, so a point at 75% of the
// width is close to, not exactly at, three quarters of the track.
TEST_F(PositionBarTest, DraggingThePositionMarkerReportsTheFraction) {
    // With the position at 0.5, a press at x = 200 on the 400-wide bar lands on the position
    // marker, while mix out waits far off at 0.95.
    bar.setPosition(0.5f);
    bar.setMixOut(0.95f);
    // Three quarters of the 30-pixel height is y = 22.5, the row the tests use for the track line.
    const qreal y = bar.height() * 0.75;
    drag(bar, {200, y}, {{250, y}, {300, y}});
    EXPECT_EQ(positionPressed, 1);
    ASSERT_GE(positionDragged.count(), 1);
    EXPECT_NEAR(positionDragged.last(), 0.75f, 0.02f);
    ASSERT_EQ(positionReleased.count(), 1);
    EXPECT_NEAR(positionReleased.last(), 0.75f, 0.02f);
    // A zero sum shows the mix marker saw no press, drag or release at all.
    EXPECT_EQ(mixPressed + mixDragged.count() + mixReleased.count(), 0);
}

TEST_F(PositionBarTest, DragsBeyondTheEndsClamp) {
    bar.setPosition(0.5f);
    bar.setMixOut(0.95f);
    const qreal y = bar.height() * 0.75;
    // x = 900 is far past the 400-pixel widget, so both the drag and the release clamp to exactly
    // 1.0.
    drag(bar, {200, y}, {{900, y}});
    EXPECT_FLOAT_EQ(positionDragged.last(), 1.0f);
    EXPECT_FLOAT_EQ(positionReleased.last(), 1.0f);

    // The second drag starts at x = 398, where the position marker now sits after clamping to 1.0,
    // and goes to -300, which clamps to 0.0; the Recorders keep the first drag's values, so last()
    // reads the second.
    drag(bar, {bar.width() - 2.0, y}, {{-300, y}});
    EXPECT_FLOAT_EQ(positionDragged.last(), 0.0f);
    EXPECT_FLOAT_EQ(positionReleased.last(), 0.0f);
}

TEST_F(PositionBarTest, WhileDraggingTheDraggedValueIsShown) {
    bar.setPosition(0.5f);
    const qreal y = bar.height() * 0.75;
    sendMouse(bar, QEvent::MouseButtonPress, {200, y});
    sendMouse(bar, QEvent::MouseMove, {300, y});
    // The button is still held, so this outside update must not move the marker: position() keeps
    // reporting the dragged 0.75.
    bar.setPosition(0.1f);
    EXPECT_NEAR(bar.position(), 0.75f, 0.02f);
    sendMouse(bar, QEvent::MouseButtonRelease, {300, y}, Qt::NoButton);
    // After the release, outside updates apply again.
    bar.setPosition(0.2f);
    EXPECT_FLOAT_EQ(bar.position(), 0.2f);
}

TEST_F(PositionBarTest, PressingTheMixOutMarkerDragsTheMixOutNotThePosition) {
    bar.setPosition(0.1f);
    bar.setMixOut(0.5f);
    // A press near the top edge (y = 4), beside x = 200 where mix out at 0.5 lies, grabs the mix
    // marker even though the position is set at 0.1.
    drag(bar, {203, 4}, {{300, 4}});
    EXPECT_EQ(mixPressed, 1);
    ASSERT_EQ(mixReleased.count(), 1);
    EXPECT_NEAR(mixReleased.last(), 0.75f, 0.02f);
    EXPECT_EQ(positionPressed + positionDragged.count() + positionReleased.count(), 0);
    EXPECT_FLOAT_EQ(bar.position(), 0.1f);

    // On the track line as well, where its pole crosses it.
    const qreal y = bar.height() * 0.75;
    // Mix out now sits near x = 300 after the first drag, so a press there on the track line grabs
    // it again; -20 clamps to 0.
    drag(bar, {300, y}, {{-20, y}});
    // mixPressed counts across both drags, hence 2.
    EXPECT_EQ(mixPressed, 2);
    EXPECT_FLOAT_EQ(mixReleased.last(), 0.0f);
    EXPECT_EQ(positionPressed, 0);
}

TEST_F(PositionBarTest, PressingAwayFromTheMarkersDragsNothing) {
    bar.setPosition(0.1f);
    bar.setMixOut(0.9f);
    // x = 200 on the track line is far from both markers, near x = 40 and x = 360, so no press
    // reaches either of them.
    drag(bar, {200, bar.height() * 0.75}, {{300, bar.height() * 0.75}});
    EXPECT_EQ(positionPressed + mixPressed, 0);
    EXPECT_EQ(positionReleased.count() + mixReleased.count(), 0);
}

using TransportButtonTest = WidgetTest;

TEST_F(TransportButtonTest, ClickEmitsPressedReleasedAndClicked) {
    TransportButton button(TransportButton::Glyph::Play);
    button.resize(46, 34);
    int pressed = 0;
    int released = 0;
    int clicked = 0;
    QObject::connect(&button, &TransportButton::pressed, [&pressed] { ++pressed; });
    QObject::connect(&button, &TransportButton::released, [&released] { ++released; });
    QObject::connect(&button, &TransportButton::clicked, [&clicked] { ++clicked; });
    // Press and release fall at the centre of the 46 by 34 button.
    sendMouse(button, QEvent::MouseButtonPress, {23, 17});
    sendMouse(button, QEvent::MouseButtonRelease, {23, 17}, Qt::NoButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(clicked, 1);
}

TEST_F(TransportButtonTest, GlyphsAndLitStateDrawDifferently) {
    TransportButton button(TransportButton::Glyph::Play);
    button.resize(46, 34);
    const QImage play = button.grab().toImage();
    button.setGlyph(TransportButton::Glyph::Pause);
    EXPECT_NE(play, button.grab().toImage());
    button.setGlyph(TransportButton::Glyph::Play);
    // Switching back to Play must restore the exact first image, so the glyph alone decides what
    // is drawn.
    EXPECT_EQ(play, button.grab().toImage());
    button.setLit(true);
    EXPECT_NE(play, button.grab().toImage());
}

// A narrow window keeps every title icon inside the strip, the close icon included: the brand
// and the views' long captions give way first.
TEST_F(WidgetTest, TheTitleStripKeepsEveryIconInANarrowWindow) {
    // 1400 lies above the 1024 boundary that picks the caption text; 1016 and 760 lie below it.
    for (int width : {1400, 1016, 760}) {
        QWidget window;
        auto* strip = new TitleStrip(&window);
        strip->setIconsVisible(true);
        window.resize(width, 40);
        strip->setGeometry(0, 0, width, 34);
        window.show();
        // Lets show and the layout finish before any icon geometry is read.
        QApplication::processEvents();
        for (const char* name : {"iclose", "imaximize", "iminimize", "lvinil", "izoom3"}) {
            auto* icon = strip->findChild<QWidget*>(name);
            ASSERT_TRUE(icon) << name;
            EXPECT_TRUE(icon->isVisible()) << name << " at " << width;
            EXPECT_LE(icon->geometry().right(), strip->width()) << name << " at " << width;
        }
        auto* vinyl = strip->findChild<QToolButton*>("lvinil");
        // The tool tip keeps the full wording at every width, even where the caption is shortened.
        EXPECT_EQ(vinyl->toolTip(), "Vinyl mode");
        if (width != 1016) { // there the brand alone makes room
            // At 1400 the full caption stays; at 760 it shrinks to the short one.
            EXPECT_EQ(vinyl->text(), width > 1024 ? "Vinyl mode" : "Vinyl") << width;
        }
    }
}

} // namespace
} // namespace corvala::ui
