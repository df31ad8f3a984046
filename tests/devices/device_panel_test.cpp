// The device widgets on the offscreen platform: the swap label's captions and what it shows,
// the short labels and their list panels, and the monitor strip's "mon" without a device.

#include "devices/Devices.h"
#include "devices/view/DeviceListPanel.h"
#include "devices/view/DevicePanel.h"
#include "devices/view/PanelSwap.h"
#include "mixer/MonitorMix.h"
#include "mixer/view/MonitorPanel.h"
#include "support/AppHarness.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvala;

namespace {

class DeviceWidgets : public ::testing::Test, protected corvala::testing::AppHarness {
  protected:
    // The settings are written before setUpDevices reads them; monitor row 0 leaves the monitor
    // strip with no device, so its label reads "No sound" and the monitor starts off.
    DeviceWidgets() : AppHarness({.manualClock = true, .manualCards = 2}) {
        context.settings.outputDeviceIndex = 3; // "Default"
        context.settings.monitorDeviceIndex = 0;
        devices::setUpDevices(context, context.devices);
    }
    // Members are built after the harness base but before the constructor body runs, so this comma
    // expression makes the QApplication before setUpDevices and before any widget.
    bool applicationMade = (corvala::testing::ensureQApplication(), true);
};

TEST_F(DeviceWidgets, SwapCaptionNamesWhatAPressBringsUp) {
    QWidget window;
    auto* devicesAndJingles = new QWidget(&window);
    bool effectsOpen = false;
    devices::PanelSwap swap(
        devicesAndJingles, [&](bool shown) { effectsOpen = shown; }, &window);
    // A child reports isVisible only once its window is shown, so the visibility checks depend on
    // this call.
    window.show();
    EXPECT_EQ(swap.objectName(), "lfxdev");
    EXPECT_EQ(swap.text(), "FX + Equalizer");
    EXPECT_TRUE(devicesAndJingles->isVisible());
    // Each press flips the caption, hands the new state to the callback, and hides or shows the
    // device panel.
    corvala::testing::press(swap);
    EXPECT_EQ(swap.text(), "Device + Jingle");
    EXPECT_TRUE(effectsOpen);
    EXPECT_FALSE(devicesAndJingles->isVisible());
    corvala::testing::press(swap);
    EXPECT_EQ(swap.text(), "FX + Equalizer");
    EXPECT_FALSE(effectsOpen);
    EXPECT_TRUE(devicesAndJingles->isVisible());
}

TEST_F(DeviceWidgets, ShortLabelsOpenTheirListsAndTheMonitorAppliesOnItsButton) {
    QWidget window;
    window.resize(800, 400);
    auto* panel = new devices::DevicePanel(context, &window);
    panel->move(10, 300);
    window.show();
    auto* out = panel->findChild<QLabel*>("ldevout");
    auto* mon = panel->findChild<QLabel*>("ldevmon");
    // ASSERT stops the test here, so a missing label is never dereferenced below.
    ASSERT_TRUE(out && mon && panel->findChild<QLabel*>("ldevin"));
    EXPECT_EQ(out->text(), "Default");
    EXPECT_EQ(mon->text(), "No sound");
    corvala::testing::press(*mon);
    devices::DeviceListPanel* list = panel->listPanel(devices::ListPanel::Monitor);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The monitor list has four rows: No sound, the two manual cards and Default.
    EXPECT_EQ(list->rows()->count(), 4);
    list->rows()->setCurrentRow(1);
    EXPECT_FALSE(context.monitorOn); // only "apply" switches the monitor on
    // The bmon button applies the chosen row, closes the list and relabels the short label.
    list->findChild<QPushButton*>("bmon")->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(context.monitorOn);
    EXPECT_EQ(mon->text(), "mon dev"); // "Manual card 1" is too long for the short label
}

TEST_F(DeviceWidgets, MonWithoutAMonitorDeviceWarns) {
    std::vector<std::string> said;
    context.ui.warn = [&](const std::string& text) { said.push_back(text); };
    mixer::MonitorPanel strip(context);
    strip.show();
    const QRect mon = strip.controlRect("lmon");
    ASSERT_FALSE(mon.isEmpty());
    // sendEvent delivers the press at the control's centre synchronously, so the warning has
    // already been collected when the checks run.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(mon.center()),
                     strip.mapToGlobal(QPointF(mon.center())), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&strip, &down);
    EXPECT_EQ(said, std::vector<std::string>{mixer::noMonitorWarning()});
    EXPECT_FALSE(context.monitorOn);
}

} // namespace
