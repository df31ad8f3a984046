// The level meter and spectrum as painted: lit and unlit segments and the needle, one low row
// per silent band and the peak marks, the deck's background, the clicks, and when they show.

#include "deck/DeckOperations.h"
#include "deck/DeckTicker.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "wave/view/LevelMeterView.h"
#include "wave/view/SpectrumView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

using namespace corvala;
using wave::view::LevelMeterView;
using wave::view::SpectrumView;

namespace {

// The colour of a spectrum bar's low rows; a band at its floor and its peak mark are painted in it
// too.
const QColor kLowColour(151, 178, 118);

class MeterViews : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // Every widget below needs a QApplication, so one is made before any view is built.
    MeterViews() { corvala::testing::ensureQApplication(); }

    // Grabs the widget again on each call, so the colour reflects whatever the last event or
    // update changed.
    static QColor pixel(QWidget& view, int x, int y) {
        return view.grab().toImage().pixelColor(x, y);
    }
    // Sends only a press, no release: the views are expected to toggle on the press alone.
    static void click(QWidget& view) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &press);
    }
};

TEST_F(MeterViews, AHalfLevelLightsTheFiveLowestSegmentsUnderTheNeedle) {
    LevelMeterView view(context, 1);
    wave::updateMeters(context.waves[0].meter, 16384); // left half way, right silent
    const QColor lit[] = {QColor(0, 255, 0), QColor(0, 255, 0), QColor(0, 255, 0),
                          QColor(0, 255, 0), QColor(0, 255, 0)};
    const QColor unlit[] = {QColor(184, 184, 51), QColor(184, 184, 51), QColor(184, 184, 51),
                            QColor(126, 0, 0), QColor(126, 0, 0)};
    const QImage image = view.grab().toImage();
    // Segments are 4 pixels wide from x = 1 and are sampled two columns in, on the bottom row:
    // segment 5 is read at x = 19, segment 6 at x = 23 and checked against unlit[0].
    for (int k = 1; k <= 10; ++k) {
        const QColor expected = k <= 5 ? lit[k - 1] : unlit[k - 6];
        EXPECT_EQ(image.pixelColor(1 + 4 * (k - 1) + 2, 33), expected) << "segment " << k;
    }
    // The right meter's first segment starts at x = 45, so x = 47 is its middle.
    EXPECT_EQ(image.pixelColor(45 + 2, 33), QColor(9, 145, 9)) << "the right meter is unlit";
    EXPECT_EQ(image.pixelColor(24, 2), QColor(Qt::white)) << "the needle starts at x = 24";
    EXPECT_EQ(image.pixelColor(21, 33), QColor(Qt::white)) << "and ends at x = 21";

    click(view);
    EXPECT_TRUE(context.waves[0].meter.hidden);
    EXPECT_NE(pixel(view, 3, 33), QColor(0, 255, 0)) << "a blanked meter shows its background";
}

TEST_F(MeterViews, TheBackgroundFadesToTheDecksColourOrStaysBlack) {
    struct Case {
        int deck;
        bool gradient;
        QColor bottom;
    };
    // Deck 1 fades to green and deck 2 to blue; with the gradient off, the bottom row stays black.
    const Case cases[] = {
        {1, true, QColor(0, 61, 0)}, {2, true, QColor(0, 0, 69)}, {2, false, QColor(Qt::black)}};
    for (const Case& c : cases) {
        context.meterSwitches.gradient = c.gradient;
        SpectrumView view(context, c.deck);
        const QImage image = view.grab().toImage();
        const QColor bottom = image.pixelColor(121, 33);
        // Only green and blue are compared, each within 4 levels of the expected bottom colour.
        EXPECT_NEAR(bottom.green(), c.bottom.green(), 4) << c.deck << c.gradient;
        EXPECT_NEAR(bottom.blue(), c.bottom.blue(), 4) << c.deck << c.gradient;
        const QColor top = image.pixelColor(121, 0);
        EXPECT_LE(top.red() + top.green() + top.blue(), 3) << "black at the top";
    }
}

