#pragma once
// A one-line text that gives way to its neighbours: it asks for no width of its own and ends in
// "…" where the room runs out, so a long title or artist never widens the window. A cut text
// shows whole as the label's tip.

#include "ui/ClickLabel.h"

namespace corvala::ui {

class ElidedLabel : public ClickLabel {
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvala::ui
