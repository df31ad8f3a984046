// The session-log panel: its "log on" switch decides whether the transport's events are logged,
// and the cells are painted in the log's colours only while grid colours are on.

#include "app/SessionLogPanel.h"
#include "program/Program.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QTableWidget>

namespace {

class SessionLogPanelTest : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    bool qtReady = (corvala::testing::ensureQApplication(), true);
    corvala::app::SessionLogPanel panel{context, nullptr};

    // How green the first cell ("P 1") is painted.
    int firstCellGreen() {
        panel.refresh();
        panel.show();
        const QImage picture = panel.grab().toImage();
        auto* list = panel.findChild<QTableWidget*>("StringGridlog");
        const QRect cell = list->visualItemRect(list->item(0, 0));
        const QPoint bottom = list->viewport()->mapTo(&panel, cell.center() + QPoint(0, 6));
        const QColor colour = picture.pixelColor(bottom * picture.devicePixelRatio());
        return colour.green() - colour.red();
    }
};

TEST_F(SessionLogPanelTest, TheLogOnSwitchStopsAndRestartsLogging) {
    auto* logOn = panel.findChild<QCheckBox*>("cblogon");
    ASSERT_TRUE(logOn);
    EXPECT_EQ(logOn->text(), "log on");
    EXPECT_TRUE(logOn->isChecked());
    const corvala::context::LogDeckFacts deck{"Song", "Genre: House", "124.0"};
    logOn->click();
    EXPECT_FALSE(context.log.logEvent(11, deck, deck, "20:00"));
    logOn->click();
    EXPECT_TRUE(context.log.logEvent(11, deck, deck, "20:01"));
    EXPECT_EQ(context.log.entries.size(), 1u);
}

TEST_F(SessionLogPanelTest, CellsAreColouredOnlyWithGridColoursOn) {
    context.log.writeLog(11, {"Song", "Genre: House", "124.0"}, {}, "20:00");
    context.settings.gridColours = 2;
    const int coloured = firstCellGreen();
    context.settings.gridColours = 0;
    const int plain = firstCellGreen();
    EXPECT_GT(coloured, 40) << "the player cell of deck 1 fades to green";
    EXPECT_LT(plain, 20);
}

} // namespace
