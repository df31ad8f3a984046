#pragma once
// The jingle pads on screen: seven pads "f5:jin1" … "f11:ji7", the "mute j" switch and the
// volume slider, painted from the jingle state. A left press plays a pad; a right press, or one
// with Ctrl or Shift, chooses the pad's own file.

#include <QWidget>

#include <functional>

namespace corvala::program {
struct Program;
}

namespace corvala::jingles {

class JinglePanel : public QWidget {
    Q_OBJECT
  public:
    explicit JinglePanel(program::Program& context, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QRect padRect(int pad) const; // pads 1 to 7
    QRect muteRect() const;
    QRect sliderRect() const; // the track

    // Asks for a pad's own file; the window's file dialog unless a test puts its own here.
    std::function<QString()> chooseFile;

  public slots:
    void refresh();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    int padAt(const QPoint& point) const;
    void pressPad(int pad, const QMouseEvent& event);
    void moveKnob(int y);
    int knobTop() const; // in the panel's pixels
    void paintPad(QPainter& painter, int pad);
    void paintSlider(QPainter& painter);

    program::Program& context_;
    int pressedPad_ = 0;
    bool holdingKnob_ = false;
    int holdOffset_ = 0;
    int paintedTop_ = -1;
    bool paintedMute_ = false;
};

} // namespace corvala::jingles
