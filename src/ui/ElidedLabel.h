#pragma once
// A one-line text that gives way to its neighbours: it asks for no width of its own and ends in
// "…" where the room runs out, so a long title or artist never widens the window.

#include "ui/ClickLabel.h"

namespace corvala::ui {

class ElidedLabel : public ClickLabel {
  public:
    explicit ElidedLabel(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvala::ui
