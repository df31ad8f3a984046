// The jingle pads on screen (offscreen platform): presses reach their operations, a right or Ctrl
// press chooses a file and never plays, the slider's drag sets the level.

#include "jingles/Jingles.h"
#include "jingles/view/JinglePanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace corvala;

namespace {

class JinglePanelTest : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // Every pad starts with tone.wav, and the panel's file chooser is swapped for one that counts
    // its calls and answers mine.wav, so a pad's file shows whether a press played it or chose for
    // it.
    JinglePanelTest() {
        tone = corvala::testing::writeSine(dir, "tone.wav", corvala::testing::FixtureFormat::Wav16,
                                           44100, 2, 44100);
        for (int pad = 1; pad <= jingles::kJinglePads; ++pad)
            jingles::chooseJingleFile(context.jingles, pad, tone);
        panel.chooseFile = [this] {
            ++choices;
            return QString::fromStdString(dir.file("mine.wav"));
        };
    }
    // On release no button is held any more, as Qt reports it; on press the pressed button is also
    // the held one.
    void mouse(QWidget& widget, QEvent::Type type, const QPoint& at,
               Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held,
                          modifiers);
        QApplication::sendEvent(&widget, &event);
    }

    // Declared before panel, so the QApplication exists before the widget is constructed; moving
    // it below panel would build the widget first.
    bool applicationMade = (corvala::testing::ensureQApplication(), true);
    std::string tone;
    int choices = 0;
    jingles::JinglePanel panel{context, nullptr};
};

TEST_F(JinglePanelTest, LeftPressPlaysOtherPressesChoose) {
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool plays;
    } cases[] = {{Qt::LeftButton, Qt::NoModifier, true},
                 {Qt::RightButton, Qt::NoModifier, false},
                 {Qt::LeftButton, Qt::ControlModifier, false},
                 {Qt::LeftButton, Qt::ShiftModifier, false}};
    // Each case gets its own pad, so a file chosen in an earlier case never changes what a later
    // case expects.
    int pad = 1;
    for (const auto& c : cases) {
        const QPoint at = panel.padRect(pad).center();
        mouse(panel, QEvent::MouseButtonPress, at, c.button, c.modifiers);
        mouse(panel, QEvent::MouseButtonRelease, at, c.button, c.modifiers);
        const auto& chosen = context.jingles.pads[pad - 1];
        // Only a playing press leaves a stream on the pad.
        EXPECT_EQ(chosen.stream != 0, c.plays) << pad;
        EXPECT_EQ(chosen.file, c.plays ? tone : dir.file("mine.wav")) << pad;
        ++pad;
    }
    // Three of the four cases choose a file, each asking the chooser once.
    EXPECT_EQ(choices, 3);
}

TEST_F(JinglePanelTest, MuteAndSliderDrag) {
    mouse(panel, QEvent::MouseButtonPress, panel.muteRect().center());
    EXPECT_TRUE(context.jingles.jingleMuted);
    const QRect track = panel.sliderRect();
    // The bottom of the track is the slider's lowest place (sliderTop equal to kSliderRange),
    // which gives level 0 once the press is released.
    mouse(panel, QEvent::MouseButtonPress, {track.center().x(), track.bottom()});
    EXPECT_EQ(context.jingles.sliderTop, jingles::kSliderRange);
    mouse(panel, QEvent::MouseButtonRelease, {track.center().x(), track.bottom()});
    EXPECT_FLOAT_EQ(context.jingles.jingleLevel, 0.0f);
    // The top of the track sets the full level of 1 on the press itself, with no release needed.
    mouse(panel, QEvent::MouseButtonPress, {track.center().x(), track.top()});
    EXPECT_FLOAT_EQ(context.jingles.jingleLevel, 1.0f);
}

} // namespace
