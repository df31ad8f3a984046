#pragma once
// The lamp strip beside a platter pitch bar: as tall as the bar, its lamp at the middle lit
// while the bar stands at the native rate. A press near the lamp resets the pitch.

#include <QWidget>

#include <functional>

namespace corvala::vinyl::view {

class PitchLamp : public QWidget {
  public:
    // `reach`: how many pixels from the strip's middle a press still hits the lamp.
    PitchLamp(int reach, std::function<bool()> lit, std::function<void()> pressed,
              QWidget* parent = nullptr);
    QSize sizeHint() const override { return {10, 90}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int reach_;
    std::function<bool()> lit_;
    std::function<void()> pressed_;
};

} // namespace corvala::vinyl::view
