// The waveform band in the main window: one row per deck (the points panel's slot, then the
// deck's waveform) between the decks and the lists, small enough to leave the lists their room,
// and "Click to maximize" handing one deck the lists' height.

#include "app/MainWindow.h"
#include "program/Program.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"
#include "wave/view/WavePanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

using namespace corvala;

namespace {

void pressLabel(QLabel* label) {
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &down);
}

TEST(WaveBand, SitsBetweenTheDecksAndTheListsAndMaximizesOneDeck) {
    corvala::testing::ensureQApplication();
    audio::AudioEngine engine{{.manualClock = true}};
    context::VirtualClock clock{&engine};
    app::MainWindow window(engine, clock);
    window.resize(1300, 1000);
    window.show();
    QApplication::processEvents();

    auto* band = window.findChild<QWidget*>("waveBand");
    ASSERT_NE(band, nullptr);
    EXPECT_LE(band->height(), 230);
    for (const char* name : {"pointsSlot1", "pointsSlot2"}) {
        auto* slot = window.findChild<QWidget*>(name);
        ASSERT_NE(slot, nullptr) << name;
        EXPECT_EQ(slot->width(), 300);
        EXPECT_EQ(slot->parentWidget(), band);
    }
    auto* deck1 = window.findChild<wave::WavePanel*>("Panelwave1");
    auto* deck2 = window.findChild<wave::WavePanel*>("Panelwave2");
    ASSERT_TRUE(deck1 && deck2);
    EXPECT_LT(deck1->geometry().bottom(), deck2->geometry().top());
    const int usual = deck1->height();

    pressLabel(window.findChild<QLabel*>("lmaximize2"));
    QApplication::processEvents();
    EXPECT_GT(deck2->height(), usual + 100); // taken from the lists
    EXPECT_EQ(deck1->height(), 25);

    pressLabel(window.findChild<QLabel*>("lmaximize2"));
    QApplication::processEvents();
    EXPECT_EQ(deck1->height(), usual);
    EXPECT_EQ(deck2->height(), usual);
    window.hide();
}

} // namespace
