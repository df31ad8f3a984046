// The platter view offscreen: where the point rings and the scratch handle sit, the record
// drawn with the play position's ring in the deck's colour at any size, a press on the record
// dropping the needle, the hand on the handle scratching, the time under a resting pointer, and
// the platter pitch bar's and lamp's resets.

#include "deck/DeckOperations.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "tempo/Pitch.h"
#include "vinyl/Platter.h"
#include "vinyl/view/PitchLamp.h"
#include "vinyl/view/PlatterPanel.h"
#include "vinyl/view/PlatterView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include <cmath>

using namespace corvala;
namespace fixtures = corvala::testing;

namespace {

TEST(PlatterGeometry, PointRingsAndTheHandleSitWhereTheRecordSaysSo) {
    struct Case {
        float fraction;
        int ring;
    };
    // 0 draws no ring; the start is the outermost groove, the end ring 40; 0.5 gives
    // round(57) + 39 = 96, the ring that exists of 96 and 97.
    for (const Case c : {Case{0, 0}, Case{0.001f, 154}, Case{0.5f, 96}, Case{1, 40},
                         Case{0.25f, 126}, Case{1.5f, 40}})
        EXPECT_EQ(vinyl::view::pointRing(c.fraction), c.ring) << c.fraction;
    EXPECT_EQ(vinyl::view::handleCentre(0), (std::array<int, 2>{171, 61}));
    EXPECT_EQ(vinyl::view::handleCentre(90), (std::array<int, 2>{281, 171}));
}

class PlatterViewTest : public ::testing::Test, protected fixtures::AppHarness {
  protected:
    PlatterViewTest() {
        fixtures::ensureQApplication();
        const std::string song = fixtures::writeSine(
            dir, "song.wav", fixtures::FixtureFormat::Wav16, 44100, 2, 44100 * 20);
        deck::loadDeckEntry(context, deck, fixtures::cueEntry(song, "Song", "00:20.000"));
        context.vinyl.platterShown = true;
    }
    // The greenest colour within a pixel of a point of the box's layout, on a view of `width`
    // x `height`: a line one pixel wide may fall between two.
    QColor colourAt(vinyl::view::PlatterView& view, QPointF box, int width, int height) {
        view.resize(width, height);
        const QImage image = view.grab().toImage();
        const double scale = std::min(width / 460.0, height / 343.0);
        const QPointF origin((width - 460 * scale) / 2, (height - 343 * scale) / 2);
        const QPointF at = origin + box * scale;
        QColor greenest(0, 0, 0);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c =
                    image.pixelColor(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
                if (c.green() - c.red() > greenest.green() - greenest.red()) greenest = c;
            }
        return greenest;
    }
    void send(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    deck::DeckState& deck = context.deck(1);
};

TEST_F(PlatterViewTest, ThePlayPositionRingShowsInTheDecksColourAtAnySize) {
    vinyl::view::PlatterView view(context, 1);
    deck.positionFraction = 0.5f; // ring 96
    // Straight left of the centre, 96 box pixels out, at half, full and double size.
    for (const auto& [w, h] : {std::pair{230, 172}, std::pair{460, 343}, std::pair{920, 686}}) {
        SCOPED_TRACE(w);
        const QColor ring = colourAt(view, {171 - 96, 171}, w, h);
        EXPECT_GT(ring.green(), 120);
        EXPECT_GT(ring.green(), ring.red() + 60);
        const QColor groove = colourAt(view, {171 - 120, 171}, w, h);
        EXPECT_LT(groove.green(), 150); // the grooves around it stay grey
    }
}

TEST_F(PlatterViewTest, APressOnTheRecordDropsTheNeedle) {
    vinyl::view::PlatterPanel panel(context);
    auto& view = *panel.platter(1);
    view.resize(460, 343);
    deck::playDeck(context, deck);
    clock.advance(500);
    // Radius 97 on a 20-second track: half way.
    const QPointF at(171 - 97, 171);
    QMouseEvent down(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    EXPECT_NEAR(
        engine.bytesToSeconds(deck.streams.channel(), engine.position(deck.streams.channel())),
        10.0, 0.01);
    EXPECT_FLOAT_EQ(context.vinyl.of(deck).armAngle, 327);
}

TEST_F(PlatterViewTest, TheHandOnTheHandleScratches) {
    vinyl::view::PlatterPanel panel(context);
    auto& view = *panel.platter(1);
    view.resize(460, 343);
    deck::playDeck(context, deck);
    context.vinyl.of(deck).controlsShown = true; // as after "Enable scratch"
    const QPointF handle(171, 61);
    QMouseEvent down(QEvent::MouseButtonPress, handle, view.mapToGlobal(handle), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    EXPECT_TRUE(context.vinyl.of(deck).scratchEngaged);
    const QPointF moved(171, 55);
    QMouseEvent move(QEvent::MouseMove, moved, view.mapToGlobal(moved), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(context.vinyl.of(deck).pointer.y - context.vinyl.of(deck).scratchRef.y, -6);
    QMouseEvent up(QEvent::MouseButtonRelease, moved, view.mapToGlobal(moved), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &up);
    EXPECT_FALSE(context.vinyl.of(deck).scratchEngaged);
}

TEST_F(PlatterViewTest, APointerRestingOnTheRecordShowsTheTimeOfItsGroove) {
    vinyl::view::PlatterView view(context, 1);
    view.resize(460, 343);
    auto* tip = view.findChild<QLabel*>("lplattertime1");
    ASSERT_NE(tip, nullptr);
    send(view, QEvent::MouseMove, {171 - 97, 171}, Qt::NoButton);
    clock.advance(299);
    EXPECT_FALSE(tip->isVisibleTo(&view));
    clock.advance(1);
    EXPECT_TRUE(tip->isVisibleTo(&view));
    EXPECT_EQ(tip->text(), "00:10.000"); // half way into 20 seconds
    clock.advance(1000);
    EXPECT_FALSE(tip->isVisibleTo(&view));
}

TEST_F(PlatterViewTest, TheBarsRightButtonAndItsLampResetThePitch) {
    deck::DeckState& two = context.deck(2);
    deck::loadDeckEntry(context, two, fixtures::cueEntry(deck.filePath, "Two", "00:20.000"));
    vinyl::view::PlatterPanel panel(context);
    for (int number : {1, 2})
        tempo::movePitch(context, context.tempoState.pitchOf(context.deck(number)),
                         context.deck(number), 0);
    panel.refresh();
    EXPECT_EQ(panel.pitchBar(1)->value(), 0);

    send(*panel.pitchBar(1), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    EXPECT_EQ(context.tempoState.pitchOf(deck).pitchPos, tempo::kPitchCentre);
    EXPECT_EQ(panel.pitchBar(1)->value(), tempo::kPlatterCentre);

    // 12 pixels from the lamp's middle is beside deck 1's lamp and on deck 2's, a wider one.
    tempo::movePitch(context, context.tempoState.pitchOf(deck), deck, 0);
    for (int number : {1, 2}) {
        vinyl::view::PitchLamp& lamp = *panel.lamp(number);
        lamp.resize(10, 138);
        send(lamp, QEvent::MouseButtonPress, {5, 69 + 12}, Qt::LeftButton);
    }
    EXPECT_EQ(context.tempoState.pitchOf(deck).platterPitch, 0);
    EXPECT_EQ(context.tempoState.pitchOf(two).platterPitch, tempo::kPlatterCentre);
    send(*panel.lamp(1), QEvent::MouseButtonPress, {5, 69 - 9}, Qt::LeftButton);
    EXPECT_EQ(context.tempoState.pitchOf(deck).platterPitch, tempo::kPlatterCentre);
    EXPECT_EQ(context.tempoState.pitchOf(deck).pitchLabel, "000");
}

} // namespace
