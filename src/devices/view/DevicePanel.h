#pragma once
// The device row beside the jingles: the short labels "out dev", "mon dev" and "in dev" that
// open their lists' panels, the device buffer (a click offers the choices, with the latency
// each adds), the late-buffer light, and the note of the last device change.

#include "devices/DeviceState.h"

#include <QWidget>

#include <array>

class QLabel;

namespace corvala::program {
struct Program;
}
namespace corvala::ui {
class ClickLabel;
}

namespace corvala::devices {

class DeviceListPanel;

class DevicePanel : public QWidget {
    Q_OBJECT
  public:
    explicit DevicePanel(program::Program& context, QWidget* parent = nullptr);
    // The list panel of `which` (Output, Monitor or Input).
    DeviceListPanel* listPanel(devices::ListPanel which) const;

  public slots:
    void refresh();

  private:
    void open(devices::ListPanel which);
    void chooseSetup();

    program::Program& context_;
    std::array<ui::ClickLabel*, 3> labels_{};
    std::array<DeviceListPanel*, 3> panels_{};
    ui::ClickLabel* buffer_ = nullptr;
    QLabel* late_ = nullptr;
    QLabel* notice_ = nullptr;
};

} // namespace corvala::devices
