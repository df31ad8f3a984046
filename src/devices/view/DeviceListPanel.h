#pragma once
// One device list's floating panel: its caption, the rows, and its button ("ok" for the output
// and input lists, "apply" for the monitor list). Choosing a row calls the list's handler.

#include "devices/DeviceState.h"

#include <QFrame>

class QLabel;
class QListWidget;

namespace corvala::program {
struct Program;
}

namespace corvala::devices {

class DeviceListPanel : public QFrame {
    Q_OBJECT
  public:
    DeviceListPanel(program::Program& context, ListPanel which, QWidget* parent = nullptr);
    // The rows and the caption from the device state; the selection set without handling it.
    void refresh();
    QListWidget* rows() const { return rows_; }

  signals:
    void closed();

  private:
    const DeviceList& list() const;
    void chosen(int row);
    void button();

    program::Program& context_;
    ListPanel which_;
    QLabel* caption_ = nullptr;
    QListWidget* rows_ = nullptr;
};

} // namespace corvala::devices