TEST_F(MeterViews, ASilentSpectrumShowsOneLowRowPerBandAndItsPeakMarks) {
    SpectrumView view(context, 1);
    wave::SpectrumState& spectrum = context.waves[0].spectrum;
    spectrum.showPeaks = true;
    // Empty values leave every band at its floor: one row at y = 33, seven columns wide with the
    // eighth left as a gap. Band 2, for example, fills x = 16 to 22, leaves x = 23 empty, and has
    // its peak mark four rows up at y = 29.
    wave::updateBands(spectrum, {});
    const QImage image = view.grab().toImage();
    for (int band = 0; band < wave::kSpectrumBands; ++band) {
        const int x = band * 8;
        EXPECT_EQ(image.pixelColor(x, 33), kLowColour) << band;
        EXPECT_EQ(image.pixelColor(x + 6, 33), kLowColour) << band;
        EXPECT_NE(image.pixelColor(x + 7, 33), kLowColour) << "the gap after band " << band;
        EXPECT_NE(image.pixelColor(x + 3, 32), kLowColour) << "one row only: " << band;
        EXPECT_EQ(image.pixelColor(x + 3, 29), kLowColour) << "the peak mark of " << band;
    }

    wave::BandValues loud{};
    loud[0] = 45; // 23 rows: 10 low, 9 mid, 4 high
    spectrum.showPeaks = false;
    wave::updateBands(spectrum, loud);
    const QImage bars = view.grab().toImage();
    // x = 3 lies inside band 0. The bar's top row is 33 − 22 = 11, so the row above it, 10, must
    // not hold the high colour.
    EXPECT_EQ(bars.pixelColor(3, 33 - 9), kLowColour);
    EXPECT_EQ(bars.pixelColor(3, 33 - 10), QColor(221, 214, 23));
    EXPECT_EQ(bars.pixelColor(3, 33 - 22), QColor(234, 67, 22));
    EXPECT_NE(bars.pixelColor(3, 33 - 23), QColor(234, 67, 22));

    click(view);
    EXPECT_TRUE(spectrum.hidden);
    EXPECT_NE(pixel(view, 3, 33), kLowColour) << "a blanked spectrum shows its background";
}

TEST_F(MeterViews, TheyShowWhileTheMetersAreOnAndTheDeckSounds) {
    LevelMeterView meter(context, 2);
    SpectrumView spectrum(context, 2);
    EXPECT_EQ(meter.toolTip(), "Click show/hide VU");
    EXPECT_EQ(spectrum.toolTip(), "Click hide/show /spectrum/peaks");
    const auto path = corvala::testing::writeSine(
        dir, "t.wav", corvala::testing::FixtureFormat::Wav16, 44100, 2, 5 * 44100);
    deck::DeckState& deck = context.deck(2);
    deck::loadDeckEntry(context, deck, corvala::testing::cueEntry(path, "T", "00:05.000"));
    struct Case {
        bool play, metersShown, shown;
    };
    // The cases run in order and the deck keeps playing once started, so the third case relies on
    // the second case's play. A deck that is not sounding stays hidden even with the meters on.
    for (const Case& c :
         {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        // The check plays the deck only once, so a later case does not restart a deck that is
        // already sounding.
        if (c.play && !deck::deckSounding(deck)) deck::playDeck(context, deck);
        context.meterSwitches.metersShown = c.metersShown;
        // Visibility is worked out again only on refresh, so both views are refreshed after each
        // switch change.
        meter.refresh();
        spectrum.refresh();
        EXPECT_EQ(!meter.isHidden(), c.shown) << c.play << c.metersShown;
        EXPECT_EQ(!spectrum.isHidden(), c.shown) << c.play << c.metersShown;
    }
}

} // namespace
