// The waveform strip and panel on screen: a scanned track with a loud left channel and a silent
// right one shows bars only in the upper half, in the deck's colours while it plays; markers
// stand at their fractions; presses reach the points; the zoom labels follow the scan.

#include "deck/DeckButtons.h"
#include "deck/DeckOperations.h"
#include "program/WaveControls.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "wave/view/WavePanel.h"
#include "wave/view/WaveStrip.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>

using namespace corvala;

namespace {

constexpr int kWidth = 200; // the strip, and the width the track is scanned for
constexpr int kHeight = 60;
constexpr int kMid = kHeight / 2;

class WaveView : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    WaveView() {
        corvala::testing::ensureQApplication();
        context.waveSwitches.showWave = true;
        context.waveSwitches.gradient = false; // a black ground, the same on every row
    }

    // Ten seconds: a loud tone on the left, silence on the right.
    void loadAndScan(int number) {
        const int rate = 44100;
        std::vector<float> frames;
        const auto tone = corvala::testing::sine(rate, 1, rate * 10, 220.0, 0.9);
        for (float sample : tone) {
            frames.push_back(sample);
            frames.push_back(0.0f);
        }
        const std::string path = dir.file("lr.wav");
        ASSERT_TRUE(corvala::testing::writeAudio(path, corvala::testing::FixtureFormat::Wav16, rate,
                                                 2, frames));
        deck::loadDeckEntry(context, context.deck(number),
                            corvala::testing::cueEntry(path, "Left", "00:10.000"));
        // Scanned here for this strip's width; the program's own scan, due a second after the
        // load, would replace it while a test's clock runs on.
        context.scanFollowing.scanDelay[std::size_t(number - 1)]->stop();
        auto& wave = context.waves[number - 1];
        wave.scan = context.scanners[number - 1].startWaveScan({path, kWidth, false, false});
        clock.jobs().wait(wave.scan->job());
        ++wave.revision;
    }

    QImage grabbed(QWidget& widget) {
        widget.resize(kWidth, kHeight);
        return widget.grab().toImage();
    }

    void press(QWidget& widget, int x, Qt::MouseButton button) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(x, 10),
                         widget.mapToGlobal(QPointF(x, 10)), button, button, Qt::NoModifier);
        QApplication::sendEvent(&widget, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(x, 10),
                       widget.mapToGlobal(QPointF(x, 10)), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &up);
    }

    program::WaveControls controls{context};
};

TEST_F(WaveView, BarsInTheDecksColoursWhereTheLevelIsAndTheGroundElsewhere) {
    loadAndScan(1);
    wave::WaveStrip strip(context, controls, 1);
    const QImage idle = grabbed(strip);
    const int x = kWidth / 3;
    EXPECT_EQ(idle.pixelColor(x, kMid - 3), QColor(64, 64, 64)); // idle bars are grey
    EXPECT_EQ(idle.pixelColor(x, kMid + 6), QColor(Qt::black));  // the silent right side

    deck::pressBigPlay(context, context.deck(1));
    clock.advance(40);
    strip.refresh();
    const QImage playing = grabbed(strip);
    EXPECT_EQ(playing.pixelColor(x, kMid - 3), QColor(151, 178, 118));
    EXPECT_EQ(playing.pixelColor(x, kMid + 6), QColor(Qt::black));
    // The play line stands at the position, and nowhere else is it orange.
    const int line = strip.playLineX();
    ASSERT_GE(line, 0);
    EXPECT_EQ(playing.pixelColor(line, kMid + 6), QColor(238, 87, 14));
}

TEST_F(WaveView, MovieModeKeepsThePlayLineAtTheCentreWithTheTrackMovingUnderIt) {
    loadAndScan(1);
    controls.toggleMovieMode(1);
    wave::WaveStrip strip(context, controls, 1);
    deck::pressBigPlay(context, context.deck(1));
    clock.advance(40);
    const QImage start = grabbed(strip);
    EXPECT_EQ(strip.playLineX(), kWidth / 2);
    EXPECT_EQ(start.pixelColor(kWidth / 2, kMid + 6), QColor(238, 87, 14));
    // At the start, nothing of the track stands left of the cursor; the bars begin under it.
    EXPECT_EQ(start.pixelColor(kWidth / 4, kMid - 3), QColor(Qt::black));
    EXPECT_EQ(start.pixelColor(kWidth * 3 / 4, kMid - 3), QColor(151, 178, 118));
    // Four seconds on, the track has slid left under the fixed cursor.
    clock.advance(4000);
    strip.refresh();
    const QImage later = grabbed(strip);
    EXPECT_EQ(strip.playLineX(), kWidth / 2);
    EXPECT_EQ(later.pixelColor(kWidth / 4, kMid - 3), QColor(151, 178, 118));
}

// What a screen keeps of a widget: each paint replaces only the region it repaints, the rest
// stays as it was last painted.
class ScreenCopy : public QObject {
  public:
    explicit ScreenCopy(QWidget& widget) : widget_(widget) {
        image = widget.grab().toImage();
        widget.installEventFilter(this);
    }
    // Lets the pending paints happen; each is copied where it lands.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        copying_ = true; // the copies are paints too
        for (const QRegion& region : std::exchange(painted_, {}))
            widget_.render(&image, region.boundingRect().topLeft(), region);
        copying_ = false;
    }
    QImage image;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !copying_)
            painted_.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

  private:
    QWidget& widget_;
    std::vector<QRegion> painted_;
    bool copying_ = false;
};

