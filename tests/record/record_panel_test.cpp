// The record button on screen (offscreen platform): a press starts the recording, the label
// follows the record timer, a second press stops it and the file is there.

#include "record/view/RecordPanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <filesystem>

using namespace corvala;

namespace {

class RecordPanelTest : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    void press() {
        const QPointF at = button.rect().center();
        QMouseEvent event(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
    bool applicationMade = (corvala::testing::ensureQApplication(), true);
    record::RecordPanel button{context, nullptr};
};

TEST_F(RecordPanelTest, PressStartsAndStops) {
    press();
    EXPECT_TRUE(context.record.recording);
    clock.advance(1200);
    EXPECT_EQ(context.record.label, "stop 0:1.200");
    press();
    EXPECT_FALSE(context.record.recording);
    EXPECT_EQ(context.record.label, "Start recording");
    EXPECT_TRUE(std::filesystem::exists(context.record.recordFileName));
}

} // namespace
