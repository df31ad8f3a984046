#pragma once
// A small "=" key: it sinks one pixel while held and reports its press and release.

#include <QWidget>

#include <functional>

namespace corvala::tempo::view {

class ResetKey : public QWidget {
    Q_OBJECT
  public:
    ResetKey(std::function<void()> pressed, std::function<void()> released,
             QWidget* parent = nullptr);
    QSize sizeHint() const override { return {26, 16}; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<void()> pressed_, released_;
    bool down_ = false;
};

} // namespace corvala::tempo::view
