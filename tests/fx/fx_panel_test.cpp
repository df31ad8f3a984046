// The effect and equaliser panels under the offscreen platform: a switch label toggles its
// effect and lights, a slider sets its band and gain label, the door's moves show on the
// sliders, a preset row sets the bands, and a preset added on one deck lists on the other and
// in the file.

#include "FxHarness.h"

#include "fx/view/EffectsPanel.h"
#include "fx/view/EqAddBox.h"
#include "fx/view/EqPresetBox.h"
#include "fx/view/EqualiserPanel.h"
#include "support/Widgets.h"
#include "ui/ClickLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace corvala::fx::view {
namespace {

class Panels : public ::testing::Test, protected testing::FxHarness {
  protected:
    bool applicationMade = (testing::ensureQApplication(), true);
};

using testing::press;

TEST_F(Panels, ASwitchLabelTogglesItsEffectAndLights) {
    auto& deck = playingSine(1, 1000);
    EffectsPanel panel(context, deck);
    const QString plain = panel.switchLabel(int(Switch::Reverb))->styleSheet();
    press(*panel.switchLabel(int(Switch::Reverb)));
    EXPECT_TRUE(fxOf(1).reverbOn);
    EXPECT_NE(fxOf(1).reverbDspMain, 0u);
    EXPECT_NE(panel.switchLabel(int(Switch::Reverb))->styleSheet(), plain);
    EXPECT_EQ(panel.switchLabel(int(Switch::Reverb))->text(), "reverb");
    press(*panel.okLabel());
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(Panels, SlidersSetTheBandsAndFollowTheDoor) {
    auto& deck = playingSine(1, 1000);
    EqualiserPanel panel(context, deck);
    panel.slider(2)->setValue(0);
    EXPECT_EQ(fxOf(1).bandPosition[2], 0);
    EXPECT_EQ(panel.gainLabel(2)->text(), "15");
    toggle(1, Switch::Door); // switches the equaliser on
    clock.advance(3 * 350);
    panel.refresh();
    EXPECT_TRUE(panel.switchBox()->isChecked());
    EXPECT_EQ(panel.slider(14)->value(), 18);
    EXPECT_EQ(panel.gainLabel(14)->text(), "-3");
}

TEST_F(Panels, PresetsApplyAndAnAddShowsOnBothDecks) {
    auto& one = playingSine(1, 1000);
    auto& two = playingSine(2, 500);
    EqualiserPanel panel1(context, one), panel2(context, two);
    panel1.presetBox()->open();
    panel1.presetBox()->grid()->cellClicked(1, 0); // "Loudness"
    EXPECT_EQ(fxOf(1).bandPosition[2], 10);
    EXPECT_EQ(panel1.slider(2)->value(), 10);
    EXPECT_EQ(panel1.gainLabel(2)->text(), "5");

    panel2.addBox()->open();
    EXPECT_EQ(panel2.addBox()->nameEdit()->text(), "Preset 5");
    panel2.addBox()->nameEdit()->setText("Mine");
    panel2.addBox()->add();
    panel1.presetBox()->open();
    ASSERT_EQ(panel1.presetBox()->grid()->rowCount(), 6);
    EXPECT_EQ(panel1.presetBox()->grid()->item(5, 0)->text(), "Mine");
    EXPECT_NE(testing::readFile(dir.path() / "list" / "equaliz.edj").find("Mine;15;"),
              std::string::npos);
}

} // namespace
} // namespace corvala::fx::view