// A paint between two heartbeats (the strip exposed by a window moved off it) draws the play line
// where the heartbeat will clear it: the line never stays behind where it was.
TEST_F(WaveView, ThePlayLineLeavesNoTraceWhereItWas) {
    loadAndScan(1);
    wave::WaveStrip strip(context, controls, 1);
    strip.resize(kWidth, kHeight);
    strip.show();
    deck::pressBigPlay(context, context.deck(1));
    clock.advance(40);
    strip.refresh();
    ScreenCopy screen(strip);
    for (int beat = 0; beat < 4; ++beat) {
        clock.advance(350); // the track moves on a few pixels at a time
        if (beat % 2 == 0) {
            strip.update(); // exposed between two refreshes
            screen.settle();
        }
        clock.advance(350);
        strip.refresh();
        screen.settle();
    }
    const QColor lineColour(238, 87, 14);
    std::vector<int> lines;
    for (int x = 0; x < kWidth; ++x)
        if (screen.image.pixelColor(x, kMid + 6) == lineColour) lines.push_back(x);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], strip.playLineX());
}

TEST_F(WaveView, AStripWithoutAScanShowsOnlyItsGround) {
    wave::WaveStrip strip(context, controls, 2);
    const QImage image = grabbed(strip);
    for (int x : {0, kWidth / 2, kWidth - 1})
        for (int y : {0, kMid, kHeight - 1})
            EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::black)) << x << "," << y;
}

TEST_F(WaveView, TheMixMarkerStandsAtItsFraction) {
    loadAndScan(1);
    deck::DeckState& deck = context.deck(1);
    deck.mixOutFraction = 0.5f;
    deck.mixOutMs = 5000;
    wave::WaveStrip strip(context, controls, 1);
    const QImage image = grabbed(strip);
    EXPECT_EQ(image.pixelColor(kWidth / 2, kMid + 6), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(kWidth / 2 + 1, kMid + 6), QColor(255, 0, 0));
    EXPECT_NE(image.pixelColor(kWidth / 2 - 1, kMid + 6), QColor(255, 0, 0));
}

TEST_F(WaveView, PressesSeekOrSetTheMixOutPoint) {
    loadAndScan(1);
    deck::DeckState& deck = context.deck(1);
    wave::WaveStrip strip(context, controls, 1);
    strip.resize(kWidth, kHeight);
    press(strip, kWidth / 4, Qt::LeftButton);
    EXPECT_FLOAT_EQ(deck.positionFraction, 0.25f);
    const auto channel = deck.streams.channel();
    EXPECT_NEAR(engine.bytesToSeconds(channel, engine.position(channel)), 2.5, 0.01);
    press(strip, kWidth * 3 / 4, Qt::RightButton);
    EXPECT_EQ(deck.mixOutMs, 7500);
    EXPECT_FLOAT_EQ(deck.positionFraction, 0.25f);
}

TEST_F(WaveView, ZoomLabelsFollowTheScanAndTheChoice) {
    wave::WavePanel panel(context, controls, 1);
    auto label = [&](int zoom) { return panel.findChild<QLabel*>(QString("lzoom1_%1").arg(zoom)); };
    ASSERT_NE(label(32), nullptr);
    EXPECT_EQ(label(32)->toolTip(), "Zoom x 32");
    EXPECT_TRUE(label(1)->isVisibleTo(&panel));
    EXPECT_FALSE(label(2)->isVisibleTo(&panel)); // nothing scanned: zoom 1 only

    loadAndScan(1); // ten seconds on 200 pixels: data zoom 2
    ASSERT_EQ(context.waves[0].scan->layout().dataZoom, 2);
    panel.refresh();
    EXPECT_TRUE(label(2)->isVisibleTo(&panel));
    EXPECT_FALSE(label(4)->isVisibleTo(&panel));
    EXPECT_FALSE(label(32)->isVisibleTo(&panel));

    QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label(2), &down);
    EXPECT_EQ(context.waves[0].view.viewZoom, 2);
    auto* overview = panel.findChild<QWidget*>("PaintBoxover1");
    ASSERT_NE(overview, nullptr);
    EXPECT_FALSE(overview->isVisibleTo(&panel)); // zoom 1 needs no overview
    panel.refresh();
    EXPECT_TRUE(overview->isVisibleTo(&panel));
    EXPECT_EQ(label(2)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label(1)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
}

TEST_F(WaveView, RestingThePointerShowsTheTimeUnderItForASecond) {
    loadAndScan(1);
    wave::WaveStrip strip(context, controls, 1);
    strip.resize(kWidth, kHeight);
    auto* tip = strip.findChild<QLabel*>("lwavetime1");
    ASSERT_NE(tip, nullptr);
    QMouseEvent move(QEvent::MouseMove, QPointF(kWidth / 4, 20), QPointF(kWidth / 4, 20),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &move);
    clock.advance(299);
    EXPECT_FALSE(tip->isVisibleTo(&strip));
    clock.advance(1);
    EXPECT_TRUE(tip->isVisibleTo(&strip));
    EXPECT_EQ(tip->text(), "00:02.500");
    clock.advance(1000);
    EXPECT_FALSE(tip->isVisibleTo(&strip));
}

TEST_F(WaveView, MaximizingOneDeckShrinksTheOther) {
    wave::WavePanel first(context, controls, 1), second(context, controls, 2);
    const int usual = first.maximumHeight();
    controls.toggleMaximized(1);
    first.refresh();
    second.refresh();
    EXPECT_EQ(first.size(), wave::WavePanel::Size::Maximized);
    EXPECT_GT(first.maximumHeight(), usual);
    EXPECT_EQ(second.maximumHeight(), 25);
    controls.toggleMaximized(1);
    first.refresh();
    second.refresh();
    EXPECT_EQ(first.maximumHeight(), usual);
    EXPECT_EQ(second.maximumHeight(), usual);
}

} // namespace
