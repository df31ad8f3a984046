#pragma once
// A label that reports presses, for the texts that act as buttons (a deck's title, the click
// targets).

#include <QLabel>

#include <functional>

namespace corvala::ui {

class ClickLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent*) override {
        if (onClick) onClick();
    }
};

} // namespace corvala::ui
